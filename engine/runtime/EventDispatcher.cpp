// Touch and key delivery, and the listeners' creation.
#include "engine/runtime/EventDispatcher.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"

#include <algorithm>

namespace engine {

// Keeps the registered listeners and delivers touches, keys and mouse events to them. A registered
// listener is retained and listed in _listeners, and also under its node in _byNode if it has one;
// unregister undoes both. For each event orderedListeners builds the order: negative priorities,
// then nodes from front to back, then the other fixed priorities. A beginning touch is offered
// along that order, and listeners that claim it note it in _claimed, which decides who hears its
// later phases. Handlers may add or remove listeners, so delivery walks a retained snapshot and
// asks isLive before calling.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne;
    // The pool takes over the first reference, so the listener must be registered or retained
    // before the pool is next drained.
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard;
    listener->autorelease();
    return listener;
}

EventListenerMouse* EventListenerMouse::create() {
    auto* listener = new EventListenerMouse;
    listener->autorelease();
    return listener;
}

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener has one registration at a time; adding it again changes neither its node nor its
    // priority.
    if (!listener || !node || listener->_registered) return;
    listener->retain();
    listener->_registered = true;
    listener->_node = node;
    listener->_fixedPriority = 0;
    _listeners.push_back(listener);
    // The node is a bare pointer and is not retained. Its listeners must be removed before it is
    // freed, or isLive would read a dead node.
    _byNode[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener || listener->_registered) return;
    listener->retain();
    listener->_registered = true;
    // A null node is what marks a fixed-priority listener. Priority 0 is allowed and falls after
    // the nodes.
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    _listeners.push_back(listener);
}

void EventDispatcher::unregister(EventListener* listener) {
    // Cleared first, so a delivery under way that still holds this listener passes over it.
    listener->_registered = false;
    if (listener->_node) {
        auto it = _byNode.find(listener->_node);
        if (it != _byNode.end()) {
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), listener), list.end());
            // hasEventListenersFor only looks for the key, so an empty group must not remain.
            if (list.empty()) _byNode.erase(it);
        }
        listener->_node = nullptr;
    }
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
    if (listener->_type == EventListener::Type::TouchOneByOne) {
        // Claims are bare pointers to touches and would outlive them, since an unregistered
        // listener gets no further phases.
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimed.clear();
    }
    // Comes last, because it may free the listener.
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener && listener->_registered) unregister(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    auto it = _byNode.find(node);
    if (it == _byNode.end()) return;
    // A copy, because unregister edits this very list and erases the map entry with its last
    // listener.
    std::vector<EventListener*> listeners = it->second;
    for (EventListener* listener : listeners) removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> listeners = _listeners;
    for (EventListener* listener : listeners) removeEventListener(listener);
    // Touches are dropped without a cancel, as no listener is left to hear one.
    _touches.clear();
}

bool EventDispatcher::hasEventListenersFor(const Node* node) const { return _byNode.count(node) > 0; }

bool EventDispatcher::isLive(const EventListener& listener) const {
    if (!listener._registered || !listener._enabled) return false;
    const Node* node = listener._node;
    // A fixed-priority listener depends on no scene and is live whenever it is registered and
    // enabled.
    if (!node) return true;
    return node->isRunning() && !node->isPaused();
}

namespace {
// Where a node is drawn: from the scene down, each node's (z, order of arrival) among its
// siblings, closed by a mark for the node itself that falls between its children drawn below it
// (z < 0) and those drawn above. Compared as sequences, the lesser is drawn first.
using DrawStep = std::pair<long long, unsigned long>;

// Appends the node's steps to `steps`; false (and nothing appended) for a node outside `scene`.
bool appendDrawKey(const Node* node, const Node* scene, std::vector<DrawStep>& steps) {
    const std::size_t start = steps.size();
    // The node's own mark goes in first because the steps are collected upwards and then reversed,
    // which puts it at the end.
    steps.emplace_back(-1, 0);
    for (; node != scene; node = node->getParent()) {
        // The walk passed the topmost parent without meeting the scene, so the steps added so far
        // are taken back.
        if (!node) {
            steps.resize(start);
            return false;
        }
        // Doubling z leaves odd numbers free for the mark: -1 lies between a child at z = -1,
        // which gives -2, and one at z = 0, which gives 0.
        steps.emplace_back(2LL * node->getLocalZOrder(), node->getOrderOfArrival());
    }
    // Only this node's part is reversed, as the vector also holds the steps of others. A node with
    // z 3 and arrival 7, inside one with z 0 and arrival 2, ends as (0,2), (6,7), (-1,0).
    std::reverse(steps.begin() + std::ptrdiff_t(start), steps.end());
    return true;
}
}  // namespace

