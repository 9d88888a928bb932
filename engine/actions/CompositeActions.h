// Actions made of actions: Sequence, Spawn, Repeat, RepeatForever.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

#include <vector>

namespace engine {

/// Runs actions one after the other. Time is not lost: when one ends inside a frame, the rest of
/// that frame goes to the next, so a 0.15 s move followed by a CallFunc calls back in the frame
/// where 0.15 s is reached. Instant actions at the same moment all run in that frame, in order.
class Sequence : public ActionInterval {
public:
    /// `Sequence::create(a, b, c)`; null arguments (such as a trailing nullptr) are skipped.
    template <class... Actions>
    static Sequence* create(Actions... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    /// Null for an empty list.
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

private:
    struct Step {
        RefPtr<FiniteTimeAction> action;
        float end;  ///< time at which the action ends, from the sequence's start
    };
    std::vector<Step> _actions;
    std::size_t _current = 0;
    bool _currentStarted = false;
};

/// Runs actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... Actions>
    static Spawn* create(Actions... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<char> _finished;  ///< a byte each: read and written every frame
};

/// Runs an action `times` times back to back, without losing time between runs.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool initWithAction(FiniteTimeAction* action, unsigned int times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

private:
    RefPtr<FiniteTimeAction> _inner;
    unsigned int _times = 1, _loop = 0;
    bool _innerStarted = false;
};

/// Repeats an interval action until stopped; time left over at the end of a run starts the next.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    ActionInterval* getInnerAction() const { return _inner.get(); }

private:
    RefPtr<ActionInterval> _inner;
};

}  // namespace engine
