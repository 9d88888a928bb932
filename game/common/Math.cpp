// Random draws over the game's generator and the pointing angle.
#include "game/common/Math.h"

#include "engine/base/Random.h"

#include <cmath>

void Math::seed(unsigned int value) { engine::Random::shared().seed(value); }

bool Math::random() { return engine::Random::shared().next() % 2 == 0; }

int Math::random(int n) { return random(0, n); }

int Math::random(int lo, int hi) {
    if (lo >= hi) return lo;
    // The span can exceed INT_MAX when lo is negative; the result always fits in lo .. hi − 1.
    long long span = static_cast<long long>(hi) - lo;
    return static_cast<int>(lo + engine::Random::shared().next() % span);
}

float Math::getRotation(const engine::Vec2& a, const engine::Vec2& b) {
    return std::atan2(b.x - a.x, b.y - a.y) * 180.0f / PI;
}
