// The target bar: targets shown, counts and moves that never show below zero, stars and the score
// gauge, and the mascot.
#include "engine/scene/ProgressTimer.h"
#include "game/board/TargetNode.h"
#include "tests/game/pieces/PieceFixture.h"

#include <cmath>

namespace {

using TargetBarTest = piecetest::PieceFixture;

// Rounds of none, some and four targets run through one fixture, so a slot left over from an
// earlier round would show up here too.
TEST_F(TargetBarTest, ShowsOneNodePerTargetAndHidesTheOtherPlaceholders) {
    for (int count : {0, 2, 4}) {
        SCOPED_TRACE(std::to_string(count) + " targets");
        std::vector<LevelTarget> targets;
        // Ids and counts rise together: slot 2 must hold id 3 with count 12, so a swapped or
        // repeated slot fails.
        for (int i = 0; i < count; ++i) targets.push_back({i + 1, 10 + i});
        if (bar) bar->removeFromParent();
        makeBar(targets);
        EXPECT_EQ(bar->_targetCount, count);
        for (int i = 0; i < TargetBar::kMaxTargets; ++i) {
            // Placeholder names count from 1 while the node array counts from 0, so slot 0 pairs
            // with "targetNode1".
            engine::Node* placeholder = bar->_table->getChildByName("targetNode" + std::to_string(i + 1));
            ASSERT_NE(placeholder, nullptr);
            // A used slot hides its placeholder as well, because the real node is a sibling
            // standing at the same position.
            EXPECT_FALSE(placeholder->isVisible());
            if (i < count) {
                TargetNode* node = bar->_targetNodes[i];
                ASSERT_NE(node, nullptr);
                EXPECT_EQ(node->getParent(), bar->_table);
                EXPECT_EQ(node->_targetId, i + 1);
                EXPECT_EQ(node->_count, 10 + i);
                EXPECT_EQ(bar->_remainingCounts[i], 10 + i);
                EXPECT_EQ(node->getPosition().x, placeholder->getPosition().x);
                EXPECT_EQ(node->getPosition().y, placeholder->getPosition().y);
            } else {
                // Slots from count upwards hold null, so code walking the array has to test each
                // entry.
                EXPECT_EQ(bar->_targetNodes[i], nullptr);
            }
        }
    }
}

TEST_F(TargetBarTest, TheLatestBarIsTheCurrentOneUntilItGoes) {
    makeBar({{1, 5}});
    EXPECT_EQ(TargetBar::_instance, bar);
    EXPECT_EQ(TargetBar::getInstance(), bar);
    bar->removeFromParent();
    // The pool's clear below destroys the bar, so the fixture's pointer is dropped first and
    // nothing can follow it to a dead node.
    bar = nullptr;
    engine::AutoreleasePool::getInstance().clear();  // the end of the frame drops create()'s reference
    // The bar has to take itself out of _instance as it goes; otherwise getInstance would hand out
    // a dangling pointer.
    EXPECT_EQ(TargetBar::_instance, nullptr);
}

TEST_F(TargetBarTest, WithoutABarGetInstanceMakesOneThatLastsTheFrame) {
    // A bar left by an earlier test would be returned as it is, and the creation path would not be
    // tried.
    ASSERT_EQ(TargetBar::_instance, nullptr);
    TargetBar* made = TargetBar::getInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(TargetBar::_instance, made);
    EXPECT_EQ(TargetBar::getInstance(), made);
    // A bar made this way has no level, so code using it must allow for a null _level.
    EXPECT_EQ(made->_level, nullptr);
    // No parent holds this bar, so the pool's reference is the last one and clearing the pool ends
    // it.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(TargetBar::_instance, nullptr);
}

// Three clears of a target of two: the bar goes 2, 1, 0, 0 while the level goes 2, 1, 0, -1.
TEST_F(TargetBarTest, ClearingATargetCountsDownToTheDoneMark) {
    makeBar({{2, 2}});
    TargetNode* node = bar->_targetNodes[0];
    EXPECT_TRUE(node->_countLabel->isVisible());
    EXPECT_FALSE(node->_doneMark->isVisible());
    // The argument is the target's slot, not its id: 0 means the first target, whose id is 2.
    bar->notifyTargetStateChanged(0);
    EXPECT_EQ(node->_count, 1);
    bar->notifyTargetStateChanged(0);
    EXPECT_EQ(node->_count, 0);
    EXPECT_FALSE(node->_countLabel->isVisible());
    EXPECT_TRUE(node->_doneMark->isVisible());
    bar->notifyTargetStateChanged(0);
    EXPECT_EQ(bar->_remainingCounts[0], 0) << "never shown below zero";
    EXPECT_TRUE(node->_doneMark->isVisible());
    EXPECT_EQ(level.mRemaining[0].count, -1) << "the level's own count goes on";
}

TEST_F(TargetBarTest, AnIncreasedTargetShowsItsCountAgain) {
    makeBar({{130, 1}});
    bar->notifyTargetStateChanged(0);
    EXPECT_TRUE(bar->_targetNodes[0]->_doneMark->isVisible());
    // The reverse of a clear: the count goes from 0 back to 1, and the label and done mark swap
    // visibility again.
    bar->notifyTargetIncreased(0);
    EXPECT_EQ(bar->_remainingCounts[0], 1);
    EXPECT_EQ(level.mRemaining[0].count, 1);
    EXPECT_FALSE(bar->_targetNodes[0]->_doneMark->isVisible());
    EXPECT_TRUE(bar->_targetNodes[0]->_countLabel->isVisible());
}

// With one target only slot 0 is valid. The calls try the slot just after it, a negative index and
// one further out.
TEST_F(TargetBarTest, NotificationsForATargetTheLevelLacksAreIgnored) {
    makeBar({{2, 2}});
    bar->notifyTargetStateChanged(1);
    bar->notifyTargetStateChanged(-1);
    bar->notifyTargetIncreased(4);
    EXPECT_EQ(bar->_remainingCounts[0], 2);
    EXPECT_EQ(bar->_remainingCounts[1], 0);
    // An unchecked decrement would have left -1 here, even though the bar's own count is held at
    // 0.
    EXPECT_EQ(level.mRemaining[1].count, 0);
}

// The bar holds its count at zero but the level does not, so they part: 1, 0, 0 against 1, 0, -1.
TEST_F(TargetBarTest, MovesNeverShowBelowZeroAndFiveMoreCanBeAdded) {
    makeBar({{1, 1}}, 1);
    bar->notifyMovesStateChanged();
    EXPECT_EQ(bar->_movesLeft, 0);
    EXPECT_EQ(level.mMovesLeft, 0);
    bar->notifyMovesStateChanged();
    EXPECT_EQ(bar->_movesLeft, 0);
    EXPECT_EQ(level.mMovesLeft, -1);
    bar->addMoveCount();
    // Five is added to each count separately, 0 + 5 on the bar and -1 + 5 in the level, so the bar
    // stays one ahead.
    EXPECT_EQ(bar->_movesLeft, 5);
    EXPECT_EQ(level.mMovesLeft, 4);
}

TEST_F(TargetBarTest, AScoreJumpPastTwoThresholdsGainsBothStars) {
    makeBar({{1, 1}});
    // The thresholds are 1000, 2000 and 3000, so 2500 passes two of them in a single updateScore
    // call.
    bar->_score = 2500;
    bar->updateScore();
    EXPECT_EQ(bar->_starCount, 2);
    EXPECT_EQ(level.mStar, 2);
    EXPECT_TRUE(bar->_starDone[0]->isVisible());
    EXPECT_TRUE(bar->_starDone[1]->isVisible());
    EXPECT_FALSE(bar->_starDone[2]->isVisible());
    // Count and visibility change at once, but position and scale are right only after the flight,
    // so time has to pass before they are compared.
    seconds(1.5f);  // each flies onto its empty star
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(bar->_starDone[i]->getPosition().x, bar->_starUndone[i]->getPosition().x, 0.01);
        EXPECT_NEAR(bar->_starDone[i]->getPosition().y, bar->_starUndone[i]->getPosition().y, 0.01);
        EXPECT_NEAR(bar->_starDone[i]->getScaleX(), 1.0, 0.001);
    }
    // A score equal to the threshold already earns the star.
    bar->_score = 3000;
    bar->updateScore();
    EXPECT_EQ(bar->_starCount, 3);
    EXPECT_EQ(level.mStar, 3);
}

