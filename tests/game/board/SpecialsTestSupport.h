// Boards for the special-piece, turn-end and shuffle tests: a background of jewels in which no two
// neighbours match, and a record of which of the pieces standing at the start were destroyed.
#pragma once

#include "tests/game/board/BoardTestSupport.h"

#include <set>
#include <utility>

namespace boardtest {

using Position = std::pair<int, int>;
using Positions = std::set<Position>;

/// Colours 2..5 with no two neighbours alike: a board without any group, and without red (1).
inline int background(int row, int column) { return (2 * row + column) % 4 + 2; }
/// The colour mask of the background colours, so refills bring no red either.
constexpr int kBackgroundMask = 2 + 4 + 8 + 16;

inline Grid backgroundGrid(int rows, int cols) {
    Grid grid(rows, std::vector<int>(cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) grid[r][c] = background(r, c);
    return grid;
}

inline TinyLevel backgroundLevel(int rows, int cols) {
    TinyLevel tiny;
    tiny.candies = backgroundGrid(rows, cols);
    tiny.color = kBackgroundMask;
    tiny.moves = 20;
    tiny.targets = {{111, 9}};  // blocks, of which there are none: the level never ends by success
    return tiny;
}

/// Keeps the pieces standing on the board now, so that afterwards it can tell which were destroyed
/// (a piece that was only replaced, as by the re-tagging, is not).
class PieceRecord {
public:
    explicit PieceRecord(const Board* board) : _board(board) {
        for (int r = 0; r < board->_rows; ++r)
            for (int c = 0; c < board->_cols; ++c) _pieces[r][c] = board->_cells[r][c]->_candy;
    }
    CandySprite* at(int row, int column) const { return _pieces[row][column].get(); }
    Positions destroyed() const {
        Positions out;
        for (int r = 0; r < _board->_rows; ++r)
            for (int c = 0; c < _board->_cols; ++c)
                if (_pieces[r][c] && _pieces[r][c]->_dead) out.insert({r, c});
        return out;
    }

private:
    const Board* _board;
    engine::RefPtr<CandySprite> _pieces[Board::kMaxRows][Board::kMaxCols];
};

/// The positions of the square of side 2 * reach + 1 around (row, column), cut to the grid.
inline Positions square(int row, int column, int reach, int rows, int cols) {
    Positions out;
    for (int r = row - reach; r <= row + reach; ++r)
        for (int c = column - reach; c <= column + reach; ++c)
            if (r >= 0 && r < rows && c >= 0 && c < cols) out.insert({r, c});
    return out;
}
inline Positions rowOf(int row, int cols) {
    Positions out;
    for (int c = 0; c < cols; ++c) out.insert({row, c});
    return out;
}
inline Positions columnOf(int column, int rows) {
    Positions out;
    for (int r = 0; r < rows; ++r) out.insert({r, column});
    return out;
}
inline Positions unite(Positions a, const Positions& b) {
    a.insert(b.begin(), b.end());
    return a;
}

}  // namespace boardtest
