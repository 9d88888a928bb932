// Scene set-up.
#include "engine/scene/Scene.h"

#include "engine/runtime/Director.h"

namespace engine {

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return Node::init();
}

}  // namespace engine
