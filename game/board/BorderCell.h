// The border drawn around one non-hole cell, chosen from the hole pattern of its eight neighbours.
#pragma once

#include "engine/scene/Node.h"

/// A node of border sprites for one cell; its content size is that of its last corner piece.
/// Neighbour flags: 1 = hole or outside the grid, 0 = cell.
class BorderCell : public engine::Node {
public:
    BorderCell();
    ~BorderCell() override = default;
    ENGINE_CREATE_FUNC(BorderCell)

    /// The eight neighbour flags clockwise from the upper left; the three trailing flags are unused.
    bool initWithBorderInfo(int upLeft, int up, int upRight, int right, int downRight, int down,
                            int downLeft, int left, bool, bool, bool);
    /// The flag of the neighbour in direction (dx, dy): dx -1 left / +1 right, dy +1 up / -1 down.
    /// (0, 0) and values outside -1..1 give 0.
    int getNeiborValue(int dx, int dy) const;

private:
    int _neighbors[3][3] = {};  // [dy + 1][dx + 1]
};
