// The full boards the game benchmarks play: every cell of the 10 x 9 grid a piece, colours 2..5
// with no two alike side by side, and the special pieces a benchmark puts at chosen cells.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace bench {

struct PlacedPiece {
    int row, column, id;
};

/// A level file of one such level with `moves` moves and a target of nine blue jewels.
inline std::string fullBoardLevel(int moves, const std::vector<PlacedPiece>& pieces) {
    std::ostringstream level;
    level << "{\"levels\":[{\"Height\":10,\"Width\":9,\"movecount\":" << moves << ",\"color\":63,\"cells\":[";
    for (int r = 0; r < 10; ++r) level << (r ? "," : "") << "[0,0,0,0,0,0,0,0,0]";
    level << "],\"candies\":[";
    for (int r = 0; r < 10; ++r) {
        level << (r ? "," : "") << "[";
        for (int c = 0; c < 9; ++c) {
            int id = (2 * r + c) % 4 + 2;
            for (const PlacedPiece& piece : pieces)
                if (piece.row == r && piece.column == c) id = piece.id;
            level << (c ? "," : "") << id;
        }
        level << "]";
    }
    level << "],\"scores\":[1000,2000,3000],\"targets\":[{\"target\":111,\"count\":9},{\"target\":0,\"count\":0},"
             "{\"target\":0,\"count\":0},{\"target\":0,\"count\":0}],\"mLevelCandySource\":0,\"mWaterHeight\":-1}]}";
    return level.str();
}

}  // namespace bench
