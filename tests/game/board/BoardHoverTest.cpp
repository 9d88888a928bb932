// The group under the mouse: lit while the board waits, shaded for a lone jewel, gone when the
// board is busy, a dialog covers it or the mouse leaves; a hover never changes the game.
#include "engine/runtime/Director.h"
#include "tests/game/board/BoardTestSupport.h"

using namespace boardtest;

namespace {

class BoardHover : public BoardTest {
protected:
    void hover(int row, int column) {
        engine::Director::getInstance()->queueMouseMove(
            board->_candyLayer->convertToWorldSpace(board->getCellPos(static_cast<float>(row), static_cast<float>(column))));
        runFrames(1);
    }
};

TEST_F(BoardHover, TheGroupUnderTheMouseLightsUpAndALoneJewelIsShaded) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 5}};
    play(tiny);
    hover(0, 0);
    EXPECT_EQ(board->getHoverGroup().count(), 2);
    EXPECT_TRUE(board->isHoverGroupTappable());
    hover(1, 2);
    EXPECT_EQ(board->getHoverGroup().count(), 1);
    EXPECT_EQ(board->getHoverGroup()[0], cell(1, 2)->_candy);
    EXPECT_FALSE(board->isHoverGroupTappable());
    engine::Director::getInstance()->queueMouseMove(engine::Vec2(-1e6f, -1e6f));  // the mouse has left
    runFrames(1);
    EXPECT_TRUE(board->getHoverGroup().empty());
}

TEST_F(BoardHover, NothingIsLitWhileTheBoardIsBusyOrCovered) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 5}};
    play(tiny);
    hover(0, 0);
    ASSERT_EQ(board->getHoverGroup().count(), 2);
    board->onMouseHover(board->getCellPos(0, 0), true);  // a dialog lies over the board
    EXPECT_TRUE(board->getHoverGroup().empty());
    hover(0, 0);
    GameState::_isPaused = true;
    runFrames(1);
    EXPECT_TRUE(board->getHoverGroup().empty());
    GameState::_isPaused = false;
    runFrames(1);
    EXPECT_EQ(board->getHoverGroup().count(), 2) << "a still mouse lights the group again";
    board->_state = Exploding;  // busy: a click would do nothing
    board->onMouseHover(board->getCellPos(0, 0), false);
    EXPECT_TRUE(board->getHoverGroup().empty());
    board->_state = Idle;
}

TEST_F(BoardHover, AHoverChangesNeitherTheBoardNorTheMoves) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 5}};
    play(tiny);
    const int moves = level->mMovesLeft;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) hover(r, c);
    EXPECT_EQ(level->mMovesLeft, moves);
    EXPECT_EQ(id(0, 0), 1);
    EXPECT_EQ(id(1, 2), 5);
    EXPECT_EQ(board->getState(), Idle);
}

}  // namespace
