// The one numbering of piece kinds and level targets, its colours, and the predicates every part of
// the game uses instead of repeating identifier ranges (the kind table, game/pieces/PieceKinds.h,
// holds the rest of what is known of each kind).
#pragma once

#include <cstdint>

/// Identifier of a piece kind (0..144) or of a level target (the same numbers plus the goal-only
/// 145..151). Coloured families occupy base+1 .. base+6 of a block of ten; their colour is the
/// identifier modulo 10. 0 means no piece.
using CandyAndTargetID = int32_t;

/// Named identifiers and family bases (a coloured family's member is base + colour).
namespace CandyID {
constexpr CandyAndTargetID None = 0;
constexpr CandyAndTargetID PlainBase = 0;        // 1..6: plain jewel
constexpr CandyAndTargetID Group5Base = 10;      // 11..16: jewel of a group of 5 or 6
constexpr CandyAndTargetID Group7Base = 20;      // 21..26: jewel of a group of 7 or 8
constexpr CandyAndTargetID Group9Base = 30;      // 31..36: jewel of a group of 9 or more
constexpr CandyAndTargetID ColorCubeBase = 40;   // 41..46
constexpr CandyAndTargetID BeakerBase = 50;      // 51..56
constexpr CandyAndTargetID TimeBombBase = 60;    // 61..66
constexpr CandyAndTargetID KettleBase = 70;      // 71..76
constexpr CandyAndTargetID ColorBlockBase = 80;  // 81..86
constexpr CandyAndTargetID IdleBase = 90;        // 91..96: images only, no rule uses them
constexpr CandyAndTargetID ChameleonBase = 100;  // 101..106
constexpr CandyAndTargetID Block1 = 111;         // 111..115: block with 1..5 hits left
constexpr CandyAndTargetID Block5 = 115;
constexpr CandyAndTargetID Diamond = 121;        // 121..123: the three diamond states
constexpr CandyAndTargetID Diamond1 = 122;
constexpr CandyAndTargetID Diamond2 = 123;
constexpr CandyAndTargetID RowRocket = 124;
constexpr CandyAndTargetID ColumnRocket = 125;
constexpr CandyAndTargetID Bomb = 126;
constexpr CandyAndTargetID Bubble = 127;
constexpr CandyAndTargetID Wire = 128;
constexpr CandyAndTargetID Circle = 129;
constexpr CandyAndTargetID Ice = 130;
constexpr CandyAndTargetID Drop1 = 131;          // 131..134: the four drops
constexpr CandyAndTargetID Drop4 = 134;
constexpr CandyAndTargetID Dish = 135;           // covers 2 by 2 cells
constexpr CandyAndTargetID Dish1 = 136;
constexpr CandyAndTargetID FanFour = 137;
constexpr CandyAndTargetID FanFive = 138;
constexpr CandyAndTargetID Carafe = 139;         // empty
constexpr CandyAndTargetID CarafeFull = 140;
constexpr CandyAndTargetID Purse = 141;
constexpr CandyAndTargetID Purse1 = 142;
constexpr CandyAndTargetID ShellOpen = 143;
constexpr CandyAndTargetID ShellClosed = 144;
// Goal-only identifiers: they name targets, never pieces.
constexpr CandyAndTargetID GoalBeaker = 145;      // any beaker
constexpr CandyAndTargetID GoalColorBlock = 146;  // any colour block
constexpr CandyAndTargetID GoalTimeBomb = 147;    // any time bomb
constexpr CandyAndTargetID GoalKettle = 148;      // any kettle
constexpr CandyAndTargetID Goal149 = 149;         // has an image; nothing counts toward it
constexpr CandyAndTargetID GoalRocket = 150;      // either rocket (not the bomb)
constexpr CandyAndTargetID GoalColorCube = 151;   // any colour cube
constexpr CandyAndTargetID Max = 151;
constexpr int Count = 152;  // size of every table indexed by identifier
}  // namespace CandyID

// ---- colours ---------------------------------------------------------------------------------

constexpr int kColorCount = 6;
/// The colour mask that allows all six colours.
constexpr int kAllColorsMask = 63;
/// Colour names with a trailing underscore, index = colour 1..6, entry 0 empty.
extern const char* const szColorNames[kColorCount + 1];

