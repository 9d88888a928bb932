// One grid position of a level: what the level file put there, and what stands on it in play.
// The 90 cells of a level live inside its `Level`; the board links and fills them.
#pragma once

#include "engine/base/Geometry.h"
#include "game/common/List.h"
#include "game/pieces/CandyList.h"

class CandySprite;

class Cell {
public:
    Cell() = default;
    virtual ~Cell() = default;
    // Neighbour links point into the owning Level's grid: a copy would point into another level.
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    virtual bool getPropagating() const { return _propagating; }
    // Every piece and cell is reset at each turn's end: writing only a change keeps the memory of a
    // forked copy of the game (the bots') shared with its parent.
    virtual void setPropagating(bool propagating) {
        if (_propagating != propagating) _propagating = propagating;
    }

    /// Back to an unplaced cell: row and column −1, neighbours and covers cleared, column index 0.
    void init();
    /// `init()`, then decodes the level file's two values for this position (see
    /// docs/level-format.md); `_candyId` becomes the starting piece (candy value mod 1000).
    void initWithValue(int row, int column, int cellValue, int candyValue);

    /// True for the four edge neighbours (|Δrow| + |Δcolumn| = 1).
    bool isNeighbor(const Cell* other) const;

    /// Hits the top cover of the cell (the cage, else a bubble); true when a cover took the hit
    /// and was removed from `_covers`.
    bool onCandyExplosion(ExplosionReason reason);
    /// Lets the four neighbours react to an explosion of this cell's piece.
    void propagateToNeighbors();
    /// This cell's reaction to an explosion of a piece `id` in a neighbouring cell.
    void onNeighborCandyExplosion(int id);
    /// What such an explosion would do here now: nothing, a hit on the cage, or a hit on the piece.
    enum class NeighborHit { None, Cage, Piece };
    NeighborHit neighborHit(int id) const;

    int _row = -1;
    int _col = -1;
    int _columnIndex = 0;   // among the non-hole cells of the column, 0 = lowest
    int _columnNumber = 0;  // the column again, set with `_columnIndex`
    bool _isHole = false;       // cell value mod 10 = 1
    bool _isDropExit = false;   // cell value mod 10 = 4
    bool _isMarked = false;     // cell value mod 10 = 3; kept, no rule reads it
    int _cellValue = 0;         // raw; the border drawing treats exactly 1 as a hole
    int _cellGroup = 0;         // cell value div 1000; kept, no rule reads it
    int _cellTag = 0;           // (cell value div 10) mod 100; kept, no rule reads it
    int _bubbleCount = 0;       // (candy value mod 10000) div 3000
    bool _isWired = false;      // (candy value mod 100000) > 9999
    int _candyId = 0;           // piece now in the cell (0 = none), in step with `_candy`
    int _bombTime = 0;          // candy value div 100000: a time bomb's start countdown, 0 = 30
    Cell* _up = nullptr;
    Cell* _left = nullptr;
    Cell* _right = nullptr;
    Cell* _down = nullptr;
    CandySprite* _candy = nullptr;  // the piece standing here; owned by the board, not the cell
    engine::Vec2 _position;         // centre in board coordinates
    bool _propagating = false;
    List<CandySprite*> _covers{5};  // bubble and wire pieces on the cell, in the order placed
};