// The percentage is score * 50 / third threshold, held at 50: 1500 gives 25, and 9000 would give
// 150 without the limit.
TEST_F(TargetBarTest, TheGaugeFillsHalfATurnAtTheThirdThreshold) {
    makeBar({{1, 1}});
    const struct {
        int score;
        float percent;
    } cases[] = {{0, 0}, {1500, 25}, {3000, 50}, {9000, 50}};
    for (const auto& c : cases) {
        bar->_score = c.score;
        bar->updateScore();
        EXPECT_FLOAT_EQ(bar->_progress->getPercentage(), c.percent) << c.score;
    }
}

TEST_F(TargetBarTest, EmptyStarsSitOnTheGaugeArc) {
    makeBar({{1, 1}});
    // The stars' circle has half the gauge's height less 10 as its radius.
    const double r = bar->_table->getChildByName("sprite_progress")->getContentSize().height * 0.5 - 10;
    auto expectAt = [&](int star, int score) {
        // The angle falls from 3.14 at score 0 to 0 at 3000. For 1000 it is about 2.09, so the
        // star sits near x = -0.5r, y = 0.87r - 20.
        const double a = 3.14 - score * 3.14 / 3000.0;
        EXPECT_NEAR(bar->_starUndone[star]->getPosition().x, r * std::cos(a), 0.01) << star;
        EXPECT_NEAR(bar->_starUndone[star]->getPosition().y, r * std::sin(a) - 20, 0.01) << star;
    };
    expectAt(0, 1000);
    expectAt(1, 2000);
    expectAt(2, 3000);
    EXPECT_NEAR(bar->_starUndone[2]->getPosition().x, r, 0.01) << "the third star at the right end";
}

