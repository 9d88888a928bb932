// The game's random generator: the additive feedback generator glibc's rand() uses (34 words of
// state, seeded through a multiplicative generator), written out so that a seed gives the same
// draws on every platform. The desktop's games, the shipped levels' tuning and every recorded seed
// were made with glibc's rand(), so this reproduces its sequence exactly.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    /// The largest value next() returns, as RAND_MAX on glibc.
    static constexpr int kMax = 2147483647;

    explicit Random(unsigned int seed = 1) { this->seed(seed); }

    /// Starts the sequence over, as srand(seed): 0 gives the sequence of 1.
    void seed(unsigned int seed);

    /// The next value in 0 .. kMax, as rand().
    int next();

    /// The generator everything draws from unless it holds one of its own; the front ends seed it
    /// from their run options.
    static Random& shared();

private:
    // The last 34 words of the feedback sequence, in a ring: each new word is the sum of the words
    // 31 and 3 places back.
    std::array<std::uint32_t, 34> _words{};
    unsigned _next = 0;  // where the next word goes
};

}  // namespace engine
