// The base of actions that run over a duration; custom interval actions derive from it.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// An action with a duration. The ActionManager calls `step(dt)` every frame; the base class adds
/// dt to the elapsed time and calls `update(t)` with t = elapsed / duration, clamped to 0..1 and
/// exactly 1 on the frame the duration is reached.
///
/// A custom action: derive, call `initWithDuration` from its own init, override
/// `startWithTarget` (call the base first, then read the target's start state), `update(t)`,
/// `clone` and `reverse`. Composite actions (Sequence, eases...) drive children through
/// `update(t)` alone, so `update` must not assume it is called once per frame.
class ActionInterval : public FiniteTimeAction {
public:
    /// False for a negative or NaN duration; 0 is allowed and finishes on the first step.
    bool initWithDuration(float duration);

    float getElapsed() const { return _elapsed; }
    /// Final, so `step` asks it without a virtual call.
    bool isDone() const final { return _elapsed >= _duration - kActionTimeEpsilon; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    float _elapsed = 0;
};

}  // namespace engine
