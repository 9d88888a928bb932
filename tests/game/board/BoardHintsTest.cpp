// Hints and the shuffle on the real board: what is hinted, when and how the blink stops, which
// boards are shuffled, which are lost, and that no board makes the shuffle run forever.
#include "tests/game/board/SpecialsTestSupport.h"

#include <algorithm>
#include <map>

using namespace boardtest;

namespace {

constexpr int kFramesPerSecond = 60;

std::map<int, int> colourCounts(const Board* board) {
    std::map<int, int> counts;
    for (int r = 0; r < board->_rows; ++r)
        for (int c = 0; c < board->_cols; ++c)
            if (int colour = getCandyColor(board->_cells[r][c]->_candyId)) ++counts[colour];
    return counts;
}

bool soundPlayed(const HeadlessDriver::Step& step, const std::string& name) {
    return std::any_of(step.sounds.begin(), step.sounds.end(),
                       [&](const std::string& s) { return s.find(name) != std::string::npos; });
}

}  // namespace

TEST_F(BoardTest, AHintStartsOnlyFromPlainJewels) {
    struct Case {
        const char* name;
        int a, b;
        bool hinted;
    } cases[] = {{"two blue beakers", 53, 53, false}, {"a blue jewel and a blue beaker", 3, 53, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startNextCase();
        TinyLevel tiny = backgroundLevel(3, 9);
        tiny.candies[1][0] = 130;  // ice keeps the background from being the only content
        tiny.candies[2][0] = c.a;
        tiny.candies[2][1] = c.b;
        tiny.candies[2][2] = 126;  // a lone bomb keeps the board from being shuffled, and is never hinted
        play(tiny);
        runFrames(3 * kFramesPerSecond + 1);
        EXPECT_EQ(board->_hintCandies.count(), c.hinted ? 2 : 0);
        if (c.hinted) {
            EXPECT_TRUE(board->_hintCandies.contains(cell(2, 0)->_candy));
            EXPECT_TRUE(board->_hintCandies.contains(cell(2, 1)->_candy));
        }
    }
}

TEST_F(BoardTest, TheHintBlinksAfterThreeIdleSecondsAndATapStopsIt) {
    TinyLevel tiny = backgroundLevel(3, 9);
    tiny.candies[0][0] = tiny.candies[0][1] = 1;
    tiny.candies[2][7] = tiny.candies[2][8] = 1;
    play(tiny);
    // play() returns a tenth of a second into the idle state.
    int frames = 0;
    while (board->_hintCandies.empty() && frames < 4 * kFramesPerSecond) {
        runFrames(1);
        ++frames;
    }
    EXPECT_GE(frames, 3 * kFramesPerSecond - 12);
    EXPECT_LE(frames, 3 * kFramesPerSecond);
    ASSERT_EQ(board->_hintCandies.count(), 2);
    CandySprite* hinted = board->_hintCandies.first();
    runFrames(8);  // inside the first fade
    EXPECT_LT(hinted->getOpacity(), 255);
    const Cell* home = hinted->_cell;
    const int other = home->_row == 0 ? 2 : 0;
    // Tap the other pair: the hinted pieces keep their cells and are fully visible again at once.
    engine::Director::getInstance()->queueTap(
        board->_candyLayer->convertToWorldSpace(board->getCellPos(other, other == 0 ? 0 : 7)));
    runFrames(1);
    EXPECT_TRUE(board->_hintCandies.empty());
    EXPECT_EQ(hinted->getOpacity(), 255);
}

TEST_F(BoardTest, CanBeShakedNeedsAJoiningPairAndTwoOpenNeighbouringCells) {
    struct Case {
        const char* name;
        Grid candies;
        bool expected;
    } cases[] = {
        {"two reds apart, others side by side", {{1, 2, 3}, {4, 5, 1}}, true},
        {"six colours, no specials", {{1, 2, 3}, {4, 5, 6}}, false},
        {"two specials apart", {{124, 2, 3}, {4, 5, 126}}, true},
        {"two reds, every neighbouring pair touches a cage", {{1, 10000 + 2, 1}}, false},
        {"blocks between the reds", {{1, 111, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startNextCase();
        TinyLevel tiny;
        tiny.candies = c.candies;
        tiny.targets = {{111, 9}};
        start(tiny);
        EXPECT_EQ(board->canBeShaked(), c.expected);
    }
}

TEST_F(BoardTest, ADeadBoardIsShuffledIntoAPlayableOne) {
    // Red jewels far apart, and no other group.
    TinyLevel tiny = backgroundLevel(6, 6);
    tiny.candies[0][0] = tiny.candies[5][5] = 1;
    tiny.candies[2][2] = 111;  // immovable: keeps its cell
    tiny.candies[3][3] = 131;  // a drop: keeps its cell
    start(tiny);
    const HeadlessDriver::Step step = session->runUntilRest();
    ASSERT_FALSE(step.stuck);
    EXPECT_TRUE(soundPlayed(step, "shuffler"));
    EXPECT_FALSE(level->mFailed);
    EXPECT_FALSE(session->isEnded());
    EXPECT_TRUE(board->canExplodeCandies());
    EXPECT_EQ(id(2, 2), 111);
    EXPECT_EQ(id(3, 3), 131);
    std::map<int, int> expected;
    for (const auto& row : tiny.candies)
        for (int candy : row)
            if (int colour = getCandyColor(candy)) ++expected[colour];
    EXPECT_EQ(colourCounts(board), expected);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            const CandySprite* candy = cell(r, c)->_candy;
            ASSERT_NE(candy, nullptr);
            EXPECT_EQ(candy->_cell, cell(r, c));
            EXPECT_EQ(candy->getPosition(), cell(r, c)->_position);
        }
}

TEST_F(BoardTest, ABoardThatNoShuffleCanMakePlayableIsLost) {
    struct Case {
        const char* name;
        Grid candies;
    } cases[] = {
        {"every colour once", {{1, 2, 3}, {4, 5, 6}}},
        // Joining pieces exist, but every pair of neighbouring cells includes the cage.
        {"the only neighbours share a cage", {{1, 10000 + 2, 1}}},
        // A caged bomb is refused when tapped, so it does not keep a dead board alive.
        {"the only special is caged", {{1, 2, 3}, {4, 10000 + 126, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startNextCase();
        TinyLevel tiny;
        tiny.candies = c.candies;
        tiny.targets = {{111, 9}};
        play(tiny);
        EXPECT_TRUE(level->mFailed);
        EXPECT_TRUE(session->isEnded());
    }
}

TEST_F(BoardTest, TheShufflerBoosterOnAnUnplayableBoardLeavesItAndEnds) {
    TinyLevel tiny;
    tiny.candies = {{1, 10000 + 2, 1}};
    tiny.targets = {{111, 9}};
    start(tiny);
    CandySprite* left = cell(0, 0)->_candy;
    CandySprite* caged = cell(0, 1)->_candy;
    board->shakeCandies();  // what the shuffler booster does, without any test first
    EXPECT_EQ(cell(0, 0)->_candy, left);
    EXPECT_EQ(cell(0, 1)->_candy, caged);
    EXPECT_FALSE(session->runUntilRest().stuck);
    EXPECT_TRUE(session->level()->mFailed);
    EXPECT_TRUE(session->isEnded());
}

TEST_F(BoardTest, SwapExchangesCellsWithoutMovingAnything) {
    TinyLevel tiny = backgroundLevel(2, 2);
    play(tiny);
    CandySprite* a = cell(0, 0)->_candy;
    CandySprite* b = cell(1, 1)->_candy;
    const engine::Vec2 pa = a->getPosition(), pb = b->getPosition();
    a->_exploding = true;
    b->_moving = true;
    board->swapCandiesInternal(a, b);
    EXPECT_EQ(cell(0, 0)->_candy, b);
    EXPECT_EQ(cell(1, 1)->_candy, a);
    EXPECT_EQ(id(0, 0), b->_type);
    EXPECT_EQ(id(1, 1), a->_type);
    EXPECT_EQ(a->_cell, cell(1, 1));
    EXPECT_FALSE(a->_exploding);
    EXPECT_FALSE(b->_moving);
    EXPECT_EQ(a->getPosition(), pa);
    EXPECT_EQ(b->getPosition(), pb);
}

TEST_F(BoardTest, AShuffleThatRandomSwapsRarelySolveStillEndsPlayable) {
    // Two red jewels among pieces that join nothing (91), every cell caged but the top-left two:
    // only the reds in exactly those two cells make a group. With this seed the random passes give
    // up and the shuffle puts the pair there itself.
    TinyLevel tiny;
    tiny.candies = Grid(10, std::vector<int>(9, 10000 + 91));
    tiny.candies[0][0] = tiny.candies[0][1] = 91;
    tiny.candies[5][2] = tiny.candies[9][8] = 10000 + 1;
    tiny.targets = {{111, 9}};
    play(tiny);
    EXPECT_FALSE(level->mFailed);
    EXPECT_FALSE(session->isEnded());
    EXPECT_TRUE(board->canExplodeCandies());
    EXPECT_EQ(getCandyColor(id(0, 0)), 1);
    EXPECT_EQ(getCandyColor(id(0, 1)), 1);
}

namespace {

Grid idsOf(const Board* board) {
    Grid grid(board->_rows, std::vector<int>(board->_cols));
    for (int r = 0; r < board->_rows; ++r)
        for (int c = 0; c < board->_cols; ++c) grid[r][c] = board->_cells[r][c]->_candyId;
    return grid;
}

}  // namespace

// The shuffle makes exactly the random swaps of the plain loop: passes of n - 1 swaps (a drawn,
// then b drawn until it differs) until some group can be tapped, at least one pass.
TEST_F(BoardTest, AShuffleDrawsItsSwapsLikeThePlainLoop) {
    struct Case {
        const char* name;
        Grid candies;
    } cases[] = {
        {"two reds far apart", {{1, 2, 3, 4}, {4, 5, 2, 3}, {3, 4, 5, 1}}},
        // Already playable through the rocket, and nothing else joins: the booster still makes one pass.
        {"a lone rocket", {{124, 2, 3}, {4, 5, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid shuffled;
        for (bool plainLoop : {false, true}) {
            startNextCase();
            TinyLevel tiny;
            tiny.candies = c.candies;
            tiny.targets = {{111, 9}};
            start(tiny);
            ASSERT_EQ(idsOf(board), c.candies);
            Math::seed(77);
            if (!plainLoop) {
                board->shakeCandies();
                shuffled = idsOf(board);
                continue;
            }
            std::vector<CandySprite*> pieces;
            for (int r = 0; r < board->_rows; ++r)
                for (int col = 0; col < board->_cols; ++col)
                    if (CandySprite* candy = cell(r, col)->_candy) pieces.push_back(candy);
            const int n = static_cast<int>(pieces.size());
            do {
                for (int s = 0; s < n - 1; ++s) {
                    const int a = Math::random(n);
                    int b = Math::random(n);
                    while (b == a) b = Math::random(n);
                    board->swapCandiesInternal(pieces[a], pieces[b]);
                }
            } while (!board->canExplodeCandies());
            EXPECT_EQ(shuffled, idsOf(board));
            EXPECT_NE(shuffled, c.candies);
        }
    }
}

// A player who waits before each tap sees hints blink; the game they play must still be the one of
// a player who taps at once, or a game seen in the window could not be replayed from its taps.
TEST_F(BoardTest, WaitingForHintsChangesNoRefill) {
    TinyLevel tiny;
    tiny.candies = {{1, 2, 3, 1, 2}, {2, 3, 1, 2, 3}, {1, 1, 2, 3, 1}, {3, 2, 2, 1, 3}, {2, 3, 3, 2, 1}};
    tiny.color = 1 << 1 | 1 << 2 | 1 << 3;
    tiny.moves = 8;
    std::vector<std::vector<int>> boards[2];
    for (int waits = 0; waits < 2; ++waits) {
        startNextCase();
        play(tiny);
        for (int turn = 0; turn < 6 && !GameState::_isEnded; ++turn) {
            if (waits) runFrames(7 * kFramesPerSecond);  // two hints blink
            ASSERT_TRUE(tapAnyGroup());
            std::vector<int> ids;
            for (int r = 0; r < board->_rows; ++r)
                for (int c = 0; c < board->_cols; ++c) ids.push_back(id(r, c));
            boards[waits].push_back(ids);
        }
    }
    ASSERT_EQ(boards[0].size(), boards[1].size());
    for (std::size_t turn = 0; turn < boards[0].size(); ++turn)
        EXPECT_EQ(boards[0][turn], boards[1][turn]) << "after tap " << turn + 1;
}
