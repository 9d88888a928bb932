// One straight move of a piece along its column, and the engine actions that perform it.
#pragma once

#include <vector>

namespace engine {
class FiniteTimeAction;
}
class Board;

/// Steps of a move; each step is (direction << 16) | number of cells. The refill clears the path
/// before every piece, so a move has exactly one step.
class CandyPath {
public:
    enum Direction { Down = 1, Up = 2 };

    CandyPath();
    ~CandyPath();
    CandyPath(const CandyPath&) = delete;
    CandyPath& operator=(const CandyPath&) = delete;

    void clear() { count = 0; }
    /// Adds `cells` to the last step when it goes the same way, otherwise appends a step.
    void addStep(int direction, int cells);
    int stepDirection(int index) const { return steps[index] >> 16; }
    int stepCells(int index) const { return steps[index] & 0xffff; }

    /// Appends the actions of the path: per step a move of cells x cell height lasting
    /// 0.15 x sqrt(cells) s, eased out (rate 0.5); then a 0.05 s landing bounce of -10 x `_bounce`.
    /// The actions are autoreleased; the caller runs them (in a sequence) before the frame ends.
    void makeAction(std::vector<engine::FiniteTimeAction*>& actions, const Board* board) const;

    int* steps = nullptr;
    int count = 0;
    int capacity = 8;
    int _bounce = -1;  ///< -1 falling (bounces up on landing), +1 rising (bounces down)
};