TEST_F(TargetBarTest, AThresholdOfZeroSitsAtTheLeftEndAndOneEqualToTheThirdAtTheRight) {
    makeBar({{1, 1}}, 20, {0, 3000, 3000});
    const double r = bar->_table->getChildByName("sprite_progress")->getContentSize().height * 0.5 - 10;
    // The arc uses 3.14 rather than the exact pi, so the expected value is computed the same way
    // instead of written as -r.
    EXPECT_NEAR(bar->_starUndone[0]->getPosition().x, r * std::cos(3.14), 0.01);
    EXPECT_NEAR(bar->_starUndone[1]->getPosition().x, r, 0.01);
    EXPECT_NEAR(bar->_starUndone[1]->getPosition().y, -20, 0.01);
}

TEST_F(TargetBarTest, EveryEmptyStarSitsAtItsShareOfTheThirdThreshold) {
    // Negative thresholds follow the same formula: -300 over -100 gives 3.14 - 9.42 = -6.28, the
    // right end, and -200 gives -3.14, the left end.
    const std::array<int, 3> cases[] = {{1000, 2000, 3000}, {0, 3000, 3000}, {-300, -200, -100}, {0, 0, 0}};
    for (const auto& scores : cases) {
        SCOPED_TRACE(std::to_string(scores[0]) + ", " + std::to_string(scores[1]) + ", " + std::to_string(scores[2]));
        if (bar) bar->removeFromParent();
        makeBar({{1, 1}}, 20, scores);
        const double r = bar->_table->getChildByName("sprite_progress")->getContentSize().height * 0.5 - 10;
        for (int star = 0; star < 3; ++star) {
            // Only a third threshold of 0 cannot be divided by; those stars all sit at the right end.
            const double a = scores[2] != 0 ? 3.14 - scores[star] * 3.14 / scores[2] : 0.0;
            EXPECT_NEAR(bar->_starUndone[star]->getPosition().x, r * std::cos(a), 0.01) << star;
            EXPECT_NEAR(bar->_starUndone[star]->getPosition().y, r * std::sin(a) - 20, 0.01) << star;
        }
    }
}

TEST_F(TargetBarTest, ALevelWithoutAThirdThresholdStillShowsAGauge) {
    makeBar({{1, 1}});
    // Set after the bar is built, so it is updateScore that meets the zero divisor. The gauge then
    // counts as full, at 50.
    bar->_starScores[2] = 0;
    bar->_score = 100;
    bar->updateScore();
    EXPECT_FLOAT_EQ(bar->_progress->getPercentage(), 50);
    EXPECT_FALSE(std::isnan(bar->_starUndone[0]->getPosition().x));
}

TEST_F(TargetBarTest, TheCheeringMascotReturnsToIdleAfterTwoSeconds) {
    makeBar({{1, 1}});
    ASSERT_NE(bar->_mascot, nullptr);
    EXPECT_EQ(bar->_mascot->getName(), "raccoon_normal");
    EXPECT_EQ(bar->_mascot->getParent(), bar->_table);
    EXPECT_EQ(bar->_mascot->getLocalZOrder(), bar->_mascotZOrder);
    EXPECT_FLOAT_EQ(bar->_mascot->getScaleX(), bar->_mascotScale);
    EXPECT_EQ(bar->_table->getChildByName("ani_raccoon"), nullptr) << "the placeholder is gone";
    // The panel is one step above the mascot in drawing order, so it covers the mascot where they
    // overlap.
    EXPECT_EQ(bar->_table->getChildByName("target_panel_bottom_left")->getLocalZOrder(), bar->_mascotZOrder + 1);
    bar->showRaccoonAnimation(1);
    EXPECT_EQ(bar->_mascot->getName(), "raccoon_special");
    // 1.9 and then 0.2 more seconds bracket the two-second cheer from both sides.
    seconds(1.9f);
    EXPECT_EQ(bar->_mascot->getName(), "raccoon_special");
    seconds(0.2f);
    EXPECT_EQ(bar->_mascot->getName(), "raccoon_normal");
    int mascots = 0;
    // Counts the children whose name starts with "raccoon_": each swap must remove the old mascot,
    // not just add another.
    for (engine::Node* child : bar->_table->getChildren()) mascots += child->getName().rfind("raccoon_", 0) == 0;
    EXPECT_EQ(mascots, 1);
}

TEST_F(TargetBarTest, WorksWithoutItsLayout) {
    // Only the pieces fixtures can be found from here on, so the bar is built without its layout
    // nodes and must still keep its counts.
    engine::FileUtils::getInstance().setContentRoots({std::string(GLEAMORA_TEST_FIXTURES) + "/pieces"});
    testing::internal::CaptureStderr();
    makeBar({{1, 2}});
    bar->notifyTargetStateChanged(0);
    bar->notifyMovesStateChanged();
    bar->_score = 1200;
    bar->updateScore();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(bar->_remainingCounts[0], 1);
    // The default of 20 moves less one. A score of 1200 passes only the first threshold, hence one
    // star.
    EXPECT_EQ(bar->_movesLeft, 19);
    EXPECT_EQ(bar->_starCount, 1);
}

}  // namespace
