// The action bases: Action, ActionInterval, ActionInstant.
#include "engine/actions/Action.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

#include "engine/base/Geometry.h"

#include <cmath>

namespace engine {

void Action::startWithTarget(Node* target) {
    _target = target;
    // This outlives stop(), which clears only _target, so ActionManager::removeAction can still
    // find the right element through it.
    _originalTarget = target;
}

void Action::stop() { _target = nullptr; }

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    // NaN fails every comparison, so `duration < 0` alone would let it through.
    if (std::isnan(duration) || duration < 0) return false;
    _duration = duration;
    _elapsed = 0;
    return true;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // isDone() comes first, so a zero duration is not divided by. With duration 2 and elapsed 0.5,
    // t is 0.25.
    float t = isDone() ? 1.0f : clampf(_elapsed / _duration, 0.0f, 1.0f);
    update(t);
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
}

void ActionInstant::step(float) {
    // Set before update, so code run from there already sees the action as done.
    _done = true;
    update(1);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

}  // namespace engine
