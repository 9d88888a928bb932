// Sequence, Spawn, Repeat and RepeatForever.
//
// Composites drive their children through `update(t)` with positions computed from the composite's
// own time, so whatever time one child leaves unused at its end is already counted into the next.
// After every child call they check `_target`: a call-back may have stopped the whole action.
#include "engine/actions/CompositeActions.h"

#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

namespace {
// setDuration accepts any value, so a negative one is counted as zero here and cannot shift the
// times of other children.
float durationOf(const FiniteTimeAction* action) { return std::max(0.0f, action->getDuration()); }
}  // namespace

// Sequence

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Sequence;
    return autoreleasedIf(action, action->initWithActions(actions));
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    _actions.clear();
    // Grown one by one, the list would be reallocated at every power of two.
    _actions.reserve(actions.size());
    float total = 0;
    for (FiniteTimeAction* action : actions) {
        // Null entries are skipped, not treated as an error; init fails only when nothing is left.
        if (!action) continue;
        total += durationOf(action);
        // Stores the running total as the child's end time: durations 1, 0 and 2 give ends 1, 1
        // and 3.
        _actions.push_back({RefPtr<FiniteTimeAction>(action), total});
    }
    if (_actions.empty()) return false;
    return ActionInterval::initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started yet. update starts each one when its turn comes, so it reads the target
    // as the earlier children left it.
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Only the child in progress needs stopping; the earlier ones were stopped in update and the
    // later ones never started.
    if (_currentStarted && _current < _actions.size()) _actions[_current].action->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

// One call may pass several children. With ends 1, 1 and 3 and t = 0.5, `now` is 1.5: the first
// two get update(1) and are stopped, and the third gets (1.5 - 1) / 2 = 0.25. _current only moves
// forward until the next start.
void Sequence::update(float t) {
    const float now = t * _duration;
    while (_target && _current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current].action.get();
        if (!_currentStarted) {
            // Set before the call, so a stop() made while the child is starting also stops the
            // child.
            _currentStarted = true;
            action->startWithTarget(_target);
        }
        const float end = _actions[_current].end;
        const float length = durationOf(action);
        // `t >= 1` finishes every remaining child even if rounding leaves `now` a little short of
        // the last end.
        if (t >= 1 || now >= end - kActionTimeEpsilon) {
            action->update(1);
            // The call-back stopped the sequence, and stop() has already stopped this child, so it
            // must not be stopped again.
            if (!_target) return;
            action->stop();
            _currentStarted = false;
            ++_current;
            continue;
        }
        action->update(clampf((now - (end - length)) / length, 0.0f, 1.0f));
        return;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    // Children hold their own target and progress, so the copy needs its own set.
    for (const auto& step : _actions) copies.push_back(step.action->clone());
    return createWithVector(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(_actions.size());
    // Both the order and each child are reversed: A then B becomes reverse of B, then reverse of
    // A. The end times are worked out afresh by init.
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) reversed.push_back(it->action->reverse());
    return createWithVector(reversed);
}

