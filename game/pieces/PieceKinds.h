// The kind table: one row per piece kind with the facts every reader shares (the spawn pool, the
// image tables, the level loader, the level checker and the bot); a kind's rules live in its class.
#pragma once

#include "game/common/CandyAndTargetID.h"

#include <array>

class CandySprite;

/// One row of the kind table: identifiers `first`..`last` (a coloured family's six, a block's five
/// strengths, or one state of a single kind) share a class and an image rule.
struct PieceKind {
    CandyAndTargetID first;
    CandyAndTargetID last;
    const char* name;  ///< the family name the docs and tools use ("kettle")
    /// A new piece of the kind's class, not yet initialised; null for the rows that name no piece
    /// (0 and the goal-only identifiers), which the spawn pool makes as plain jewels.
    CandySprite* (*make)();
    /// The image on the board; a '#' stands for the number `id` − `first` + 1.
    const char* image;
    /// The image in the target bar when it differs from `image` (the beakers), else null.
    const char* targetImage;
    /// A piece that can stand on a board, so the level file may place it and the refill source may
    /// name it.
    bool piece;
    /// The refill may bring it in: it stands in one cell and can leave the board again (the idle
    /// jewels join no group and would pile up, a purse 141 never dies or moves; covers and dishes
    /// are not cell pieces).
    bool refill;
};

/// The row of `id`, or null for an identifier no row names (the gaps 7..10, 17..20, ..., 116..120,
/// and anything outside 0..151).
const PieceKind* findPieceKind(CandyAndTargetID id);

/// Every row, in identifier order.
const PieceKind* pieceKindsBegin();
const PieceKind* pieceKindsEnd();

/// True when `id` names a kind of piece that can stand on a board: the coloured families, the
/// blocks and the single kinds 121..144. 0, the goal-only identifiers and the gaps name no piece.
bool isPieceId(CandyAndTargetID id);

/// A new piece of the class of `id`, not yet initialised: the plain class for every identifier
/// without one of its own.
CandySprite* constructPiece(CandyAndTargetID id);

// ---- images ---------------------------------------------------------------------------------

/// A fixed-size image or layout name, so both name tables are built at compile time from the kind
/// table. A name ending in ".png" is a sprite-sheet frame, one ending in ".csb" a looping layout;
/// an empty name means the identifier has no image.
struct SpriteName {
    char text[56] = {};
    constexpr const char* c_str() const { return text; }
    constexpr bool empty() const { return text[0] == '\0'; }
};
using SpriteNameTable = std::array<SpriteName, CandyID::Count>;

/// Image of a piece on the board, index = identifier.
extern const SpriteNameTable szCandySpriteNames;
/// Image of a target in the target bar, index = identifier. Equal to the piece table except for
/// the beakers, whose targets use still images instead of the animated layouts.
extern const SpriteNameTable gTargetSpriteNames;

/// Bounds-checked lookups: "" for an identifier outside 0..151.
const char* getCandySpriteName(CandyAndTargetID id);
const char* getTargetSpriteName(CandyAndTargetID id);
