// The grid: scale and coordinates, touch to cell, column indices, covers, dishes, time bombs and
// the bonus pieces of the initial fill.
#include "engine/base/FileUtils.h"
#include "game/board/BorderCell.h"
#include "game/pieces/TimebombCandySprite.h"
#include "tests/game/board/BoardTestSupport.h"

using namespace boardtest;

namespace {

// Colours 1..4 arranged so that no two neighbours match: a board without any group.
int filler(int row, int column) { return (2 * row + column) % 4 + 1; }

// Builds the grid rows first, as TinyLevel expects it. Row 0 reads 1 2 3 4 1 and row 1 reads 3 4 1
// 2 3: a step sideways changes the colour by one and a step down by two, modulo 4, so no two
// neighbours can be equal.
Grid fillerGrid(int rows, int cols) {
    Grid grid(rows, std::vector<int>(cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) grid[r][c] = filler(r, c);
    return grid;
}

}  // namespace

TEST_F(BoardTest, OneByOneBoardIsCentredAtScaleThreeAndAHalf) {
    TinyLevel tiny;
    tiny.candies = {{1}};
    play(tiny);
    EXPECT_FLOAT_EQ(board->_cellScale, 3.5f);
    // 231 is 66 times the scale of 3.5, so a cell is 66 wide at scale 1. The only cell's centre is
    // the board's origin.
    EXPECT_FLOAT_EQ(board->_cellSize.width, 231.0f);
    EXPECT_FLOAT_EQ(cell(0, 0)->_position.x, 0.0f);
    EXPECT_FLOAT_EQ(cell(0, 0)->_position.y, 0.0f);
}

TEST_F(BoardTest, FullBoardPutsTheFirstCellAtTheTopLeft) {
    TinyLevel tiny;
    tiny.candies = fillerGrid(10, 9);
    play(tiny);
    EXPECT_FLOAT_EQ(board->_cellScale, 1.15f);
    // Cells are 66 * 1.15 = 75.9 wide and high. Nine columns put the first centre four cells left
    // of the origin, at -303.6, and ten rows put it four and a half cells above, at 341.55. The
    // last cell mirrors it.
    EXPECT_NEAR(board->_firstCellPos.x, -303.6f, 1e-3);
    EXPECT_NEAR(board->_firstCellPos.y, 341.55f, 1e-3);
    EXPECT_NEAR(cell(9, 8)->_position.x, 303.6f, 1e-3);
    EXPECT_NEAR(cell(9, 8)->_position.y, -341.55f, 1e-3);
}

TEST_F(BoardTest, TouchMapsPointsToNonHoleCells) {
    TinyLevel tiny;
    tiny.candies = fillerGrid(3, 3);
    tiny.cells = {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}};
    play(tiny);
    const float w = board->_cellSize.width;
    // This centre lies at x = -w, which is also the first column's centre. A column is the
    // distance from there in cells, plus a half, cut towards zero: one cell further left gives -1
    // + 0.5 = -0.5, still column 0. Rows work alike, so 1.4 cells above row 0 gives -0.9 and row
    // 0.
    const engine::Vec2 left = cell(1, 0)->_position;
    struct Case {
        engine::Vec2 point;
        int row, column;  // -1: no cell
    } cases[] = {
        {cell(1, 1)->_position, -1, -1},             // the centre of a hole
        {cell(2, 2)->_position, 2, 2},
        {left - engine::Vec2(w, 0), 1, 0},           // -0.5 truncates to column 0
        {left - engine::Vec2(1.6f * w, 0), -1, -1},  // -1.1 is column -1
        {cell(0, 1)->_position + engine::Vec2(0, 1.4f * w), 0, 1},
        {engine::Vec2(1e30f, 0), -1, -1},
    };
    // The point at 1e30 lies far beyond the range of an int, and C++ leaves converting such a
    // float undefined, so it has to come out as no cell without relying on that conversion.
    for (const Case& c : cases) {
        Cell* found = board->getTouchCell(c.point);
        if (c.row < 0) {
            EXPECT_EQ(found, nullptr) << c.point.x << "," << c.point.y;
        } else {
            ASSERT_NE(found, nullptr) << c.point.x << "," << c.point.y;
            EXPECT_EQ(found, cell(c.row, c.column));
        }
    }
}