// Spawn

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Spawn;
    return autoreleasedIf(action, action->initWithActions(actions));
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    _actions.clear();
    _actions.reserve(actions.size());
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        // The longest child sets the duration; shorter ones finish earlier and are then left
        // alone.
        longest = std::max(longest, durationOf(action));
        _actions.emplace_back(action);
    }
    if (_actions.empty()) return false;
    return ActionInterval::initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Clears the marks of an earlier run, so the spawn can be started again.
    _finished.assign(_actions.size(), 0);
    for (const auto& action : _actions) {
        // Starting one child may stop the whole spawn; the remaining ones are then not started.
        if (!_target) return;
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    // _finished is empty until the first start, so the second bound keeps a stop before that from
    // touching children.
    for (std::size_t i = 0; i < _actions.size() && i < _finished.size(); ++i) {
        if (!_finished[i]) {
            // Marked before the call, so a nested stop() does not stop the same child twice.
            _finished[i] = 1;
            _actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const float now = t * _duration;
    for (std::size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* action = _actions[i].get();
        const float length = durationOf(action);
        // With children of 1 and 3 seconds and t = 0.5, `now` is 1.5: the first is finished and
        // stopped, the second gets 1.5 / 3 = 0.5.
        if (t >= 1 || now >= length - kActionTimeEpsilon) {
            action->update(1);
            // stop() has already dealt with this child and the others, so the loop ends here.
            if (!_target) return;
            _finished[i] = 1;
            action->stop();
        } else {
            action->update(clampf(now / length, 0.0f, 1.0f));
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : _actions) copies.push_back(action->clone());
    return createWithVector(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    // Order does not matter for timing here, since all children start together in the reversed
    // spawn too.
    for (const auto& action : _actions) reversed.push_back(action->reverse());
    return createWithVector(reversed);
}

// Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* repeat = new Repeat;
    return autoreleasedIf(repeat, repeat->initWithAction(action, times));
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    // Zero runs are refused, so a valid Repeat has at least one.
    if (!action || times == 0) return false;
    _inner = action;
    _times = times;
    // Covers all runs together: 0.5 seconds repeated 4 times lasts 2 seconds.
    return ActionInterval::initWithDuration(durationOf(action) * times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _loop = 0;
    _innerStarted = false;
}

void Repeat::stop() {
    // Between two runs the inner action is already stopped, and the flag tells the two cases
    // apart.
    if (_innerStarted) _inner->stop();
    _innerStarted = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const float length = durationOf(_inner.get());
    const float now = t * _duration;
    while (_target && _loop < _times) {
        if (!_innerStarted) {
            _innerStarted = true;
            _inner->startWithTarget(_target);
        }
        // Multiplied afresh for each run instead of summed up, so rounding errors do not build up
        // over many runs.
        const float end = length * float(_loop + 1);
        // With 4 runs of 0.5 seconds and t = 0.6, `now` is 1.2: runs 0 and 1 finish, and run 2
        // gets (1.2 - 1) / 0.5 = 0.4. Skipped runs still get their own start, update(1) and stop,
        // so a CallFunc inside is called once for each run.
        if (t >= 1 || now >= end - kActionTimeEpsilon) {
            _inner->update(1);
            if (!_target) return;
            _inner->stop();
            _innerStarted = false;
            ++_loop;
            continue;
        }
        _inner->update(clampf((now - length * float(_loop)) / length, 0.0f, 1.0f));
        return;
    }
}

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }
// Every run is the same, so reversing the inner action is enough and the count stays.
Repeat* Repeat::reverse() const { return create(_inner->reverse(), _times); }

// RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever;
    return autoreleasedIf(repeat, repeat->initWithAction(action));
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    _inner = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    // _target is set only between start and stop, so the inner action is not stopped a second
    // time.
    if (_target) _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    // Stepped with real time, unlike the children of the other composites, because the loop below
    // relies on the inner action's own elapsed time.
    _inner->step(dt);
    // Each finished run hands its overshoot to the next one; a run of zero length gets one run
    // per frame rather than an endless loop.
    while (_target && _inner->isDone()) {
        // Must be read before the restart sets the elapsed time back to 0. With duration 1,
        // elapsed 0.9 and dt 0.25, the overshoot is 0.15 and the next run begins there.
        float overshoot = std::max(0.0f, _inner->getElapsed() - _inner->getDuration());
        _inner->stop();
        _inner->startWithTarget(_target);
        // isDone() allows a small tolerance, so a run can end with no overshoot; the new run then
        // waits for the next frame.
        if (_inner->getDuration() <= 0 || overshoot <= 0) break;
        // A long frame can finish this run too, and the loop then goes round again with what is
        // left.
        _inner->step(overshoot);
    }
}

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }
// Each run is reversed by itself; with no end there is no order of runs to turn round.
RepeatForever* RepeatForever::reverse() const { return create(_inner->reverse()); }

}  // namespace engine
