// Delivers touches and keys to listeners in priority order.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Event.h"
#include "engine/scene/Touch.h"

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

namespace engine {

class EventListener;
class EventListenerMouse;
class Node;

/// Order of delivery: fixed-priority listeners with a negative priority (lowest first), then
/// scene-graph listeners front-most first (the reverse of the order nodes are drawn in; several on
/// one node in the order they were added), then fixed priorities of 0 and above (lowest first).
///
/// Only listeners of nodes in the director's running scene that are running and not paused hear
/// anything. Listeners and nodes may be added or removed from inside a call-back: the order is
/// fixed when an event starts; a listener removed meanwhile is not called again, one added
/// meanwhile hears the next event.
///
/// The runner feeds input through `Director::queueTouch` / `queueKey` (dispatched at the start of
/// the next frame); tests may also call `dispatchTouch` / `dispatchKey` directly.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    bool hasEventListenersFor(const Node* node) const;

    /// While disabled (during scene transitions) events are dropped.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    /// One phase of the touch `touchId` at `location` (design points). A touch begins with
    /// Began; Moved, Ended and Cancelled of a touch that has not begun are ignored; a second Began
    /// for a live touch cancels the old one first.
    void dispatchTouch(TouchPhase phase, const Vec2& location, int touchId = 0);
    void dispatchKey(KeyCode key, bool pressed);
    /// A turn of the mouse wheel by `lines` notches over `location` (design points).
    void dispatchScroll(const Vec2& location, float lines);
    void dispatchMouseMove(const Vec2& location);
    /// Cancels every live touch (sent to its claimers) and forgets it.
    void cancelAllTouches();

private:
    /// The mouse listeners in order, each with its handler for this kind of event.
    template <class MouseEvent>
    void dispatchMouse(MouseEvent& event, std::function<void(MouseEvent*)> EventListenerMouse::*handlerOf);
    std::vector<RefPtr<EventListener>> orderedListeners(int type);
    bool isLive(const EventListener& listener) const;
    void deliverBegan(Touch* touch);
    void deliverToClaimers(TouchPhase phase, Touch* touch);
    void unregister(EventListener* listener);

    std::vector<EventListener*> _listeners;  ///< retained, in the order they were added
    std::unordered_map<const Node*, std::vector<EventListener*>> _byNode;
    std::map<int, RefPtr<Touch>> _touches;
    bool _enabled = true;
};

}  // namespace engine