TEST_F(BoardTest, ColumnIndicesCountNonHoleCellsFromTheBottom) {
    TinyLevel tiny;
    tiny.candies = {{1, 2}, {2, 1}, {3, 4}, {4, 3}};
    tiny.cells = {{1, 0}, {0, 0}, {1, 0}, {0, 0}};
    play(tiny);
    // Column 0 has holes in rows 0 and 2, which leaves rows 3 and 1 with the indices 0 and 1 from
    // the bottom up.
    EXPECT_EQ(board->_columnCellCount[0], 2);
    EXPECT_EQ(cell(3, 0)->_columnIndex, 0);
    EXPECT_EQ(cell(1, 0)->_columnIndex, 1);
    // The table takes the index within the column first and the column second, the reverse of what
    // its name may suggest.
    EXPECT_EQ(board->_columnCells[1][0], cell(1, 0));
    EXPECT_EQ(board->_columnCellCount[1], 4);
    // The level names a 1 for this cell, but a hole gets no piece.
    EXPECT_EQ(cell(0, 0)->_candy, nullptr);
    EXPECT_EQ(cell(0, 1)->_up, nullptr);
    EXPECT_EQ(cell(0, 1)->_down, cell(1, 1));
    EXPECT_EQ(cell(0, 1)->_left, cell(0, 0));  // holes are linked too
}

TEST_F(BoardTest, CoversAreBubblesThenWires) {
    TinyLevel tiny;
    // A number adds its covers to the piece: 13001 is 10000 for a wire, 3000 for one bubble and
    // the piece 1, and 6005 is two bubbles of 3000 over a 5.
    tiny.candies = {{3001 + 10000, 2}, {6005, 1}, {4, 4}};
    play(tiny);
    ASSERT_EQ(cell(0, 0)->_covers.count(), 2);
    // The order in the list matters: the bubble (127) comes before the wire (128), even though
    // both come from one number.
    EXPECT_EQ(cell(0, 0)->_covers[0]->_type, 127);
    EXPECT_EQ(cell(0, 0)->_covers[1]->_type, 128);
    EXPECT_EQ(id(0, 0), 1);
    ASSERT_EQ(cell(1, 0)->_covers.count(), 1);  // two bubble layers, one cover sprite
    EXPECT_EQ(cell(1, 0)->_bubbleCount, 2);
}

TEST_F(BoardTest, TimeBombStartsWithTheLevelsCountdownOrThirty) {
    TinyLevel tiny;
    // The countdown is the number of 100000s: 200062 is a bomb of type 62 with 2 left. A bare 62
    // carries no countdown and gets 30. No move is made before the checks, so these are the
    // starting values.
    tiny.candies = {{2 * 100000 + 62, 62}, {1, 3}};
    play(tiny);
    auto* first = dynamic_cast<TimebombCandySprite*>(cell(0, 0)->_candy);
    auto* second = dynamic_cast<TimebombCandySprite*>(cell(0, 1)->_candy);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->_type, 62);
    EXPECT_EQ(first->_time, 2);
    EXPECT_EQ(second->_time, 30);
}

TEST_F(BoardTest, DishTakesItsTwoByTwoSquare) {
    // The 135 stands at the top left of its square, and the zeros mark the three other cells it
    // covers.
    TinyLevel tiny;
    tiny.candies = {{135, 0, 1}, {0, 0, 2}, {3, 3, 4}};
    play(tiny);
    CandySprite* dish = cell(0, 0)->_candy;
    ASSERT_NE(dish, nullptr);
    // All four cells point to the one sprite, but the sprite points back only to its top left
    // cell. Code that must handle each piece once can therefore compare a piece's _cell with the
    // cell it was found in.
    EXPECT_EQ(dish->_cell, cell(0, 0));
    for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) {
        EXPECT_EQ(cell(r, c)->_candy, dish) << r << "," << c;
        EXPECT_EQ(id(r, c), 135);
    }
    EXPECT_EQ(id(0, 2), 1);
}

// A dish whose square would reach past the grid or onto a hole is not placed: a jewel stands in
// its cell and nothing outside the grid is touched.
TEST_F(BoardTest, DishThatDoesNotFitBecomesAJewel) {
    const struct {
        Grid candies, cells;
    } cases[] = {
        {{{1, 135}, {2, 3}}, {}},          // right edge
        {{{1, 2}, {135, 3}}, {}},          // bottom edge
        {{{135, 2}, {4, 3}}, {{0, 0}, {0, 1}}},  // a hole in the square
    };
    for (const auto& c : cases) {
        TinyLevel tiny;
        tiny.candies = c.candies;
        // The first two cases leave the cells empty, which gives a level without holes, so only
        // the grid's edge stands in the dish's way.
        tiny.cells = c.cells;
        play(tiny);
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 2; ++col) {
                if (cell(r, col)->_isHole) continue;
                // The test leaves the colour of the replacement open; any normal jewel will do.
                EXPECT_TRUE(isNormalJewel(id(r, col))) << r << "," << col << " is " << id(r, col);
                // Each piece must belong to the very cell that holds it, which fails if part of a
                // dish still spreads over its neighbours.
                EXPECT_EQ(cell(r, col)->_candy->_cell, cell(r, col));
            }
        startNextCase();
    }
}

