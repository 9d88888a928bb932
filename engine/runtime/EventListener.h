// Listeners registered with the EventDispatcher: one-by-one touches, keys and the mouse wheel.
#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Event.h"

#include <functional>
#include <vector>

namespace engine {

class Node;
class Touch;

/// Retained by the dispatcher while registered. A listener belongs either to a node (scene-graph
/// priority: it hears events while the node is in the running scene and not paused) or has a
/// fixed priority.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Mouse };

    Type getType() const { return _type; }
    /// A disabled listener is skipped but stays registered.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isRegistered() const { return _registered; }
    /// The node of a scene-graph priority listener, else null.
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;
    Type _type;
    bool _enabled = true;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
};

/// One touch at a time: returning true from `onTouchBegan` claims the touch, and the claimer alone
/// then receives its moves and its end or cancellation. With swallowing on, a claimed touch
/// reaches no listener after this one.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool _swallow = false;
    std::vector<const Touch*> _claimed;
};

/// Key presses and releases; every listener hears a key until one stops its propagation.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

/// The mouse wheel and the mouse moving with no button down; every listener hears either until
/// one stops its propagation.
class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();

    std::function<void(EventMouseScroll*)> onMouseScroll;
    std::function<void(EventMouseMove*)> onMouseMove;

private:
    EventListenerMouse() : EventListener(Type::Mouse) {}
};

}  // namespace engine
