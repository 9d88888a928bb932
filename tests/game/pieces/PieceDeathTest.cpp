// Deaths and the flights to the target bar: which target a piece counts for, when the count drops,
// and the collectables that purses and dishes give off.
#include "engine/scene/Label.h"
#include "game/board/TargetNode.h"
#include "game/pieces/DiamondCandySprite.h"
#include "game/pieces/TimebombCandySprite.h"
#include "tests/game/pieces/PieceFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using PieceDeathTest = piecetest::PieceFixture;

constexpr ExplosionReason kNeighbor = ExplosionReason::Neighbor;

/// The pieces of kind `id` now on the scene (flying ones included).
int onScene(engine::Node* scene, CandyAndTargetID id) {
    int n = 0;
    // Only direct children are looked at. A child that is no CandySprite casts to null and adds 0,
    // so the target bar does not count.
    for (engine::Node* child : scene->getChildren()) {
        auto* piece = dynamic_cast<CandySprite*>(child);
        n += piece && piece->_type == id;
    }
    return n;
}

TEST_F(PieceDeathTest, APieceThatCountsFliesAndCountsWhenItArrives) {
    makeBar({{1, 3}});
    CandySprite* jewel = spawnOnScene(11);  // a red group-5 jewel counts toward the red target
    EXPECT_TRUE(jewel->explode(kNeighbor, 0));
    EXPECT_TRUE(jewel->_dead);
    EXPECT_TRUE(jewel->_exploding);
    EXPECT_EQ(jewel->getParent(), scene) << "flying";
    EXPECT_EQ(jewel->_targetIndex, 0);
    // One second is 60 frames and the 0.2 s below adds 12, so the arrival must fall between frame
    // 61 and frame 72. A flight time outside that window fails one of the two checks.
    seconds(1.0f);
    EXPECT_EQ(bar->_targetNodes[0]->_count, 3) << "the count drops only on arrival";
    seconds(0.2f);
    // The remaining count is held by the icon, the bar and the level, and one arrival has to lower
    // all three from 3 to 2.
    EXPECT_EQ(bar->_targetNodes[0]->_count, 2);
    EXPECT_EQ(bar->_remainingCounts[0], 2);
    EXPECT_EQ(level.mRemaining[0].count, 2);
    EXPECT_EQ(onScene(scene, 11), 0);
}

TEST_F(PieceDeathTest, TheFlightEndsOnTheTargetIconAndSurvivesATargetBelowIt) {
    makeBar({{1, 3}, {2, 3}});
    CandySprite* carrier = spawnOnScene(1);
    for (const engine::Vec2 start : {engine::Vec2(384, 500), engine::Vec2(700, 1340)}) {
        engine::Node* flyer = engine::Node::create();
        flyer->setPosition(start);
        scene->addChild(flyer);
        TargetNode* icon = bar->_targetNodes[1];
        // The icon's position is relative to its parent, so it goes through the parent to world
        // space, where it can be compared with a direct child of the scene.
        const engine::Vec2 expected = icon->getParent()->convertToWorldSpace(icon->getPosition());
        // If the callback never runs, this stays at (-1, -1) and the checks on the arrival fail.
        engine::Vec2 arrived(-1, -1);
        // A NaN partway need not show in the final position, so each frame is checked, and the
        // flag stays false once it has turned false.
        bool midwayIsANumber = true;
        carrier->runTargetFlight(flyer, 1, [&] { arrived = flyer->getPosition(); });
        for (int frame = 0; frame < 70; ++frame) {
            frames(1);
            midwayIsANumber = midwayIsANumber && !std::isnan(flyer->getPosition().x) && !std::isnan(flyer->getPosition().y);
        }
        EXPECT_TRUE(midwayIsANumber);
        EXPECT_NEAR(arrived.x, expected.x, 0.01);
        EXPECT_NEAR(arrived.y, expected.y, 0.01);
        // The flyer is read again after its callback, so the flight must leave the node alive; it
        // ends at scale 0.6.
        EXPECT_NEAR(flyer->getScaleX(), 0.6, 0.001);
    }
}

