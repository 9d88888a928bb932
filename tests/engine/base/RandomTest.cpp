// The game's generator repeats glibc's rand() value for value, so games recorded on the desktop
// replay wherever the game runs.
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace {

using engine::Random;

// Values glibc gives after srand(12345), and the desktop's first five rand() % 6 after srand(7):
// these hold on every platform, with or without glibc.
TEST(Random, KnownSequences) {
    Random random(12345);
    EXPECT_EQ(random.next(), 383100999);
    EXPECT_EQ(random.next(), 858300821);
    EXPECT_EQ(random.next(), 357768173);
    random.seed(7);
    int dice[5];
    for (int& d : dice) d = random.next() % 6;
    EXPECT_EQ(dice[0], 3);
    EXPECT_EQ(dice[1], 3);
    EXPECT_EQ(dice[2], 5);
    EXPECT_EQ(dice[3], 1);
    EXPECT_EQ(dice[4], 5);
}

TEST(Random, SeedZeroIsSeedOneAndReseedingStartsOver) {
    Random zero(0), one(1);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(zero.next(), one.next());
    Random random(99);
    const int first = random.next();
    for (int i = 0; i < 1000; ++i) random.next();
    random.seed(99);
    EXPECT_EQ(random.next(), first);
}

#ifdef __GLIBC__
// Over seeds small, large (the top bit set: glibc takes the seed as a signed word) and the clock's
// kind, and far enough into each sequence to wrap the ring many times.
TEST(Random, SameAsGlibcRand) {
    const unsigned seeds[] = {1, 2, 3, 7, 42, 2024, 12345, 65535, 127773, 2147483646, 2147483647,
                              2147483648u, 3000000000u, std::numeric_limits<unsigned>::max(), 1798066800u};
    for (unsigned seed : seeds) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        Random random(seed);
        for (int i = 0; i < 5000; ++i) ASSERT_EQ(random.next(), std::rand()) << "draw " << i;
    }
    for (unsigned seed = 0; seed < 3000; seed += 7) {
        std::srand(seed);
        Random random(seed);
        for (int i = 0; i < 50; ++i) ASSERT_EQ(random.next(), std::rand()) << "seed " << seed << ", draw " << i;
    }
}
#endif

}  // namespace

// A seed and a count of draws name a state: a generator seeded alike and moved on as many values
// goes on with the same sequence.
TEST(Random, SeedAndDrawsNameTheState) {
    engine::Random played(7);
    for (int i = 0; i < 1000; ++i) played.next();
    EXPECT_EQ(played.state().seed, 7u);
    EXPECT_EQ(played.state().draws, 1000u);
    engine::Random again(played.state().seed);
    again.discard(played.state().draws);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(again.next(), played.next()) << "value " << i;
    played.seed(3);
    EXPECT_EQ(played.state().draws, 0u) << "seeding starts the count over";
}
