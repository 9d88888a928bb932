// The hooks through which the board runs a kind's own rules: what a neighbour's explosion does to a
// cell, what each kind does at the end of a turn, and which kinds take the hammer.
#include "game/common/Math.h"
#include "game/pieces/Cell.h"
#include "game/pieces/TimebombCandySprite.h"
#include "tests/game/pieces/PieceFixture.h"

namespace {

using piecetest::PieceFixture;
using Hit = Cell::NeighborHit;

class PieceHooksTest : public PieceFixture {
protected:
    // A cell holding a new piece of kind `id`, as the board would register it.
    CandySprite* place(Cell& cell, CandyAndTargetID id) {
        CandySprite* piece = spawnOnScene(id);
        cell._candy = piece;
        cell._candyId = id;
        piece->_cell = &cell;
        return piece;
    }
};

TEST_F(PieceHooksTest, WhatANeighboursExplosionDoesToACell) {
    struct Case {
        CandyAndTargetID piece;
        bool wired;
        bool alreadyHit;  // a neighbour's explosion has hit the cell this turn
        CandyAndTargetID byId;
        Hit hit;
    };
    const Case cases[] = {
        // Kettles and colour blocks answer to every explosion of their own colour, however many.
        {73, false, false, 3, Hit::Piece},
        {73, false, false, 13, Hit::Piece},
        {73, false, true, 63, Hit::Piece},
        {73, false, false, 4, Hit::None},
        {82, false, false, 52, Hit::Piece},
        {82, false, false, 102, Hit::Piece},
        {82, false, false, 42, Hit::None},  // a colour cube is no coloured neighbour
        {82, false, false, 124, Hit::None},
        // The kinds that take neighbour hits take one a turn, of any colour.
        {113, false, false, 5, Hit::Piece},
        {113, false, true, 5, Hit::None},
        {130, false, false, 124, Hit::Piece},
        {135, false, false, 1, Hit::Piece},
        {137, false, false, 2, Hit::Piece},
        {141, false, true, 2, Hit::None},
        {144, false, false, 6, Hit::Piece},
        // Jewels and the other kinds do not answer to neighbours.
        {1, false, false, 1, Hit::None},
        {61, false, false, 1, Hit::None},
        // A cage opens for its piece's colour only, and shields what it holds.
        {2, true, false, 12, Hit::Cage},
        {52, true, false, 2, Hit::Cage},
        {2, true, false, 3, Hit::None},
        {113, true, false, 5, Hit::None},
        {73, true, false, 3, Hit::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("piece " + std::to_string(c.piece) + " by " + std::to_string(c.byId));
        Cell cell;
        cell._isWired = c.wired;
        cell.setPropagating(c.alreadyHit);
        place(cell, c.piece);
        EXPECT_EQ(cell.neighborHit(c.byId), c.hit);
    }
}

TEST_F(PieceHooksTest, AnEmptyCellOrADeadPieceTakesNoHit) {
    Cell empty;
    EXPECT_EQ(empty.neighborHit(3), Hit::None);
    Cell cell;
    CandySprite* dead = place(cell, 113);
    dead->_dead = true;
    EXPECT_EQ(cell.neighborHit(3), Hit::None);
    dead->_dead = false;  // it only played dead: the fixture drops its reference like any live piece's
}

TEST_F(PieceHooksTest, TurnEndOfEachKind) {
    Cell cell;
    TurnEnd turn;
    turn.cell = &cell;
    turn.colorMask = 4;  // blue only

    place(cell, 130)->onTurnEnd(turn);
    EXPECT_TRUE(turn.iceStands);
    EXPECT_EQ(turn.replaceWith, 0);

    turn = TurnEnd{&cell, 4};
    place(cell, 105)->onTurnEnd(turn);
    EXPECT_EQ(turn.replaceWith, 103);  // a chameleon takes an allowed colour
    EXPECT_FALSE(turn.iceStands);

    // A chameleon seen from a cell it does not stand in changes nothing and draws nothing.
    Cell other;
    turn = TurnEnd{&other, 4};
    Math::seed(7);
    const int next = Math::random(1000);
    Math::seed(7);
    cell._candy->onTurnEnd(turn);
    EXPECT_EQ(turn.replaceWith, 0);
    EXPECT_EQ(Math::random(1000), next);

    auto* bomb = static_cast<TimebombCandySprite*>(place(cell, 62));
    bomb->setTime(2);
    turn = TurnEnd{&cell, 4};
    bomb->onTurnEnd(turn);
    EXPECT_FALSE(turn.timeRanOut);
    EXPECT_EQ(bomb->_time, 1);
    bomb->onTurnEnd(turn);
    EXPECT_TRUE(turn.timeRanOut);
    EXPECT_EQ(bomb->_time, 0);

    for (CandyAndTargetID id : {1, 51, 73, 113, 124}) {
        turn = TurnEnd{&cell, 4};
        place(cell, id)->onTurnEnd(turn);
        EXPECT_EQ(turn.replaceWith, 0) << id;
        EXPECT_FALSE(turn.timeRanOut || turn.iceStands) << id;
    }
}

TEST_F(PieceHooksTest, TheKindsAHammerTakesNothingFrom) {
    for (CandyAndTargetID id : {131, 134, 135, 136, 137, 138})
        EXPECT_FALSE(spawnOnScene(id)->takesHammer()) << id;
    for (CandyAndTargetID id : {1, 41, 73, 113, 124, 127, 130, 141, 144})
        EXPECT_TRUE(spawnOnScene(id)->takesHammer()) << id;
}

}  // namespace