TEST_F(PieceDeathTest, AFlightStartingOneCellAboveTheTargetDipsNoLowerThanTheTarget) {
    makeBar({{1, 3}});
    CandySprite* carrier = spawnOnScene(1);  // off the board a cell is 66 points wide
    TargetNode* icon = bar->_targetNodes[0];
    const engine::Vec2 target = icon->getParent()->convertToWorldSpace(icon->getPosition());
    engine::Node* flyer = engine::Node::create();
    // The start is 200 points to the side and one cell width, 66 points, above the icon. With so
    // little height to lose, a path with a deeper dip would pass below the target.
    flyer->setPosition(target.x - 200, target.y + 66);
    scene->addChild(flyer);
    float lowest = flyer->getPosition().y;
    // No callback is given here, and the flight still has to run to its end.
    carrier->runTargetFlight(flyer, 0, nullptr);
    for (int frame = 0; frame < 70; ++frame) {
        frames(1);
        lowest = std::min(lowest, flyer->getPosition().y);
    }
    EXPECT_GE(lowest, target.y - 0.01f) << "the parabola's low point is the target itself";
    // Without this check, a flyer that never came down would pass the one on the lowest point.
    EXPECT_NEAR(flyer->getPosition().y, target.y, 0.01);
}

TEST_F(PieceDeathTest, APieceNoTargetWantsGoesAtOnce) {
    makeBar({{1, 3}, {125, 2}});
    CandySprite* blue = spawnOnScene(3);
    CandySprite* bomb = spawnOnScene(126);  // a bomb counts toward no rocket target
    blue->explode(kNeighbor, 0);
    bomb->explode(kNeighbor, 0);
    // Both pieces are read before another frame runs, because a dead piece has dropped its spawn
    // reference and may be gone later.
    EXPECT_EQ(blue->getParent(), nullptr);
    EXPECT_EQ(bomb->getParent(), nullptr);
    EXPECT_FALSE(blue->_exploding);
    // 90 frames are longer than a flight, so a count that dropped late would show.
    seconds(1.5f);
    EXPECT_EQ(bar->_remainingCounts[0], 3);
    EXPECT_EQ(bar->_remainingCounts[1], 2);
}

TEST_F(PieceDeathTest, PiecesDyingTogetherAllFlyToATargetShowingOne) {
    makeBar({{4, 1}});
    // Both hits come before any frame runs, so the target still shows 1 when the second piece
    // dies. A piece in flight does not reserve the count.
    spawnOnScene(4)->explode(kNeighbor, 0);
    spawnOnScene(34)->explode(kNeighbor, 0);
    EXPECT_EQ(onScene(scene, 4) + onScene(scene, 34), 2);
    seconds(1.5f);
    // Two arrivals take the level's count from 1 to -1 while the bar stops at 0, so the two can
    // differ once a target is met.
    EXPECT_EQ(bar->_remainingCounts[0], 0);
    EXPECT_EQ(level.mRemaining[0].count, -1) << "each arriving flight counts";
    EXPECT_TRUE(bar->_targetNodes[0]->_doneMark->isVisible());
    // Now that the target shows 0, the next one no longer flies.
    CandySprite* late = spawnOnScene(14);
    late->explode(kNeighbor, 0);
    EXPECT_EQ(late->getParent(), nullptr);
}

TEST_F(PieceDeathTest, ThePieceCountsForTheFirstTargetStillInNeed) {
    makeBar({{1, 1}, {21, 2}});  // both targets take any red jewel
    spawnOnScene(1)->explode(kNeighbor, 0);
    // The wait is needed: until the first jewel lands, target 0 still shows 1 and would take the
    // second jewel too.
    seconds(1.5f);
    CandySprite* second = spawnOnScene(31);
    second->explode(kNeighbor, 0);
    // The index is already set at the death, before the flight lands. Target 0 shows 0 and is
    // passed over.
    EXPECT_EQ(second->_targetIndex, 1);
    seconds(1.5f);
    EXPECT_EQ(bar->_remainingCounts[0], 0);
    EXPECT_EQ(bar->_remainingCounts[1], 1);
}

