// Falling and rising along columns: holes, blockers, the water line, refill and drop exits.
#include "engine/scene/ClippingRectangleNode.h"
#include "game/board/CandyPath.h"
#include "tests/game/board/BoardTestSupport.h"

using namespace boardtest;

namespace {

// A cell stores the id of its piece apart from the piece itself, so a move must update both; this
// checks that they agree as well as where the sprite stands.
void expectAtCellCentres(Board* board) {
    for (int r = 0; r < board->_rows; ++r)
        for (int c = 0; c < board->_cols; ++c) {
            const Cell* cell = board->_cells[r][c];
            // A dish is held by four cells but has one home cell, so its position is compared only
            // there.
            if (!cell->_candy || cell->_candy->_cell != cell) continue;
            EXPECT_NEAR(cell->_candy->getPositionX(), cell->_position.x, 0.01f) << r << "," << c;
            EXPECT_NEAR(cell->_candy->getPositionY(), cell->_position.y, 0.01f) << r << "," << c;
            EXPECT_EQ(cell->_candyId, cell->_candy->_type) << r << "," << c;
        }
}

}  // namespace

TEST_F(BoardTest, PiecesFallIntoTheGapAndNewOnesEnterFromAbove) {
    TinyLevel tiny;
    tiny.candies = {{5, 1}, {6, 2}, {3, 1}, {3, 2}, {4, 2}};
    play(tiny);
    CandySprite* top = cell(0, 0)->_candy;
    CandySprite* second = cell(1, 0)->_candy;
    // Rows 2 and 3 clear, so the two pieces above drop two cells each, from 0 to 2 and from 1 to
    // 3, and keep their order. The 4 at the bottom stays.
    tap(2, 0);
    EXPECT_EQ(cell(2, 0)->_candy, top);
    EXPECT_EQ(cell(3, 0)->_candy, second);
    EXPECT_EQ(id(4, 0), 4);
    EXPECT_NE(id(0, 0), 0);
    EXPECT_NE(id(1, 0), 0);
    expectAtCellCentres(board);
}

// A new piece entering above the top row lies under a clip that ends at the top edge of that row:
// it is not drawn over the board's frame until it is inside the board.
TEST_F(BoardTest, NewPiecesShowOnlyOnceInsideTheBoardsRows) {
    TinyLevel tiny;
    tiny.candies = {{5, 1}, {6, 2}, {3, 1}, {3, 2}, {4, 2}};
    play(tiny);
    const float half = board->_cellSize.height / 2;
    const float top = cell(0, 0)->_position.y + half, bottom = cell(4, 0)->_position.y - half;
    session->sendTapOnCell(2, 0);
    bool seenEntering = false;
    for (int frame = 0; frame < 600 && !seenEntering; ++frame) {
        runFrames(1);
        for (engine::Node* child : board->_candyLayer->getChildren()) {
            if (child->getPositionY() - half < top) continue;  // not above the top row yet
            seenEntering = true;
            const engine::ClippingRectangleNode* clip = nullptr;
            for (engine::Node* up = child->getParent(); up && !clip; up = up->getParent())
                clip = dynamic_cast<const engine::ClippingRectangleNode*>(up);
            ASSERT_NE(clip, nullptr) << "an entering piece is clipped";
            EXPECT_TRUE(clip->isClippingEnabled());
            // The clip is in the candy layer's own space (the layer sits at its origin).
            const engine::Rect region = clip->getClippingRegion();
            EXPECT_FLOAT_EQ(region.getMaxY(), top);
            EXPECT_FLOAT_EQ(region.getMinY(), bottom);
            EXPECT_EQ(board->_candyLayer->getPosition(), engine::Vec2::ZERO);
        }
    }
    EXPECT_TRUE(seenEntering) << "a new piece came in from above";
}

TEST_F(BoardTest, PieceFallsAcrossAHole) {
    TinyLevel tiny;
    tiny.candies = {{5, 1}, {0, 2}, {3, 4}, {3, 4}};
    // The value 1 makes (1, 0) a hole, which holds no piece but lets one pass.
    tiny.cells = {{0, 0}, {1, 0}, {0, 0}, {0, 0}};
    play(tiny);
    CandySprite* top = cell(0, 0)->_candy;
    tap(2, 0);
    EXPECT_EQ(cell(3, 0)->_candy, top);  // three cells down, the hole counted
    EXPECT_EQ(cell(1, 0)->_candy, nullptr);
    expectAtCellCentres(board);
}

TEST_F(BoardTest, ImmovablePieceSplitsTheColumn) {
    TinyLevel tiny;
    // The 115 neither falls nor lets pieces through, so rows 2 and 3 stay empty after the tap and
    // the 5 above it does not move.
    tiny.candies = {{5, 1}, {115, 1}, {3, 2}, {3, 4}, {4, 2}};
    play(tiny);
    CandySprite* block = cell(1, 0)->_candy;
    tap(2, 0);
    EXPECT_EQ(id(0, 0), 5);
    EXPECT_EQ(cell(1, 0)->_candy, block);
    EXPECT_EQ(block->_type, 114) << "the exploding neighbour hit it once";
    EXPECT_EQ(id(1, 0), 114) << "the cell knows its piece's new state";
    EXPECT_EQ(id(2, 0), 0) << "nothing enters a lower segment from above";
    EXPECT_EQ(id(3, 0), 0);
    EXPECT_EQ(id(4, 0), 4);
}

