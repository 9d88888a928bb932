// The parabolic move: its curve, its vertical case, clone and reverse, and running on a node.
#include "game/common/ParabolicSpline1To.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// The tests don't release the actions they create; clearing the pool after each test frees them,
// so none lives on into the next.
class ParabolicSpline1ToTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
};

void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The last argument is the height of the peak. With equal ends x grows evenly and y is 4 * 50 * t
// * (1 - t), which gives 37.5 at a quarter of the time.
TEST_F(ParabolicSpline1ToTest, SymmetricArcPeaksHalfway) {
    auto* move = ParabolicSpline1To::create(1.0f, {0, 0}, {100, 0}, 50);
    ASSERT_NE(move, nullptr);
    expectNear(move->positionAt(0), {0, 0});
    expectNear(move->positionAt(0.5f), {50, 50});
    expectNear(move->positionAt(0.25f), {25, 37.5f});
    expectNear(move->positionAt(1), {100, 0});
}

// The apex is 150 above the start and 50 above the end. On a parabola the horizontal distance from
// the apex grows with the square root of the drop, so the two sides relate as 1 to sqrt(50 / 150)
// = 0.577, and the apex lies at 200 / 1.577 = 126.8.
TEST_F(ParabolicSpline1ToTest, LopsidedArcHasItsApexNearerTheLowerEnd) {
    auto* move = ParabolicSpline1To::create(1.0f, {0, 0}, {200, 100}, 150);
    ASSERT_NE(move, nullptr);
    const float r = std::sqrt(50.0f / 150.0f);
    const float apexX = 200 / (r + 1);
    EXPECT_NEAR(apexX, 126.8f, 0.05f);
    expectNear(move->positionAt(apexX / 200), {apexX, 150}, 1e-2f);
    expectNear(move->positionAt(1), {200, 100});
    // The horizontal speed is constant.
    EXPECT_NEAR(move->positionAt(0.3f).x, 60, 1e-3f);
}

// With equal x there is no parabola to fit, so the move covers its up and down path at constant
// speed. Here the path is 100 + 100, and a quarter of it reaches height 50.
TEST_F(ParabolicSpline1ToTest, VerticalPathRisesAndFallsAtOneSpeed) {
    auto* up = ParabolicSpline1To::create(1.0f, {10, 0}, {10, 0}, 100);
    ASSERT_NE(up, nullptr);
    expectNear(up->positionAt(0.25f), {10, 50});
    expectNear(up->positionAt(0.5f), {10, 100});
    expectNear(up->positionAt(0.75f), {10, 50});
    // From 0 up to 100 and down to 50: two thirds of the time rising.
    auto* lower = ParabolicSpline1To::create(1.0f, {10, 0}, {10, 50}, 100);
    expectNear(lower->positionAt(2.0f / 3), {10, 100});
    expectNear(lower->positionAt(1), {10, 50});
    // The path is 100 + 50 = 150 long; five sixths of it is 125, which is 25 past the top, at
    // height 75.
    expectNear(lower->positionAt(5.0f / 6), {10, 75});
}

// The reversed move works from the other end, so rounding differs and it gets a wider tolerance
// than the clone, which repeats the same curve.
TEST_F(ParabolicSpline1ToTest, ReverseRetracesAndCloneRepeats) {
    auto* move = ParabolicSpline1To::create(0.8f, {0, 0}, {200, 100}, 150);
    auto* back = move->reverse();
    auto* copy = move->clone();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 0.8f);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.8f);
    for (float t : {0.0f, 0.1f, 0.37f, 0.5f, 0.9f, 1.0f}) {
        SCOPED_TRACE(t);
        expectNear(back->positionAt(t), move->positionAt(1 - t), 1e-2f);
        expectNear(copy->positionAt(t), move->positionAt(t));
    }
}

// A negative duration makes create return null, so a caller with a computed duration has to check
// the result.
TEST_F(ParabolicSpline1ToTest, BadDurationGivesNull) {
    EXPECT_EQ(ParabolicSpline1To::create(-1.0f, {0, 0}, {100, 0}, 50), nullptr);
}

// The zero-length update comes first so that the two following ones are measured from the start:
// 0.25 of 0.5 seconds is halfway, at the peak.
TEST_F(ParabolicSpline1ToTest, MovesItsNodeFrameByFrameAndEndsOnTheTarget) {
    auto* node = engine::Node::create();
    node->retain();
    engine::ActionManager manager;
    manager.addAction(ParabolicSpline1To::create(0.5f, {0, 0}, {100, 0}, 50), node, false);
    manager.update(0.0f);
    manager.update(0.25f);
    expectNear(node->getPosition(), {50, 50});
    manager.update(0.25f);
    expectNear(node->getPosition(), {100, 0});
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 0u);
    // The manager drops its actions while the node is still held, and only then does the test give
    // up its own reference.
    manager.removeAllActions();
    node->release();
}

}  // namespace
