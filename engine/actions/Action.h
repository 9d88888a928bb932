// The base of every timed or instant action run on a node by the ActionManager.
#pragma once

#include "engine/base/ActionTime.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

/// An action changes its target over time. It is retained by the ActionManager while it runs and
/// holds its target without a reference (the node stops its actions when it is cleaned up or freed).
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    /// A fresh, unstarted copy, autoreleased.
    virtual Action* clone() const = 0;
    /// The action that undoes this one, autoreleased.
    virtual Action* reverse() const = 0;
    virtual bool isDone() const = 0;
    /// Called by the ActionManager before the first step; a subclass calls the base version first.
    virtual void startWithTarget(Node* target);
    /// Called once when the action ends or is removed; the target is null afterwards.
    virtual void stop();
    /// Advances by `dt` seconds of frame time.
    virtual void step(float dt) = 0;
    /// Puts the target where it belongs at fraction `t` (0..1) of the action.
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

/// An action with a known duration in seconds (instant actions have duration 0).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float _duration = 0;
};

}  // namespace engine
