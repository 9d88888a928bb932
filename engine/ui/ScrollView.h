// A scrolling window onto a larger container: drag with inertia, bounds with bounce, clipping,
// offsets set with or without animation, and a delegate told of every offset change.
#pragma once

#include "engine/runtime/EventListener.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    /// After every change of the content offset: drags, inertia, animations and direct sets.
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
};

/// Children added to the scroll view go into its container; the container's position is the
/// content offset, from (view - content) (scrolled to the far end) up to (0, 0) (the start).
/// `setContentSize` sizes the container; the view size is the visible window, from the scroll
/// view's lower-left corner. A touch on a widget inside that turns into a drag (more than
/// kDragThreshold points) scrolls the view and no longer counts as a tap on the widget.
class ScrollView : public Widget {
public:
    enum class Direction { NONE, HORIZONTAL, VERTICAL, BOTH };
    static constexpr float kDragThreshold = 8;
    /// A notch of the mouse wheel moves the content this far, easing there in kWheelDuration.
    static constexpr float kWheelStep = 160;
    static constexpr float kWheelDuration = 0.15f;

    ENGINE_CREATE_FUNC(ScrollView)
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;

    void setViewSize(const Size& size) { _viewSize = size; }
    const Size& getViewSize() const { return _viewSize; }
    Node* getContainer() const { return _container.get(); }
    void setContainer(Node* container);
    /// The container's size (what scrolls).
    void setContentSize(const Size& size) override;

    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    /// Off: offsets never leave the bounds, even while dragging.
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isBounceable() const { return _bounceable; }
    void setClippingToBounds(bool clipping) { _clipping = clipping; }
    bool isClippingToBounds() const { return _clipping; }
    /// Not owned.
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    /// Moves the container; animated, it eases there in 0.15 s, telling the delegate each frame.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }
    bool isDragging() const { return _dragging; }
    /// True while the offset moves by itself (inertia, bounce back or an animation).
    bool isScrolling() const { return _animating || _decelerating; }

    /// The view rectangle in world space.
    Rect getViewRectInWorld() const;

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void onEnter() override;
    void onExit() override;
    /// A turn of the mouse wheel over the view scrolls it (content down for lines > 0) along its
    /// direction, within its bounds; turns in a row add up.
    void scrollByWheel(float lines);
    void update(float dt) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    /// Called by widgets inside it with the touches they claimed.
    void interceptTouchBegan(Touch* touch);
    void interceptTouchMoved(Touch* touch);
    void interceptTouchEnded(Touch* touch);

protected:
    Rect getHitRect() const override { return Rect({0, 0}, _viewSize); }

private:
    Vec2 clampOffset(const Vec2& offset) const;
    Vec2 project(const Vec2& v) const;
    void moveOffset(const Vec2& offset);
    void startBounceBackIfNeeded();

    RefPtr<Node> _container;
    Size _viewSize;
    Direction _direction = Direction::VERTICAL;
    bool _bounceable = true, _clipping = true;
    ScrollViewDelegate* _delegate = nullptr;

    bool _tracking = false, _dragging = false, _decelerating = false, _animating = false;
    Vec2 _touchStart, _dragSinceFrame, _velocity;
    Vec2 _animFrom, _animTo;
    RefPtr<EventListenerMouse> _wheelListener;
    float _animTime = 0, _animDuration = 0;
};

}  // namespace engine::ui
