// The turn cycle: which taps spend a move, points and sounds of a turn, the end-of-turn step and
// the end of the game.
#include "engine/scene/Scene.h"
#include "game/pieces/TimebombCandySprite.h"
#include "tests/game/board/BoardTestSupport.h"

#include <algorithm>

using namespace boardtest;

namespace {

bool played(const HeadlessDriver::Step& step, const std::string& sound) {
    return std::find(step.sounds.begin(), step.sounds.end(), sound) != step.sounds.end();
}

}  // namespace

TEST_F(BoardTest, FirstSettlingEndsIdleAfterTheTargetDisplay) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 5}};
    play(tiny);
    EXPECT_EQ(board->getState(), Idle);
    // Two seconds of display, then a settling pass; nothing fell, nothing was spent.
    EXPECT_GE(session->firstStep().frames, 120);
    EXPECT_LT(session->firstStep().frames, 200);
    EXPECT_EQ(level->mMovesLeft, 10);
    EXPECT_EQ(board->_hintLayer->getChildrenCount(), 0u);
}

TEST_F(BoardTest, TapsDuringTheTargetDisplayAreIgnored) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 5}};
    ASSERT_TRUE(catalogue.loadFromText(levelFileJson(tiny), "test level"));
    const bool none[3] = {};
    session = std::make_unique<HeadlessDriver>();
    ASSERT_TRUE(session->start(catalogue, 1, none, nullptr, false));
    board = session->board();
    EXPECT_EQ(board->getState(), Initial);
    EXPECT_FALSE(board->handleTap(board->_cells[0][0]->_position));
    EXPECT_EQ(session->level()->mMovesLeft, 10);
}

TEST_F(BoardTest, TappedPairSpendsAMoveAndScoresFiftyAPiece) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 5}};
    play(tiny);
    const HeadlessDriver::Step step = tap(0, 0);
    EXPECT_TRUE(step.accepted);
    EXPECT_EQ(level->mMovesLeft, 9);
    EXPECT_EQ(bar()->_score, 100);
    EXPECT_EQ(step.labels, std::vector<int>{100});
    EXPECT_TRUE(played(step, "jewel.mp3"));
    EXPECT_EQ(board->getState(), Idle);
    for (int c = 0; c < 3; ++c) EXPECT_NE(id(0, c), 0) << "refilled";
}

TEST_F(BoardTest, RejectedTapsCostNothing) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 10004, 4}, {111, 0, 5}};
    tiny.cells = {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}};
    play(tiny);
    const struct {
        const char* what;
        int row, column;
    } taps[] = {
        {"a lone jewel", 0, 2},
        {"a wired jewel next to a same-coloured one", 1, 1},
        {"a block", 2, 0},
        {"a hole", 2, 1},
    };
    for (const auto& t : taps) {
        board->_idleTime = 2.0f;
        const HeadlessDriver::Step step = tap(t.row, t.column);
        EXPECT_FALSE(step.accepted) << t.what;
        EXPECT_TRUE(step.labels.empty()) << t.what;
        EXPECT_LT(board->_idleTime, 1.0f) << t.what << ": the hint timer restarts";
    }
    EXPECT_EQ(level->mMovesLeft, 10);
    EXPECT_EQ(bar()->_score, 0);
}

TEST_F(BoardTest, LoneBombScoresItsCreationPointsWithoutTheJewelSound) {
    TinyLevel tiny;
    tiny.candies = {{126, 1, 2}, {3, 4, 5}};
    play(tiny);
    const HeadlessDriver::Step step = tap(0, 0);
    EXPECT_TRUE(step.accepted);
    // The bomb's label, then its area's: the three cells around it.
    EXPECT_EQ(step.labels, (std::vector<int>{200, 150}));
    EXPECT_EQ(bar()->_score, 200);
    EXPECT_FALSE(played(step, "jewel.mp3"));
}

TEST_F(BoardTest, GroupOfFiveLeavesARocketAndLabelsItsCreationPoints) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 1, 1, 1}, {2, 3, 4, 5, 6}};
    play(tiny);
    const HeadlessDriver::Step step = tap(0, 2);
    EXPECT_EQ(step.labels, std::vector<int>{350});
    EXPECT_EQ(bar()->_score, 250);
    EXPECT_TRUE(isRocket(id(0, 2)));
}

TEST_F(BoardTest, LastMoveRunsToRestBeforeTheGameIsLost) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 5}};
    tiny.moves = 1;
    tiny.targets = {{6, 5}};
    play(tiny);
    const HeadlessDriver::Step step = tap(0, 0);
    EXPECT_TRUE(step.accepted);
    EXPECT_EQ(level->mMovesLeft, 0);
    EXPECT_TRUE(GameState::_isEnded);
    EXPECT_FALSE(level->isSuccess());
    EXPECT_EQ(board->getState(), Idle);
    EXPECT_EQ(board->_explodingCount, 0);
    EXPECT_EQ(board->_movingCount, 0);
}

