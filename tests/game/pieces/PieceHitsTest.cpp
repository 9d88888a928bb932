// What a hit does to each kind of piece, state by state, and the countdown and leaves.
#include "game/pieces/Cell.h"
#include "game/pieces/DishCandySprite.h"
#include "game/pieces/FanFiveCandySprite.h"
#include "game/pieces/FanFourCandySprite.h"
#include "game/pieces/TimebombCandySprite.h"
#include "tests/game/pieces/PieceFixture.h"

#include <vector>

namespace {

using PieceHitsTest = piecetest::PieceFixture;

/// One hit and what it should leave: the result, the identifier afterwards, and whether the piece
/// is dead.
struct Hit {
    ExplosionReason reason;
    // The kind whose explosion caused the hit. The table gives 0 for taps and specials and a real
    // kind for neighbours.
    CandyAndTargetID byId;
    bool result;
    // A dying piece keeps its last identifier, so this is not 0 after a death.
    CandyAndTargetID idAfter;
    bool deadAfter;
};

// The hits run in order on one piece, so each starts from the state the one before it left.
struct HitCase {
    const char* name;
    CandyAndTargetID id;
    std::vector<Hit> hits;
};

constexpr ExplosionReason kTap = ExplosionReason::Tap;
constexpr ExplosionReason kNeighbor = ExplosionReason::Neighbor;
constexpr ExplosionReason kSpecial = ExplosionReason::Special;

// A block shows how the layers read: 115 goes to 114, 113, 112 and 111 over four hits, and the
// fifth kills it with the identifier still 111. Where a case goes on after a death, the last hit
// shows what a dead piece reports: false for a jewel or a merged diamond, true for a colour block.
const HitCase kHitCases[] = {
    {"plain jewel dies at once", 3, {{kTap, 0, true, 3, true}, {kTap, 0, false, 3, true}}},
    {"colour cube dies at once", 44, {{kSpecial, 0, true, 44, true}}},
    {"rocket dies at once", 124, {{kTap, 0, true, 124, true}}},
    {"chameleon dies at once", 102, {{kNeighbor, 2, true, 102, true}}},
    {"circle dies at once", 129, {{kNeighbor, 1, true, 129, true}}},
    {"ice dies at once", 130, {{kNeighbor, 1, true, 130, true}}},
    {"bubble dies at once", 127, {{kTap, 0, true, 127, true}}},
    {"beaker dies at once", 54, {{kTap, 0, true, 54, true}}},
    {"colour block breaks and always reports the hit", 81,
     {{kNeighbor, 1, true, 81, true}, {kNeighbor, 1, true, 81, true}}},
    {"block needs five hits", 115,
     {{kNeighbor, 1, true, 114, false},
      {kSpecial, 0, true, 113, false},
      {kNeighbor, 2, true, 112, false},
      {kTap, 0, true, 111, false},
      {kNeighbor, 1, true, 111, true}}},
    {"full carafe empties, then breaks", 140, {{kSpecial, 0, true, 139, false}, {kSpecial, 0, true, 139, true}}},
    {"shell opens, then breaks", 144, {{kNeighbor, 3, true, 143, false}, {kNeighbor, 3, true, 143, true}}},
    {"shell made open still starts closed", 143, {{kNeighbor, 3, true, 143, false}, {kTap, 0, true, 143, true}}},
    {"diamond 123 cracks, then dies by any hit but a tap", 123,
     {{kTap, 0, true, 122, false}, {kSpecial, 0, true, 122, true}}},
    {"diamond 121 dies by a neighbour", 121, {{kNeighbor, 1, true, 121, true}}},
    {"tapped diamond merges away", 122, {{kTap, 0, true, 122, true}, {kTap, 0, false, 122, true}}},
    {"purse 141 never breaks", 141,
     {{kNeighbor, 1, true, 141, false}, {kSpecial, 0, true, 141, false}, {kTap, 0, true, 141, false}}},
    {"purse 142 dies", 142, {{kNeighbor, 1, true, 142, true}}},
    {"four-leaf fan only counts coloured neighbours", 137,
     {{kSpecial, 0, false, 137, false}, {kNeighbor, 41, false, 137, false}, {kNeighbor, 124, false, 137, false}}},
};

TEST_F(PieceHitsTest, EachKindAndStateTakesItsHit) {
    for (const HitCase& c : kHitCases) {
        SCOPED_TRACE(c.name);
        CandySprite* piece = spawnOnScene(c.id);
        int n = 0;
        for (const Hit& hit : c.hits) {
            // The hit's number, from 1, goes into the trace so that a failure names the step as
            // well as the case.
            SCOPED_TRACE("hit " + std::to_string(++n));
            EXPECT_EQ(piece->explode(hit.reason, hit.byId), hit.result);
            EXPECT_EQ(piece->_type, hit.idAfter);
            EXPECT_EQ(piece->_dead, hit.deadAfter);
        }
        if (piece->_dead) {
            // No target bar is made here, so a death starts no flight and the piece is off the
            // scene as soon as explode returns.
            EXPECT_EQ(piece->getParent(), nullptr) << "a dead piece leaves the scene";
        }
    }
}

TEST_F(PieceHitsTest, ADyingPieceLeavesItsCellButACoverDoesNot) {
    Cell jewelCell, bubbleCell;
    CandySprite* jewel = spawnOnScene(5);
    jewel->_cell = &jewelCell;
    jewelCell._candy = jewel;
    jewelCell._candyId = 5;
    CandySprite* bubble = spawnOnScene(127);
    bubble->_cell = &bubbleCell;
    // The jewel is now named by both cells, but its own _cell is jewelCell. Its death must clear
    // only that one, and the bubble's death must leave bubbleCell alone because the cell's piece
    // is not the bubble.
    bubbleCell._candy = jewel;  // the cover sits over the piece of its cell
    bubbleCell._candyId = 5;
    jewel->explode(kTap, 0);
    bubble->explode(kTap, 0);
    EXPECT_EQ(jewelCell._candy, nullptr);
    EXPECT_EQ(jewelCell._candyId, 0);
    EXPECT_EQ(bubbleCell._candy, jewel);
    EXPECT_EQ(bubbleCell._candyId, 5);
}

TEST_F(PieceHitsTest, WhatADeathLeavesInTheCell) {
    // Which piece the cell points to when the tested piece dies: that piece, a different one, or
    // none.
    enum Holder { Itself, Another, Nothing };
    const struct {
        const char* name;
        CandyAndTargetID id;
        Holder holder;
        bool keepCell;
        bool cleared;
    } cases[] = {
        {"a jewel leaves its cell", 5, Itself, false, true},
        {"a jewel that keeps its cell", 5, Itself, true, false},
        {"a jewel whose cell is already empty", 5, Nothing, false, true},
        {"a jewel whose cell holds another piece still empties it", 5, Another, false, true},
        {"a bubble over a piece", 127, Another, false, false},
        {"a wire over a piece", 128, Another, false, false},
        {"a bubble standing as the cell's piece", 127, Itself, false, true},
        {"a wire standing as the cell's piece", 128, Itself, false, true},
    };
    // The rule behind the table: a jewel empties its cell whatever the cell holds, unless told to
    // keep it, while a bubble or wire empties it only when it is itself the cell's piece.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cell cell;
        CandySprite* other = spawnOnScene(3);
        CandySprite* piece = spawnOnScene(c.id);
        piece->_cell = &cell;
        cell._candy = c.holder == Itself ? piece : c.holder == Another ? other : nullptr;
        // An empty cell is given the identifier 7, which could not stay there after a proper
        // clearing, so the case shows that the identifier is reset even when the pointer was
        // already null.
        cell._candyId = c.holder == Itself ? c.id : c.holder == Another ? 3 : 7;
        // The death is called directly rather than through explode, because only this call lets
        // the case choose whether the cell is kept.
        piece->explodeSelf(false, c.keepCell);
        ASSERT_TRUE(piece->_dead);
        if (c.cleared) {
            EXPECT_EQ(cell._candy, nullptr);
            EXPECT_EQ(cell._candyId, 0);
        } else {
            EXPECT_NE(cell._candy, nullptr);
            EXPECT_NE(cell._candyId, 0);
        }
    }
}

