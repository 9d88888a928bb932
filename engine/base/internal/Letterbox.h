// The frame of the design's proportions inside a window of any shape: the largest such rectangle,
// centred, in whole pixels, with bars left and right (a wide window) or above and below (a tall one).
#pragma once

#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

/// `outer` and the result are in pixels, origin top-left. A frame one pixel off the design's
/// proportions is still taken, so a window of exactly the design's shape gets no bars.
inline Rect letterbox(const Size& outer, const Size& design) {
    if (outer.width <= 0 || outer.height <= 0 || design.width <= 0 || design.height <= 0) return Rect(Vec2::ZERO, outer);
    const float scale = std::min(outer.width / design.width, outer.height / design.height);
    const float w = std::max(1.0f, std::min(outer.width, std::round(design.width * scale)));
    const float h = std::max(1.0f, std::min(outer.height, std::round(design.height * scale)));
    const float x = std::floor((outer.width - w) / 2);
    const float y = std::floor((outer.height - h) / 2);
    return Rect(x, y, w, h);
}

}  // namespace engine
