// Scene set-up.
#include "engine/scene/Scene.h"

#include "engine/base/Design.h"

namespace engine {

// Sizes the scene to the design area before running Node::init, whose result it returns.
bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(design::size());
    return Node::init();
}

}  // namespace engine
