// The keyboard's cursor on a 3 by 3 board with a hole in the middle: where it shows, how it steps
// over holes and stops at the edge, the group it lights (the mouse's), its tap, and the mouse
// taking over.
#include "engine/runtime/Director.h"
#include "tests/game/board/BoardTestSupport.h"

using namespace boardtest;

namespace {

class BoardCursor : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        TinyLevel tiny;
        tiny.cells = {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}};  // a hole in the middle
        tiny.candies = {{1, 1, 2}, {3, 0, 5}, {2, 3, 4}};
        play(tiny);
    }
    std::pair<int, int> at() const { return {board->getCursorRow(), board->getCursorColumn()}; }
};

TEST_F(BoardCursor, ItShowsNearTheMiddleStepsOverHolesAndStopsAtTheEdge) {
    EXPECT_FALSE(board->isCursorShown());
    board->moveCursor(1, 0);  // the first key only shows it
    ASSERT_TRUE(board->isCursorShown());
    EXPECT_EQ(at(), std::make_pair(0, 1)) << "the middle is a hole: the first cell as near";
    struct Case {
        int dRow, dColumn, row, column;
    };
    for (Case c : {Case{1, 0, 2, 1}, Case{1, 0, 2, 1}, Case{0, 1, 2, 2}, Case{-1, 0, 1, 2}, Case{0, -1, 1, 0},
                   Case{0, -1, 1, 0}}) {
        board->moveCursor(c.dRow, c.dColumn);
        EXPECT_EQ(at(), std::make_pair(c.row, c.column)) << "after " << c.dRow << " " << c.dColumn;
    }
}

TEST_F(BoardCursor, TheGroupUnderItIsLitAsUnderTheMouse) {
    board->moveCursor(0, 0);
    EXPECT_EQ(board->getHoverGroup().count(), 2);
    EXPECT_TRUE(board->isHoverGroupTappable());
    board->moveCursor(0, 1);  // the lone 2
    EXPECT_EQ(board->getHoverGroup().count(), 1);
    EXPECT_FALSE(board->isHoverGroupTappable());
}

TEST_F(BoardCursor, ItsTapPlaysTheCellAndTheMouseHidesIt) {
    const int moves = level->mMovesLeft;
    EXPECT_FALSE(board->tapCursor()) << "hidden, a tap only shows it";
    EXPECT_TRUE(board->isCursorShown());
    runFrames(1);
    EXPECT_EQ(level->mMovesLeft, moves);
    ASSERT_TRUE(board->tapCursor());  // (0, 1): the pair of 1s
    runFrames(1);
    EXPECT_EQ(level->mMovesLeft, moves - 1);
    EXPECT_TRUE(board->isCursorShown()) << "its own tap keeps it";

    engine::Director::getInstance()->queueMouseMove(board->_candyLayer->convertToWorldSpace(board->getCellPos(2, 2)));
    runFrames(1);
    EXPECT_FALSE(board->isCursorShown());
    board->moveCursor(0, -1);
    EXPECT_EQ(at(), std::make_pair(0, 1)) << "shown again where it was";
}

}  // namespace