TEST_F(BoardTest, BonusPiecesNeedNormalJewels) {
    TinyLevel tiny;
    // The 111 is not a normal jewel, so three chosen bonuses compete for two places. The rocket
    // and the bomb get them and the colour cube is left out.
    tiny.candies = {{1, 111, 2}};
    const bool all[3] = {true, true, true};
    play(tiny, all);
    int rockets = 0, bombs = 0, cubes = 0;
    // The pieces are counted over the row because the test does not fix which of the two jewels
    // becomes which bonus.
    for (int c = 0; c < 3; ++c) {
        rockets += id(0, c) == 124;
        bombs += id(0, c) == 126;
        cubes += isColorCube(id(0, c));
    }
    EXPECT_EQ(rockets, 1);
    EXPECT_EQ(bombs, 1);
    EXPECT_EQ(cubes, 0);
    GameData* data = GameData::getInstance();
    // Only a bonus that was placed is paid for: the rocket and the bomb go from 3 to 2, while the
    // cube that found no room stays at 3.
    EXPECT_EQ(data->getBonusBoosterCount(BonusBoosterType::BonusRocket), 2);
    EXPECT_EQ(data->getBonusBoosterCount(BonusBoosterType::BonusBomb), 2);
    EXPECT_EQ(data->getBonusBoosterCount(BonusBoosterType::BonusColorCube), 3);
}

TEST_F(BoardTest, ALevelStartsWithExactlyTheChosenBonusPieces) {
    // (rocket, bomb, colour cube) chosen on the level-start dialog, on a board of plain jewels.
    const struct {
        bool bonus[3];
    } cases[] = {{{false, false, false}}, {{true, false, false}}, {{false, true, true}}, {{true, true, true}}};
    for (const auto& c : cases) {
        TinyLevel tiny;
        tiny.candies = fillerGrid(3, 3);
        GameData* data = GameData::getInstance();
        int stock[3];  // the save outlives a case
        // This has to be read before play(), which takes the chosen bonuses from the stock. The
        // booster types count from 1, hence j + 1.
        for (int j = 0; j < 3; ++j) stock[j] = data->getBonusBoosterCount(static_cast<BonusBoosterType>(j + 1));
        play(tiny, c.bonus);
        int placed[3] = {};
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) {
                placed[0] += id(r, col) == 124 || id(r, col) == 125;  // a rocket may have turned
                placed[1] += id(r, col) == 126;
                placed[2] += isColorCube(id(r, col));
            }
        for (int j = 0; j < 3; ++j) {
            // The case's index comes from its address in the array, which works only because the
            // loop takes c by reference and not as a copy.
            const std::string which = "bonus " + std::to_string(j + 1) + " of case " +
                                      std::to_string(&c - cases);
            EXPECT_EQ(placed[j], c.bonus[j] ? 1 : 0) << which;
            // A bonus that was not chosen must neither appear on the board nor cost anything.
            EXPECT_EQ(data->getBonusBoosterCount(static_cast<BonusBoosterType>(j + 1)), stock[j] - (c.bonus[j] ? 1 : 0)) << which;
        }
        startNextCase();
    }
}

TEST_F(BoardTest, ABonusWithoutStockPlacesNothing) {
    // The stock is written before play(), since the board is filled there.
    engine::UserDefault::getInstance().setIntegerForKey("bonusBoosterBomb", 0);
    engine::UserDefault::getInstance().setIntegerForKey("bonusBoosterRubic", -3);  // a damaged save
    TinyLevel tiny;
    // Four normal jewels leave room for all three bonuses, so a missing one can only be due to its
    // stock.
    tiny.candies = {{1, 1, 2, 2}};
    const bool all[3] = {true, true, true};
    play(tiny, all);
    int rockets = 0, others = 0;
    for (int c = 0; c < 4; ++c) {
        rockets += id(0, c) == 124;
        others += id(0, c) == 126 || isColorCube(id(0, c));
    }
    EXPECT_EQ(rockets, 1);
    EXPECT_EQ(others, 0);
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->getBonusBoosterCount(BonusBoosterType::BonusRocket), 2);
    EXPECT_EQ(data->getBonusBoosterCount(BonusBoosterType::BonusBomb), 0);
    // The stored -3 is reported as 0, so a negative count reads as no stock.
    EXPECT_EQ(data->getBonusBoosterCount(BonusBoosterType::BonusColorCube), 0);
    // The default of -1 tells a stored 0 from a missing key, and the 0 shows that asking for the
    // bomb did not push its stock below zero.
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("bonusBoosterBomb", -1), 0);
}

