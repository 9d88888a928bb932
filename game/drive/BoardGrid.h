// The board as rows of numbers, the form every headless front end prints it in (gleamora-sim's
// "grid", "wired" and "bubbles", the script driver's `state board`): one JSON array per row, top
// row first, a number per column.
#pragma once

#include <string>

class Board;
class Cell;

namespace boardgrid {

/// What a cell shows in the piece grid: its piece's identifier, 0 for an empty cell, -1 for a
/// hole; a dish shows 135 in each of its four cells.
int pieceValue(const Cell* cell);

/// Appends `[[v,v,...],[...],...]` to `out`: `value` of every cell over the board's rows and
/// columns.
void appendRows(std::string& out, const Board& board, int (*value)(const Cell*));

}  // namespace boardgrid
