// Every easing curve against its formula, at its ends and in between.
#include "engine/actions/Easing.h"
#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::kPi;
namespace easing = engine::easing;

// Compares the easing functions with values worked out independently from their formulas. Each row
// holds a curve, one input time and the expected result, and a single test walks the rows. Curves
// that take a rate or period are wrapped in lambdas, so that every row can be called with time
// alone.
struct EaseCase {
    std::string name;
    std::function<float(float)> curve;
    float t;
    float expected;
};

// Sets how far the back curves swing past their ends: at 0.5, backIn gives 0.25 * (2.70158 * 0.5 -
// 1.70158), about -0.088, and backOut mirrors it at about 1.088.
const float s = 1.70158f;

std::vector<EaseCase> cases() {
    auto rateIn2 = [](float t) { return easing::rateIn(t, 2); };
    auto rateOut2 = [](float t) { return easing::rateOut(t, 2); };
    auto rateInOut3 = [](float t) { return easing::rateInOut(t, 3); };
    // The expected values shift the sine by a quarter of the period, here 0.075. At 0.25 the angle
    // is 210 degrees, so the result is 1 - 0.5 * 2^-2.5, about 0.912.
    auto elastic = [](float t) { return easing::elasticOut(t, 0.3f); };
    auto elastic45 = [](float t) { return easing::elasticOut(t, 0.45f); };
    return {
        {"rateIn 2 start", rateIn2, 0, 0},
        {"rateIn 2 mid", rateIn2, 0.5f, 0.25f},
        {"rateIn 2 end", rateIn2, 1, 1},
        {"rateOut 2 mid", rateOut2, 0.25f, 0.5f},
        {"rateOut 2 end", rateOut2, 1, 1},
        {"rateInOut 3 quarter", rateInOut3, 0.25f, 0.5f * 0.125f},
        {"rateInOut 3 mid", rateInOut3, 0.5f, 0.5f},
        {"rateInOut 3 three quarters", rateInOut3, 0.75f, 1 - 0.5f * 0.125f},
        {"sineIn mid", easing::sineIn, 0.5f, 1 - std::cos(kPi / 4)},
        {"sineIn end", easing::sineIn, 1, 1},
        {"sineOut start", easing::sineOut, 0, 0},
        {"sineOut mid", easing::sineOut, 0.5f, std::sin(kPi / 4)},
        {"sineOut end", easing::sineOut, 1, 1},
        {"sineInOut quarter", easing::sineInOut, 0.25f, -0.5f * (std::cos(kPi / 4) - 1)},
        {"exponentialIn zero is exact", easing::exponentialIn, 0, 0},
        {"exponentialIn mid", easing::exponentialIn, 0.5f, std::pow(2.0f, -5.0f)},
        {"exponentialIn end", easing::exponentialIn, 1, 1},
        {"exponentialOut start", easing::exponentialOut, 0, 0},
        {"exponentialOut mid", easing::exponentialOut, 0.5f, 1 - std::pow(2.0f, -5.0f)},
        {"exponentialOut one is exact", easing::exponentialOut, 1, 1},
        {"backIn mid dips below", easing::backIn, 0.5f, 0.25f * ((s + 1) * 0.5f - s)},
        {"backOut mid overshoots", easing::backOut, 0.5f, 0.25f * ((s + 1) * -0.5f + s) + 1},
        {"backOut end", easing::backOut, 1, 1},
        {"elasticOut start exact", elastic, 0, 0},
        {"elasticOut end exact", elastic, 1, 1},
        {"elasticOut quarter", elastic, 0.25f,
         std::pow(2.0f, -2.5f) * std::sin((0.25f - 0.075f) * 2 * kPi / 0.3f) + 1},
        {"elasticOut period 0.45", elastic45, 0.2f,
         std::pow(2.0f, -2.0f) * std::sin((0.2f - 0.1125f) * 2 * kPi / 0.45f) + 1},
    };
}

TEST(Easing, EveryCurveMatchesItsFormula) {
    for (const EaseCase& c : cases()) {
        // Tight enough to catch an end that is not pinned: the bare formula 2^(10(t - 1)) gives
        // about 0.001 at zero, where exponentialIn must return 0.
        EXPECT_NEAR(c.curve(c.t), c.expected, 1e-5f) << c.name;
    }
}

}  // namespace
