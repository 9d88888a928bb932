// The base of every modal dialog: it dims what lies behind it, drops in from above the screen,
// keeps every touch and key from what lies below, and slides back up and removes itself on close.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"

#include <functional>
#include <vector>

namespace engine {
class FiniteTimeAction;
}  // namespace engine

/// A dialog derives from Popup, calls `initWithMask(true, Popup::kMaskColor)` first in its
/// constructor (or its own init), then loads its layout and adds the layout's root to itself.
/// The code that opens the dialog constructs it and calls `show(parent, Popup::kDialogZOrder)`;
/// from then on the parent holds it, and `close()` slides it out and removes it, which frees it
/// unless someone else keeps a reference (the play scene keeps its pause dialog and shows it again).
///
/// Life of a popup, in this order: `onBeforeShow` -> added to the parent -> show action ->
/// `onShow` (-> `_onShowCallback`) -> ... -> `close` -> close action -> removed from the parent ->
/// `onClose` (-> `_onCloseCallback`).
///
/// Input while it is in the running scene: every touch that its own controls do not take is
/// claimed and swallowed, so nothing drawn below the popup hears it (its buttons are children,
/// drawn above the popup node, and hear their touches first). Every key stops at the popup: the
/// back key (6, also Escape) and Backspace (7) close it, other keys do nothing, and no other key
/// listener, the scene's own included, hears any key while it is open. The mouse wheel stops at
/// the popup as well. With popups stacked, the top one hears first. The keyboard focus
/// (engine/ui/Focus.h) hears the arrows, Enter and Space before any popup: while the popup is
/// open it is a focus scope, so they move among and press the popup's own buttons.
///
/// Everything runs on the main thread, from input, actions and their call-backs.
class Popup : public engine::Layer {
public:
    using Callback = std::function<void()>;

    /// Every dialog dims the screen with black at alpha 180.
    static constexpr engine::Color4B kMaskColor{0, 0, 0, 180};
    /// The drawing order dialogs are shown at, and the one of a message box shown on a dialog.
    static constexpr int kDialogZOrder = 16;
    static constexpr int kMessageBoxZOrder = 2;
    /// The mask's order among the popup's children: below anything a dialog adds.
    static constexpr int kMaskZOrder = -10000;
    /// The drop in: 0.8 s with an elastic ease-out of period 0.5. The slide out: 0.25 s with an
    /// ease-in of rate 0.3.
    static constexpr float kShowDuration = 0.8f;
    static constexpr float kShowElasticPeriod = 0.5f;
    static constexpr float kCloseDuration = 0.25f;
    static constexpr float kCloseEaseRate = 0.3f;

    Popup();
    ~Popup() override;

    /// Every popup that exists now, shown or not, in no particular order: the probe of the running
    /// scene (asked every frame at rest by the simulator) finds the dialogs among these instead of
    /// walking the whole scene.
    static const std::vector<Popup*>& alive() { return s_alive; }

    /// Sets up the layer and its dimming mask: a colour layer of the window's size in `color`,
    /// its lower-left corner at half the window size, scaled by 4 about its centre, so that in the
    /// popup's space it spans (-W, -H) to (3W, 3H) and covers the screen throughout the slide in
    /// and out. The mask is drawn only when `showMask` is true. Always true.
    bool initWithMask(bool showMask, const engine::Color4B& color);

    /// Adds the popup to `parent` at `zOrder` and plays `action`, then `onShow()`. With a null
    /// action the popup's default show action is played (`getDefaultShowAction`), and when that is
    /// null too the popup simply appears. `onBeforeShow()` runs first, before the popup is added.
    /// Nothing happens for a null parent. A popup still on a parent (its slide out not yet over)
    /// is taken off it first; its pending close is then dropped and `onClose` does not run for it.
    void show(engine::Node* parent, int zOrder, engine::FiniteTimeAction* action = nullptr);

    /// Plays `action` (null: `getDefaultCloseAction()`, or an instant hide when that is null too),
    /// then removes the popup from its parent and calls `onClose()`. The popup lives on until the
    /// end of that frame even when the parent held its last reference, so `onClose` and the
    /// call-backs may still use it. A popup that is not on a parent, or is already closing, is left
    /// alone: a second back key or button during the slide out closes nothing twice.
    void close(engine::FiniteTimeAction* action = nullptr);

    /// True from `close` until the popup has left its parent.
    bool isClosing() const { return _closing; }
    /// True from `show` until the show action has ended.
    bool isShowing() const { return _showing; }

    /// Attaches the key and touch listeners (scene-graph priority, so the front-most popup hears
    /// first). They stay until the popup leaves the scene.
    void onEnterTransitionDidFinish() override;
    /// Detaches the listeners, so a popup shown again has one pair, not two.
    void onExit() override;
    /// Claims every touch that reaches the popup.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    /// The back key or Backspace closes the popup (when `_closeOnBackKey` is set) and then runs
    /// `_onBackKeyCallback`; every key, whatever it is, stops here.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    /// Runs `_onShowCallback` when set; called when the show action has ended.
    virtual void onShow();
    /// Runs `_onCloseCallback` when set; called after the popup has left its parent.
    virtual void onClose();
    /// Places the popup one full window height above its resting place (0, 0).
    virtual void onBeforeShow();
    /// A move by (0, -window height) over 0.8 s through an elastic ease-out of period 0.5: the
    /// dialog drops in and wobbles to rest at (0, 0). Autoreleased.
    virtual engine::FiniteTimeAction* getDefaultShowAction();
    /// A move by (0, +window height) over 0.25 s through an ease-in of rate 0.3. Autoreleased.
    virtual engine::FiniteTimeAction* getDefaultCloseAction();

    /// The dimming layer behind the dialog's content; a child of the popup.
    engine::LayerColor* _mask = nullptr;
    /// The back key closes the popup. Set at construction; nothing in the game clears it.
    bool _closeOnBackKey = true;
    /// Run when the show action has ended (the level map sets it on the level-start dialog).
    Callback _onShowCallback;
    /// Run after the popup has left its parent.
    Callback _onCloseCallback;
    /// Run right after the back key started the close (the play scene sets it on result dialogs).
    Callback _onBackKeyCallback;

private:
    static inline std::vector<Popup*> s_alive;
    void detachListeners();

    engine::RefPtr<engine::EventListenerKeyboard> _keyListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
    engine::RefPtr<engine::EventListenerMouse> _wheelListener;
    bool _closing = false;
    bool _showing = false;
};
