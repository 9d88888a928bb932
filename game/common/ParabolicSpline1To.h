// A timed move along a parabola with a given apex height, for pieces and effects that fly in an
// arc. Runs on a node like any engine interval action.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

class ParabolicSpline1To : public engine::ActionInterval {
public:
    /// Autoreleased; null when the duration is not valid. The apex height `topY` must lie above
    /// both end points or below both, and differ from `from.y`.
    static ParabolicSpline1To* create(float duration, const engine::Vec2& from,
                                      const engine::Vec2& to, float topY);

    bool initWithDuration(float duration, const engine::Vec2& from, const engine::Vec2& to,
                          float topY);

    ParabolicSpline1To* clone() const override;
    /// The same parabola, travelled from `to` back to `from`.
    ParabolicSpline1To* reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

    /// Where the path is at fraction t (0..1); what update() puts the target on.
    engine::Vec2 positionAt(float t) const;

private:
    engine::Vec2 _from;
    engine::Vec2 _to;
    float _topY = 0;
    bool _vertical = false;
    float _a = 0;
    float _vertexX = 0;
};
