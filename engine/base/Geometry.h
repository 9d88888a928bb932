// Value types of 2D geometry and colour: Vec2, Size, Rect, Color3B/4B/4F, AffineTransform.
// Design coordinates are points with y up.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Small value types for positions, sizes, rectangles, colours and 2D transforms, copied freely and
// owning no resources. Rect is built from a Vec2 and a Size, and AffineTransform maps points,
// directions and rectangles from one coordinate space to another. Transforms are chained from
// child to parent with concat and undone with invert. Colours are held as bytes from 0 to 255 or,
// in Color4F, as floats where 1 is full strength.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison without tolerance: two results that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root when only comparing distances; compare it with the squared radius.
    // For (3, 4) it gives 25, where length() gives 5.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // A zero vector has no direction and comes back as (0, 0) instead of dividing by zero. (3, 4)
    // becomes (0.6, 0.8).
    Vec2 getNormalized() const { float l = length(); return l > 0 ? *this / l : Vec2(); }
    /// Angle of the vector in radians, counter-clockwise from +x.
    float getAngle() const { return std::atan2(y, x); }
    // Only declared here, because a type is still incomplete inside its own body; the definition
    // follows the struct. The other constants of this kind do the same.
    static const Vec2 ZERO;
};
// Lets the factor stand on the left as well: 2 * v equals v * 2.
inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }
inline constexpr Vec2 Vec2::ZERO{0, 0};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    static const Size ZERO;
};
inline constexpr Size Size::ZERO{0, 0};

// The origin is the lower left corner as long as width and height are not negative. Nothing
// normalises a negative size: the maximum then lies below the minimum and containsPoint is false
// for every point. Rect(10, 20, 100, 50) spans x 10 to 110 and y 20 to 70, with its middle at (60,
// 45).
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    /// Edges inclusive, so a touch on the border of a button counts.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        // Two rectangles miss each other only if there is a gap on some axis. The comparisons are
        // strict, so shared edges count as meeting: x ranges 0 to 10 and 10 to 20 intersect if the
        // y ranges do.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0, 0, 0, 0};

struct Color3B {
    // A default colour is white, not black; Color4B and Color4F likewise start as opaque white.
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::ORANGE{255, 127, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Takes the three channels as they are and adds alpha, without premultiplying.
    constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Divides by 255 so that 255 becomes 1 and 51 becomes 0.2. Being explicit, the change of scale
    // has to be spelled out by the caller.
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
};

/// A 2x3 affine matrix: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    // The defaults form the identity. (a, b) is where the unit x vector lands, (c, d) where the
    // unit y vector lands, and (tx, ty) where the origin lands.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Applies the matrix without its translation (for directions and sizes).
    Vec2 applyToVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// `this` applied first, then `outer`: the transform of a child inside its parent.
    AffineTransform concat(const AffineTransform& outer) const {
        // Order matters. A move by (10, 0) followed by an outer scale of 2 gives tx = 10 * 2 = 20;
        // the scale first and the move as outer gives tx = 10.
        return {a * outer.a + b * outer.c,         a * outer.b + b * outer.d,
                c * outer.a + d * outer.c,         c * outer.b + d * outer.d,
                tx * outer.a + ty * outer.c + outer.tx, tx * outer.b + ty * outer.d + outer.ty};
    }
    AffineTransform invert() const {
        float det = a * d - b * c;
        // A matrix that flattens the plane, such as a scale of 0 on one axis, has no inverse; the
        // identity is returned, so callers cannot tell this case from the result alone.
        if (det == 0) return {};
        float inv = 1.0f / det;
        // For a scale of 2 with tx = 10, det is 4 and inv 0.25, giving a = 0.5 and tx = (0 - 2 *
        // 10) * 0.25 = -5. The point x = 10 maps to 30, and back to 30 * 0.5 - 5 = 10.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    /// The bounding box of `r` once transformed.
    Rect applyToRect(const Rect& r) const;
    static const AffineTransform IDENTITY;
};
inline constexpr AffineTransform AffineTransform::IDENTITY{};

constexpr float kPi = 3.14159265358979323846f;
inline constexpr float degreesToRadians(float deg) { return deg * kPi / 180.0f; }
inline constexpr float radiansToDegrees(float rad) { return rad * 180.0f / kPi; }
// All three arguments must have the same type, or T cannot be deduced: clampf(x, 0, 1) with a
// float x does not compile. A NaN fails both comparisons and is returned unchanged.
template <class T>
constexpr T clampf(T v, T lo, T hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace engine
