// The easing curves.
#include "engine/actions/Easing.h"

#include "engine/base/Geometry.h"

#include <cmath>

namespace engine::easing {

namespace {
constexpr float kBackOvershoot = 1.70158f;
}

// Both ends stay fixed for any positive rate. With rate 2, 0.5 maps to 0.25 here, and rateOut
// takes 0.25 back to 0.5.
float rateIn(float t, float rate) { return std::pow(t, rate); }
float rateOut(float t, float rate) { return std::pow(t, 1 / rate); }
// Each half is squeezed to half size and they meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t
// = 0.75 gives 0.875.
float rateInOut(float t, float rate) {
    float u = t * 2;
    return u < 1 ? 0.5f * std::pow(u, rate) : 1 - 0.5f * std::pow(2 - u, rate);
}

float sineIn(float t) { return 1 - std::cos(t * kPi / 2); }
float sineOut(float t) { return std::sin(t * kPi / 2); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

// The power alone gives 2^-10, about 0.001, at t = 0, so the exact start needs its own case.
float exponentialIn(float t) { return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float exponentialOut(float t) { return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }

float backIn(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }
float backOut(float t) {
    // Mirrors backIn, as 1 - backIn(1 - t), so it passes 1 by about 0.1 before it settles.
    float u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}

float elasticOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
}

}  // namespace engine::easing
