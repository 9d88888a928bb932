// Groups: which neighbours join, which groups a tap may explode, the any-group test, and the row,
// column and whole-board areas.
#include "tests/game/board/BoardTestSupport.h"

#include <cstring>

using namespace boardtest;

namespace {

int groupSize(Board* board, int row, int column, List<CandySprite*>& list) {
    list.clear();
    list.add(board->_cells[row][column]->_candy);
    std::memset(CheckPath, 0, sizeof CheckPath);
    CheckPath[row][column] = 1;
    board->findSamePath(row, column, list);
    return list.count();
}

}  // namespace

TEST_F(BoardTest, GroupsFollowTheJoiningRule) {
    const struct {
        const char* what;
        Grid candies;
        int size;       // group size from (0, 0)
        bool accepted;  // may it explode
    } cases[] = {
        {"a red jewel and a group-7 red jewel", {{1, 21, 2}}, 2, true},
        {"a red jewel next to a red colour cube", {{1, 41, 2}}, 1, false},
        {"rocket, bomb and colour cube", {{124, 126, 43}}, 3, true},
        {"a lone colour cube", {{41, 2, 3}}, 1, true},
        {"a lone bomb", {{126, 2, 3}}, 1, true},
        {"a lone diamond 122", {{122, 2, 3}}, 1, false},
        {"two diamonds 122", {{122, 122, 3}}, 2, true},
        {"diamonds 121 and 122 do not join", {{121, 122, 3}}, 1, false},
        {"a beaker and a time bomb join red jewels", {{1, 51, 61}}, 3, true},
        {"the idle family joins nothing", {{91, 91, 2}}, 1, false},
        {"a wired red jewel splits a red row", {{1, 10001, 1}}, 1, false},
        {"a block is never tapped", {{111, 111, 2}}, 1, false},
    };
    List<CandySprite*> list(90);
    for (const auto& c : cases) {
        TinyLevel tiny;
        tiny.candies = c.candies;
        play(tiny);
        EXPECT_EQ(groupSize(board, 0, 0, list), c.size) << c.what;
        EXPECT_EQ(board->canBeExplode(list), c.accepted) << c.what;
        EXPECT_EQ(list.first(), cell(0, 0)->_candy) << c.what;
        startNextCase();
    }
}

TEST_F(BoardTest, TappedPieceStaysFirstAndSearchGoesUpDownLeftRight) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {1, 1, 3}, {4, 1, 2}};
    play(tiny);
    List<CandySprite*> list(90);
    ASSERT_EQ(groupSize(board, 1, 1, list), 5);
    EXPECT_EQ(list[0], cell(1, 1)->_candy);
    EXPECT_EQ(list[1], cell(0, 1)->_candy);  // up first
    EXPECT_EQ(list[2], cell(0, 0)->_candy);  // then, from there, left
    EXPECT_EQ(list[3], cell(1, 0)->_candy);  // down from (0, 0)
    EXPECT_EQ(list[4], cell(2, 1)->_candy);  // back at the start: down
}

TEST_F(BoardTest, AnyGroupTestSeesOnlyRealGroups) {
    TinyLevel tiny;
    // Six colours and three blocks: no group, and no shuffle can make one, so the level is lost
    // and the board stays as it is.
    tiny.candies = {{1, 2, 3}, {4, 111 + 10000, 5}, {6, 112, 113}};
    play(tiny);
    EXPECT_TRUE(level->mFailed);
    EXPECT_FALSE(board->canExplodeCandies());
    board->addNewCandy(1, 1, 4, 0);  // a caged green next to a green joins nothing
    EXPECT_FALSE(board->canExplodeCandies());
    // A caged colour cube cannot be tapped, so it does not keep the board alive; freed, it does.
    board->addNewCandy(1, 1, 42, 0);
    EXPECT_FALSE(board->canExplodeCandies());
    cell(1, 1)->_isWired = false;
    EXPECT_TRUE(board->canExplodeCandies());
}

