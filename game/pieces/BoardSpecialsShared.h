// What the special-piece files of the board share: the merge flight's timing, the sweep's step,
// and small helpers over pieces.
#pragma once

#include "engine/core/Math.h"
#include "game/board/Cell.h"
#include "game/meta/Math.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/ConvertTo.h"

#include <cmath>

namespace boardspecials {

// The merge flight: a short step away from the centre, then into it.
inline constexpr float kMergeOutTime = 0.2667f;
inline constexpr float kMergeInTime = 0.1333f;
inline constexpr float kMergeTime = kMergeOutTime + kMergeInTime;
inline constexpr float kMergeStep = 20;
inline constexpr float kCreateDelay = 0.4f;
inline constexpr float kSweepStep = 0.08f;  // between two rainbow lines

inline bool isWired(const CandySprite* candy) { return candy->_cell && candy->_cell->_isWired; }

// A 20-point step away from `centre` (none when the piece stands on it).
inline engine::Vec2 stepAway(const engine::Vec2& from, const engine::Vec2& centre) {
    const engine::Vec2 d = from - centre;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length < 1e-3f) return engine::Vec2::ZERO;
    return engine::Vec2(d.x / length * kMergeStep, d.y / length * kMergeStep);
}

inline ConvertTo resolveRandomRocket(ConvertTo convertTo) {
    if (convertTo != ConvertTo::RandomRocket) return convertTo;
    return Math::random() ? ConvertTo::RowRocket : ConvertTo::ColumnRocket;
}

}  // namespace boardspecials
