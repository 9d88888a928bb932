// The frame loop, scene changes and queued input.
#include "engine/runtime/Director.h"

#include "engine/scene/NodeServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

namespace {
// What nodes ask of the runtime, answered by the director's own parts. Each call goes through
// getInstance, so a node that schedules first still creates the director on the spot.
class DirectorServices final : public NodeServices {
public:
    // Runs the game frame by frame and moves it from scene to scene. runWithScene, replaceScene
    // and end record a request, and applySceneChange acts on it: at once between frames, or after
    // the scheduler within stepFrame. The flags _inFrame and _changingScene hold a request back,
    // so a scene is not torn down while its own call-backs are running. Queued input waits in
    // _input until the next stepFrame hands it to the event dispatcher. Nodes reach the same
    // scheduler, action manager and dispatcher through the services object defined first.
    Timers& timers() override { return *Director::getInstance()->getScheduler(); }
    NodeActions& actions() override { return *Director::getInstance()->getActionManager(); }
    void removeEventListenersForTarget(Node* node) override {
        Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(node);
    }
    void cancelAllTouches() override { Director::getInstance()->getEventDispatcher()->cancelAllTouches(); }
    void setInputEnabled(bool enabled) override { Director::getInstance()->getEventDispatcher()->setEnabled(enabled); }
};

NodeServices& directorServices() {
    // Never destroyed, like the director: nodes freed during static destruction still ask.
    static DirectorServices* services = new DirectorServices;
    return *services;
}

// Installed while the program starts, before any node can ask: linking the Director in is enough.
[[maybe_unused]] const bool g_servicesInstalled = (NodeServices::setProvider(&directorServices), true);
}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes freed during static destruction would otherwise reach a dead
    // director. Tests call reset() so nothing is left behind.
    static Director* instance = new Director;
    return instance;
}

// _actionManager is declared before _scheduler, so it is already built here and is destroyed after
// it.
Director::Director() { _scheduler.setActionManager(&_actionManager); }

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (_running) {
        replaceScene(scene);
        return;
    }
    // A run started after an end clears the mark, or the runner would quit at once.
    _ended = false;
    _next = scene;
    if (!_inFrame && !_changingScene) applySceneChange();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // Only one request is kept: a later scene takes the place of one still waiting.
    _next = scene;
    if (!_inFrame && !_changingScene) applySceneChange();
}

void Director::end() {
    // changeScene looks at this before _next, so an end wins over a scene requested in the same
    // frame.
    _endRequested = true;
    if (!_inFrame && !_changingScene) applySceneChange();
}

void Director::leaveRunningScene() {
    if (auto* transition = dynamic_cast<TransitionScene*>(_running.get())) {
        // The scene the transition hands back takes its place and is then left like any other.
        _running = transition->complete();
    }
    if (_running) {
        // Moved out first, so getRunningScene returns null during these call-backs while the local
        // reference keeps the scene alive until cleanup is done.
        RefPtr<Scene> leaving = std::move(_running);
        leaving->onExitTransitionDidStart();
        leaving->onExit();
        leaving->cleanup();
    }
}

void Director::applySceneChange() {
    // Requests made by the lifecycle call-backs below wait for the next safe point.
    _changingScene = true;
    changeScene();
    _changingScene = false;
}

void Director::changeScene() {
    if (auto* transition = dynamic_cast<TransitionScene*>(_running.get())) {
        // A finished transition is swapped for its resulting scene here, even when no change was
        // requested.
        if (transition->isFinished()) _running = transition->complete();
    }
    if (_endRequested) {
        _endRequested = false;
        // A scene still waiting is dropped without ever being entered.
        _next.reset();
        leaveRunningScene();
        _eventDispatcher.cancelAllTouches();
        _ended = true;
        return;
    }
    // While a transition runs, _next stays set and is tried again at the safe point of each later
    // frame.
    if (!_next || dynamic_cast<TransitionScene*>(_running.get())) return;

    // Emptying _next first lets the call-backs below request another scene without that request
    // being lost.
    RefPtr<Scene> next = std::move(_next);
    auto* transition = dynamic_cast<TransitionScene*>(next.get());
    if (transition) {
        // The old scene is handed over, not left, so its onExit is not called here. This must come
        // before the assignment, which drops the director's own reference to it.
        transition->setOutScene(_running.get());
        _running = next;
        _running->onEnter();
        _running->onEnterTransitionDidFinish();
        return;
    }
    leaveRunningScene();
    _running = next;
    _running->onEnter();
    // onEnter may have emptied _running, for example by calling reset, and then the second
    // call-back is skipped.
    if (_running == next.get()) _running->onEnterTransitionDidFinish();
}

