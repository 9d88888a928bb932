// The planning bot: its reading of partial progress, a win it finds where the greedy bot loses, and
// copies that never draw from the real game's random source.
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "tools/levels/BotPolicy.h"
#include "tools/levels/BotRunner.h"
#include "tools/levels/ToolSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// plan.json, three 5 by 5 boards placed by hand in a checkerboard of blue and green that joins nothing:
// 1 and 2: a red pair at the top left over a yellow pair, over a red L of three; five red in two
//    moves. Taking the three first (the greedy choice: most red now) splits the pair for good; the
//    pair first, or the yellows first (the pair falls onto the three), wins. Level 1 refills only
//    orange, level 2 any colour.
// 3: a block with three hits left in the corner under a yellow pair, a drop in the top row four rows
//    above its exit, a red pair; one block, one drop and two red to clear.
class BotPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        useBuiltInContent();
        std::string text;
        ASSERT_TRUE(readTextFile(std::string(GLEAMORA_TEST_FIXTURES) + "/levels/plan.json", text));
        QuietStderr quiet;
        ASSERT_TRUE(catalogue.loadFromText(text, "plan.json"));
        store = std::make_unique<ToolStore>("bot-plan-test");
    }
    void TearDown() override { store.reset(); }
    bool start(HeadlessDriver& session, int level, unsigned seed) {
        Math::seed(seed);
        const bool bonus[3] = {};
        return session.start(catalogue, level, bonus, nullptr);
    }
    LevelManager catalogue;
    std::unique_ptr<ToolStore> store;
};

TEST_F(BotPlanTest, TargetWorkCountsLayersDropDistanceAndPiecesLeft) {
    QuietStderr quiet;
    HeadlessDriver session;
    ASSERT_TRUE(start(session, 3, 1));
    // The block: one piece and two hits beyond the next; the drop: one piece four rows from its exit.
    EXPECT_EQ(targetWork(session), (std::vector<double>{3, 5, 2}));
    const std::vector<double> atStart = targetWork(session);
    EXPECT_DOUBLE_EQ(planValue(session, atStart), 0);

    ASSERT_TRUE(session.tap(3, 3).accepted);  // the yellow pair takes a layer off the block
    EXPECT_EQ(targetWork(session), (std::vector<double>{2, 5, 2}));
    EXPECT_NEAR(planValue(session, atStart), 100.0 / 3, 1e-9);
    ASSERT_TRUE(session.tap(0, 0).accepted);  // the red pair: that target is done
    EXPECT_EQ(targetWork(session), (std::vector<double>{2, 5, 0}));
    EXPECT_NEAR(planValue(session, atStart), 100.0 / 3 + 100, 1e-9);
}

TEST_F(BotPlanTest, FindsTheWinTheGreedyBotMisses) {
    QuietStderr quiet;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        EXPECT_FALSE(BotRunner::play(catalogue, 1, BotPolicy::Greedy, seed, 4, false).won);
        EXPECT_FALSE(BotRunner::play(catalogue, 1, BotPolicy::Lookahead, seed, 4, false).won);
        const BotGame plan = BotRunner::play(catalogue, 1, BotPolicy::Plan, seed, 4, true);
        EXPECT_TRUE(plan.won);
        EXPECT_EQ(plan.movesUsed, 2);
    }
}

// The planner's copies play in forked processes and reseed the random source there: the real game
// draws what it would have drawn without them, and the planner's choice on one opening board is the
// same whatever the real game is about to refill.
TEST_F(BotPlanTest, NeverReadsTheRealRefill) {
    QuietStderr quiet;
    std::vector<std::pair<int, int>> choices;
    for (unsigned gameSeed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(gameSeed);
        int untouched = 0;
        {
            HeadlessDriver session;
            ASSERT_TRUE(start(session, 2, gameSeed));
            untouched = Math::random(1 << 30);
        }
        HeadlessDriver session;
        ASSERT_TRUE(start(session, 2, gameSeed));
        BotPlayer plan(BotPolicy::Plan, 7);
        BotMove move;
        ASSERT_TRUE(plan.choose(session, move));
        EXPECT_EQ(Math::random(1 << 30), untouched);
        choices.emplace_back(move.row, move.column);
    }
    for (const auto& choice : choices) EXPECT_EQ(choice, choices.front());
}

}  // namespace
