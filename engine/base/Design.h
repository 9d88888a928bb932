// The design area every screen is laid out in: 768 by 1356 points, y up, stretched onto the
// window with a separate factor per axis.
#pragma once

#include "engine/base/Geometry.h"

namespace engine::design {

inline constexpr float kWidth = 768;
inline constexpr float kHeight = 1356;
/// The centre of the design area (384, 678): where full-screen nodes and the board are placed.
inline constexpr float kCentreX = kWidth / 2;
inline constexpr float kCentreY = kHeight / 2;
/// The whole design area: what a scene, a layer and the director's `getWinSize` measure.
inline Size size() { return {kWidth, kHeight}; }

}  // namespace engine::design
