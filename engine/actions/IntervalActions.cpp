// Move, scale, rotate, fade, jump and delay.
#include "engine/actions/IntervalActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

// MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    // Creation only stores the duration and the delta. The node is first read in startWithTarget,
    // so one action can be set up well before it runs.
    auto* action = new MoveBy;
    return autoreleasedIf(action, action->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin at the same point, so the first update finds no outside movement to add.
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever moved the node since the last update (another action, the game) is kept.
    _start += _target->getPosition() - _previous;
    // With a start of x = 100 and a delta of 50, t = 0.5 puts the node at 125. If the game then
    // pushes it to 135, the next update moves _start to 110, and t = 1 ends at 160.
    Vec2 position = _start + _delta * t;
    _target->setPosition(position);
    // Must hold the position just set, or the next update would take this action's own step for an
    // outside move and add it twice.
    _previous = position;
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }
MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo;
    return autoreleasedIf(action, action->initWithDuration(duration, position));
}

// Only the end point is known here. The inherited _delta is worked out in startWithTarget, when
// the node's position can be read.
bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _end = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Measured again at each start, so a second run from another place still ends at _end.
    // MoveBy::update then does the moving, which means outside moves during the run shift the
    // final position too.
    _delta = _end - target->getPosition();
}

MoveTo* MoveTo::clone() const { return create(_duration, _end); }
MoveBy* MoveTo::reverse() const { return MoveBy::create(_duration, -_delta); }

// ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo;
    return autoreleasedIf(action, action->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _endX = scaleX;
    _endY = scaleY;
    return true;
}

// The difference is taken once per run: from 0.5 to 2 it is 1.5, so t = 0.5 gives 1.25.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}

void ScaleTo::update(float t) {
    if (!_target) return;
    // Computed from the recorded start rather than from the node's present scale. Unlike a move, a
    // scale set by other code during the run is overwritten.
    _target->setScaleX(_startX + _deltaX * t);
    _target->setScaleY(_startY + _deltaY * t);
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }
// Goes back to the scale recorded by the last startWithTarget; before a first run that is still
// the default of 1.
ScaleTo* ScaleTo::reverse() const { return create(_duration, _startX, _startY); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy;
    return autoreleasedIf(action, action->initWithDuration(duration, scaleX, scaleY));
}

// Here _endX and _endY hold factors, not final scales. ScaleTo must run first to record the start,
// then its deltas are replaced: a scale of 2 with factor 1.5 gives 2 * 1.5 - 2 = 1, ending at 3.
// ScaleTo::update works unchanged on the result.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    _deltaX = _startX * _endX - _startX;
    _deltaY = _startY * _endY - _startY;
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _endX, _endY); }
ScaleBy* ScaleBy::reverse() const {
    // The inverse of factor 2 is 0.5. A factor of 0 has no inverse, so 0 is passed on instead of
    // dividing by it.
    return create(_duration, _endX != 0 ? 1 / _endX : 0, _endY != 0 ? 1 / _endY : 0);
}

// RotateTo / RotateBy

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo;
    return autoreleasedIf(action, action->initWithDuration(duration, degrees));
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _end = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops whole turns, so 810 becomes 90. The sign is kept, as fmod does, and the angle looks
    // the same on screen.
    _start = std::fmod(target->getRotation(), 360.0f);
    _delta = std::fmod(_end - _start, 360.0f);
    // The difference is now between -360 and 360, so one correction is enough to bring it within
    // half a turn. From 350 to 10 it is -340, which becomes 20, and the node ends at 370 rather
    // than turning back through 340 degrees.
    if (_delta > 180) _delta -= 360;
    if (_delta < -180) _delta += 360;
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

RotateTo* RotateTo::clone() const { return create(_duration, _end); }
RotateTo* RotateTo::reverse() const { return create(_duration, _start); }

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy;
    return autoreleasedIf(action, action->initWithDuration(duration, degrees));
}

bool RotateBy::initWithDuration(float duration, float degrees) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not reduced to one turn, and neither is _delta, so a turn by 720 degrees really goes round
    // twice.
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

RotateBy* RotateBy::clone() const { return create(_duration, _delta); }
RotateBy* RotateBy::reverse() const { return create(_duration, -_delta); }

// FadeTo / FadeIn / FadeOut

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo;
    return autoreleasedIf(action, action->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _to = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    float value = _from + (float(_to) - float(_from)) * t;
    // Easing curves such as backOut can push t past 1. Fading from 0 to 255 at t = 1.2 gives 306,
    // which the cast alone would wrap to 50; the clamp holds it at 255.
    _target->setOpacity(static_cast<uint8_t>(clampf(std::lround(value), 0L, 255L)));
}

FadeTo* FadeTo::clone() const { return create(_duration, _to); }
FadeTo* FadeTo::reverse() const { return create(_duration, _from); }

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn;
    // Only the end is fixed. FadeTo::startWithTarget takes the node's current opacity as the
    // start, so a node already at 255 shows no change.
    return autoreleasedIf(action, action->initWithDuration(duration, 255));
}
FadeIn* FadeIn::clone() const { return create(_duration); }
// Fades to 0, whatever opacity the run started from, unlike FadeTo::reverse.
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut;
    return autoreleasedIf(action, action->initWithDuration(duration, 0));
}
FadeOut* FadeOut::clone() const { return create(_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

// JumpBy / JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy;
    return autoreleasedIf(action, action->initWithDuration(duration, delta, height, jumps));
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    // At least one hop is required, because update splits the run into _jumps equal parts. The
    // count is tested first, so a refused action is left untouched.
    if (jumps < 1 || !ActionInterval::initWithDuration(duration)) return false;
    _delta = delta;
    _height = height;
    _jumps = jumps;
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // Progress within the present hop. With 2 jumps, t = 0.25 gives 0.5, the top of the first hop,
    // and t = 0.5 gives 0, the landing between the two.
    float f = std::fmod(t * _jumps, 1.0f);
    if (t >= 1) f = 0;  // land exactly, whatever fmod's rounding says
    // 4 * f * (1 - f) is a parabola that is 0 at both ends of a hop and 1 in the middle, so
    // _height is the true peak above the straight path.
    float y = _height * 4 * f * (1 - f) + _delta.y * t;
    float x = _delta.x * t;
    // Takes in outside moves as MoveBy::update does. It has to come before the new position is
    // formed.
    _start += _target->getPosition() - _previous;
    Vec2 position = _start + Vec2(x, y);
    _target->setPosition(position);
    _previous = position;
}

JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }
// The height keeps its sign, so the way back also hops upwards.
JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo;
    return autoreleasedIf(action, action->initWithDuration(duration, position, height, jumps));
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    // The zero delta only fills the place until startWithTarget knows the distance.
    if (!JumpBy::initWithDuration(duration, Vec2(), height, jumps)) return false;
    _end = position;
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Replaces the zero from init, and is measured anew for each run.
    _delta = _end - target->getPosition();
}

JumpTo* JumpTo::clone() const { return create(_duration, _end, _height, _jumps); }
JumpBy* JumpTo::reverse() const { return JumpBy::create(_duration, -_delta, _height, _jumps); }

// DelayTime

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime;
    return autoreleasedIf(action, action->initWithDuration(duration));
}
// Nothing to change on the node; the action matters only for the time it takes.
void DelayTime::update(float) {}
DelayTime* DelayTime::clone() const { return create(_duration); }
DelayTime* DelayTime::reverse() const { return create(_duration); }

}  // namespace engine