TEST_F(BoardTest, UnderTheWaterPiecesRiseAndNewOnesComeFromBelow) {
    TinyLevel tiny;
    tiny.candies = {{5, 1}, {6, 2}, {3, 1}, {3, 2}, {4, 2}};
    tiny.water = 3;  // rows 2..4 are under water
    play(tiny);
    CandySprite* bottom = cell(4, 0)->_candy;
    // The 3s in rows 2 and 3 leave, and the 4 climbs two cells from row 4 to row 2. The new pieces
    // then fill rows 3 and 4.
    tap(2, 0);
    EXPECT_EQ(id(0, 0), 5) << "nothing falls into the water";
    EXPECT_EQ(id(1, 0), 6);
    EXPECT_EQ(cell(2, 0)->_candy, bottom) << "the piece below rises to the water line";
    EXPECT_NE(id(3, 0), 0);
    EXPECT_NE(id(4, 0), 0);
    expectAtCellCentres(board);
}

TEST_F(BoardTest, WholeBoardUnderWaterOnlyRises) {
    TinyLevel tiny;
    tiny.candies = {{3, 1}, {3, 2}, {5, 4}, {6, 4}};
    // Four rows of water cover all four rows, so the pieces of rows 2 and 3 rise to rows 0 and 1
    // in the same order and the refill takes the bottom two.
    tiny.water = 4;
    play(tiny);
    CandySprite* third = cell(2, 0)->_candy;
    CandySprite* fourth = cell(3, 0)->_candy;
    tap(0, 0);
    EXPECT_EQ(cell(0, 0)->_candy, third);
    EXPECT_EQ(cell(1, 0)->_candy, fourth);
    EXPECT_NE(id(2, 0), 0);
    EXPECT_NE(id(3, 0), 0);
}

// A water height below the grid (a level without a wave) is kept, and beakers raise it from there;
// one above the grid is limited to the rows. The pieces move as with 0 or all rows of water.
TEST_F(BoardTest, WaterOutsideTheGridKeepsItsHeightAndNeverReachesOutsideIt) {
    // 53 is a beaker, and the tapped pair raises the water by two: -1 becomes 1 and -5 becomes -3.
    // A pair of 3s leaves the height alone.
    const struct {
        int water;
        int pair;  // the pair tapped in rows 0 and 1 of column 0
        int after;
    } cases[] = {{-5, 3, -5}, {-1, 53, 1}, {-5, 53, -3}, {-1, 3, -1}, {11, 3, 3}, {1000, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "water " << c.water << ", pair " << c.pair);
        TinyLevel tiny;
        tiny.candies = {{c.pair, 1}, {c.pair, 2}, {5, 1}};
        tiny.water = c.water;
        play(tiny);
        // The upper limit already holds before the tap: 11 and 1000 both become 3, the number of
        // rows.
        EXPECT_EQ(board->_waterHeight, c.water > 3 ? 3 : c.water);
        EXPECT_TRUE(tap(0, 0).accepted);
        EXPECT_EQ(board->_waterHeight, c.after);
        for (int r = 0; r < 3; ++r) EXPECT_NE(id(r, 0), 0) << r;
        startNextCase();
    }
}

TEST_F(BoardTest, DropOnAnExitIsCollected) {
    TinyLevel tiny;
    tiny.candies = {{131, 1}, {3, 2}, {3, 1}};
    // The value 4 makes (2, 0) a drop exit. Clearing the two 3s lets the 131 fall from row 0 onto
    // it, where it is collected and the cell refilled.
    tiny.cells = {{0, 0}, {0, 0}, {4, 0}};
    tiny.targets = {{131, 1}, {5, 9}};
    play(tiny);
    tap(1, 0);
    EXPECT_EQ(bar()->_remainingCounts[0], 0);
    EXPECT_FALSE(isDrop(id(2, 0)));
    EXPECT_NE(id(2, 0), 0);
}

TEST_F(BoardTest, PathStepsMergeByDirection) {
    CandyPath path;
    // The directions alternate, so no two steps merge, and the last one (i = 9) is Up with 10
    // cells. Three more cells Up then join it, giving 13 without an eleventh step.
    for (int i = 0; i < 10; ++i) path.addStep(i % 2 ? CandyPath::Up : CandyPath::Down, i + 1);
    ASSERT_EQ(path.count, 10);
    EXPECT_EQ(path.stepDirection(9), CandyPath::Up);
    EXPECT_EQ(path.stepCells(9), 10);
    path.addStep(CandyPath::Up, 3);
    EXPECT_EQ(path.count, 10);
    EXPECT_EQ(path.stepCells(9), 13);
    path.clear();
    path.addStep(CandyPath::Down, 2);
    // A step is packed into one integer, the direction from bit 16 up and the number of cells
    // below it.
    EXPECT_EQ(path.steps[0], (CandyPath::Down << 16) | 2);
}

// A refill source naming a dish (which needs four cells) brings plain jewels instead; a source of
// drops brings drops.
TEST_F(BoardTest, RefillNeverBringsADish) {
    const struct {
        int source;
        bool drops;
    } cases[] = {{135, false}, {131, true}};
    for (const auto& c : cases) {
        TinyLevel tiny;
        tiny.candies = {{1, 1, 1, 1}, {2, 3, 4, 5}, {3, 4, 5, 6}};
        tiny.source = c.source;
        play(tiny);
        bool sawDrop = false;
        // The whole board is checked after each tap, and the loop ends early if no group is left.
        // The level has no exit cell, so a drop that came in is not collected.
        for (int turn = 0; turn < 12 && tapAnyGroup(); ++turn)
            for (int r = 0; r < 3; ++r)
                for (int col = 0; col < 4; ++col) {
                    EXPECT_FALSE(isDish(id(r, col))) << c.source;
                    sawDrop |= isDrop(id(r, col));
                }
        EXPECT_EQ(sawDrop, c.drops) << c.source;
        startNextCase();
    }
}