// The any-group test against the whole search from every cell, on 3 by 3 boards of every kind of
// piece, with holes, cages and empty cells mixed in.
TEST_F(BoardTest, AnyGroupTestAgreesWithTheFullSearch) {
    TinyLevel tiny;
    tiny.candies = {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}};
    start(tiny);
    const int kinds[] = {1, 2, 3, 4, 21, 51, 61, 91, 111, 121, 122, 123, 124, 41};  // few specials
    std::vector<CandySprite*> pieces;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) pieces.push_back(cell(r, c)->_candy);
    List<CandySprite*> group(90);
    auto fullSearch = [&] {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                if (!cell(r, c)->_candy || cell(r, c)->_isWired) continue;
                if (board->canBeExplode((groupSize(board, r, c, group), group))) return true;
            }
        return false;
    };
    unsigned seed = 7;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    int playable = 0;
    for (int round = 0; round < 400; ++round) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                Cell* here = cell(r, c);
                const unsigned roll = next(10);
                here->_candy = roll == 0 ? nullptr : pieces[r * 3 + c];
                here->_isHole = roll == 1 || roll == 2;
                here->_isWired = roll == 3;
                pieces[r * 3 + c]->_type = kinds[next(sizeof kinds / sizeof kinds[0])];
            }
        const bool expected = fullSearch();
        playable += expected;
        ASSERT_EQ(board->canExplodeCandies(), expected) << "round " << round;
        EXPECT_EQ(board->_groupList.count(), 0);
    }
    EXPECT_GT(playable, 0);
    EXPECT_LT(playable, 400);  // both answers came up
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            cell(r, c)->_candy = pieces[r * 3 + c];
            cell(r, c)->_isHole = cell(r, c)->_isWired = false;
        }
}

TEST_F(BoardTest, RowAreaQueuesEveryOtherLivePieceLeftToRight) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 3, 4, 1, 2}, {3, 4, 1, 2, 3, 4}};
    tiny.cells = {{0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}};
    play(tiny);
    cell(1, 3)->_candy->_exploding = true;  // already going: not queued twice
    const float last = board->composeHorizontalExplosionList(1, 0, false, nullptr, 0.25f);
    // Columns 2, 4 and 5: not the origin, not the hole, not the exploding piece.
    ASSERT_EQ(board->_explosionQueue.count(), 3);
    const int columns[3] = {2, 4, 5};
    float previous = 0;
    for (int i = 0; i < 3; ++i) {
        CandyList* list = board->_explosionQueue[i];
        EXPECT_EQ(list->_reason, ExplosionReason::Special);
        ASSERT_EQ(list->_candies.count(), 1);
        EXPECT_EQ(list->_candies[0], cell(1, columns[i])->_candy);
        const float x = cell(1, columns[i])->_position.x;
        EXPECT_FLOAT_EQ(list->_delay, (x + 384) * 0.3f / 768 + 0.25f);
        EXPECT_GT(list->_delay, previous);
        previous = list->_delay;
    }
    EXPECT_FLOAT_EQ(last, previous);
    cell(1, 3)->_candy->_exploding = false;
    EXPECT_FLOAT_EQ(board->composeVerticalExplosionList(5, 0, false, nullptr, 0.5f), 0.5f);  // outside
}

TEST_F(BoardTest, ColumnAreaSweepsBottomUpAndHonoursTheExcludeList) {
    TinyLevel tiny;
    tiny.candies = {{1, 1}, {3, 4}, {2, 3}, {4, 2}};
    play(tiny);
    List<CandySprite*> exclude(8);
    exclude.add(cell(0, 1)->_candy);
    board->composeVerticalExplosionList(2, 1, true, &exclude, 0);
    ASSERT_EQ(board->_explosionQueue.count(), 3);  // rows 1, 2 (the origin, included) and 3
    EXPECT_GT(board->_explosionQueue[0]->_delay, board->_explosionQueue[2]->_delay);
}

TEST_F(BoardTest, WholeBoardAreaSpreadsFromTheOrigin) {
    TinyLevel tiny;
    tiny.candies = Grid(10, std::vector<int>(9, 0));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 9; ++c) tiny.candies[r][c] = (2 * r + c) % 4 + 1;
    tiny.candies[5][5] = tiny.candies[5][4];  // one pair, so the board is not shuffled
    play(tiny);
    board->composeFiveFiveCandiesExplodeList(0, 0);
    ASSERT_EQ(board->_explosionQueue.count(), 89);
    CandyList* corner = board->_explosionQueue.last();
    EXPECT_EQ(corner->_candies[0], cell(9, 8)->_candy);
    EXPECT_NEAR(corner->_delay, 1.86f, 1e-5);
    EXPECT_NEAR(board->_explosionQueue[0]->_delay, 0.58f, 1e-5);
}