/// The mask bit of colour 1..6 (bit colour − 1).
constexpr int colorBit(int color) { return 1 << (color - 1); }
/// True when colour 1..6 is allowed by a level's colour mask; false for any other colour.
constexpr bool isColorAllowed(int mask, int color) {
    return color >= 1 && color <= kColorCount && (mask & colorBit(color)) != 0;
}
/// True when the mask allows at least one of the six colours.
constexpr bool maskAllowsAnyColor(int mask) { return (mask & kAllColorsMask) != 0; }
/// A colour 1..6 drawn uniformly through `Math` and drawn again until `mask` allows it; with a
/// mask that allows none, the first draw.
int drawAllowedColor(int mask);

// ---- predicates (all ranges inclusive) ------------------------------------------------------

constexpr bool isValidCandyId(CandyAndTargetID id) { return id >= 0 && id <= CandyID::Max; }

/// Member base+1 .. base+6 of the coloured family whose block starts at `base`.
constexpr bool isInColorFamily(CandyAndTargetID id, CandyAndTargetID base) {
    return id >= base + 1 && id <= base + kColorCount;
}

/// The colour 1..6 of an identifier of a coloured family (1..106), 0 for every other identifier
/// (124 has no colour although 124 mod 10 is 4).
constexpr int getCandyColor(CandyAndTargetID id) {
    return (id >= 1 && id <= CandyID::ChameleonBase + kColorCount && id % 10 >= 1 &&
            id % 10 <= kColorCount)
               ? id % 10
               : 0;
}

/// Plain jewels of every group size: the whole range 1..36.
constexpr bool isNormalJewel(CandyAndTargetID id) {
    return id >= 1 && id <= CandyID::Group9Base + kColorCount;
}
constexpr bool isColorCube(CandyAndTargetID id) { return isInColorFamily(id, CandyID::ColorCubeBase); }
constexpr bool isBeaker(CandyAndTargetID id) { return isInColorFamily(id, CandyID::BeakerBase); }
constexpr bool isTimeBomb(CandyAndTargetID id) { return isInColorFamily(id, CandyID::TimeBombBase); }
constexpr bool isKettle(CandyAndTargetID id) { return isInColorFamily(id, CandyID::KettleBase); }
constexpr bool isColorBlock(CandyAndTargetID id) { return isInColorFamily(id, CandyID::ColorBlockBase); }
constexpr bool isChameleon(CandyAndTargetID id) { return isInColorFamily(id, CandyID::ChameleonBase); }
/// Pieces that group with each other by colour: jewels, beakers, time bombs and chameleons.
constexpr bool isColoredForGrouping(CandyAndTargetID id) {
    return isNormalJewel(id) || isBeaker(id) || isTimeBomb(id) || isChameleon(id);
}
constexpr bool isRocket(CandyAndTargetID id) {
    return id == CandyID::RowRocket || id == CandyID::ColumnRocket;
}
/// Colour cubes, rockets and the bomb: the pieces that can be tapped alone.
constexpr bool isSpecialPiece(CandyAndTargetID id) {
    return isColorCube(id) || isRocket(id) || id == CandyID::Bomb;
}
constexpr bool isBlock(CandyAndTargetID id) { return id >= CandyID::Block1 && id <= CandyID::Block5; }
constexpr bool isDiamond(CandyAndTargetID id) { return id >= CandyID::Diamond && id <= CandyID::Diamond2; }
constexpr bool isDrop(CandyAndTargetID id) { return id >= CandyID::Drop1 && id <= CandyID::Drop4; }
constexpr bool isDish(CandyAndTargetID id) { return id == CandyID::Dish || id == CandyID::Dish1; }
constexpr bool isCarafe(CandyAndTargetID id) { return id == CandyID::Carafe || id == CandyID::CarafeFull; }
constexpr bool isPurse(CandyAndTargetID id) { return id == CandyID::Purse || id == CandyID::Purse1; }
constexpr bool isShell(CandyAndTargetID id) {
    return id == CandyID::ShellOpen || id == CandyID::ShellClosed;
}
/// 145..151: identifiers that exist only as targets.
constexpr bool isGoalOnlyId(CandyAndTargetID id) {
    return id >= CandyID::GoalBeaker && id <= CandyID::GoalColorCube;
}

/// True when a cleared piece `candy` counts toward a target of identifier `target`. The caller
/// still picks the first matching target whose remaining count is above zero.
bool candyMatchesTarget(CandyAndTargetID candy, CandyAndTargetID target);

// ---- kettles --------------------------------------------------------------------------------

constexpr int kChangeableCandyCount = 32;
/// What an exploding kettle may leave in its cell, drawn at a uniform index 0..31.
extern const CandyAndTargetID changleableCandyID[kChangeableCandyCount];
