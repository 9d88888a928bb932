// glibc's TYPE_3 rand(): the ring of feedback words, seeded and warmed up as srand() does.
#include "engine/base/Random.h"

namespace engine {

namespace {
constexpr unsigned kWords = 34;
constexpr unsigned kLongLag = 31;
constexpr unsigned kShortLag = 3;
constexpr int kWarmUp = 310;  // srand() throws away this many values before the first rand()
}  // namespace

void Random::seed(unsigned int seed) {
    _state.seed = seed;
    if (seed == 0) seed = 1;
    // The first 31 words: seed × 16807ⁱ modulo 2³¹ − 1, by Schrage's method on signed 32-bit words,
    // exactly as glibc computes them (the seed taken as a signed word).
    std::int32_t word = static_cast<std::int32_t>(seed);
    _words[0] = static_cast<std::uint32_t>(word);
    for (unsigned i = 1; i < kLongLag; ++i) {
        const std::int32_t hi = word / 127773;
        const std::int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        _words[i] = static_cast<std::uint32_t>(word);
    }
    for (unsigned i = kLongLag; i < kWords; ++i) _words[i] = _words[i - kLongLag];
    _next = 0;
    for (int i = 0; i < kWarmUp; ++i) next();
    _state.draws = 0;
}

void Random::discard(unsigned long long count) {
    for (unsigned long long i = 0; i < count; ++i) next();
}

int Random::next() {
    // Slot _next holds the word 34 back; the words 31 and 3 back sit 3 and 31 slots ahead of it.
    const std::uint32_t word = _words[(_next + kWords - kLongLag) % kWords] + _words[(_next + kWords - kShortLag) % kWords];
    _words[_next] = word;
    _next = (_next + 1) % kWords;
    ++_state.draws;
    return static_cast<int>(word >> 1);
}

Random& Random::shared() {
    static Random random;
    return random;
}

}  // namespace engine
