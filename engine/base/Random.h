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

    /// Skips `count` values, as that many calls of next().
    void discard(unsigned long long count);

    /// The seed the sequence last started from, and how many values it has given since: together
    /// they name the generator's state, so a game can be started again from where it stood.
    struct State {
        unsigned int seed = 1;
        unsigned long long draws = 0;
    };
    State state() const { return _state; }
    /// Back to `state`: seeded with its seed and moved on by its draws.
    void restore(const State& state) {
        seed(state.seed);
        discard(state.draws);
    }

    /// The generator everything draws from unless it holds one of its own; the front ends seed it
    /// from their run options.
    static Random& shared();

private:
    // The last 34 words of the feedback sequence, in a ring: each new word is the sum of the words
    // 31 and 3 places back.
    std::array<std::uint32_t, 34> _words{};
    unsigned _next = 0;  // where the next word goes
    State _state;
};

}  // namespace engine
