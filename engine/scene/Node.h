// The scene-graph node: hierarchy, geometry, colour, actions, schedules and lifecycle.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/NodeServices.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Scene;
class Touch;

/// A node retains its children and its user object; it holds its parent without a reference.
///
/// Children are drawn in ascending local z order; children of equal z keep the order they were
/// added in (a reordered child goes after the others of its new z). `visit` draws children with
/// z < 0, then the node itself (`draw`), then the rest.
///
/// Lifecycle: a node becomes "running" when it joins the running scene (`onEnter`, children
/// after their parent), and `onEnterTransitionDidFinish` follows once the scene's entry transition
/// is over (at once for a node added to a scene already shown). Leaving calls
/// `onExitTransitionDidStart` then `onExit`. Overrides must call the base version.
///
/// Actions, schedules and event listeners of a node run only while it is running and not paused.
/// `pause()` stops them for this node alone (not its children); `onEnter` resumes them.
/// Cleanup (removal with cleanup, the default) stops its actions and schedules, recursively.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ENGINE_CREATE_FUNC(Node)
    Node();
    virtual bool init();
    ~Node() override;

    // Hierarchy

    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    /// The first direct child with this tag or name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    /// Depth-first search of the whole subtree (children before grandchildren of later children).
    Node* findChild(const std::string& name) const;
    /// In the order they were added, until the next visit or `sortAllChildren` sorts them by z.
    const std::vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    /// The scene this node is in, or null.
    Scene* getScene() const;

    /// Removes from the parent with cleanup.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return _localZOrder; }
    /// Sorts the children by (z, order of arrival) if anything changed.
    void sortAllChildren();
    /// Rises with every addition or reorder: among children of equal z the lower one is drawn first.
    unsigned long getOrderOfArrival() const { return _orderOfArrival; }
    /// Sorts the children of every node of the subtree that has some waiting, hidden ones too, so
    /// what a full walk of the tree would leave sorted is sorted, going down only where needed.
    void sortChildrenWherePending();

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // Geometry (parent's space, points, y up)

    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    /// Fraction of the content size that sits on the position, rotates and scales in place.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /// The x scale (the common case of equal scales).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /// Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    /// When set, the position places the bottom-left corner instead of the anchor point.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setVisible(bool visible) {
        _visible = visible;
        // Children left unsorted while hidden are sorted by the next visit that reaches them.
        if (visible && _sortPending && _parent) _parent->markSortPending();
    }
    bool isVisible() const { return _visible; }

    /// (0, 0, content size) in the parent's space.
    Rect getBoundingBox() const;
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }
    /// Through every ancestor, to the scene's space (the scene sits at the world origin).
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The touch's location in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // Colour. Displayed values combine this node's with its ancestors' (when they cascade).

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    /// On by default: a node's opacity and colour multiply into its children's.
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    /// Recomputes the displayed opacity from the parent's displayed one, then the children's.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // Drawing

    /// Draws the subtree: sorts children, visits those with z < 0, draws itself, visits the rest.
    /// Invisible nodes draw nothing, children included.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Emits this node's own quads; a plain node draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    // Actions (run by the director's ActionManager)

    /// Starts `action` on this node and returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Schedules (run by the runtime's timers, the director's Scheduler, after the actions)

    /// Calls the virtual `update(dt)` every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    /// Calls `callback(elapsed)` every `interval` seconds (every frame for 0) under `key`.
    void schedule(const Timers::Callback& callback, float interval, const std::string& key);
    void schedule(const Timers::Callback& callback, const std::string& key) {
        schedule(callback, 0, key);
    }
    /// `repeat` + 1 calls, the first after `delay` seconds (after one interval when 0).
    void schedule(const Timers::Callback& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    /// Calls `callback` once, `delay` seconds from now.
    void scheduleOnce(const Timers::Callback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    /// Stops this node's actions, schedules and event listeners until `resume` (or `onEnter`).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }

    // Lifecycle

    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions and schedules of the whole subtree.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    /// True between `onEnterTransitionDidFinish` and `onExitTransitionDidStart`.
    bool isTransitionFinished() const { return _transitionFinished; }

    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    /// Retained until replaced or the node dies.
    void setUserObject(Ref* object) { _userObject = object; }
    Ref* getUserObject() const { return _userObject.get(); }

protected:
    Timers& scheduler() const;
    NodeActions& actionManager() const;
    /// Active means: in the running scene and not paused.
    bool isActive() const { return _running && !_paused; }
    void markTransformDirty() { _transformDirty = true; }

    std::vector<Node*> _children;  ///< each retained
    Node* _parent = nullptr;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;

    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE, _displayedColor = Color3B::WHITE;
    bool _cascadeOpacity = true, _cascadeColor = true;

private:
    void markSortPending();  // this node and every ancestor
    void insertChild(Node* child, int localZOrder);
    void detachChild(std::size_t index, bool cleanup);
    void callOnChildren(void (Node::*callback)());
    void passOpacityToChildren();
    /// Pauses this node's actions and schedules, where it has any.
    void pauseOwnWork();
    void passColorToChildren();
    uint8_t parentDisplayedOpacity() const;
    Color3B parentDisplayedColor() const;

    int _localZOrder = 0;
    unsigned long _orderOfArrival = 0;
    bool _reorderDirty = false;
    // This node or one below it has children waiting to be sorted: a visit that draws nothing
    // goes down only where this is set.
    bool _sortPending = false;
    // The same for `sortChildrenWherePending`, which also goes below hidden nodes.
    bool _sortPendingAnywhere = false;
    int _tag = INVALID_TAG;
    std::string _name;

    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;

    bool _running = false;
    bool _transitionFinished = false;
    bool _paused = false;

    void* _userData = nullptr;
    RefPtr<Ref> _userObject;
};

}  // namespace engine
