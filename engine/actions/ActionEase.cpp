// The ease actions.
#include "engine/actions/ActionEase.h"

#include "engine/actions/Easing.h"

namespace engine {

// Takes over the inner action's duration, so one fraction `t` means the same moment for both. A
// null action or a duration that initWithDuration rejects gives false and leaves _inner unset.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action || !ActionInterval::initWithDuration(action->getDuration())) return false;
    _inner = action;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action is started here but not stepped by the ease: it moves only through
    // update(t), so its own elapsed time plays no part.
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    // _target is null before a start and after a stop, so this check keeps the inner action from
    // being stopped twice. The base call has to come last because it clears _target.
    if (_target) _inner->stop();
    ActionInterval::stop();
}

// Bends the progress before passing it on: with a t^2 curve, t = 0.5 reaches the inner action as
// 0.25, so it has done a quarter of its way at half time.
void ActionEase::update(float t) {
    // The ends are exact whatever the curve's float rounding, so eased moves land on their target.
    _inner->update(t <= 0 ? 0.0f : (t >= 1 ? 1.0f : ease(t)));
}

namespace {
// Shared end of the create methods: runs initWithAction and passes its result on with the new
// object. It is a template so that each create gets its own class back without a cast.
template <class Ease>
Ease* makeEase(Ease* ease, ActionInterval* action) {
    return autoreleasedIf(ease, ease->initWithAction(action));
}
}  // namespace

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* ease = new EaseIn;
    // Set directly because the shared init knows nothing of curve parameters.
    ease->_rate = rate;
    return makeEase(ease, action);
}
// The inner action is cloned as well. It holds its own target and progress, so two eases sharing
// one would overwrite each other's state.
EaseIn* EaseIn::clone() const { return create(_inner->clone(), _rate); }
// Swaps the curve as well as the inner action: a slow start, seen backwards, is a slow finish. The
// rate is carried over unchanged.
ActionEase* EaseIn::reverse() const { return EaseOut::create(_inner->reverse(), _rate); }
float EaseIn::ease(float t) const { return easing::rateIn(t, _rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseOut;
    ease->_rate = rate;
    return makeEase(ease, action);
}
EaseOut* EaseOut::clone() const { return create(_inner->clone(), _rate); }
// The counterpart of EaseIn::reverse, so reversing twice leads back to an EaseOut with the same
// rate.
ActionEase* EaseOut::reverse() const { return EaseIn::create(_inner->reverse(), _rate); }
float EaseOut::ease(float t) const { return easing::rateOut(t, _rate); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseInOut;
    ease->_rate = rate;
    return makeEase(ease, action);
}
EaseInOut* EaseInOut::clone() const { return create(_inner->clone(), _rate); }
// Keeps its own curve and rate, so only the inner action is reversed; this is why the return type
// can stay EaseInOut.
EaseInOut* EaseInOut::reverse() const { return create(_inner->reverse(), _rate); }
float EaseInOut::ease(float t) const { return easing::rateInOut(t, _rate); }

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return makeEase(new EaseSineIn, action); }
EaseSineIn* EaseSineIn::clone() const { return create(_inner->clone()); }
// Pairs with EaseSineOut in the same way as EaseIn pairs with EaseOut.
ActionEase* EaseSineIn::reverse() const { return EaseSineOut::create(_inner->reverse()); }
float EaseSineIn::ease(float t) const { return easing::sineIn(t); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return makeEase(new EaseSineOut, action); }
EaseSineOut* EaseSineOut::clone() const { return create(_inner->clone()); }
ActionEase* EaseSineOut::reverse() const { return EaseSineIn::create(_inner->reverse()); }
float EaseSineOut::ease(float t) const { return easing::sineOut(t); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return makeEase(new EaseSineInOut, action);
}
EaseSineInOut* EaseSineInOut::clone() const { return create(_inner->clone()); }
// Like EaseInOut, it stays in its own class when reversed.
EaseSineInOut* EaseSineInOut::reverse() const { return create(_inner->reverse()); }
float EaseSineInOut::ease(float t) const { return easing::sineInOut(t); }

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return makeEase(new EaseExponentialIn, action);
}
EaseExponentialIn* EaseExponentialIn::clone() const { return create(_inner->clone()); }
ActionEase* EaseExponentialIn::reverse() const {
    // The inner reverse is a new action, so this ease and its inner action are left untouched.
    return EaseExponentialOut::create(_inner->reverse());
}
float EaseExponentialIn::ease(float t) const { return easing::exponentialIn(t); }

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return makeEase(new EaseExponentialOut, action);
}
EaseExponentialOut* EaseExponentialOut::clone() const { return create(_inner->clone()); }
ActionEase* EaseExponentialOut::reverse() const {
    return EaseExponentialIn::create(_inner->reverse());
}
float EaseExponentialOut::ease(float t) const { return easing::exponentialOut(t); }

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return makeEase(new EaseBackIn, action); }
EaseBackIn* EaseBackIn::clone() const { return create(_inner->clone()); }
// The back curves also change places on reversal, so the in form turns into the out form.
ActionEase* EaseBackIn::reverse() const { return EaseBackOut::create(_inner->reverse()); }
float EaseBackIn::ease(float t) const { return easing::backIn(t); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return makeEase(new EaseBackOut, action); }
EaseBackOut* EaseBackOut::clone() const { return create(_inner->clone()); }
ActionEase* EaseBackOut::reverse() const { return EaseBackIn::create(_inner->reverse()); }
float EaseBackOut::ease(float t) const { return easing::backOut(t); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* ease = new EaseElasticOut;
    // Zero, negative and NaN periods all fail the `> 0` test and become 0.3, so the curve gets a
    // positive period.
    ease->_period = period > 0 ? period : 0.3f;
    return makeEase(ease, action);
}
EaseElasticOut* EaseElasticOut::clone() const { return create(_inner->clone(), _period); }
// The same curve and period are used again, so the reversed action also eases as an elastic out.
ActionEase* EaseElasticOut::reverse() const { return create(_inner->reverse(), _period); }
float EaseElasticOut::ease(float t) const { return easing::elasticOut(t, _period); }

}  // namespace engine