TEST_F(PieceDeathTest, ADiamondFliesAsAFinishedDiamond) {
    makeBar({{121, 2}});
    CandySprite* diamond = spawnOnScene(122);
    diamond->explode(kNeighbor, 0);
    EXPECT_FALSE(diamond->isVisible()) << "the piece itself waits hidden";
    EXPECT_EQ(onScene(scene, 121), 1) << "a finished diamond flies in its place";
    seconds(1.5f);
    EXPECT_EQ(onScene(scene, 121), 0);
    EXPECT_EQ(onScene(scene, 122), 0);
    EXPECT_EQ(bar->_remainingCounts[0], 1);
}

// The match works one way: a 122 piece counts toward a 121 target, but a 121 piece does not count
// toward a 122 target.
TEST_F(PieceDeathTest, AFinishedDiamondCountsOnlyForItsOwnTarget) {
    makeBar({{122, 2}});
    CandySprite* diamond = spawnOnScene(121);
    diamond->explode(kNeighbor, 0);
    EXPECT_EQ(diamond->getParent(), nullptr);
    seconds(1.5f);
    EXPECT_EQ(bar->_remainingCounts[0], 2);
}

TEST_F(PieceDeathTest, APurseGivesOffACoinPerHitWhileATargetNeedsOne) {
    makeBar({{142, 2}});
    CandySprite* purse = spawnOnScene(141);
    EXPECT_TRUE(purse->explode(kNeighbor, 1));
    EXPECT_EQ(onScene(scene, 142), 1) << "the coin";
    EXPECT_FALSE(purse->_exploding) << "the purse itself stays standing while its coin flies";
    seconds(1.5f);
    EXPECT_FALSE(purse->_exploding);
    EXPECT_EQ(bar->_remainingCounts[0], 1);
    EXPECT_EQ(onScene(scene, 142), 0);
    // The first coin has landed and the target shows 1, so this hit still gives a coin. The third
    // hit finds 0 and gives none, yet it is reported as taken.
    purse->explode(kNeighbor, 1);
    seconds(1.5f);
    EXPECT_EQ(bar->_remainingCounts[0], 0);
    EXPECT_TRUE(purse->explode(kNeighbor, 1)) << "no coin is left to give, but the purse stays";
    EXPECT_EQ(onScene(scene, 142), 0);
    EXPECT_FALSE(purse->_dead);
    EXPECT_EQ(purse->getParent(), scene);
}

TEST_F(PieceDeathTest, ADishSendsOnePlatePerHitToTheDishTarget) {
    makeBar({{136, 3}});
    CandySprite* dish = spawnOnScene(135);
    // No frame runs between the hits, so each finds the target still at 3 and sends its own plate.
    for (int i = 0; i < 3; ++i) dish->explode(kNeighbor, 1);
    EXPECT_EQ(onScene(scene, 136), 3) << "three loose plates in flight";
    seconds(1.5f);
    EXPECT_EQ(bar->_remainingCounts[0], 0);
    EXPECT_EQ(onScene(scene, 136), 0);
    dish->explode(kNeighbor, 1);
    EXPECT_EQ(onScene(scene, 136), 0) << "the target needs no more plates";
    EXPECT_FALSE(dish->_dead);
}

TEST_F(PieceDeathTest, ATimeBombShowsItsCountUntilItIsRedrawn) {
    auto* bomb = dynamic_cast<TimebombCandySprite*>(spawnOnScene(65));
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(bomb->_timeLabel, nullptr);
    EXPECT_EQ(bomb->_timeLabel->getString(), "0");
    bomb->setTime(30);
    EXPECT_EQ(bomb->_timeLabel->getString(), "30");
    bomb->decTime();
    EXPECT_EQ(bomb->_timeLabel->getString(), "29");
    EXPECT_EQ(bomb->_timeLabel->getColor(), engine::Color3B::BLACK);
    // Redrawing drops the label from the children and clears the pointer, so setTime has to work
    // with a null label afterwards.
    bomb->updateImage();
    EXPECT_EQ(bomb->_timeLabel, nullptr);
    for (engine::Node* child : bomb->getChildren()) EXPECT_EQ(dynamic_cast<engine::Label*>(child), nullptr);
    bomb->setTime(3);  // still counts, just without a number
    EXPECT_EQ(bomb->_time, 3);
}

}  // namespace