void Director::stepFrame(float dt) {
    // A call from inside a frame, such as from a handler, does nothing.
    if (_inFrame) return;
    _inFrame = true;

    std::vector<QueuedInput> input;
    // Input queued by a handler lands in the emptied _input and waits for the next frame, and the
    // list being walked does not change.
    input.swap(_input);
    for (const QueuedInput& item : input) {
        if (_inputObserver) _inputObserver(item);
        switch (item.kind) {
            case QueuedInput::Kind::Key: _eventDispatcher.dispatchKey(item.key, item.pressed); break;
            case QueuedInput::Kind::Scroll: _eventDispatcher.dispatchScroll(item.point, item.lines); break;
            case QueuedInput::Kind::MouseMove: _eventDispatcher.dispatchMouseMove(item.point); break;
            case QueuedInput::Kind::Touch: _eventDispatcher.dispatchTouch(item.phase, item.point, item.touchId); break;
        }
    }

    _scheduler.update(dt);
    // Called on every frame, request or not, because this is also where a finished transition is
    // noticed.
    applySceneChange();

    drawScene();

    // Objects autoreleased during the frame last until it is drawn. _inFrame is still true, so a
    // scene change requested by a destructor waits for the next frame.
    AutoreleasePool::getInstance().clear();
    ++_totalFrames;
    _inFrame = false;
}

void Director::drawScene() {
    _renderer->beginFrame(_clearColor);
    // Without a scene the picture is still cleared and the overlay drawn.
    if (_running) _running->visit(*_renderer, AffineTransform::IDENTITY);
    if (_overlay) _overlay(*_renderer);
    _renderer->endFrame();
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) _animationInterval = seconds;
}

void Director::setFrameSize(const Size& pixels) {
    // Zero sizes are refused because convertWindowToDesign divides by both.
    if (pixels.width > 0 && pixels.height > 0) _frameSize = pixels;
}

Vec2 Director::convertWindowToDesign(const Vec2& pixel) const {
    // With a 384 x 678 frame at (100, 0), pixel (292, 339) is 192 * 768 / 384 = 384 across and
    // 1356 - 339 * 1356 / 678 = 678 up, the centre of the design.
    return {(pixel.x - _frameOrigin.x) * kDesignWidth / _frameSize.width,
            kDesignHeight - (pixel.y - _frameOrigin.y) * kDesignHeight / _frameSize.height};
}

Vec2 Director::convertDesignToWindow(const Vec2& point) const {
    return {_frameOrigin.x + point.x * _frameSize.width / kDesignWidth,
            _frameOrigin.y + (kDesignHeight - point.y) * _frameSize.height / kDesignHeight};
}

void Director::queueTouch(TouchPhase phase, const Vec2& designPoint, int touchId) {
    _input.push_back({QueuedInput::Kind::Touch, phase, designPoint, touchId, KeyCode::None, false});
}

void Director::queueKey(KeyCode key, bool pressed) {
    // Phase, point and id are only fillers: stepFrame reads just the fields that belong to the
    // kind.
    _input.push_back({QueuedInput::Kind::Key, TouchPhase::Began, Vec2(), 0, key, pressed});
}

void Director::queueMouseMove(const Vec2& designPoint) {
    _input.push_back({QueuedInput::Kind::MouseMove, TouchPhase::Moved, designPoint, 0, KeyCode::None, false});
}

void Director::queueScroll(const Vec2& designPoint, float lines) {
    _input.push_back({QueuedInput::Kind::Scroll, TouchPhase::Began, designPoint, 0, KeyCode::None, false, lines});
}

void Director::reset() {
    _input.clear();
    _next.reset();
    _endRequested = false;
    // Scenes leave while the dispatcher, actions and scheduler still hold their entries, so their
    // exit code finds them intact; the leftovers are dropped afterwards.
    leaveRunningScene();
    _eventDispatcher.cancelAllTouches();
    _eventDispatcher.removeAllEventListeners();
    _eventDispatcher.setEnabled(true);
    _actionManager.removeAllActions();
    _scheduler.unscheduleAll();
    // Freeing one object may autorelease others; a few rounds empty the pool.
    for (int round = 0; round < 16 && AutoreleasePool::getInstance().size() > 0; ++round) {
        AutoreleasePool::getInstance().clear();
    }
    _ended = false;
    _inFrame = false;
    _animating = true;
    _animationInterval = 1.0 / 60;
    _totalFrames = 0;
    _frameSize = Size(kDesignWidth, kDesignHeight);
    _frameOrigin = Vec2::ZERO;
    _renderer = &_nullRenderer;
    // Assigned in place, so the pointer set above stays valid while the recorded state starts
    // afresh.
    _nullRenderer = NullRenderer();
    _overlay = nullptr;
    _clearColor = Color4B(0, 0, 0, 255);
}

}  // namespace engine
