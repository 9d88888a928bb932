// What a piece is turned into when a large group or a colour-cube sweep converts it.
#pragma once

#include <cstdint>

enum class ConvertTo : int32_t {
    None = 0,
    RowRocket = 1,     ///< 124
    ColumnRocket = 2,  ///< 125
    Bomb = 3,          ///< 126
    ColorCube = 4,     ///< 40 + the converted piece's colour
    RandomRocket = 7,  ///< a row or column rocket, chosen by the caller before converting
    Diamond = 8,       ///< 122
    Merge = 9,         ///< no new piece: the group flies together and vanishes
};