TEST_F(BoardTest, ClearedTargetsEndTheLevelAsWon) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 5}};
    tiny.color = 1 << 1 | 1 << 2;  // refill brings no red
    tiny.targets = {{1, 2}};
    play(tiny);
    const HeadlessDriver::Step step = tap(0, 1);
    EXPECT_TRUE(step.accepted);
    EXPECT_TRUE(level->isSuccess());
    EXPECT_TRUE(GameState::_isEnded);
    EXPECT_EQ(bar()->_remainingCounts[0], 0);
}

TEST_F(BoardTest, TimeBombThatRunsOutLosesTheLevel) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 100000 + 65}};
    play(tiny);
    auto* bomb = dynamic_cast<TimebombCandySprite*>(cell(1, 2)->_candy);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->_time, 1) << "the settling at level start is not a turn";
    tap(0, 0);
    EXPECT_EQ(bomb->_time, 0);
    EXPECT_TRUE(level->mFailed);
    EXPECT_TRUE(GameState::_isEnded);
}

TEST_F(BoardTest, ChameleonTakesANewColourEveryTurn) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 101}};
    tiny.color = 1 << 1 | 1 << 4;  // yellow and purple only
    play(tiny);
    EXPECT_EQ(id(1, 2), 101);
    tap(0, 0);
    EXPECT_TRUE(id(1, 2) == 102 || id(1, 2) == 105) << id(1, 2);
}

TEST_F(BoardTest, PausedBoardNeitherTakesTapsNorMoves) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 5}};
    play(tiny);
    GameState::_isPaused = true;
    EXPECT_FALSE(tap(0, 0).accepted);
    board->_state = Settling;  // a paused board does not advance its cycle
    runFrames(30);
    EXPECT_EQ(board->getState(), Settling);
    GameState::_isPaused = false;
    runFrames(30);
    EXPECT_EQ(board->getState(), Idle);
    EXPECT_TRUE(tap(0, 0).accepted);
}

TEST_F(BoardTest, BoardWithoutALevelIgnoresFramesAndTouches) {
    engine::Scene* scene = engine::Scene::create();
    Board* empty = Board::create();
    scene->addChild(empty);
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->queueTap(engine::Vec2(384, 678));
    runFrames(3);
    EXPECT_EQ(empty->getState(), Initial);
    EXPECT_EQ(empty->getTouchCell(0, 0), nullptr);
}

// A step that cannot come to rest (here: a board held in Settling, its updates stopped) stops after
// 120 s of game time and says so.
TEST_F(BoardTest, StepThatNeverRestsIsStuckAfterTwoMinutes) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 5}};
    play(tiny);
    board->pause();
    board->_state = Settling;
    const HeadlessDriver::Step step = session->runUntilRest();
    EXPECT_TRUE(step.stuck);
    EXPECT_EQ(step.frames, 7200);
    EXPECT_EQ(board->getState(), Settling) << "a stuck step leaves the board as it found it";
    EXPECT_FALSE(session->isAtRest());
}

// The level-start settling may take several passes (here a drop collected at once and the refill
// of its cell); none of them counts as a turn. Nor does a rejected tap followed by a settling.
TEST_F(BoardTest, OnlyAcceptedTapsCountDownTimeBombs) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 1}, {131, 4, 2 * 100000 + 65}, {113, 113, 113}};
    tiny.cells = {{0, 0, 0}, {4, 0, 0}, {0, 0, 0}};
    tiny.color = 1 << 1 | 1 << 4;  // the refill brings no red
    tiny.targets = {{131, 3}};
    play(tiny);
    EXPECT_EQ(bar()->_remainingCounts[0], 2) << "the drop on the exit was collected at the start";
    auto* bomb = dynamic_cast<TimebombCandySprite*>(cell(1, 2)->_candy);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->_time, 2);
    ASSERT_TRUE(tap(0, 1).accepted);  // the red pair left on the top row
    EXPECT_EQ(bomb->_time, 1);
    EXPECT_FALSE(tap(2, 0).accepted);  // a block
    board->_state = Settling;          // as after a shuffle
    runFrames(30);
    EXPECT_EQ(bomb->_time, 1);
}

TEST_F(BoardTest, TargetsDoneOnTheMoveATimeBombRunsOutIsAWin) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 100000 + 65}};
    tiny.color = 1 << 1 | 1 << 2;  // the refill brings no red
    tiny.targets = {{1, 2}};
    play(tiny);
    ASSERT_TRUE(tap(0, 0).accepted);
    EXPECT_TRUE(level->mFailed) << "the bomb ran out";
    EXPECT_TRUE(level->isSuccess()) << "and the targets are done: success is judged first";
    EXPECT_TRUE(GameState::_isEnded);
}
