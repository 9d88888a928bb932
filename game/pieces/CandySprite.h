// A piece on the board: the base of every piece class, with the six questions the board asks
// before anything happens to a piece, its image, its hit and its death with the flight to the
// target bar.
#pragma once

#include "engine/scene/Sprite.h"
#include "game/common/CandyAndTargetID.h"
#include "game/pieces/CandyList.h"

#include <functional>

class PieceBoard;
class Cell;
class CandyPath;

/// What the end-of-turn step tells a piece, and what the piece's own rule asks of the board.
struct TurnEnd {
    const Cell* cell = nullptr;        ///< the cell the board is visiting
    int colorMask = 0;                 ///< the level's colours
    CandyAndTargetID replaceWith = 0;  ///< put a new piece of this kind into the cell (0: none)
    bool timeRanOut = false;           ///< the level is lost
    bool iceStands = false;            ///< ice is on the board and may spread this turn
};

/// Created by `SpawnManager::spawnCandySprite` with one reference for the caller; the board keeps
/// that reference while the piece is on it. A piece that dies hands it to `releaseLater` itself
/// (a flying piece lives on until it has arrived); a piece the board removes without a death is
/// handed over by the board. `_board`, `_path` and `_cell` are not owned.
class CandySprite : public engine::Sprite {
public:
    CandySprite() = default;
    ~CandySprite() override = default;

    /// Stores the identifier and the board and draws the image; always true.
    virtual bool initWithType(CandyAndTargetID id, PieceBoard* board);
    /// Stores a new identifier and redraws (an obstacle changing state).
    virtual void setType(CandyAndTargetID id);
    /// Hits the piece. `byId` is the identifier whose explosion caused the hit, or 0. Returns
    /// whether the hit took effect.
    virtual bool explode(ExplosionReason reason, CandyAndTargetID byId);
    /// Starts the explosion animation and then the death; nothing when already dead.
    virtual void explodeSelf(bool unused, bool keepCell);
    virtual bool isExplodableByNeighbor() const { return false; }
    /// True for the covers (bubble, wire), which live in a cell's cover list.
    virtual bool isFixed() const { return false; }
    /// The tap test: a group may start at this piece.
    virtual bool isExplodable() const { return true; }
    /// Falls, is shuffled, and takes part in group searches and hints.
    virtual bool isMovable() const { return true; }
    /// Its own tap explosion hits its four neighbours.
    virtual bool isEffectiveToNeighbors() const { return false; }
    /// Rocket lines and similar areas include it.
    virtual bool isExplodableBySpecialItem() const { return true; }
    /// Forgets the fall path.
    virtual void resetForMove();
    /// Rebuilds the picture for `_type`.
    virtual void updateImage();
    virtual bool getPropagating() const { return _propagating; }
    // Every piece and cell is reset at each turn's end: writing only a change keeps the memory of a
    // forked copy of the game (the bots') shared with its parent.
    virtual void setPropagating(bool propagating) {
        if (_propagating != propagating) _propagating = propagating;
    }
    virtual bool justGenerated() const { return _justGenerated; }
    /// Shows the explosion effect of (`_animType`, `_type`) and calls `done` at once.
    virtual void playExplosionAnimation(const std::function<void()>& done);
    /// The death sequence: leaves the cell (unless `keepCell`), then flies to the first target it
    /// counts toward, or is removed and released.
    virtual void onDeath(bool unused, bool keepCell);

    // ---- the hooks through which the board runs a kind's own rules ----

    /// The end-of-turn step, once per turn for the piece of every cell, row by row, unless it is
    /// exploding; a piece over several cells (a dish) is asked once for each.
    virtual void onTurnEnd(TurnEnd& /*turn*/) {}
    /// Whether an explosion of a piece `byId` in a neighbouring cell hits this piece; `alreadyHit`
    /// tells whether one has hit its cell since the turn began. Most kinds that answer to
    /// neighbours take one such hit a turn.
    virtual bool takesNeighborHit(CandyAndTargetID /*byId*/, bool alreadyHit) const {
        return isExplodableByNeighbor() && !alreadyHit;
    }
    /// Whether the hammer booster may be used on it: not on the kinds a hammer would take nothing
    /// from.
    virtual bool takesHammer() const { return true; }

    /// End of a flight to the target bar: counts the piece toward `_targetIndex` and removes it
    /// from the scene.
    void notifyTargetBar();

    /// Runs the flight to target `targetIndex` of the target bar on `flyer` (a node on the board's
    /// effect layer), then calls `done`.
    void runTargetFlight(engine::Node* flyer, int targetIndex, const std::function<void()>& done);
    /// Index of the first target of the board's target bar that `id` counts toward and still shows
    /// a count above 0, or −1.
    int findTargetIndex(CandyAndTargetID id) const;
    /// Takes over one reference to `node` (a piece that has left the board, or a coin) and drops
    /// it two seconds from now, or when the board goes, whichever comes first; without a board,
    /// at the end of the frame.
    void releaseLater(engine::Node* node);

    CandyAndTargetID _type = 0;
    PieceBoard* _board = nullptr;
    ExplosionAnimType _animType = ExplosionAnimType::Piece;
    CandyPath* _path = nullptr;
    bool _exploding = false;
    bool _moving = false;
    Cell* _cell = nullptr;  ///< for a dish, its top-left cell
    int _targetIndex = -1;
    bool _dead = false;
    bool _propagating = false;
    bool _justGenerated = true;

protected:
    /// The image rule shared by every class: a sheet frame or a looping layout for `_type`.
    void updateBaseImage();
    /// Shows the spawn pool's effect for `_type` at the piece's position for one second.
    void showHitEffect();
    /// Where effects, coins and loose plates of this piece go: the board's effect layer, or the
    /// piece's own parent when it is not on a board.
    engine::Node* effectLayer() const;
    /// Sends `collectable` (a coin or plate this piece gives off, already on the effect layer, with
    /// the spawn reference) to target `targetIndex`; the board counts an explosion of this piece
    /// until it arrives and counts there, while the piece itself stays standing.
    void sendCollectable(CandySprite* collectable, int targetIndex);
    /// True when `byId` is a piece that groups by colour and has this piece's colour.
    bool isOwnColourExplosion(CandyAndTargetID byId) const {
        return isColoredForGrouping(byId) && byId % 10 == _type % 10;
    }
    /// The piece's position in the coordinates of `layer`.
    engine::Vec2 positionOn(const engine::Node* layer) const;
    /// Moves the piece onto the board's effect layer, keeping its place on screen.
    void moveToEffectLayer(engine::Node* node);
};

/// A piece that explosions and walks may take: not dead, not already exploding and not moving.
/// False for null.
inline bool isAlive(const CandySprite* candy) {
    return candy && !candy->_dead && !candy->_exploding && !candy->_moving;
}
