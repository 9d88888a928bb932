// The parabola through two points with its apex at a given height, and its constant-speed walk.
#include "game/common/ParabolicSpline1To.h"

#include "engine/scene/Node.h"

#include <cmath>

ParabolicSpline1To* ParabolicSpline1To::create(float duration, const engine::Vec2& from,
                                               const engine::Vec2& to, float topY) {
    auto* action = new ParabolicSpline1To();
    return engine::autoreleasedIf(action, action->initWithDuration(duration, from, to, topY));
}

bool ParabolicSpline1To::initWithDuration(float duration, const engine::Vec2& from,
                                          const engine::Vec2& to, float topY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _from = from;
    _to = to;
    _topY = topY;
    _vertical = from.x == to.x;
    if (!_vertical) {
        // y = h + a (x − x0)², through both ends, apex (x0, h) between them.
        float r = std::sqrt((to.y - topY) / (from.y - topY));
        _vertexX = (r * from.x + to.x) / (r + 1);
        float dx = from.x - _vertexX;
        _a = (from.y - topY) / (dx * dx);
    }
    return true;
}

ParabolicSpline1To* ParabolicSpline1To::clone() const {
    return create(getDuration(), _from, _to, _topY);
}

ParabolicSpline1To* ParabolicSpline1To::reverse() const {
    return create(getDuration(), _to, _from, _topY);
}

void ParabolicSpline1To::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
}

engine::Vec2 ParabolicSpline1To::positionAt(float t) const {
    if (t == 1.0f) return _to;
    if (!_vertical) {
        float x = _from.x + t * (_to.x - _from.x);
        float dx = x - _vertexX;
        return {x, _topY + _a * dx * dx};
    }
    // Up to the apex and down to the end at one speed.
    float travel = 2 * _topY - _from.y - _to.y;
    if (travel == 0) return _from;
    float rising = (_topY - _from.y) / travel;
    float y = t < rising ? _from.y + t * travel : _topY - (t - rising) * travel;
    return {_from.x, y};
}

void ParabolicSpline1To::update(float t) {
    if (_target) _target->setPosition(positionAt(t));
}
