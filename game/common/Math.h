// The game's only source of randomness (the engine's generator, the same sequence as glibc's rand()
// on every platform, seeded by each front end so that a run repeats from its seed and its input)
// and the angle between two points.
#pragma once

#include "engine/base/Geometry.h"

class Math {
public:
    static constexpr float PI = 3.1415927f;

    /// Seeds the generator: the tools seed through here; the game's front ends seed the same
    /// generator from `--seed` when they apply their run options.
    static void seed(unsigned int value);

    /// True when the next value is even: true and false equally likely.
    static bool random();
    /// A value in 0 .. n − 1; 0 when n ≤ 0.
    static int random(int n);
    /// A value in lo .. hi − 1; lo itself when lo ≥ hi.
    static int random(int lo, int hi);

    /// Degrees from the positive y axis toward the positive x axis of the direction a → b: the
    /// rotation that turns an upward-pointing image to point from a to b.
    static float getRotation(const engine::Vec2& a, const engine::Vec2& b);

    Math() = delete;
};
