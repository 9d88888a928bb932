// What a piece may ask of the board it stands on: the explosion notices, its effects and effect
// layer, the cell's size, the ice flag, a new piece in its cell and the target bar it reports to.
#pragma once

#include "engine/base/Geometry.h"

#include <functional>

namespace engine {
class Node;
}

class CandySprite;
class TargetPanel;

/// Implemented by `Board`. A piece refers to its board without owning it; a piece without one
/// (a test's piece on a bare scene) shows no effects and reports to nobody.
class PieceBoard {
public:
    /// The size of a cell's art in points; pieces are scaled by the cell width over it.
    static constexpr float kCellPoints = 66;

    virtual ~PieceBoard() = default;

    /// The board counts `candy` as exploding from the start notice until the end notice.
    virtual void notifyExplodingCandyStart(CandySprite* candy) = 0;
    virtual void notifyExplodingCandyEnd(CandySprite* candy) = 0;
    /// Places an effect node (scaled by `scale` x the cell scale) on the effect layer and removes
    /// it after `duration` seconds.
    virtual void showEffect(engine::Node* node, const engine::Vec2& position, float duration, float scale,
                            bool flag = false, std::function<void()> done = nullptr) = 0;
    /// Where effects, flying pieces, coins and plates go; may be null.
    virtual engine::Node* getEffectLayer() const = 0;
    /// The node whose actions keep a released piece alive until its delay ends; null to let the
    /// piece go at the end of the frame.
    virtual engine::Node* getReleaseKeeper() = 0;
    virtual float getCellScale() const = 0;
    virtual float getCellWidth() const = 0;
    /// Ice was broken this turn, so it does not spread at the turn's end.
    virtual void setIceBroken() = 0;
    /// Puts a new piece of kind `id` into the cell (see `Board::addNewCandy`).
    virtual CandySprite* addNewCandy(int row, int column, int id, int time) = 0;
    /// The target bar the pieces report to, or null.
    virtual TargetPanel* getTargetBar() const = 0;
};
