// The boosters on a real board: which pieces each takes, what each does, and what it costs.
#include "tests/game/pieces/BoosterTestSupport.h"

#include "game/common/CandyAndTargetID.h"

using namespace boardtest;

namespace {

// A 5 by 5 background with one orange pair at the bottom left, so the board has a group and is
// not shuffled at the start; refills bring no orange.
TinyLevel boosterLevel() {
    TinyLevel tiny = backgroundLevel(5, 5);
    tiny.candies[4][0] = tiny.candies[4][1] = 6;
    return tiny;
}

// The same with `id` in the middle, (2, 2).
TinyLevel withCentre(int id) {
    TinyLevel tiny = boosterLevel();
    tiny.candies[2][2] = id;
    return tiny;
}

}  // namespace

// Every aimed booster against the kinds of piece that decide it; the shuffle is never aimed.
TEST_F(BoosterTest, EachBoosterTakesThePiecesOfItsTable) {
    struct Case {
        const char* what;
        int candy;  // the candy value of the centre cell (+ 10000: caged)
        bool hammer, rocket, cube;
    };
    const Case cases[] = {
        {"plain jewel", 1, true, true, true},
        {"group-size jewel", 21, true, true, true},
        {"caged jewel", 10001, false, true, true},
        {"block", 113, true, true, false},
        {"drop", 131, false, false, false},
        {"dish", 135, false, true, false},
        {"fan of four", 137, false, true, false},
        {"fan of five", 138, false, true, false},
        {"beaker", 51, true, true, true},
        {"time bomb", 61, true, true, true},
        {"chameleon", 101, true, true, true},
        {"colour block", 81, true, true, false},
        {"kettle", 71, true, true, false},
        {"ice", 130, true, true, false},
        {"diamond", 121, true, true, false},
        {"row rocket", 124, true, true, true},
        {"bomb", 126, true, true, true},
        {"colour cube", 43, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startNextCase();
        start(withCentre(c.candy));
        BoosterBar& bar = *session->playScene()->_boosterBar;
        board->_touchedCell = cell(2, 2);
        ASSERT_NE(cell(2, 2)->_candy, nullptr);
        const std::pair<BoosterType, bool> expected[] = {{BoosterType::Hammer, c.hammer},
                                                         {BoosterType::RowRocket, c.rocket},
                                                         {BoosterType::ColumnRocket, c.rocket},
                                                         {BoosterType::ColorCube, c.cube},
                                                         {BoosterType::Shuffler, false},
                                                         {BoosterType::None, false}};
        for (const auto& [type, accepted] : expected) {
            bar._selectedBooster = static_cast<int>(type);
            EXPECT_EQ(board->canUseBooster(), accepted) << "booster " << static_cast<int>(type);
        }
    }
}

TEST_F(BoosterTest, TheHammerTakesOneLayerOffABlockAndCostsOneHammerAndNoMove) {
    playWithBar(withCentre(113));
    const int moves = level->mMovesLeft;
    const HeadlessDriver::Step step = useOn(BoosterType::Hammer, 2, 2);
    EXPECT_FALSE(step.stuck);
    EXPECT_EQ(id(2, 2), 112);
    EXPECT_EQ(level->mMovesLeft, moves);
    EXPECT_EQ(node(BoosterType::Hammer)->_count, 2);
    EXPECT_EQ(savedStock(BoosterType::Hammer), 2);
    EXPECT_EQ(board->getState(), Idle);
}

TEST_F(BoosterTest, RefusedPiecesCostNothingAndTheBoardKeepsAiming) {
    struct Case {
        const char* what;
        BoosterType type;
        int candy;
    };
    const Case cases[] = {{"hammer on a caged jewel", BoosterType::Hammer, 10001},
                          {"hammer on a drop", BoosterType::Hammer, 131},
                          {"hammer on a fan", BoosterType::Hammer, 137},
                          {"hammer on a dish", BoosterType::Hammer, 135},
                          {"row rocket on a drop", BoosterType::RowRocket, 131},
                          {"colour cube on a block", BoosterType::ColorCube, 113}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startNextCase();
        playWithBar(withCentre(c.candy));
        const int before = id(2, 2);
        tapButton(c.type);
        ASSERT_EQ(board->getState(), BoosterMode);
        tapCell(2, 2);
        runFrames(30);
        EXPECT_EQ(board->getState(), BoosterMode);
        EXPECT_EQ(id(2, 2), before);
        EXPECT_EQ(node(c.type)->_count, 3);
        EXPECT_EQ(savedStock(c.type), 3);
    }
}

TEST_F(BoosterTest, ATapOnNoPieceInBoosterModeDoesNothing) {
    TinyLevel tiny = boosterLevel();
    tiny.cells = Grid(5, std::vector<int>(5, 0));
    tiny.cells[2][2] = 1;  // a hole
    tiny.candies[2][2] = 0;
    playWithBar(tiny);
    tapButton(BoosterType::Hammer);
    tapCell(2, 2);
    runFrames(30);
    EXPECT_EQ(board->getState(), BoosterMode);
    EXPECT_EQ(savedStock(BoosterType::Hammer), 3);
    // A cell that stands empty for a moment is no target either.
    CandySprite* piece = cell(1, 1)->_candy;
    cell(1, 1)->_candy = nullptr;
    board->_touchedCell = nullptr;
    EXPECT_FALSE(board->handleTap(board->getCellPos(1, 1)));
    cell(1, 1)->_candy = piece;
    EXPECT_EQ(board->getState(), BoosterMode);
}

// The rockets clear their whole line, the tapped piece included, in a wave from left to right
// (rows) or from the bottom up (columns).
TEST_F(BoosterTest, TheRocketBoostersClearTheirWholeLineInAWave) {
    for (BoosterType type : {BoosterType::RowRocket, BoosterType::ColumnRocket}) {
        SCOPED_TRACE(static_cast<int>(type));
        startNextCase();
        playWithBar(boosterLevel());
        PieceRecord record(board);
        tapButton(type);
        // The cell is tapped directly, so the queue is seen before any frame has run it.
        ASSERT_TRUE(board->handleTap(board->getCellPos(1, 3)));
        // Each piece of the line has a list of its own; the delays grow along the wave.
        ASSERT_EQ(board->_explosionQueue.count(), 5);
        std::vector<std::pair<float, float>> byPlace;  // (place along the wave, delay)
        for (CandyList* list : board->_explosionQueue) {
            ASSERT_EQ(list->_candies.count(), 1);
            const engine::Vec2 at = list->_candies.first()->getPosition();
            byPlace.push_back({type == BoosterType::RowRocket ? at.x : at.y, list->_delay});
        }
        std::sort(byPlace.begin(), byPlace.end());
        ASSERT_FALSE(session->audio()->calls().empty());
        EXPECT_EQ(session->audio()->calls().back().file, "firerocket.mp3");
        for (std::size_t i = 1; i < byPlace.size(); ++i) EXPECT_GT(byPlace[i].second, byPlace[i - 1].second);
        const HeadlessDriver::Step step = session->runUntilRest();
        EXPECT_FALSE(step.stuck);
        EXPECT_EQ(record.destroyed(), type == BoosterType::RowRocket ? rowOf(1, 5) : columnOf(3, 5));
        EXPECT_EQ(savedStock(type), 2);
        EXPECT_EQ(level->mMovesLeft, 20);
    }
}

// Reds of every grouping family go; a caged red and the other colours stay.
TEST_F(BoosterTest, TheColourCubeOnARedJewelStrikesEveryFreeRedPiece) {
    TinyLevel tiny = boosterLevel();
    tiny.candies[0][0] = 1;
    tiny.candies[0][4] = 11;
    tiny.candies[2][2] = 1;
    tiny.candies[1][3] = 51;     // a red beaker
    tiny.candies[3][4] = 61;     // a red time bomb
    tiny.candies[3][2] = 10001;  // a caged red
    playWithBar(tiny);
    PieceRecord record(board);
    tapButton(BoosterType::ColorCube);
    tapCell(2, 2);
    ASSERT_EQ(board->getState(), Exploding);
    const HeadlessDriver::Step step = session->runUntilRest();
    EXPECT_FALSE(step.stuck);
    EXPECT_EQ(record.destroyed(), (Positions{{0, 0}, {0, 4}, {1, 3}, {2, 2}, {3, 4}}));
    EXPECT_TRUE(cell(3, 2)->_isWired);
    EXPECT_EQ(savedStock(BoosterType::ColorCube), 2);
    EXPECT_NE(std::find(step.sounds.begin(), step.sounds.end(), "sound_die_candy_6x6.mp3"), step.sounds.end());
}

// On a bomb (or rocket) the cube takes an allowed colour of the level; every target of it turns
// into a bomb (a rocket of either kind) before they go off, and the tapped piece goes off last.
TEST_F(BoosterTest, TheColourCubeOnABombOrARocketConvertsItsTargetsFirst) {
    for (int special : {126, 124}) {
        SCOPED_TRACE(special);
        startNextCase();
        TinyLevel tiny = withCentre(special);
        tiny.color = 4;  // blue only: the colour the cube takes
        playWithBar(tiny);
        Positions blues;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                if (id(r, c) == 3) blues.insert({r, c});
        ASSERT_FALSE(blues.empty());
        PieceRecord record(board);
        tapButton(BoosterType::ColorCube);
        tapCell(2, 2);
        // The last line strikes (n + 1) x 0.08 + 0.5 s after the use; the targets go off at
        // n x 0.096 + 1.0 s.
        const int n = static_cast<int>(blues.size());
        runFrames(static_cast<int>(((n + 1) * 0.08f + 0.5f) * 60) + 2);
        std::set<int> made;
        for (const Position& p : blues) made.insert(id(p.first, p.second));
        if (special == CandyID::Bomb)
            EXPECT_EQ(made, std::set<int>{CandyID::Bomb});
        else
            for (int kind : made) EXPECT_TRUE(isRocket(kind)) << kind;
        EXPECT_EQ(board->_bonusList.count(), n + 1);
        EXPECT_EQ(board->_bonusList[n], record.at(2, 2)) << "the tapped piece goes off last";
        const HeadlessDriver::Step step = session->runUntilRest();
        EXPECT_FALSE(step.stuck);
        EXPECT_TRUE(record.at(2, 2)->_dead);
        for (const Position& p : blues) EXPECT_TRUE(record.at(p.first, p.second)->_dead);
        EXPECT_TRUE(board->_bonusList.empty());
    }
}

TEST_F(BoosterTest, TheColourCubeOnAColourCubeClearsTheWholeBoard) {
    TinyLevel tiny = boosterLevel();
    tiny.candies[1][3] = 42;
    tiny.candies[0][0] = 113;
    playWithBar(tiny);
    PieceRecord record(board);
    const HeadlessDriver::Step step = useOn(BoosterType::ColorCube, 1, 3);
    EXPECT_FALSE(step.stuck);
    Positions all = square(2, 2, 2, 5, 5);
    all.erase({0, 0});  // the block loses one layer
    EXPECT_EQ(record.destroyed(), all);
    EXPECT_EQ(id(0, 0), 112);
    EXPECT_EQ(level->mMovesLeft, 20);
    EXPECT_EQ(savedStock(BoosterType::ColorCube), 2);
}
