// The keyboard and gamepad focus: which button the arrows and the d-pad have reached, moved
// spatially among the buttons of the front-most layer, pressed with Enter, Space or the pad's A.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/Event.h"

#include <utility>
#include <vector>

namespace engine {
class Node;
class Renderer;
}  // namespace engine

namespace engine::ui {

class Widget;

/// One per process (`getInstance`); `install` hooks it into the director, again after every
/// `Director::reset`. It hears keys, touches and the mouse before every other listener:
///
/// - The front-most scope is the last visible scope (`addScope`) in the running scene's drawing
///   order, or the running scene when none is there. The focus moves among its enabled, visible
///   buttons and check boxes that hear touches (their own, or a listener on them) (those of a scroll view included, hidden or not by its
///   clipping), never among what lies behind it.
/// - While it is hidden, the first arrow, Enter or Space only shows it, on the button it had (when
///   that is still in the front-most scope), else on the one it last had in that scope (so a
///   dialog that closes gives it back), else on the scope's preferred one, else on the one
///   nearest the middle of the screen; shown, it goes there too when its button leaves the
///   front-most scope (a dialog opens or closes). Shown, an arrow moves it to the nearest button
///   that way (a sideways offset weighs twice the distance ahead; of two as near, the first
///   drawn), and Enter or Space taps the button's centre as a pointer would. A scroll view around the new button scrolls so that it shows whole.
/// - The keys it takes (arrows, Enter, Space, pressed and released) go no further. A scope that
///   takes its keys itself (`takesKeys`) gets them instead, and the focus stays out of sight.
/// - The pointer moving or touching hides it; the back key and every other key pass untouched.
///
/// Nothing is drawn while it is hidden, so a game played with the pointer looks exactly as it
/// did without it. Shown, a ring is drawn around the button, over everything on screen.
///
/// Scopes and the focused button are remembered by address and only compared with the nodes of
/// the running scene, never used on their own, so a node freed without leaving is harmless.
class Focus {
public:
    /// The ring: a dark edge around a bright band, kRingWidth points wide, kRingGap from the
    /// button's bounds.
    static constexpr Color4B kRingColor{255, 212, 40, 255};
    static constexpr Color4B kRingEdgeColor{20, 10, 40, 200};
    static constexpr float kRingWidth = 6;
    static constexpr float kRingEdge = 3;
    static constexpr float kRingGap = 4;
    /// The touch id of the taps the focus makes, apart from the pointer's.
    static constexpr int kTouchId = 0x4b4559;
    /// A scroll view shows the focused button with this much room to spare at its edges.
    static constexpr float kScrollMargin = 40;

    enum class Direction { Left, Right, Up, Down };

    static Focus& getInstance();

    /// Registers the focus's listeners (fixed priority, before every other) and its ring as the
    /// director's overlay, and forgets every scope and the focused button.
    void install();

    /// `node` and what lies below it are a layer of their own while it is in the running scene
    /// and visible (a dialog). With `takesKeys`, the navigation keys go to the scene's own key
    /// listeners while it is the front-most scope (the board's cursor in the play scene).
    void addScope(Node* node, bool takesKeys = false);
    void removeScope(Node* node);
    /// The button the focus shows first in `scope` (a scope, or the running scene); null: none.
    void setPreferred(Node* scope, Widget* widget);

    bool isShown() const { return _shown; }
    /// Hides the focus, as the pointer does.
    void hide() { _shown = false; }
    /// The focused button while the focus is shown in the front-most scope, else null.
    Widget* getFocused();

    /// What an arrow, Enter or Space does (for the listener and tests): true when the key was the
    /// focus's to take.
    bool handleKey(KeyCode key, bool pressed);

    /// The enabled, visible buttons and check boxes that hear touches under `root` in drawing order,
    /// stopping at nested scopes.
    std::vector<Widget*> buttonsIn(Node* root) const;
    /// The button among `buttons` nearest to `from` in `direction`, or null when none lies that way.
    static Widget* nearest(const std::vector<Widget*>& buttons, const Widget* from, Direction direction);
    /// A tap (touch begins and ends) at the centre of `node`, dispatched at once as the pointer's
    /// would be, with the focus's touch id.
    static void tapCentre(const Node* node);
    /// The same at a point in design space.
    static void tapAt(const Vec2& worldPoint);
    /// The bounds of `node` in design space (the box around its transformed content).
    static Rect worldBounds(const Node* node);

private:
    Focus() = default;
    struct Scope {
        Node* node;
        bool takesKeys;
        Widget* preferred;
    };
    /// The front-most scope of the running scene, or null without a running scene; `takesKeys`
    /// tells whether it takes its keys itself. The running scene counts as a scope of its own.
    Node* frontScope(bool* takesKeys = nullptr, Widget** preferred = nullptr);
    /// Puts the focus on one of `buttons` of `scope`: the one it has, else the one it last had in
    /// that scope, else `preferred`, else the one nearest the middle of the screen; null when
    /// there are none.
    Widget* settle(Node* scope, Widget* preferred, const std::vector<Widget*>& buttons);
    static Widget* nearestTo(const std::vector<Widget*>& buttons, const Vec2& point);
    void remember(Node* scope, Widget* widget);
    void move(Node* scope, Widget* to);
    void drawRing(Renderer& renderer);
    const Scope* scopeOf(const Node* node) const;
    /// The entry of `node`, made (taking no keys, preferring none) when it has none.
    Scope& entryFor(Node* node);

    std::vector<Scope> _scopes;
    /// The button each recent scope last had (a closed dialog gives the focus back); the oldest
    /// are forgotten beyond kMemory.
    static constexpr std::size_t kMemory = 16;
    std::vector<std::pair<Node*, Widget*>> _memory;
    Widget* _focused = nullptr;
    bool _shown = false;
    RefPtr<EventListenerKeyboard> _keys;
    RefPtr<EventListenerTouchOneByOne> _touches;
    RefPtr<EventListenerMouse> _mouse;
};

}  // namespace engine::ui
