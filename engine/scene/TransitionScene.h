// The base of scene transitions: a scene that shows the outgoing and incoming scenes in turn.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

/// Passed to `Director::replaceScene`. When it takes over, the outgoing scene gets
/// `onExitTransitionDidStart` and the incoming one `onEnter`; both stay running meanwhile.
/// Input is dropped while it runs (live touches are cancelled). When it is over, the outgoing
/// scene gets `onExit` and is cleaned up, the incoming one gets `onEnterTransitionDidFinish`
/// and becomes the running scene.
class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return _in.get(); }
    Scene* getOutScene() const { return _out.get(); }
    float getDuration() const { return _duration; }
    bool isFinished() const { return _finished; }

    void onEnter() override;

protected:
    bool initWithDuration(float duration, Scene* scene);
    /// The subclass calls it when its animation is over; the director completes the change at
    /// the next safe point.
    void finish() { _finished = true; }

private:
    friend class Director;
    void setOutScene(Scene* scene) { _out = scene; }
    /// Ends the transition; returns the incoming scene, which the caller must now retain.
    RefPtr<Scene> complete();

    RefPtr<Scene> _in, _out;
    float _duration = 0;
    bool _finished = false;
};

}  // namespace engine
