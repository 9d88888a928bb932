// Cell set-up and the decoding of the level file's cell and candy values.
#include "game/pieces/Cell.h"

#include <cstdlib>

// Resets a grid position and unpacks two packed decimal numbers into its fields; the piece object
// itself is not made here.
void Cell::init() {
    _row = -1;
    _col = -1;
    _up = _left = _right = _down = nullptr;
    _columnIndex = 0;
    _columnNumber = 0;
    _covers.clear();
}

void Cell::initWithValue(int row, int column, int cellValue, int candyValue) {
    init();
    _row = row;
    _col = column;

    _cellValue = cellValue;
    _isHole = cellValue % 10 == 1;
    _isDropExit = cellValue % 10 == 4;
    _isMarked = cellValue % 10 == 3;
    _cellGroup = cellValue / 1000;
    _cellTag = (cellValue / 10) % 100;

    // The decimal fields overlap: 1013005 gives piece 5, one bubble (3005 / 3000), a wire (13005 >
    // 9999) and a countdown of 10.
    _candyId = candyValue % 1000;
    _bubbleCount = (candyValue % 10000) / 3000;
    _isWired = candyValue % 100000 > 9999;
    _bombTime = candyValue / 100000;
}

bool Cell::isNeighbor(const Cell* other) const {
    return other && std::abs(_row - other->_row) + std::abs(_col - other->_col) == 1;
}
