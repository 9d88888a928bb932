// The bot's reading of a board, its greedy order, and games that replay from their seed, in one
// process and over worker processes alike.
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "tools/levels/BotPolicy.h"
#include "tools/levels/BotRunner.h"
#include "tools/levels/LevelsReport.h"
#include "tools/levels/ToolSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

class BotTest : public ::testing::Test {
protected:
    void SetUp() override {
        useBuiltInContent();
        std::string text;
        ASSERT_TRUE(readTextFile(std::string(GLEAMORA_TEST_FIXTURES) + "/levels/scenarios.json", text));
        QuietStderr quiet;
        ASSERT_TRUE(catalogue.loadFromText(text, "scenarios.json"));
        store = std::make_unique<ToolStore>("bot-test");
    }
    void TearDown() override { store.reset(); }
    LevelManager catalogue;
    std::unique_ptr<ToolStore> store;
};

// Scenario level 1: a red pair at the top left and a yellow square of four, in a checkerboard of
// blue and green that joins nothing; six red and four yellow to clear.
TEST_F(BotTest, LegalMovesAreTheGroupsWithWhatTheyDoForTheTargets) {
    QuietStderr quiet;
    Math::seed(1);
    HeadlessDriver session;
    const bool bonus[3] = {};
    ASSERT_TRUE(session.start(catalogue, 1, bonus, nullptr));
    std::vector<BotMove> moves = legalMoves(session);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].row, 0);
    EXPECT_EQ(moves[0].column, 0);
    EXPECT_EQ(moves[0].size, 2);
    EXPECT_EQ(moves[0].progress, 2);
    EXPECT_EQ(moves[1].row, 2);
    EXPECT_EQ(moves[1].column, 2);
    EXPECT_EQ(moves[1].size, 4);
    EXPECT_EQ(moves[1].progress, 4);

    BotPlayer greedy(BotPolicy::Greedy, 1);
    BotMove chosen;
    ASSERT_TRUE(greedy.choose(session, chosen));
    EXPECT_EQ(chosen.row, 2);
    EXPECT_EQ(chosen.column, 2);
}

// Scenario level 2: the block, bubble and wire targets are reached through the cells' reactions.
TEST_F(BotTest, ProgressCountsCoversAndObstaclesBesideTheGroup) {
    QuietStderr quiet;
    Math::seed(1);
    HeadlessDriver session;
    const bool bonus[3] = {};
    ASSERT_TRUE(session.start(catalogue, 2, bonus, nullptr));
    const std::vector<BotMove> moves = legalMoves(session);
    // The red group (0,0) (0,1) (1,1): three red jewels, the bubble over (0,0), the block 111 at
    // (1,2) beside it and the red jewel caged at (2,1) below it, whose cage a red explosion opens.
    auto red = std::find_if(moves.begin(), moves.end(), [](const BotMove& m) { return m.row == 0 && m.column == 0; });
    ASSERT_NE(red, moves.end());
    EXPECT_EQ(red->size, 3);
    EXPECT_GE(red->progress, 3 + 1 + 1 + 1);
}

TEST_F(BotTest, AGameReplaysFromItsSeedAndItsTapsReplayInTheSession) {
    QuietStderr quiet;
    for (BotPolicy policy : {BotPolicy::Random, BotPolicy::Greedy, BotPolicy::Lookahead}) {
        SCOPED_TRACE(botPolicyName(policy));
        const BotGame first = BotRunner::play(catalogue, 6, policy, 11, 3, true);
        const BotGame again = BotRunner::play(catalogue, 6, policy, 11, 3, true);
        EXPECT_FALSE(first.stuck);
        EXPECT_EQ(first.taps, again.taps);
        EXPECT_EQ(first.won, again.won);
        EXPECT_EQ(first.movesUsed, static_cast<int>(first.taps.size()));

        Math::seed(11);
        HeadlessDriver session;
        const bool bonus[3] = {};
        ASSERT_TRUE(session.start(catalogue, 6, bonus, nullptr));
        for (const auto& [r, c] : first.taps) EXPECT_TRUE(session.tap(r, c).accepted);
        EXPECT_EQ(session.level()->isSuccess() && !session.level()->mFailed, first.won);
    }
}

TEST_F(BotTest, WorkerProcessesPlayTheSameGamesAsOneProcess) {
    BotRunOptions options;
    options.levels = {1, 6};
    options.policies = {BotPolicy::Greedy, BotPolicy::Random};
    options.games = 3;
    options.seed = 5;
    options.jobs = 3;
    options.keepTaps = true;
    std::vector<BotGame> games;
    std::string error;
    ASSERT_TRUE(BotRunner::run(catalogue, options, games, &error)) << error;
    ASSERT_EQ(games.size(), 12u);
    QuietStderr quiet;
    for (const BotGame& g : games) {
        const BotGame alone = BotRunner::play(catalogue, g.level, g.policy, g.seed, options.width, true);
        EXPECT_EQ(alone.taps, g.taps) << g.level << " " << g.seed;
        EXPECT_EQ(alone.won, g.won);
    }
    const std::vector<BotSummary> summaries = BotRunner::summarize(catalogue, options, games);
    ASSERT_EQ(summaries.size(), 4u);
    EXPECT_EQ(summaries[0].level, 1);
    EXPECT_EQ(summaries[0].games, 3);
}

TEST(BotSummary, MovesOnAWinByNearestRank) {
    BotSummary s;
    s.winMoves = {3, 5, 7, 9, 11, 13, 15, 17, 19, 21};
    EXPECT_EQ(s.winMovesQuantile(0.5), 11);
    EXPECT_EQ(s.winMovesQuantile(0.9), 19);
    EXPECT_EQ(s.winMovesQuantile(1.0), 21);
    BotSummary none;
    EXPECT_EQ(none.winMovesQuantile(0.5), 0);
}

// The report gives a level more games only while its games leave the floor in doubt: three looks
// share the 95% confidence, so each takes a Wilson interval at z 2.39. 8 wins of 10 (interval 43% to
// 96%) clear the 40% floor and 7 do not; no win of 10 (at most 36%) settles the level under it, one
// win does not; a level without games is always in doubt.
TEST(LevelsReport, MoreGamesOnlyWhereTheFloorIsInDoubt) {
    const double z = LevelsReport::doubtZ(3);
    EXPECT_NEAR(z, 2.394, 0.001);
    EXPECT_NEAR(LevelsReport::doubtZ(1), 1.960, 0.001);
    const struct {
        int games, wins;
        bool doubt;
    } cases[] = {{10, 10, false}, {10, 8, false}, {10, 7, true},  {10, 1, true},  {10, 0, false}, {20, 14, false},
                 {20, 13, true},  {20, 3, true},  {20, 2, false}, {40, 24, false}, {40, 9, true}, {40, 8, false},
                 {0, 0, true}};
    for (const auto& c : cases) {
        BotSummary s;
        s.games = c.games;
        s.wins = c.wins;
        EXPECT_EQ(LevelsReport::floorInDoubt(s, LevelsReport::kPlanFloor, z), c.doubt) << c.wins << " of " << c.games;
    }
}

}  // namespace