std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(int type) {
    std::vector<EventListener*> before, after;
    for (EventListener* listener : _listeners) {
        if (int(listener->_type) != type || listener->_node) continue;
        (listener->_fixedPriority < 0 ? before : after).push_back(listener);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->_fixedPriority < b->_fixedPriority;
    };
    // The stable sort keeps equal priorities in order of registration. Priorities 3, -1, 0, -5 are
    // heard as -5, -1, then the nodes, then 0, 3.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    std::vector<RefPtr<EventListener>> ordered;
    ordered.reserve(_listeners.size());
    ordered.assign(before.begin(), before.end());
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene && !_byNode.empty()) {
        // Game code may read children in drawing order right after a touch.
        scene->sortChildrenWherePending();
        struct Placed {
            // Positions rather than pointers, because steps may move in memory as it grows.
            std::size_t begin, end;  // its steps
            const std::vector<EventListener*>* group;
        };
        std::vector<Placed> placed;
        placed.reserve(_byNode.size());
        std::vector<DrawStep> steps;
        steps.reserve(_byNode.size() * 16);
        for (const auto& [node, group] : _byNode) {
            // Checked first to save the walk up the tree for nodes with no listener of this type.
            bool hears = std::any_of(group.begin(), group.end(),
                                     [type](const EventListener* l) { return int(l->_type) == type; });
            std::size_t begin = steps.size();
            // Nodes outside the running scene get no place, so their listeners are missing from
            // the result.
            if (hears && appendDrawKey(node, scene, steps)) placed.push_back({begin, steps.size(), &group});
        }
        // Front-most (drawn last) first.
        std::sort(placed.begin(), placed.end(), [&steps](const Placed& a, const Placed& b) {
            // b is compared before a, which turns drawing order round. A parent (0,2), (-1,0) is
            // less than its child (0,2), (0,5), (-1,0), so the child is drawn later and hears
            // first.
            return std::lexicographical_compare(steps.begin() + std::ptrdiff_t(b.begin),
                                                steps.begin() + std::ptrdiff_t(b.end),
                                                steps.begin() + std::ptrdiff_t(a.begin),
                                                steps.begin() + std::ptrdiff_t(a.end));
        });
        for (const Placed& place : placed) {
            // Listeners on one node hear in order of registration.
            for (EventListener* listener : *place.group) {
                if (int(listener->_type) == type) ordered.emplace_back(listener);
            }
        }
    }
    ordered.insert(ordered.end(), after.begin(), after.end());
    return ordered;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, const Vec2& location, int touchId) {
    if (!_enabled) return;
    auto live = _touches.find(touchId);
    if (phase == TouchPhase::Began) {
        if (live != _touches.end()) {
            // Holds the touch after the map lets go of it. A second Began with the same id thus
            // ends the first touch properly for its claimers.
            RefPtr<Touch> old = live->second;
            _touches.erase(live);
            deliverToClaimers(TouchPhase::Cancelled, old.get());
        }
        RefPtr<Touch> touch(new Touch(touchId, location));
        touch->release();  // the RefPtr holds the only reference
        // Entered before delivery, so a handler that calls cancelAllTouches also reaches this
        // touch.
        _touches[touchId] = touch;
        deliverBegan(touch.get());
        return;
    }
    // Nothing is known of this id, for instance because it began while input was disabled or was
    // cancelled since.
    if (live == _touches.end()) return;
    RefPtr<Touch> touch = live->second;
    // A cancelled touch keeps its last position, and the location passed in is ignored.
    if (phase != TouchPhase::Cancelled) touch->moveTo(location);
    // The touch leaves the map before its handlers run, so a cancelAllTouches from one of them
    // does not end it twice.
    if (phase != TouchPhase::Moved) _touches.erase(touchId);
    deliverToClaimers(phase, touch.get());
}

void EventDispatcher::deliverBegan(Touch* touch) {
    EventTouch event(TouchPhase::Began, touch);
    for (auto& ref : orderedListeners(int(EventListener::Type::TouchOneByOne))) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(ref.get());
        if (!isLive(*listener) || !listener->onTouchBegan) continue;
        event.setCurrentTarget(listener->_node);
        // Copies of the handlers, so a handler may replace itself while it runs.
        auto began = listener->onTouchBegan;
        bool claimed = began(touch, &event);
        // The handler may have removed its own listener, which must not be left holding a claim.
        if (claimed && listener->_registered) listener->_claimed.push_back(touch);
        // Claiming alone does not stop the touch: without swallow, listeners further back may
        // claim it as well.
        if ((claimed && listener->_swallow) || event.isStopped()) break;
    }
}

