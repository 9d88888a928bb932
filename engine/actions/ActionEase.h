// Eased actions: an inner interval action driven through an easing curve.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"

namespace engine {

/// Base of the eases: same duration as the inner action; `update(t)` passes `ease(t)` on.
class ActionEase : public ActionInterval {
public:
    // Must succeed before the action is started: startWithTarget and update use the inner action
    // without a null check.
    bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // A plain pointer; the ease keeps its own reference in _inner.
    ActionInterval* getInnerAction() const { return _inner.get(); }
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

protected:
    // The curve itself. update calls it only for t strictly between 0 and 1, so an implementation
    // need not handle the ends. Its result goes to the inner action without clamping.
    virtual float ease(float t) const = 0;
    // Held by reference for the whole life of the ease, because the ActionManager retains only the
    // outer action.
    RefPtr<ActionInterval> _inner;
};

/// t^rate.
class EaseIn : public ActionEase {
public:
    // The duration comes from `action`; the rate shapes the curve and does not change how long it
    // runs.
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;

private:
    // create overwrites this default with its argument, and clone and reverse pass it on.
    float _rate = 2;
};

/// t^(1/rate).
class EaseOut : public ActionEase {
public:
    // With t^(1/rate) and rate 2, t = 0.25 already gives 0.5, so most of the way is covered early.
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;

private:
    // Used as the root, not the power, so the same number can be handed to EaseIn on reversal.
    float _rate = 2;
};

// Rate curve applied at both ends; it is its own reverse form, unlike EaseIn and EaseOut.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;

protected:
    float ease(float t) const override;

private:
    float _rate = 2;
};

// Sine curve without parameters, so a clone needs nothing but a copy of the inner action.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

// Reverse form of EaseSineIn.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

// Sine curve for both ends; reversing gives the same class around the reversed inner action.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    EaseSineInOut* reverse() const override;

protected:
    float ease(float t) const override;
};

// Exponential curve, reversed into EaseExponentialOut. The exact ends come from
// ActionEase::update, which does not ask the curve at 0 and 1.
class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    EaseExponentialIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

// Reverse form of EaseExponentialIn.
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

// Back curve, reversed into EaseBackOut.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

// Reverse form of EaseBackIn.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

// Elastic curve with a period that clone and reverse both keep.
class EaseElasticOut : public ActionEase {
public:
    // A period that is not above 0 is replaced by the default 0.3.
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    /// An elastic ease has no mirror curve here; the reverse runs the inner reverse unchanged.
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;

private:
    // Positive once create has run.
    float _period = 0.3f;
};

}  // namespace engine