TEST_F(BoardTest, BorderGoesAroundEveryCellButTrueHoles) {
    // A cell value ending in 1 is a hole for play; only a value of exactly 1 loses its border.
    const struct {
        int value;
        int borders;
    } cases[] = {{0, 3}, {1, 2}, {11, 3}, {21, 3}};
    for (const auto& c : cases) {
        TinyLevel tiny;
        tiny.candies = {{1, 1, 2}};
        tiny.cells = {{0, 0, c.value}};
        play(tiny);
        int borders = 0;
        // The tile layer may hold other nodes as well, so only children that are border cells are
        // counted.
        for (engine::Node* child : board->_tileLayer->getChildren()) borders += dynamic_cast<BorderCell*>(child) != nullptr;
        EXPECT_EQ(borders, c.borders) << c.value;
        // The last digit decides about play: 11 and 21 get no piece, just like 1, though they keep
        // their border.
        EXPECT_EQ(cell(0, 2)->_candy == nullptr, c.value % 10 == 1) << c.value;
        startNextCase();
    }
}

TEST_F(BoardTest, BorderCellKeepsItsNeighbourFlags) {
    BorderCell* border = BorderCell::create();
    // The eight flags run clockwise from the top left: top left, top, top right, right, bottom
    // right, bottom, bottom left, left. In the table below dy is positive upwards, and the centre
    // or an offset of more than one cell answers 0.
    border->initWithBorderInfo(1, 0, 1, 1, 0, 0, 1, 0, false, false, false);
    const struct {
        int dx, dy, flag;
    } cases[] = {{-1, 1, 1}, {0, 1, 0}, {1, 1, 1}, {1, 0, 1}, {1, -1, 0},
                 {0, -1, 0}, {-1, -1, 1}, {-1, 0, 0}, {0, 0, 0}, {2, 0, 0}, {0, -2, 0}};
    for (const auto& c : cases) EXPECT_EQ(border->getNeiborValue(c.dx, c.dy), c.flag) << c.dx << "," << c.dy;
    // An empty stand-in, four edges, and the corners: top-left and bottom-left are inner corners
    // (three sprites each), top-right an edge piece, bottom-right an empty stand-in.
    EXPECT_EQ(border->getChildrenCount(), 13u);
}

TEST_F(BoardTest, DropExitMarkerStandsBelowABottomCellAndAboveAnyOther) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
    // This stops the test here if the layout is missing, rather than letting it fail later on the
    // number of markers.
    ASSERT_TRUE(files.isFileExist("effect/efx_DropBox.csb")) << "the build generates the marker's layout";
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 5}, {2, 3, 4}};
    tiny.cells = {{0, 4, 0}, {0, 0, 0}, {4, 0, 0}};  // (0, 1) lies above other cells; (2, 0) is at the bottom
    play(tiny);
    const auto& markers = board->_markerLayer->getChildren();
    // The count has to hold before the two markers are read by index.
    ASSERT_EQ(markers.size(), 2u);
    const float h = board->_cellSize.height;
    // Cells are visited row by row: the upper exit first.
    EXPECT_FLOAT_EQ(markers[0]->getRotation(), 180.0f);
    // The upper marker is turned upside down and sits on the cell's top edge, half a cell above
    // its centre. The bottom one keeps its rotation and stands a whole cell below its cell's
    // centre.
    EXPECT_NEAR(markers[0]->getPositionY(), cell(0, 1)->_position.y + h / 2, 1e-3);
    EXPECT_NEAR(markers[0]->getPositionX(), cell(0, 1)->_position.x, 1e-3);
    EXPECT_FLOAT_EQ(markers[1]->getRotation(), 0.0f);
    EXPECT_NEAR(markers[1]->getPositionY(), cell(2, 0)->_position.y - h, 1e-3);
}
