// ProgressTimer: the radial sweep as a fan of triangles clipped to the image, the bar as one quad.
#include "engine/scene/ProgressTimer.h"

#include "engine/render/internal/QuadBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// Draws part of a sprite's image according to a percentage, either as a sweep around a midpoint or
// as a bar. The frame and blend mode are read from the sprite at each draw, while size, colour and
// opacity come from the timer itself. draw turns away a missing sprite, a missing frame or a zero
// percentage, and drawRadial and drawBar rely on that check because they dereference both
// pointers.
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    if (!timer->init()) {
        // autorelease has not been called yet, so the object must be deleted here.
        delete timer;
        return nullptr;
    }
    timer->setSprite(sprite);
    timer->autorelease();
    return timer;
}

bool ProgressTimer::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    _sprite = sprite;
    // The size is copied at this moment; drawing uses the timer's content size, not the sprite's.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) { _percentage = clampf(percentage, 0.0f, 100.0f); }

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    _midpoint = {clampf(midpoint.x, 0.0f, 1.0f), clampf(midpoint.y, 0.0f, 1.0f)};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& m) {
    if (!_sprite || !_sprite->getSpriteFrame() || _percentage <= 0) return;
    if (_type == Type::Radial) drawRadial(renderer, m);
    else drawBar(renderer, m);
}

namespace {

// Where the ray from `mid` at clockwise angle `a` (0 = up) leaves the unit square.
Vec2 rayExit(const Vec2& mid, float a) {
    Vec2 dir(std::sin(a), std::cos(a));
    float t = 1e9f;
    // The nearest edge ahead decides t. Components within 1e-6 of zero are skipped: at a full
    // sweep the float sine of 2 pi is not quite 0, yet the ray must still count as straight up.
    if (dir.x > 1e-6f) t = std::min(t, (1 - mid.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, -mid.x / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (1 - mid.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, -mid.y / dir.y);
    if (t > 1e8f) t = 0;
    return mid + dir * t;
}

// Clockwise angle from up of the direction mid -> p, in [0, 2 pi).
float clockwiseAngle(const Vec2& mid, const Vec2& p) {
    float a = std::atan2(p.x - mid.x, p.y - mid.y);
    // atan2 is negative for the left half: from the centre, corner (0, 0) gives -3/4 pi, which
    // becomes 5/4 pi.
    return a < 0 ? a + 2 * kPi : a;
}

}  // namespace

void ProgressTimer::drawRadial(Renderer& renderer, const AffineTransform& m) {
    const SpriteFrame& frame = *_sprite->getSpriteFrame();
    Size size = getContentSize();
    Rect trimmed = frame.getTrimmedRectInOriginal();
    Size original = frame.getOriginalSize();
    if (original.width <= 0 || original.height <= 0 || trimmed.size.width <= 0) return;
    Vec2 frameUV[4];
    frame.getTexCoords(frameUV);

    // At 25 percent from the centre the sweep is pi / 2 and passes only the corner at pi / 4, so
    // the rim is (0.5, 1), (1, 1), (1, 0.5): two triangles.
    float sweep = 2 * kPi * _percentage / 100;
    // The fan: the midpoint, the start of the sweep, every corner it passes, its end.
    std::vector<Vec2> rim;
    rim.push_back(rayExit(_midpoint, 0));
    const Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    std::vector<std::pair<float, Vec2>> passed;
    for (const Vec2& c : corners) {
        float a = clockwiseAngle(_midpoint, c);
        // A corner straight above the midpoint keeps 0 in both directions; it is already the first
        // rim point, and the test below leaves it out.
        float along = _reverse ? (a == 0 ? 0 : 2 * kPi - a) : a;
        if (along > 0 && along < sweep) passed.emplace_back(along, c);
    }
    // The order in which corners are met depends on the midpoint and on _reverse, and neighbouring
    // rim points must be neighbours along the sweep or the triangles would cross.
    std::sort(passed.begin(), passed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& p : passed) rim.push_back(p.second);
    rim.push_back(rayExit(_midpoint, _reverse ? -sweep : sweep));

    Color4B color = displayedColor4B(getDisplayedColor(), getDisplayedOpacity());
    BlendMode blend = _sprite->getBlendMode();
    auto vertex = [&](const Vec2& unit) {
        QuadVertex v;
        Vec2 local(unit.x * size.width, unit.y * size.height);
        v.position = m.apply(local);
        v.color = color;
        // The texture covers only the trimmed part; outside it the image is transparent, so clamp.
        float ox = unit.x * original.width, oy = unit.y * original.height;
        // With an original width of 100 and a trimmed part 80 wide starting at 10, the middle
        // gives (50 - 10) / 80 = 0.5, while unit.x 0.05 gives a negative value that clamps to 0.
        float u = clampf((ox - trimmed.origin.x) / trimmed.size.width, 0.0f, 1.0f);
        float w = clampf((oy - trimmed.origin.y) / trimmed.size.height, 0.0f, 1.0f);
        v.texCoord = bilinearTexCoord(frameUV, u, w);
        return v;
    };
    QuadVertex centre = vertex(_midpoint);
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        Quad q;
        q.vertices[0] = centre;
        q.vertices[1] = vertex(rim[i]);
        q.vertices[2] = vertex(rim[i + 1]);
        q.vertices[3] = q.vertices[2];  // a triangle: the second half of the quad is empty
        q.texture = frame.getTexture();
        q.blend = blend;
        renderer.drawQuad(q);
    }
}

void ProgressTimer::drawBar(Renderer& renderer, const AffineTransform& m) {
    const SpriteFrame& frame = *_sprite->getSpriteFrame();
    Size original = frame.getOriginalSize();
    float alpha = _percentage / 100;
    auto span = [&](float mid, float rate, float length, float& start, float& extent) {
        // A rate of 1 makes the axis follow the percentage; a rate of 0 keeps it fully covered.
        float covered = 1 - rate * (1 - alpha);
        // The uncovered length is split around the midpoint: at 25 percent, rate 1, midpoint 0.5
        // and length 200, the part starts at 75 and is 50 long.
        start = mid * (1 - covered) * length;
        extent = covered * length;
    };
    float x, w, y, h;
    span(_midpoint.x, clampf(_barChangeRate.x, 0.0f, 1.0f), original.width, x, w);
    span(_midpoint.y, clampf(_barChangeRate.y, 0.0f, 1.0f), original.height, y, h);
    FrameDraw d;
    d.frame = &frame;
    d.size = getContentSize();
    // The part is measured in the original image's units, whereas d.size is the timer's own size.
    d.part = Rect(x, y, w, h);
    d.color = displayedColor4B(getDisplayedColor(), getDisplayedOpacity());
    d.blend = _sprite->getBlendMode();
    if (w > 0 && h > 0) emitFrame(renderer, m, d);
}

}  // namespace engine