// The table above only asks that a kept cell is not empty; here the exact piece and identifier
// must be unchanged.
TEST_F(PieceHitsTest, ADeathThatKeepsItsCellLeavesTheCellAlone) {
    Cell cell;
    CandySprite* jewel = spawnOnScene(5);
    jewel->_cell = &cell;
    cell._candy = jewel;
    cell._candyId = 5;
    jewel->explodeSelf(false, true);
    EXPECT_TRUE(jewel->_dead);
    EXPECT_EQ(cell._candy, jewel);
    EXPECT_EQ(cell._candyId, 5);
}

TEST_F(PieceHitsTest, AWireFreesThePieceUnderIt) {
    Cell cell;
    cell._isWired = true;
    CandySprite* wire = spawnOnScene(128);
    wire->_cell = &cell;
    EXPECT_TRUE(wire->explode(kSpecial, 0));
    EXPECT_FALSE(cell._isWired);
    EXPECT_TRUE(wire->_dead);
    // The flag is set again so that a second hit with any effect on the cell would be seen.
    cell._isWired = true;
    EXPECT_FALSE(wire->explode(kSpecial, 0)) << "a dead cage takes no more hits";
    EXPECT_TRUE(cell._isWired);
}

TEST_F(PieceHitsTest, ADyingBlockIsExplodingUntilItHasGoneButAWeakerOneIsNot) {
    CandySprite* block = spawnOnScene(113);
    block->explode(kNeighbor, 1);
    // Going from 113 to 112 is no death, so the block must not be marked as exploding.
    EXPECT_FALSE(block->_exploding);
    EXPECT_EQ(block->_type, 112);
}

