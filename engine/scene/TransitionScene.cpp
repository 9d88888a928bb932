// The scene-transition base: hands the lifecycle calls to the two scenes.
#include "engine/scene/TransitionScene.h"

#include "engine/scene/NodeServices.h"

#include <cmath>

namespace engine {

// Hands over from one scene to another: onEnter starts the incoming scene while the outgoing one
// still runs, and complete retires the outgoing one and releases the incoming one to the caller.
bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    // NaN compares false with 0, so it needs its own test.
    if (!scene || std::isnan(duration) || duration < 0 || !Scene::init()) return false;
    _in = scene;
    _duration = duration;
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    NodeServices& services = NodeServices::get();
    services.cancelAllTouches();
    services.setInputEnabled(false);
    if (_out) _out->onExitTransitionDidStart();
    _in->onEnter();
}

RefPtr<Scene> TransitionScene::complete() {
    if (_out) {
        _out->onExit();
        _out->cleanup();
        _out.reset();
    }
    // Moving empties _in, so complete can run only once per transition.
    RefPtr<Scene> in = std::move(_in);
    in->onEnterTransitionDidFinish();
    onExitTransitionDidStart();
    onExit();
    cleanup();
    NodeServices::get().setInputEnabled(true);
    return in;
}

}  // namespace engine
