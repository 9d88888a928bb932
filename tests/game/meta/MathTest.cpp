// Random draws and the pointing angle.
#include "game/meta/Math.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The angle is clockwise from straight up and depends only on the difference of the points: (5, 5)
// to (6, 6) is a step of (1, 1), hence 45.
TEST(Math, GetRotation) {
    EXPECT_FLOAT_EQ(Math::getRotation({0, 0}, {1, 0}), 90.0f);
    EXPECT_FLOAT_EQ(Math::getRotation({0, 0}, {0, 1}), 0.0f);
    EXPECT_FLOAT_EQ(Math::getRotation({0, 0}, {-1, 0}), -90.0f);
    EXPECT_FLOAT_EQ(Math::getRotation({5, 5}, {6, 6}), 45.0f);
}

// An empty or reversed range gives its lower argument, so (7, 3) gives 7; with one argument, a
// limit of zero or less gives 0.
TEST(Math, DegenerateRanges) {
    EXPECT_EQ(Math::random(5, 5), 5);
    EXPECT_EQ(Math::random(7, 3), 7);
    EXPECT_EQ(Math::random(0), 0);
    EXPECT_EQ(Math::random(-4), 0);
    EXPECT_EQ(Math::random(1), 0);
}

TEST(Math, DrawsStayInRangeAndCoverIt) {
    Math::seed(12345);
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 6000; ++i) {
        int v = Math::random(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        // Adding 2 maps the values -2 to 3 onto slots 0 to 5; 6000 draws average 1000 a slot.
        ++seen[v + 2];
    }
    for (int count : seen) EXPECT_GT(count, 800);
    int trues = 0;
    for (int i = 0; i < 10000; ++i) trues += Math::random() ? 1 : 0;
    EXPECT_GT(trues, 4500);
    EXPECT_LT(trues, 5500);
    // The widest range must not overflow.
    int wide = Math::random(-2000000000, 2000000000);
    EXPECT_GE(wide, -2000000000);
    EXPECT_LT(wide, 2000000000);
}

TEST(Math, SameSeedSameSequence) {
    std::vector<int> first, second;
    Math::seed(99);
    for (int i = 0; i < 50; ++i) first.push_back(Math::random(1000));
    Math::seed(99);
    for (int i = 0; i < 50; ++i) second.push_back(Math::random(1000));
    EXPECT_EQ(first, second);
}

}  // namespace
