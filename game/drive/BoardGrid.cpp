// The board's cells written as rows of numbers.
#include "game/drive/BoardGrid.h"

#include "game/board/Board.h"
#include "game/pieces/Cell.h"

#include <charconv>

namespace boardgrid {

int pieceValue(const Cell* cell) { return cell->_isHole ? -1 : cell->_candyId; }

void appendRows(std::string& out, const Board& board, int (*value)(const Cell*)) {
    // The grids are most of a sim line: written straight as text, without a JSON writer's
    // bookkeeping for every number.
    char number[12];
    out += '[';
    for (int r = 0; r < board._rows; ++r) {
        if (r > 0) out += ',';
        out += '[';
        for (int c = 0; c < board._cols; ++c) {
            if (c > 0) out += ',';
            out.append(number, std::to_chars(number, number + sizeof number, value(board._cells[r][c])).ptr);
        }
        out += ']';
    }
    out += ']';
}

}  // namespace boardgrid
