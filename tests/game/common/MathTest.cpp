// Random draws and the pointing angle.
#include "game/common/Math.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The angle is in degrees, measured clockwise from the positive y axis: up is 0, right is 90, left
// is -90. It depends on the difference of the points, so (5, 5) to (6, 6) is the direction (1, 1),
// or 45.
TEST(Math, GetRotation) {
    EXPECT_FLOAT_EQ(Math::getRotation({0, 0}, {1, 0}), 90.0f);
    EXPECT_FLOAT_EQ(Math::getRotation({0, 0}, {0, 1}), 0.0f);
    EXPECT_FLOAT_EQ(Math::getRotation({0, 0}, {-1, 0}), -90.0f);
    EXPECT_FLOAT_EQ(Math::getRotation({5, 5}, {6, 6}), 45.0f);
}

// A range whose upper bound is not above its lower one yields the lower bound, and a count of zero
// or less yields 0, so callers get a defined value instead of a division by zero.
TEST(Math, DegenerateRanges) {
    EXPECT_EQ(Math::random(5, 5), 5);
    EXPECT_EQ(Math::random(7, 3), 7);
    EXPECT_EQ(Math::random(0), 0);
    EXPECT_EQ(Math::random(-4), 0);
    EXPECT_EQ(Math::random(1), 0);
}

// The upper bound is exclusive: random(-2, 4) has six possible values, -2 to 3. Over 6000 draws
// each is expected about 1000 times, so the floor of 800 leaves room for chance.
TEST(Math, DrawsStayInRangeAndCoverIt) {
    Math::seed(12345);
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 6000; ++i) {
        int v = Math::random(-2, 4);
        // These two must stop the test rather than just record a failure, because v + 2 is used as
        // an index into the six counters.
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        ++seen[v + 2];
    }
    for (int count : seen) EXPECT_GT(count, 800);
    int trues = 0;
    for (int i = 0; i < 10000; ++i) trues += Math::random() ? 1 : 0;
    EXPECT_GT(trues, 4500);
    EXPECT_LT(trues, 5500);
    // The widest range must not overflow.
    int wide = Math::random(-2000000000, 2000000000);
    // The span is 4,000,000,000, more than a 32-bit int can hold, so computing it as max - min in
    // int would overflow.
    EXPECT_GE(wide, -2000000000);
    EXPECT_LT(wide, 2000000000);
}

// Replays depend on which draws take a value of the generator and how each value is reduced, so
// each call is checked against a generator of its own, seeded to the same point.
TEST(Math, EachDrawTakesOneValueOfTheGeneratorAndDegenerateRangesTakeNone) {
    // Pairs a call with the arithmetic that should turn the generator's next value into its
    // result.
    struct Draw {
        const char* call;
        std::function<int()> draw;
        std::function<int(int)> fromValue;  // the result for the next value drawn; null: no draw
    };
    // The four degenerate calls must stay last and in this order, since their results are looked
    // up by position in the array below. As an example of a drawing row, a next value of 12 makes
    // random(3, 8) return 3 + 12 % 5 = 5.
    const Draw draws[] = {
        {"random()", [] { return Math::random() ? 1 : 0; }, [](int v) { return v % 2 == 0 ? 1 : 0; }},
        {"random(6)", [] { return Math::random(6); }, [](int v) { return v % 6; }},
        {"random(10)", [] { return Math::random(10); }, [](int v) { return v % 10; }},
        {"random(32)", [] { return Math::random(32); }, [](int v) { return v % 32; }},
        {"random(3, 8)", [] { return Math::random(3, 8); }, [](int v) { return 3 + v % 5; }},
        {"random(-4, 2)", [] { return Math::random(-4, 2); }, [](int v) { return -4 + v % 6; }},
        {"random(0)", [] { return Math::random(0); }, nullptr},
        {"random(-3)", [] { return Math::random(-3); }, nullptr},
        {"random(5, 5)", [] { return Math::random(5, 5); }, nullptr},
        {"random(7, 3)", [] { return Math::random(7, 3); }, nullptr},
    };
    const int degenerate[] = {0, 0, 5, 7};  // what the last four return
    for (unsigned seed : {1u, 42u, 2024u}) {
        std::vector<int> got;
        // All results are collected first, from one unbroken sequence. A call that took one value
        // too many or too few would shift the calls after it, including those of the next round,
        // which is how a degenerate call that draws would be noticed.
        Math::seed(seed);
        for (int round = 0; round < 20; ++round)
            for (const Draw& d : draws) got.push_back(d.draw());
        engine::Random reference(seed);
        size_t i = 0;
        for (int round = 0; round < 20; ++round) {
            int k = 0;
            for (const Draw& d : draws) {
                SCOPED_TRACE(std::string(d.call) + ", seed " + std::to_string(seed));
                // The reference generator advances only for rows that draw; k counts the other
                // rows and restarts each round, giving 0, 0, 5, 7 again.
                const int expected = d.fromValue ? d.fromValue(reference.next()) : degenerate[k++];
                ASSERT_EQ(got[i++], expected);
            }
        }
    }
}

// Seeding again must restart the sequence fully, with nothing carried over from the first fifty
// draws.
TEST(Math, SameSeedSameSequence) {
    std::vector<int> first, second;
    Math::seed(99);
    for (int i = 0; i < 50; ++i) first.push_back(Math::random(1000));
    Math::seed(99);
    for (int i = 0; i < 50; ++i) second.push_back(Math::random(1000));
    EXPECT_EQ(first, second);
}

}  // namespace
