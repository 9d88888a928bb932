// The scene-graph node.
#include "engine/scene/Node.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Keeps a tree of reference-counted nodes and walks it to draw, to pass opacity and colour down,
// and to deliver enter and exit calls. Work is put off where it can be: a geometry change only
// marks the matrix stale until it is next read, and an added or reordered child only marks its
// parent for sorting. Displayed opacity and colour, in contrast, are pushed down at once. Actions
// and schedules are handed to NodeServices and start paused unless the node is running and not
// paused. This counter, shared by all nodes, breaks ties between siblings of equal z.
unsigned long g_nextOrderOfArrival = 1;

// The children snapshots of the lifecycle calls under way, innermost last. One buffer serves
// them all, so a tree entering or leaving the scene allocates nothing once it has grown.
std::vector<Node*> g_lifecycleSnapshots;

// Treats 255 as 1.0, so 255 leaves the other factor unchanged. The division truncates: 128 * 128 /
// 255 gives 64. The result is at most the smaller factor, so the cast back loses nothing.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>(unsigned(a) * unsigned(b) / 255u); }
Color3B multiply(const Color3B& a, const Color3B& b) {
    return {multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b)};
}
}  // namespace

Node::Node() = default;

bool Node::init() { return true; }

Node::~Node() {
    for (Node* child : _children) {
        // Something else may still hold a reference to the child, so its parent pointer is cleared
        // before this node's reference goes; otherwise it would point at a dead node.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    // Reached for each node that dies, even one that never ran anything, so a provider must be
    // installed by then or `get()` aborts the program.
    NodeServices& services = NodeServices::get();
    if (hasEngineMark(kActionsMark)) services.actions().removeAllActionsFromTarget(this);
    if (hasEngineMark(kScheduledMark)) services.timers().unscheduleAllForTarget(this);
    services.removeEventListenersForTarget(this);
}

Timers& Node::scheduler() const { return NodeServices::get().timers(); }
NodeActions& Node::actionManager() const { return NodeServices::get().actions(); }

// Hierarchy

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // Set before the insertion, because insertChild may call the child's `onEnter`, which can then
    // already read the tag. The overload taking a name does the same.
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->_name = name;
    insertChild(child, localZOrder);
}

