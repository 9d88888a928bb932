// What the rules and the pieces tell the target bar and ask of it: the counts a cleared piece
// lowers, the moves, the score, the mascot, and where a target's icon stands for a flight.
#pragma once

#include "engine/base/Geometry.h"
#include "game/common/CandyAndTargetID.h"

/// Implemented by the target bar. The play scene hands it to the board, and the board to its
/// pieces; a board without one (a board test) reports nothing and sees no targets.
class TargetPanel {
public:
    virtual ~TargetPanel() = default;

    /// One unit of target `index` (0-based) was cleared.
    virtual void notifyTargetStateChanged(int index) = 0;
    /// One unit was added to target `index` (a spreading obstacle).
    virtual void notifyTargetIncreased(int index) = 0;
    /// One move was spent.
    virtual void notifyMovesStateChanged() = 0;
    /// Adds `points` to the running score; the stars and the gauge follow only on `updateStars`,
    /// `showScore` or `updateScore`.
    virtual void addScore(int points) = 0;
    /// Gains the stars the score has reached and moves the gauge.
    virtual void updateScore() = 0;
    /// The two halves of `updateScore`.
    virtual void updateStars() = 0;
    virtual void showScore() = 0;
    /// 0: the idle mascot; any other value: the cheering one for 2 seconds, then idle again.
    virtual void showRaccoonAnimation(int kind) = 0;

    /// The number of targets shown (0 to 4).
    virtual int targetCount() const = 0;
    /// What target `index` is, or 0 when it has no node.
    virtual CandyAndTargetID targetIdAt(int index) const = 0;
    /// The count target `index` shows (it drops only when a flight arrives), or 0.
    virtual int shownCountAt(int index) const = 0;
    /// Where target `index`'s icon stands, in world coordinates; false when it is not on screen.
    virtual bool targetIconInWorld(int index, engine::Vec2& world) const = 0;
    /// Where the moves count stands, in world coordinates; the origin when it is not on screen.
    virtual engine::Vec2 movesLabelInWorld() const = 0;
};