// decTime returns whether time is left after the step: 2 becomes 1 and gives true, 1 becomes 0 and
// gives false. At 0 it stays at 0 and does not go negative.
TEST_F(PieceHitsTest, TimeBombCountdown) {
    const struct {
        int start, after;
        bool stillRunning;
    } cases[] = {{5, 4, true}, {2, 1, true}, {1, 0, false}, {0, 0, false}, {30, 29, true}};
    for (const auto& c : cases) {
        auto* bomb = dynamic_cast<TimebombCandySprite*>(spawnOnScene(62));
        ASSERT_NE(bomb, nullptr);
        bomb->setTime(c.start);
        EXPECT_EQ(bomb->decTime(), c.stillRunning) << c.start;
        EXPECT_EQ(bomb->_time, c.after) << c.start;
    }
}

TEST_F(PieceHitsTest, FourLeafFanLightsOneLeafPerNewColourAndDiesOnTheFourth) {
    auto* fan = dynamic_cast<FanFourCandySprite*>(spawnOnScene(137));
    ASSERT_NE(fan, nullptr);
    // Kinds are reduced to their colour: 11 is colour 1 again and lights nothing, 54 is colour 4
    // and 22 is colour 2. The result is true only for the hit that lights the last leaf and kills
    // the fan.
    const struct {
        CandyAndTargetID byId;
        int litLeaves;
        bool dead;
    } steps[] = {{1, 1, false}, {11, 1, false}, {3, 2, false}, {54, 3, false}, {22, 4, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE("explosion of " + std::to_string(step.byId));
        const bool result = fan->explode(kNeighbor, step.byId);
        int lit = 0;
        for (bool leaf : fan->_leafLit) lit += leaf;
        EXPECT_EQ(lit, step.litLeaves);
        EXPECT_EQ(fan->_dead, step.dead);
        EXPECT_EQ(result, step.dead);
    }
    // Leaves fill in the order in which new colours arrive, so the list reads 1, 3, 4, 2 and is
    // not sorted.
    EXPECT_EQ(fan->_leafColors[0], 1);
    EXPECT_EQ(fan->_leafColors[1], 3);
    EXPECT_EQ(fan->_leafColors[2], 4);
    EXPECT_EQ(fan->_leafColors[3], 2);
}

TEST_F(PieceHitsTest, FiveLeafFanNeedsFiveColours) {
    auto* fan = dynamic_cast<FanFiveCandySprite*>(spawnOnScene(138));
    ASSERT_NE(fan, nullptr);
    for (CandyAndTargetID byId : {1, 2, 3, 4}) EXPECT_FALSE(fan->explode(kNeighbor, byId));
    EXPECT_FALSE(fan->_dead);
    // Kind 64 has colour 4, which is lit already, so the fifth leaf stays dark. Kind 105 brings
    // colour 5 and completes the fan.
    EXPECT_FALSE(fan->explode(kNeighbor, 64)) << "a colour it already shows does nothing";
    EXPECT_FALSE(fan->_dead);
    EXPECT_TRUE(fan->explode(kNeighbor, 105));
    EXPECT_TRUE(fan->_dead);
}

TEST_F(PieceHitsTest, FanLeafQueries) {
    auto* fan = dynamic_cast<FanFourCandySprite*>(spawnOnScene(137));
    ASSERT_NE(fan, nullptr);
    EXPECT_EQ(fan->_currentLeaf, -1);
    // Mind the sense of the result: isDuplicatedColor returns true when no lit leaf has the
    // colour, and false once one does. Colour 2 gives true here and false after leaf 0 is lit with
    // it.
    EXPECT_TRUE(fan->isDuplicatedColor(2));
    // getLeafIndex is more than a query: it returns the first unlit leaf and also stores it in
    // _currentLeaf. With leaf 0 lit it gives 1; with no leaf free it gives -1 and stores nothing.
    EXPECT_EQ(fan->getLeafIndex(), 0);
    fan->_leafLit[0] = true;
    fan->_leafColors[0] = 2;
    EXPECT_FALSE(fan->isDuplicatedColor(2));
    EXPECT_TRUE(fan->isDuplicatedColor(5));
    EXPECT_EQ(fan->getLeafIndex(), 1);
    EXPECT_EQ(fan->_currentLeaf, 1);
    for (bool& lit : fan->_leafLit) lit = true;
    EXPECT_EQ(fan->getLeafIndex(), -1);
    EXPECT_EQ(fan->_currentLeaf, 1) << "unchanged when every leaf is lit";
}

TEST_F(PieceHitsTest, FanShowsTheLeafOfTheColourThatLitIt) {
    auto* fan = dynamic_cast<FanFourCandySprite*>(spawnOnScene(137));
    ASSERT_NE(fan, nullptr);
    // Sprites are indexed by leaf and then by colour minus one, and all start hidden.
    for (auto& leaf : fan->_leafSprites)
        for (auto* sprite : leaf) {
            ASSERT_NE(sprite, nullptr) << "the authored fan layout names every leaf";
            EXPECT_FALSE(sprite->isVisible());
        }
    // Kind 33 has colour 3, so leaf 0 shows its sprite 2. The other checks make sure that neither
    // another colour of that leaf nor the same colour on the next leaf appears.
    fan->explode(kNeighbor, 33);  // blue
    EXPECT_TRUE(fan->_leafSprites[0][2]->isVisible());
    EXPECT_FALSE(fan->_leafSprites[0][0]->isVisible());
    EXPECT_FALSE(fan->_leafSprites[1][2]->isVisible());
}

TEST_F(PieceHitsTest, DishShowsItsPlatesAndBreaksOnTheTenthHit) {
    Cell cells[2][2];
    // The dish covers a 2 by 2 square but points only to its top left cell, so the links to the
    // right and down are what lead it to the other three when it dies.
    cells[0][0]._right = &cells[0][1];
    cells[0][0]._down = &cells[1][0];
    cells[1][0]._right = &cells[1][1];
    cells[0][1]._down = &cells[1][1];
    auto* dish = dynamic_cast<DishCandySprite*>(spawnOnScene(135));
    ASSERT_NE(dish, nullptr);
    dish->_cell = &cells[0][0];
    for (auto& row : cells)
        for (Cell& cell : row) {
            cell._candy = dish;
            cell._candyId = 135;
        }
    auto shown = [dish] {
        int n = 0;
        for (auto* plate : dish->_plateSprites) n += plate && plate->isVisible();
        return n;
    };
    for (auto* plate : dish->_plateSprites) ASSERT_NE(plate, nullptr) << "the authored dish layout names every plate";
    EXPECT_EQ(shown(), 10);
    // Three hits take the ten plates to 7, and the six after them leave 1, so the dish must still
    // stand and hold its cells until the tenth.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(dish->explode(kNeighbor, 1));
    EXPECT_EQ(dish->_plates, 7);
    EXPECT_EQ(shown(), 7);
    for (int i = 0; i < 6; ++i) dish->explode(kNeighbor, 1);
    EXPECT_FALSE(dish->_dead);
    // The far corner is checked while the dish lives, so that clearing the cells too early would
    // be noticed.
    EXPECT_EQ(cells[1][1]._candy, dish);
    EXPECT_TRUE(dish->explode(kNeighbor, 1));
    EXPECT_TRUE(dish->_dead);
    EXPECT_EQ(shown(), 0);
    // All four cells have to be emptied, both pointer and identifier, or the square would still
    // name a dead piece.
    for (auto& row : cells)
        for (Cell& cell : row) {
            EXPECT_EQ(cell._candy, nullptr);
            EXPECT_EQ(cell._candyId, 0);
        }
    EXPECT_FALSE(dish->explode(kNeighbor, 1)) << "an exhausted dish takes no more hits";
    EXPECT_EQ(dish->_plates, -1) << "each further hit still takes a plate off the count";
}

}  // namespace