// The common end of the addChild overloads. The child is fully linked, ordered and coloured before
// `onEnter` runs, so its call-backs see a finished parent relation.
void Node::insertChild(Node* child, int localZOrder) {
    if (child->_parent || child == this) {
        log("engine: addChild of a node that already has a parent is ignored");
        return;
    }
    // This is the reference that detachChild or the destructor gives back.
    child->retain();
    // Room for a few at once: most nodes get two or three children, one after the other.
    if (_children.capacity() == 0) _children.reserve(4);
    _children.push_back(child);
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = g_nextOrderOfArrival++;
    _reorderDirty = true;
    markSortPending();
    // The child may come with displayed values from an earlier parent. Refreshing them here keeps
    // them equal to what this parent passes down, which the early returns in
    // updateDisplayedOpacity and updateDisplayedColor rely on.
    child->updateDisplayedOpacity(_cascadeOpacity ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColor ? _displayedColor : Color3B::WHITE);
    if (_running) {
        child->onEnter();
        // While the entry transition is still under way the child is not told here; this node's
        // own onEnterTransitionDidFinish reaches it later.
        if (_transitionFinished && child->_parent == this && child->_running) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// With duplicate tags the first in the current order of `_children` wins, and a sort can change
// which one that is. Asking for INVALID_TAG finds the first child whose tag was never set.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

// Checks all direct children before going deeper, then searches each child's branch to its end
// before the next. A match three levels down in the first branch therefore beats one two levels
// down in the second. This node's own name is not tested.
Node* Node::findChild(const std::string& name) const {
    if (Node* direct = getChildByName(name)) return direct;
    for (Node* child : _children) {
        if (Node* found = child->findChild(name)) return found;
    }
    return nullptr;
}

// A node whose topmost ancestor is not a Scene gets null; a Scene without a parent gets itself.
Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // Goes through the parent's virtual removeChild, so an override there sees this removal too.
    // The parent's reference may be the last one, so the node may be gone when this returns.
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(std::size_t(it - _children.begin()), cleanup);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // Kept alive through its exit call-backs, which may change this node's children.
    RefPtr<Node> child(_children[index]);
    if (child->_running) {
        // The exit calls run while the child is still linked, so they can still reach the parent
        // and the scene.
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, actions and schedules stay registered but paused, and go on when the node
    // enters again.
    if (cleanup) child->cleanup();
    if (child->_parent != this) return;  // an exit call-back already removed it
    // Looked up afresh because the call-backs may have added, removed or sorted children, which
    // makes `index` stale.
    auto it = std::find(_children.begin(), _children.end(), child.get());
    if (it == _children.end()) return;
    _children.erase(it);
    child->_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Works on a retained copy, as exit call-backs may change `_children`. Children they remove
    // are skipped by the parent test, and children they add stay.
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children) {
        if (child->_parent == this) removeChild(child.get(), cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // A fresh number puts the child after its equals even when z stays the same: with A (1) and B
    // (2) both at z 0, reordering A to 0 gives it 3 and draws it after B. setLocalZOrder instead
    // returns early for an unchanged z.
    child->_orderOfArrival = g_nextOrderOfArrival++;
    _reorderDirty = true;
    markSortPending();
}

void Node::markSortPending() {
    // Climbs to the root without stopping at a node already marked: a visit clears the flag on an
    // ancestor but leaves it on a hidden child below, so a set flag says nothing about the nodes
    // above. The two flags are cleared by different walks, hence both are set.
    for (Node* node = this; node; node = node->_parent) {
        node->_sortPending = true;
        node->_sortPendingAnywhere = true;
    }
}

void Node::sortChildrenWherePending() {
    if (!_sortPendingAnywhere) return;
    _sortPendingAnywhere = false;
    sortAllChildren();
    for (Node* child : _children) child->sortChildrenWherePending();
}

void Node::setLocalZOrder(int localZOrder) {
    if (_localZOrder == localZOrder) return;
    if (_parent) {
        _parent->reorderChild(this, localZOrder);
    } else {
        _localZOrder = localZOrder;
    }
}

void Node::sortAllChildren() {
    if (!_reorderDirty) return;
    // Arrival numbers differ between siblings, so the order is total and an unstable sort is
    // enough. For (z, arrival) pairs (0, 5), (-1, 7), (0, 3) the result is (-1, 7), (0, 3), (0,
    // 5).
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderDirty = false;
}

// Geometry

void Node::setPosition(const Vec2& position) {
    _position = position;
    // Only this node's matrix goes stale. World transforms are composed from the parent chain on
    // each request, so descendants need no mark.
    _transformDirty = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    _transformDirty = true;
}

Vec2 Node::getAnchorPointInPoints() const {
    // In the node's own unscaled space: anchor (0.5, 0.5) with content size 100 x 40 gives (50,
    // 20).
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _transformDirty = true;
}

void Node::setScale(float scale) {
    // Writes both fields directly, so a subclass that overrides setScaleX and setScaleY must
    // override this one as well. The two-argument overload does go through those setters.
    _scaleX = _scaleY = scale;
    _transformDirty = true;
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    _transformDirty = true;
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    _transformDirty = true;
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    _transformDirty = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    _transformDirty = true;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(Vec2(), _contentSize));
}

// Rebuilds the cached matrix when a setter has marked it stale. The returned reference is to that
// cache, so its contents change with a later rebuild; copy it to keep a value.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        // Scale, then rotate clockwise about the anchor point, then move the anchor (or, when it
        // is ignored for positioning, the unrotated bottom-left corner) to the position.
        float radians = degreesToRadians(_rotation);
        float c = _rotation == 0 ? 1 : std::cos(radians);
        float s = _rotation == 0 ? 0 : std::sin(radians);
        AffineTransform& t = _transform;
        t.a = c * _scaleX;
        // The minus sign makes positive angles clockwise with y up: at 90 degrees and scale 1, the
        // point (1, 0) goes to (0, -1).
        t.b = -s * _scaleX;
        t.c = s * _scaleY;
        t.d = c * _scaleY;
        Vec2 anchor = getAnchorPointInPoints();
        Vec2 position = _position;
        if (_ignoreAnchorPointForPosition) position += anchor;
        // Chosen so that the anchor lands on `position`. With anchor (50, 20), position (200,
        // 100), scale 2 and no rotation, the origin goes to (100, 60). At scale 1 with the anchor
        // ignored, position becomes (250, 120) and the origin goes to (200, 100).
        t.tx = position.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = position.y - (t.b * anchor.x + t.d * anchor.y);
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The order matters: the node's own transform applies first, then each ancestor's outwards,
    // the same composition visit builds on its way down.
    for (const Node* p = _parent; p; p = p->_parent) t = t.concat(p->getNodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The anchor offset is in node space, so it is subtracted after the conversion here and added
    // before it in convertToWorldSpaceAR.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    // `touch` must not be null. Its location is taken as a world point.
    return convertToNodeSpace(touch->getLocation());
}

// Colour

inline uint8_t Node::parentDisplayedOpacity() const {
    // 255, and white for colour, are the neutral factors, used for a root and under a parent that
    // does not cascade.
    return _parent && _parent->_cascadeOpacity ? _parent->_displayedOpacity : 255;
}

inline Color3B Node::parentDisplayedColor() const {
    return _parent && _parent->_cascadeColor ? _parent->_displayedColor : Color3B::WHITE;
}

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    // With a parent that shows 128, setting 128 displays 64, while getOpacity still returns 128.
    updateDisplayedOpacity(parentDisplayedOpacity());
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    updateDisplayedColor(parentDisplayedColor());
}

// Every child always shows what its parent passes down (an added child takes it on arrival, and
// each change below is passed on), so a displayed value that stays the same changes nothing below.

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    const uint8_t displayed = multiply(_realOpacity, parentOpacity);
    if (displayed == _displayedOpacity) return;
    _displayedOpacity = displayed;
    passOpacityToChildren();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    const Color3B displayed = multiply(_realColor, parentColor);
    if (displayed == _displayedColor) return;
    _displayedColor = displayed;
    passColorToChildren();
}

