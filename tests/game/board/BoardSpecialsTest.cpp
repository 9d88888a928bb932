// Special pieces on the real board: which special a group makes, what each special and each
// combination destroys, chains of bombs, the colour cube's sweep, and the area queries at the
// edges of the grid.
#include "tests/game/board/SpecialsTestSupport.h"

#include <algorithm>

using namespace boardtest;

namespace {

constexpr int kRows = 9;
constexpr int kCols = 9;

bool hasLabel(const HeadlessDriver::Step& step, int points) {
    return std::find(step.labels.begin(), step.labels.end(), points) != step.labels.end();
}

bool hasSound(const HeadlessDriver::Step& step, const std::string& name) {
    for (const std::string& sound : step.sounds)
        if (sound.find(name) != std::string::npos) return true;
    return false;
}

Positions positionsOfColor(const Grid& grid, int color) {
    Positions out;
    for (int r = 0; r < static_cast<int>(grid.size()); ++r)
        for (int c = 0; c < static_cast<int>(grid[r].size()); ++c)
            if (getCandyColor(grid[r][c]) == color && isNormalJewel(grid[r][c])) out.insert({r, c});
    return out;
}

}  // namespace

// A tapped group of n red jewels on the bottom row leaves its special in the tapped cell.
TEST_F(BoardTest, GroupSizeDecidesTheSpecialLeftInTheTappedCell) {
    struct Case {
        int size;
        std::vector<int> made;  // identifiers allowed in the tapped cell afterwards; empty: no special
        int creationPoints;
    } cases[] = {
        {4, {}, 0}, {5, {124, 125}, 100}, {6, {124, 125}, 100}, {7, {126}, 150}, {8, {126}, 150}, {9, {41}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        startNextCase();
        TinyLevel tiny = backgroundLevel(3, kCols);
        for (int col = 0; col < c.size; ++col) tiny.candies[2][col] = 1;
        play(tiny);
        const HeadlessDriver::Step step = tap(2, 0);
        ASSERT_TRUE(step.accepted);
        const int made = id(2, 0);
        if (c.made.empty())
            EXPECT_FALSE(isSpecialPiece(made)) << made;
        else
            EXPECT_NE(std::find(c.made.begin(), c.made.end(), made), c.made.end()) << made;
        EXPECT_TRUE(hasLabel(step, c.creationPoints + 50 * c.size));
        EXPECT_EQ(bar()->_score, 50 * c.size);
    }
}

TEST_F(BoardTest, ThreeDiamondsMergeIntoOneAndTwoFinishedDiamondsVanish) {
    TinyLevel tiny = backgroundLevel(3, kCols);
    tiny.candies[2][0] = tiny.candies[2][1] = tiny.candies[2][2] = 123;
    tiny.candies[0][6] = tiny.candies[0][7] = 122;
    tiny.targets = {{121, 3}, {111, 9}};
    play(tiny);
    ASSERT_TRUE(tap(2, 0).accepted);
    EXPECT_EQ(id(2, 0), 122);
    EXPECT_FALSE(isDiamond(id(2, 1)));
    EXPECT_FALSE(isDiamond(id(2, 2)));
    EXPECT_EQ(bar()->_remainingCounts[0], 3);  // cracking diamonds counts nothing
    PieceRecord before(board);
    ASSERT_TRUE(tap(0, 6).accepted);
    EXPECT_EQ(before.destroyed(), (Positions{{0, 6}, {0, 7}}));
    EXPECT_EQ(id(2, 0), 122);
    EXPECT_EQ(bar()->_remainingCounts[0], 2);  // one finished diamond flew to the target
}

// What a lone special, tapped, destroys of a board without groups.
TEST_F(BoardTest, EachSpecialClearsItsAreaAndNoMore) {
    struct Case {
        const char* name;
        int special, row, col;
        Positions area;
        int label;  // 50 for the special itself plus its creation points
        const char* sound;
    } cases[] = {
        {"row rocket at the left edge", 124, 4, 0, rowOf(4, kCols), 150, "firerocket"},
        {"column rocket", 125, 3, 5, columnOf(5, kRows), 150, "firerocket"},
        {"bomb", 126, 4, 4, square(4, 4, 1, kRows, kCols), 200, "tnt bomb"},
        {"bomb in a corner", 126, 0, 0, square(0, 0, 1, kRows, kCols), 200, "tnt bomb"},
        {"bomb in the opposite corner", 126, kRows - 1, kCols - 1, square(kRows - 1, kCols - 1, 1, kRows, kCols), 200,
         "tnt bomb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startNextCase();
        TinyLevel tiny = backgroundLevel(kRows, kCols);
        tiny.candies[c.row][c.col] = c.special;
        play(tiny);
        PieceRecord before(board);
        const HeadlessDriver::Step step = tap(c.row, c.col);
        ASSERT_TRUE(step.accepted);
        EXPECT_EQ(before.destroyed(), c.area);
        EXPECT_TRUE(hasLabel(step, c.label));
        EXPECT_TRUE(hasSound(step, c.sound));
    }
}

TEST_F(BoardTest, ABombBesideABombSetsItOffInItsOwnTurn) {
    // Diagonal neighbours do not group, so the second bomb goes off as a chain.
    TinyLevel tiny = backgroundLevel(kRows, kCols);
    tiny.candies[4][4] = tiny.candies[5][5] = 126;
    play(tiny);
    PieceRecord before(board);
    ASSERT_TRUE(tap(4, 4).accepted);
    EXPECT_EQ(before.destroyed(), unite(square(4, 4, 1, kRows, kCols), square(5, 5, 1, kRows, kCols)));
}

TEST_F(BoardTest, TheCrossQueuesABombItFindsInsteadOfTakingIt) {
    TinyLevel tiny = backgroundLevel(kRows, kCols);
    tiny.candies[3][3] = 126;
    play(tiny);
    List<CandySprite*> area;
    const int before = board->_explosionQueue.count();
    EXPECT_EQ(board->getAliveCandiesAtCross(4, 4, area), 7);
    EXPECT_FALSE(area.contains(cell(3, 3)->_candy));
    ASSERT_EQ(board->_explosionQueue.count(), before + 1);
    CandyList* chained = board->_explosionQueue.last();
    EXPECT_EQ(chained->_candies.count(), 1);
    EXPECT_EQ(chained->_candies.first(), cell(3, 3)->_candy);
    EXPECT_EQ(chained->_reason, ExplosionReason::Special);
    EXPECT_FLOAT_EQ(chained->_delay, 0.3f);
    // Order: top-left, top, top-right, right, bottom-right, bottom, bottom-left, left.
    const Position order[] = {{3, 4}, {3, 5}, {4, 5}, {5, 5}, {5, 4}, {5, 3}, {4, 3}};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(area[i], cell(order[i].first, order[i].second)->_candy) << i;
}

TEST_F(BoardTest, AreaQueriesStayInsideTheGridAtEdgesAndCorners) {
    TinyLevel tiny = backgroundLevel(kRows, kCols);
    tiny.cells = Grid(kRows, std::vector<int>(kCols, 0));
    tiny.cells[0][2] = 1;  // a hole in the top row
    play(tiny);
    struct Case {
        const char* name;
        int row, col, expected;
        int (*query)(Board*, int, int, List<CandySprite*>&);
    } cases[] = {
        {"cross at the top-left corner", 0, 0, 3,
         [](Board* b, int r, int c, List<CandySprite*>& l) { return b->getAliveCandiesAtCross(r, c, l); }},
        {"cross at the bottom-right corner", kRows - 1, kCols - 1, 3,
         [](Board* b, int r, int c, List<CandySprite*>& l) { return b->getAliveCandiesAtCross(r, c, l); }},
        {"cross beside the hole", 1, 2, 7,
         [](Board* b, int r, int c, List<CandySprite*>& l) { return b->getAliveCandiesAtCross(r, c, l); }},
        {"big cross at the top-left corner", 0, 0, 8,
         [](Board* b, int r, int c, List<CandySprite*>& l) { return b->getAliveCandiesAtBigCross(r, c, l); }},
        {"big cross at the bottom-right corner", kRows - 1, kCols - 1, 9,
         [](Board* b, int r, int c, List<CandySprite*>& l) { return b->getAliveCandiesAtBigCross(r, c, l); }},
        {"big cross outside the grid", -3, -3, 0,
         [](Board* b, int r, int c, List<CandySprite*>& l) { return b->getAliveCandiesAtBigCross(r, c, l); }},
        {"row through the hole", 0, 0, 7,
         [](Board* b, int r, int c, List<CandySprite*>& l) { return b->getAliveCandiesAtRow(r, c, l, false); }},
        {"row with itself", 4, 8, 9,
         [](Board* b, int r, int c, List<CandySprite*>& l) { return b->getAliveCandiesAtRow(r, c, l, true); }},
        {"column right of the grid", 3, kCols, 0,
         [](Board* b, int r, int c, List<CandySprite*>& l) { return b->getAliveCandiesAtCol(r, c, l, true); }},
        {"row below the grid", kRows, 3, 0,
         [](Board* b, int r, int c, List<CandySprite*>& l) { return b->getAliveCandiesAtRow(r, c, l, true); }},
        {"column at the bottom", kRows - 1, 3, 8,
         [](Board* b, int r, int c, List<CandySprite*>& l) { return b->getAliveCandiesAtCol(r, c, l, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List<CandySprite*> list;
        EXPECT_EQ(c.query(board, c.row, c.col, list), c.expected);
        EXPECT_EQ(list.count(), c.expected);
        for (CandySprite* candy : list) EXPECT_NE(candy, nullptr);
    }
}

TEST_F(BoardTest, RowAndColumnWalksAlternateOutward) {
    play(backgroundLevel(kRows, kCols));
    List<CandySprite*> row;
    board->getAliveCandiesAtRow(2, 3, row, true);
    const int columns[] = {3, 2, 4, 1, 5, 0, 6, 7, 8};
    ASSERT_EQ(row.count(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(row[i], cell(2, columns[i])->_candy) << i;
    List<CandySprite*> column;
    board->getAliveCandiesAtCol(7, 0, column, false);
    const int rows[] = {6, 8, 5, 4, 3, 2, 1, 0};
    ASSERT_EQ(column.count(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(column[i], cell(rows[i], 0)->_candy) << i;
}

// Two specials tapped together, the tapped one at (4, 4) and the other at (4, 5).
TEST_F(BoardTest, CombinationsClearTheirAreasAndAddTheirPoints) {
    struct Case {
        const char* name;
        int tapped, other;
        Positions area;
        int label;
    } cases[] = {
        {"two rockets: a row and a column", 124, 125, unite(rowOf(4, kCols), columnOf(4, kRows)), 300},
        {"rocket and bomb: three rows and three columns", 124, 126,
         unite(unite(unite(rowOf(3, kCols), rowOf(4, kCols)), unite(rowOf(5, kCols), columnOf(3, kRows))),
               unite(columnOf(4, kRows), columnOf(5, kRows))),
         250},
        {"two bombs: the 5 by 5 square", 126, 126, square(4, 4, 2, kRows, kCols), 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startNextCase();
        TinyLevel tiny = backgroundLevel(kRows, kCols);
        tiny.candies[4][4] = c.tapped;
        tiny.candies[4][5] = c.other;
        play(tiny);
        PieceRecord before(board);
        const HeadlessDriver::Step step = tap(4, 4);
        ASSERT_TRUE(step.accepted);
        EXPECT_EQ(before.destroyed(), c.area);
        EXPECT_TRUE(hasLabel(step, c.label));
        // The bar gets the combination's points plus 50 for every piece of the area.
        EXPECT_EQ(bar()->_score, c.label + 50 * static_cast<int>(c.area.size() - 2));
    }
}

TEST_F(BoardTest, TwoColourCubesClearTheWholeBoardWithoutPointsOfTheirOwn) {
    TinyLevel tiny = backgroundLevel(kRows, kCols);
    tiny.candies[4][4] = 42;
    tiny.candies[4][5] = 43;
    play(tiny);
    PieceRecord before(board);
    const HeadlessDriver::Step step = tap(4, 4);
    ASSERT_TRUE(step.accepted);
    EXPECT_EQ(before.destroyed().size(), static_cast<size_t>(kRows * kCols));
    for (int points : step.labels) EXPECT_EQ(points, 50);
    EXPECT_TRUE(hasSound(step, "sound_die_candy_6x6"));
}

TEST_F(BoardTest, AColourCubeStrikesEveryPieceOfItsColour) {
    TinyLevel tiny = backgroundLevel(kRows, kCols);
    tiny.candies[0][0] = 53;  // a blue beaker is struck too
    tiny.candies[4][4] = 43;
    play(tiny);
    const Positions blue = unite(positionsOfColor(tiny.candies, 3), {{0, 0}});
    PieceRecord before(board);
    const HeadlessDriver::Step step = tap(4, 4);
    ASSERT_TRUE(step.accepted);
    EXPECT_EQ(before.destroyed(), unite(blue, {{4, 4}}));
    EXPECT_TRUE(hasSound(step, "electric"));
    EXPECT_TRUE(hasLabel(step, 250));  // the cube: 200 + 50
}

TEST_F(BoardTest, AColourCubeWithoutItsColourOnTheBoardOnlyExplodesItself) {
    TinyLevel tiny = backgroundLevel(kRows, kCols);
    tiny.candies[4][4] = 46;
    play(tiny);
    PieceRecord before(board);
    const HeadlessDriver::Step step = tap(4, 4);
    ASSERT_TRUE(step.accepted);
    EXPECT_EQ(before.destroyed(), (Positions{{4, 4}}));
    EXPECT_EQ(board->getState(), Idle);
}

TEST_F(BoardTest, ACubeWithABombTurnsItsColourIntoBombsThatGoOff) {
    TinyLevel tiny = backgroundLevel(kRows, kCols);
    tiny.candies[4][4] = 42;
    tiny.candies[4][5] = 126;
    play(tiny);
    Positions expected = {{4, 4}, {4, 5}};
    for (const Position& p : positionsOfColor(tiny.candies, 2))
        if (p != Position{4, 4}) expected = unite(expected, square(p.first, p.second, 1, kRows, kCols));
    PieceRecord before(board);
    const HeadlessDriver::Step step = tap(4, 4);
    ASSERT_TRUE(step.accepted);
    EXPECT_EQ(before.destroyed(), expected);
    EXPECT_TRUE(hasSound(step, "tnt bomb"));
    EXPECT_TRUE(board->_bonusList.empty());
}

TEST_F(BoardTest, ACubeWithARocketTurnsItsColourIntoRocketsThatClearLines) {
    TinyLevel tiny = backgroundLevel(kRows, kCols);
    tiny.candies[4][4] = 44;
    tiny.candies[4][5] = 124;
    play(tiny);
    PieceRecord before(board);
    ASSERT_TRUE(tap(4, 4).accepted);
    const Positions destroyed = before.destroyed();
    for (const Position& p : positionsOfColor(tiny.candies, 4)) {
        SCOPED_TRACE(testing::Message() << p.first << "," << p.second);
        const Positions row = rowOf(p.first, kCols), column = columnOf(p.second, kRows);
        const bool rowGone = std::includes(destroyed.begin(), destroyed.end(), row.begin(), row.end());
        const bool columnGone = std::includes(destroyed.begin(), destroyed.end(), column.begin(), column.end());
        EXPECT_TRUE(rowGone || columnGone);
    }
}

TEST_F(BoardTest, ACagedSpecialHitByAnAreaOnlyOpensItsCage) {
    TinyLevel tiny = backgroundLevel(kRows, kCols);
    tiny.candies[4][0] = 124;
    tiny.candies[4][6] = 10000 + 126;  // a bomb under a wire cage
    play(tiny);
    ASSERT_TRUE(cell(4, 6)->_isWired);
    PieceRecord before(board);
    const HeadlessDriver::Step step = tap(4, 0);
    ASSERT_TRUE(step.accepted);
    EXPECT_FALSE(cell(4, 6)->_isWired);
    EXPECT_EQ(id(4, 6), 126);
    EXPECT_FALSE(before.destroyed().count({3, 6}));  // the bomb did not go off
}

// A colour cube set off by a rocket is still hit as if tapped when its sweep ends: the bubble over
// it pops (a hit by an area would leave the bubble of a non-jewel alone).
TEST_F(BoardTest, AColourCubeSetOffByARocketIsHitAsTappedAtTheEndOfItsSweep) {
    TinyLevel tiny = backgroundLevel(kRows, kCols);
    tiny.candies[4][0] = 124;
    tiny.candies[4][6] = 3000 + 43;  // a blue cube under a bubble
    play(tiny);
    ASSERT_EQ(cell(4, 6)->_covers.count(), 1);
    PieceRecord before(board);
    ASSERT_TRUE(tap(4, 0).accepted);
    EXPECT_TRUE(before.destroyed().count({4, 6}));
    EXPECT_EQ(cell(4, 6)->_covers.count(), 0);
}

// A bomb tapped together with a colour cube beside it: every rainbow line runs from the cube, not
// from the tapped bomb.
TEST_F(BoardTest, RainbowLinesStartAtTheCubeWhenAnotherSpecialWasTapped) {
    TinyLevel tiny = backgroundLevel(kRows, kCols);
    tiny.candies[4][4] = 126;
    tiny.candies[4][5] = 42;
    play(tiny);
    const engine::Vec2 cube = cell(4, 5)->_position;
    CandyList list(8);
    list._byTouch = true;
    list._candies.add(cell(4, 4)->_candy);
    list._candies.add(cell(4, 5)->_candy);
    List<CandySprite*> targets(90);
    board->getAliveCandies2([](CandySprite* piece) { return Board::isCubeConversionTarget(piece, 2); }, targets);
    ASSERT_GT(targets.count(), 1);
    const int shown = static_cast<int>(board->_bigEffectLayer->getChildren().size());
    ASSERT_TRUE(board->explodeSpecialCandyList(list, 0));
    const auto& children = board->_bigEffectLayer->getChildren();
    // A line per target, in target order, each followed by its shine when the shine's layout is
    // there to load.
    const int added = static_cast<int>(children.size()) - shown;
    ASSERT_TRUE(added == targets.count() || added == 2 * targets.count()) << added;
    const int stride = added / targets.count();
    for (int i = 0; i < targets.count(); ++i) {
        SCOPED_TRACE(i);
        const engine::Node* line = children.at(shown + stride * i);
        const engine::Vec2 to = targets[i]->getPosition();
        EXPECT_FLOAT_EQ(line->getPosition().x, (cube.x + to.x) / 2);
        EXPECT_FLOAT_EQ(line->getPosition().y, (cube.y + to.y) / 2);
        EXPECT_FLOAT_EQ(line->getRotation(), Math::getRotation(cube, to) + 90);
    }
}

// A rocket tapped with a bomb queues its three rows first, top to bottom, then its three columns,
// each left to right or top to bottom, without the tapped pair.
TEST_F(BoardTest, ARocketAndABombQueueThreeRowsAndThenThreeColumns) {
    TinyLevel tiny = backgroundLevel(kRows, kCols);
    tiny.candies[4][4] = 124;
    tiny.candies[4][5] = 126;
    play(tiny);
    std::vector<Position> expected;
    for (int r = 3; r <= 5; ++r)
        for (int c = 0; c < kCols; ++c)
            if (c != 4 && !(r == 4 && c == 5)) expected.push_back({r, c});
    for (int c = 3; c <= 5; ++c)
        for (int r = 0; r < kRows; ++r)
            if (r != 4) expected.push_back({r, c});
    CandyList list(8);
    list._byTouch = true;
    list._candies.add(cell(4, 4)->_candy);
    list._candies.add(cell(4, 5)->_candy);
    const int queued = board->_explosionQueue.count();
    ASSERT_TRUE(board->explodeSpecialCandyList(list, 0));
    std::vector<Position> order;
    for (int i = queued; i < board->_explosionQueue.count(); ++i) {
        const CandySprite* piece = board->_explosionQueue[i]->_candies.first();
        order.push_back({piece->_cell->_row, piece->_cell->_col});
    }
    EXPECT_EQ(order, expected);
}

// Pieces flying into a merge, and a cube during its sweep, still stand on the board: an area that
// reaches them meanwhile finds them.
TEST_F(BoardTest, PiecesOnTheirWayIntoAMergeOrASweepStillCountAsStanding) {
    TinyLevel tiny = backgroundLevel(kRows, kCols);
    tiny.candies[4][4] = 124;
    tiny.candies[4][5] = 125;
    tiny.candies[0][0] = 43;
    play(tiny);
    CandySprite* flying = cell(4, 5)->_candy;
    CandySprite* tapped = cell(4, 4)->_candy;
    CandyList merge(8);
    merge._candies.add(tapped);
    merge._candies.add(flying);
    board->showMoveAndMergeEffect(ExplosionAnimType::Cross, merge, tapped, nullptr, nullptr);
    CandySprite* cube = cell(0, 0)->_candy;
    ASSERT_TRUE(board->explodeCandyByFunction(cube, ExplosionReason::Tap, ConvertTo::None, cube, 0));
    runFrames(6);
    for (CandySprite* piece : {tapped, flying, cube}) {
        SCOPED_TRACE(piece->_type);
        EXPECT_FALSE(piece->_exploding);
        List<CandySprite*> around(8);
        board->getAliveCandiesAtCross(piece->_cell->_row + 1, piece->_cell->_col, around);
        EXPECT_TRUE(around.contains(piece));
    }
}

// Entries of the bonus list are taken one by one, in order, those that have already gone off too
// (their list then does nothing); only empty entries are dropped.
TEST_F(BoardTest, TheBonusListHandsOutEveryEntryInTurnEvenOnesAlreadyGone) {
    TinyLevel tiny = backgroundLevel(kRows, kCols);
    play(tiny);
    CandySprite* gone = cell(0, 0)->_candy;
    CandySprite* standing = cell(0, 1)->_candy;
    List<CandySprite*> entries(4);
    entries.add(nullptr);
    entries.add(gone);
    entries.add(nullptr);
    entries.add(standing);
    board->setBonusList(entries);
    gone->explode(ExplosionReason::Special, 0);
    runFrames(4 * 60);  // long after the board has let the piece go
    CandySprite* first = board->takeBonusCandy();
    ASSERT_EQ(first, gone);
    EXPECT_TRUE(first->_dead);
    runFrames(1);
    EXPECT_TRUE(first->_dead);  // still there while its list would run
    EXPECT_EQ(board->takeBonusCandy(), standing);
    EXPECT_EQ(board->takeBonusCandy(), nullptr);
    EXPECT_TRUE(board->_bonusList.empty());
}

// A row rocket at the left edge queues every other piece of its row on its own, left to right over
// 0.3 s, leaving out holes and pieces that specials do not hit (a fan, a drop); its own list comes
// last and holds only the rocket.
TEST_F(BoardTest, ARowRocketAtTheLeftEdgeQueuesItsRowAsAWave) {
    TinyLevel tiny = backgroundLevel(kRows, kCols);
    tiny.cells = Grid(kRows, std::vector<int>(kCols, 0));
    tiny.cells[4][6] = 1;  // a hole
    tiny.candies[4][6] = 0;
    tiny.candies[4][0] = 124;
    tiny.candies[4][3] = 137;  // a fan
    tiny.candies[4][5] = 131;  // a drop
    start(tiny);
    ASSERT_TRUE(cell(4, 6)->_isHole);
    CandySprite* rocket = cell(4, 0)->_candy;
    ASSERT_TRUE(board->explodeCandyByFunction(rocket, ExplosionReason::Tap, ConvertTo::None, rocket, 0));
    const int expected[] = {1, 2, 4, 7, 8};
    ASSERT_EQ(board->_explosionQueue.count(), 6);
    float previous = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const CandyList* list = board->_explosionQueue[i];
        ASSERT_EQ(list->_candies.count(), 1);
        EXPECT_EQ(list->_candies.first(), cell(4, expected[i])->_candy);
        EXPECT_EQ(list->_reason, ExplosionReason::Special);
        EXPECT_GT(list->_delay, previous);
        EXPECT_LE(list->_delay, 0.3f);
        previous = list->_delay;
    }
    const CandyList* own = board->_explosionQueue[5];
    EXPECT_EQ(own->_candies.count(), 1);
    EXPECT_EQ(own->_candies.first(), rocket);
    EXPECT_EQ(own->_reason, ExplosionReason::Special);
    EXPECT_FLOAT_EQ(own->_delay, 0);
    EXPECT_GE(board->_explodeDelay, 0.9f);
    EXPECT_EQ(rocket->_animType, ExplosionAnimType::Row);
}
