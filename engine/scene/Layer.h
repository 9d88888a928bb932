// A full-screen container node, with overridable touch and key handlers.
#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Node.h"

namespace engine {

class Touch;

/// Like a Scene, fills the design area. Its touch and key handlers do nothing on their own: a
/// subclass overrides them and registers a listener that calls them (see EventDispatcher).
class Layer : public Node {
public:
    ENGINE_CREATE_FUNC(Layer)
    bool init() override;

    /// Returns false: a plain layer claims no touch.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onKeyPressed(KeyCode key, Event* event);
    virtual void onKeyReleased(KeyCode key, Event* event);
};

}  // namespace engine
