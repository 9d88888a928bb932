// Layer set-up and its default handlers.
#include "engine/scene/Layer.h"

#include "engine/base/Design.h"

namespace engine {

// Makes a node cover the design area and gives it touch and key handlers that do nothing until
// overridden. The anchor is central but ignored for positioning.
bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(design::size());
    return Node::init();
}

bool Layer::onTouchBegan(Touch*, Event*) { return false; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onKeyPressed(KeyCode, Event*) {}
void Layer::onKeyReleased(KeyCode, Event*) {}

}  // namespace engine
