// The director: the running scene, the frame loop, the design resolution and queued input.
#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/base/Design.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Event.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Scene;

/// One process-wide director. It owns the scheduler, the action manager and the event
/// dispatcher, and retains the running scene (and the next one until it takes over).
///
/// One frame (`stepFrame(dt)`): the queued input is dispatched; the scheduler runs (actions,
/// then update call-backs, then timers); a requested scene change is applied; the running scene
/// is visited and drawn into the current renderer; the autorelease pool is drained.
///
/// Scene changes (`runWithScene`, `replaceScene`, `end`) requested during a frame are applied at
/// the safe point of that frame, after the scheduler; requested between frames they happen at
/// once. A change requested while a transition runs waits until the transition is over.
///
/// Coordinates: the design area is 768 x 1356 points, y up, stretched onto the frame with a
/// separate factor per axis, so the visible area is always the whole design area. The frame is the
/// whole window unless the runner puts it inside the window (`setFrameOrigin`): the desktop runner
/// gives it the design's proportions, so the two factors are equal and nothing distorts.
class Director {
public:
    static constexpr float kDesignWidth = design::kWidth;
    static constexpr float kDesignHeight = design::kHeight;

    static Director* getInstance();

    // Scenes

    /// Starts the first scene (onEnter, then onEnterTransitionDidFinish).
    void runWithScene(Scene* scene);
    /// Replaces the running scene; pass a TransitionFade to fade through black.
    void replaceScene(Scene* scene);
    /// Leaves the running scene and stops; `isEnded()` tells the runner to quit.
    void end();
    bool isEnded() const { return _ended; }
    Scene* getRunningScene() const { return _running.get(); }

    // Frames

    /// Runs exactly one frame of `dt` seconds.
    void stepFrame(float dt);
    /// Draws the running scene with the renderer as it stands, running nothing: a picture of the
    /// frame just stepped (screenshots between frames).
    void drawScene();
    double getAnimationInterval() const { return _animationInterval; }
    void setAnimationInterval(double seconds);
    /// Whether the runner should be stepping frames (false while the application is away).
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    unsigned long getTotalFrames() const { return _totalFrames; }

    /// Not owned; null goes back to the director's own NullRenderer.
    void setRenderer(Renderer* renderer) { _renderer = renderer ? renderer : &_nullRenderer; }
    Renderer* getRenderer() const { return _renderer; }
    NullRenderer* getNullRenderer() { return &_nullRenderer; }
    void setClearColor(const Color4B& color) { _clearColor = color; }
    /// Drawn after the running scene in every picture, in design points with nothing in front of
    /// it (the keyboard focus's ring); an empty function draws nothing. Reset forgets it.
    void setOverlay(std::function<void(Renderer&)> draw) { _overlay = std::move(draw); }

    // View

    /// The frame's size in pixels (default: the design size); the frame starts at the window's
    /// top-left corner unless setFrameOrigin moves it.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return _frameSize; }
    /// Where the frame's top-left corner sits in the window, in pixels (the width of the bars).
    void setFrameOrigin(const Vec2& pixels) { _frameOrigin = pixels; }
    const Vec2& getFrameOrigin() const { return _frameOrigin; }
    /// The design size, 768 x 1356.
    Size getWinSize() const { return design::size(); }
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    /// Window pixels (origin top-left, y down) to design points (origin bottom-left, y up). A pixel
    /// in a bar beside the frame maps outside the design area.
    Vec2 convertWindowToDesign(const Vec2& pixel) const;
    Vec2 convertDesignToWindow(const Vec2& point) const;

    // Input, dispatched in order at the start of the next frame

    void queueTouch(TouchPhase phase, const Vec2& designPoint, int touchId = 0);
    void queueTouchInWindow(TouchPhase phase, const Vec2& windowPixel, int touchId = 0) {
        queueTouch(phase, convertWindowToDesign(windowPixel), touchId);
    }
    void queueKey(KeyCode key, bool pressed);
    /// A turn of the mouse wheel by `lines` notches (positive away from the player) over a point.
    void queueScroll(const Vec2& designPoint, float lines);
    void queueScrollInWindow(const Vec2& windowPixel, float lines) {
        queueScroll(convertWindowToDesign(windowPixel), lines);
    }
    /// The mouse moved with no button down (desktop only: a finger never hovers).
    void queueMouseMove(const Vec2& designPoint);
    void queueMouseMoveInWindow(const Vec2& windowPixel) {
        queueMouseMove(convertWindowToDesign(windowPixel));
    }
    /// A tap: Began then Ended at one point.
    void queueTap(const Vec2& designPoint) {
        queueTouch(TouchPhase::Began, designPoint);
        queueTouch(TouchPhase::Ended, designPoint);
    }

    /// One input as queued: a touch's phase and point, a key and whether it went down, a scroll.
    struct QueuedInput {
        enum class Kind { Touch, Key, Scroll, MouseMove };
        Kind kind;
        TouchPhase phase;
        Vec2 point;
        int touchId;
        KeyCode key;
        bool pressed;
        float lines = 0;
    };
    /// Hears every input as its frame dispatches it, before any listener does (a recorder of
    /// games); empty for none. `reset` keeps it: its owner clears it.
    void setInputObserver(std::function<void(const QueuedInput&)> observer) { _inputObserver = std::move(observer); }
    /// True while a frame runs: a scene built now comes in at this frame's safe point, and its
    /// first frame is the next one; one built between frames has the next frame as its first too.
    bool isInFrame() const { return _inFrame; }

    Scheduler* getScheduler() { return &_scheduler; }
    ActionManager* getActionManager() { return &_actionManager; }
    EventDispatcher* getEventDispatcher() { return &_eventDispatcher; }

    /// Leaves and releases every scene, drops every action, schedule, listener and queued input,
    /// drains the autorelease pool and restores the defaults. Tests call it between cases.
    void reset();

private:
    Director();
    void applySceneChange();
    void changeScene();
    void leaveRunningScene();

    ActionManager _actionManager;
    Scheduler _scheduler;
    EventDispatcher _eventDispatcher;
    NullRenderer _nullRenderer;
    Renderer* _renderer = &_nullRenderer;
    Color4B _clearColor{0, 0, 0, 255};
    std::function<void(Renderer&)> _overlay;

    RefPtr<Scene> _running, _next;
    bool _endRequested = false, _ended = false;
    bool _inFrame = false;
    bool _changingScene = false;
    bool _animating = true;
    double _animationInterval = 1.0 / 60;
    unsigned long _totalFrames = 0;
    Size _frameSize{kDesignWidth, kDesignHeight};
    Vec2 _frameOrigin;
    std::vector<QueuedInput> _input;
    std::function<void(const QueuedInput&)> _inputObserver;
};

}  // namespace engine
