// Shows part of a sprite's image: a radial sweep (gauges, timers) or a bar.
#pragma once

#include "engine/scene/Sprite.h"

namespace engine {

/// Radial: the image is revealed clockwise from 12 o'clock around the midpoint (0..1 of the
/// content box) as the percentage goes from 0 to 100. Bar: a rectangle grows from the midpoint
/// along the axes whose bar change rate is 1 (an axis with rate 0 is shown whole).
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    bool init() override;

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    /// Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate) { _barChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    /// Radial only: sweep counter-clockwise instead.
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    bool isReverseDirection() const { return _reverse; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void drawRadial(Renderer& renderer, const AffineTransform& m);
    void drawBar(Renderer& renderer, const AffineTransform& m);

    RefPtr<Sprite> _sprite;
    Type _type = Type::Radial;
    float _percentage = 0;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
    bool _reverse = false;
};

}  // namespace engine