void Node::passOpacityToChildren() {
    // Each level multiplies the already truncated value above it: three nested nodes at opacity
    // 200 display 200, 156 and 122.
    uint8_t passed = _cascadeOpacity ? _displayedOpacity : 255;
    for (Node* child : _children) child->updateDisplayedOpacity(passed);
}

void Node::passColorToChildren() {
    Color3B passed = _cascadeColor ? _displayedColor : Color3B::WHITE;
    for (Node* child : _children) child->updateDisplayedColor(passed);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacity = enabled;
    // Set directly, since updateDisplayedOpacity would return early on an equal value and leave
    // the children untouched. Turning the cascade off on a node that shows 128 must still send
    // them 255.
    _displayedOpacity = multiply(_realOpacity, parentDisplayedOpacity());
    // What the children are passed may change even when this node's own value does not.
    passOpacityToChildren();
}

void Node::setCascadeColorEnabled(bool enabled) {
    _cascadeColor = enabled;
    _displayedColor = multiply(_realColor, parentDisplayedColor());
    passColorToChildren();
}

// Drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // A hidden node keeps its pending-sort flags; setVisible passes them up to the ancestors when
    // it is shown again.
    if (!_visible) return;
    if (renderer.discardsQuads()) {
        // Nothing is seen: no transforms, no quads, but the children are sorted as a draw sorts
        // them, wherever some are waiting.
        if (!_sortPending) return;
        // The drawing path below sorts without clearing this flag, so a later quad-less visit may
        // come down once more, find nothing to sort and clear it.
        _sortPending = false;
        sortAllChildren();
        // Only a shown child with children waiting below it has anything to do.
        for (Node* child : _children) {
            if (child->_visible && child->_sortPending) child->visit(renderer, parentToWorld);
        }
        return;
    }
    const AffineTransform world = getNodeToParentTransform().concat(parentToWorld);
    sortAllChildren();
    std::size_t i = 0;
    // After the sort the negative z values are in front, so one index splits the list: for z -2,
    // -1, 0, 3 this loop stops at 2, the node draws itself, and the second loop takes the last
    // two.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) {
        _children[i]->visit(renderer, world);
    }
    draw(renderer, world);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const AffineTransform&) {}

// Actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node outside the running scene starts paused; resume, called from
    // `onEnter`, sets it going.
    actionManager().addAction(action, this, !isActive());
    return action;
}

void Node::stopAllActions() {
    if (hasEngineMark(kActionsMark)) actionManager().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) { actionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// Schedules

void Node::scheduleUpdate() {
    // The lambda holds a bare `this`, so the timer must be gone before the node is; the destructor
    // sees to that. The call is virtual and reaches a subclass's `update`.
    scheduler().scheduleUpdate(this, [this](float dt) { update(dt); }, !isActive());
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const Timers::Callback& callback, float interval, const std::string& key) {
    scheduler().schedule(callback, this, interval, Timers::kRepeatForever, 0, !isActive(), key);
}

void Node::schedule(const Timers::Callback& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    scheduler().schedule(callback, this, interval, repeat, delay, !isActive(), key);
}

void Node::scheduleOnce(const Timers::Callback& callback, float delay, const std::string& key) {
    // Repeat 0 means one call. With no delay the first call falls after one interval, here 0, so
    // it comes on a tick and not inside this call.
    scheduler().schedule(callback, this, 0, 0, delay, !isActive(), key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }

void Node::unscheduleAllCallbacks() {
    if (hasEngineMark(kScheduledMark)) scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }

void Node::pause() {
    // Remembered even outside the running scene, so actions and schedules added later start paused
    // too.
    _paused = true;
    pauseOwnWork();
}

void Node::resume() {
    _paused = false;
    // Before the node has entered, only the flag is cleared; the work itself waits for `onEnter`,
    // which calls this again.
    if (!_running) return;
    if (hasEngineMark(kScheduledMark)) scheduler().resumeTarget(this);
    if (hasEngineMark(kActionsMark)) actionManager().resumeTarget(this);
}

// Leaves `_paused` alone, so leaving the scene does not look like a call to pause().
void Node::pauseOwnWork() {
    if (hasEngineMark(kScheduledMark)) scheduler().pauseTarget(this);
    if (hasEngineMark(kActionsMark)) actionManager().pauseTarget(this);
}

// Lifecycle

void Node::callOnChildren(void (Node::*callback)()) {
    if (_children.empty()) return;
    // A snapshot, each child retained: call-backs may add or remove children. A child removed
    // meanwhile is skipped. Nested calls stack their snapshots above this one and take them off
    // before they return; the buffer may move meanwhile, so it is read by index.
    std::vector<Node*>& snapshots = g_lifecycleSnapshots;
    const std::size_t begin = snapshots.size();
    for (Node* child : _children) {
        child->retain();
        snapshots.push_back(child);
    }
    const std::size_t end = snapshots.size();
    for (std::size_t i = begin; i < end; ++i) {
        Node* child = snapshots[i];
        // The pointer names a virtual method, so the child's override runs.
        if (child->_parent == this) (child->*callback)();
    }
    for (std::size_t i = begin; i < end; ++i) snapshots[i]->release();
    // Nested calls have already cut the buffer back to `end`, so this drops just this call's
    // entries. If this call holds entries 0 to 2, a nested one starts at 3 and shrinks the buffer
    // to 3 again.
    snapshots.resize(begin);
}

void Node::onEnter() {
    // Must come before resume, which does nothing for a node that is not running, and before the
    // children. A child added during the walk is not in the snapshot, but insertChild sees the
    // flag and enters it, so it is not missed.
    _running = true;
    _transitionFinished = false;
    resume();
    callOnChildren(&Node::onEnter);
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk for the same reason: a child added by a call-back gets this call from
    // insertChild.
    _transitionFinished = true;
    callOnChildren(&Node::onEnterTransitionDidFinish);
}

void Node::onExitTransitionDidStart() {
    _transitionFinished = false;
    callOnChildren(&Node::onExitTransitionDidStart);
}

void Node::onExit() {
    // Cleared first, so a child added by an exit call-back is not entered into a scene that is
    // being left.
    _running = false;
    pauseOwnWork();
    callOnChildren(&Node::onExit);
}

// Ends the work of the subtree but keeps its structure: children stay attached, and event
// listeners stay until the destructor drops them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : _children) child->cleanup();
}

}  // namespace engine