void EventDispatcher::deliverToClaimers(TouchPhase phase, Touch* touch) {
    EventTouch event(phase, touch);
    const bool ends = phase != TouchPhase::Moved;
    auto ordered = orderedListeners(int(EventListener::Type::TouchOneByOne));
    // A claimer whose node left the running scene (a transition began) still hears the end.
    for (EventListener* listener : _listeners) {
        if (listener->_type != EventListener::Type::TouchOneByOne || !listener->_node) continue;
        // These are appended behind the ordered ones, and isLive still decides whether they are
        // called.
        if (std::find(ordered.begin(), ordered.end(), listener) == ordered.end()) ordered.emplace_back(listener);
    }
    for (auto& ref : ordered) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(ref.get());
        auto& claimed = listener->_claimed;
        auto it = std::find(claimed.begin(), claimed.end(), touch);
        if (it == claimed.end()) continue;
        // Given up before the handler runs, so a nested delivery of the same touch does not reach
        // this listener again.
        if (ends) claimed.erase(it);
        // A paused claimer misses a move but keeps its claim, so it hears the touch again once it
        // resumes.
        if (!isLive(*listener)) continue;
        auto handler = phase == TouchPhase::Moved   ? listener->onTouchMoved
                              : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                           : listener->onTouchCancelled;
        event.setCurrentTarget(listener->_node);
        if (handler) handler(touch, &event);
        // A swallowing claimer ends delivery here too, so claimers behind it do not hear this
        // phase.
        if (listener->_swallow || event.isStopped()) break;
    }
    if (ends) {
        // Claimers skipped above (paused, disabled) must not keep a dead touch.
        for (EventListener* listener : _listeners) {
            if (listener->_type != EventListener::Type::TouchOneByOne) continue;
            auto& claimed = static_cast<EventListenerTouchOneByOne*>(listener)->_claimed;
            // Claims are matched by address, and a later touch could be given the same address as
            // a freed one.
            claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
        }
    }
}

void EventDispatcher::cancelAllTouches() {
    // Taken out of the member first, so touches begun by a handler go into a separate map and are
    // not cancelled in this loop.
    auto touches = std::move(_touches);
    // A moved-from map is not guaranteed to be empty, so it is cleared explicitly.
    _touches.clear();
    for (auto& [id, touch] : touches) deliverToClaimers(TouchPhase::Cancelled, touch.get());
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!_enabled) return;
    EventKeyboard event(key, pressed);
    for (auto& ref : orderedListeners(int(EventListener::Type::Keyboard))) {
        auto* listener = static_cast<EventListenerKeyboard*>(ref.get());
        if (!isLive(*listener)) continue;
        auto handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        // A listener with no handler for this direction lets the key pass on. Keys have no
        // swallowing: only a stopped event ends delivery.
        if (!handler) continue;
        event.setCurrentTarget(listener->_node);
        handler(key, &event);
        if (event.isStopped()) break;
    }
}

template <class MouseEvent>
void EventDispatcher::dispatchMouse(MouseEvent& event,
                                    std::function<void(MouseEvent*)> EventListenerMouse::*handlerOf) {
    if (!_enabled) return;
    for (auto& ref : orderedListeners(int(EventListener::Type::Mouse))) {
        auto* listener = static_cast<EventListenerMouse*>(ref.get());
        // handlerOf chooses the member to call, so scrolling and moving share this loop and its
        // rules.
        if (!isLive(*listener) || !(listener->*handlerOf)) continue;
        event.setCurrentTarget(listener->_node);
        auto handler = listener->*handlerOf;  // a copy: the handler may replace itself
        handler(&event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchScroll(const Vec2& location, float lines) {
    // The event lives on the stack for this one delivery, so a handler must not keep the pointer
    // it receives.
    EventMouseScroll event(location, lines);
    dispatchMouse(event, &EventListenerMouse::onMouseScroll);
}

void EventDispatcher::dispatchMouseMove(const Vec2& location) {
    EventMouseMove event(location);
    dispatchMouse(event, &EventListenerMouse::onMouseMove);
}

}  // namespace engine
