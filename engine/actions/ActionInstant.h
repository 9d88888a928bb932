// Actions that happen at once: Show, Hide, RemoveSelf, CallFunc.
#pragma once

#include "engine/actions/Action.h"

#include <functional>

namespace engine {

/// Duration 0: the first step (or `update(1)` from a composite) performs it.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

private:
    bool _done = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
};

/// Removes the target from its parent; with cleanup (the default) its actions and schedules stop.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

private:
    bool _cleanup = true;
};

/// Calls a function. The function may remove the target, stop its actions or run new ones.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

private:
    std::function<void()> _function;
};

}  // namespace engine
