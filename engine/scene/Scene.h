// The root of a screen; the director runs one at a time.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// Fills the design area: content size 768 x 1356, anchor in the middle, positioned by its
/// bottom-left corner at the origin (so its space is the world's).
class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    bool init() override;
};

}  // namespace engine
