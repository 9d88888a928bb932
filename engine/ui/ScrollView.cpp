// ScrollView: dragging, inertia, bounce back, animated offsets and clipping.
#include "engine/ui/ScrollView.h"

#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// Moves a container node behind a fixed view rectangle, and children added to the view go into
// that container. Touches, the wheel and callers all change the container's position through
// moveOffset, which also tells the delegate. Between events update carries the motion on: a
// tracked touch comes first, then an animated offset, then inertia after a release. Starting one
// of these clears the flags of the others, and a glide that ends outside the scroll range hands
// over to a short animation back.
constexpr float kDecelerationPerFrame = 0.95f;  // velocity kept per 1/60 s of inertia
constexpr float kStopSpeed = 10;                // points per second
constexpr float kBounceDuration = 0.2f;
constexpr float kAnimatedOffsetDuration = 0.15f;
}  // namespace

bool ScrollView::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0, 0});
    setTouchEnabled(true);
    // The container has to exist before the offset and child methods run, as they use it without a
    // null test.
    setContainer(Node::create());
    return true;
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    ScrollView* view = create();
    view->setViewSize(viewSize);
    if (container) view->setContainer(container);
    return view;
}

void ScrollView::setContainer(Node* container) {
    // Null is ignored, so a container once set is only ever replaced, not taken away.
    if (!container || container == _container.get()) return;
    if (_container) Node::removeChild(_container.get(), true);
    _container = container;
    // The base class's addChild is named on purpose: the view's own would send the child into the
    // container.
    Node::addChild(container, 0);
}

void ScrollView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // The size given is that of the content. The visible part is _viewSize, which is kept apart
    // from it.
    if (_container) _container->setContentSize(size);
}

void ScrollView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }

void ScrollView::addChild(Node* child, int localZOrder) {
    // The container itself must go to the base class, or it would be added to itself.
    if (child == _container.get()) Node::addChild(child, localZOrder);
    else _container->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) { _container->addChild(child, localZOrder, tag); }

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _container->addChild(child, localZOrder, name);
}

Vec2 ScrollView::minContainerOffset() const {
    Size content = _container->getContentSize();
    // A view 300 wide over content 1000 wide at scale 1 gives -700, the offset that shows the
    // right end. Content narrower than the view gives 0, which leaves no room to scroll.
    return {std::min(0.f, _viewSize.width - content.width * _container->getScaleX()),
            std::min(0.f, _viewSize.height - content.height * _container->getScaleY())};
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {clampf(offset.x, lo.x, hi.x), clampf(offset.y, lo.y, hi.y)};
}

Vec2 ScrollView::project(const Vec2& v) const {
    switch (_direction) {
        // With NONE each movement becomes zero and cannot pass the drag threshold.
        case Direction::NONE: return {};
        case Direction::HORIZONTAL: return {v.x, 0};
        case Direction::VERTICAL: return {0, v.y};
        case Direction::BOTH: return v;
    }
    return v;
}

Vec2 ScrollView::getContentOffset() const { return _container->getPosition(); }

void ScrollView::moveOffset(const Vec2& offset) {
    _container->setPosition(offset);
    // The delegate may remove or re-point this view.
    RefPtr<ScrollView> keep(this);
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedOffsetDuration);
        return;
    }
    // A direct jump ends any running motion, otherwise the next update would move the content away
    // again.
    _animating = false;
    _decelerating = false;
    // A bouncing view takes the offset as given, even outside the range; any other is held within
    // it.
    moveOffset(_bounceable ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    _decelerating = false;
    // Finishing at once here also keeps a zero duration from becoming a divisor in update.
    if (seconds <= 0) {
        _animating = false;
        moveOffset(offset);
        return;
    }
    _animating = true;
    _animFrom = getContentOffset();
    _animTo = offset;
    _animTime = 0;
    _animDuration = seconds;
}

Rect ScrollView::getViewRectInWorld() const {
    return getNodeToWorldTransform().applyToRect(Rect({0, 0}, _viewSize));
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!_clipping) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    AffineTransform world = getNodeToParentTransform().concat(parentToWorld);
    // The clip is the box around the transformed view rectangle. Each push needs its pop, so
    // nothing may return between the two.
    renderer.pushClip(world.applyToRect(Rect({0, 0}, _viewSize)));
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

void ScrollView::onEnter() {
    Widget::onEnter();
    scheduleUpdate();
    // The test keeps a second onEnter without an onExit from registering another wheel listener.
    if (!_wheelListener) {
        _wheelListener = EventListenerMouse::create();
        _wheelListener->onMouseScroll = [this](EventMouseScroll* event) {
            // Outside the view the event is not stopped, so views further on can still take it.
            if (!isVisibleInTree() || !getViewRectInWorld().containsPoint(event->getLocation())) return;
            scrollByWheel(event->getLines());
            event->stopPropagation();
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_wheelListener.get(), this);
    }
}

void ScrollView::onExit() {
    if (_wheelListener) {
        // The listener's lambda holds a bare `this`, so it must leave the dispatcher while the
        // view still exists.
        Director::getInstance()->getEventDispatcher()->removeEventListener(_wheelListener.get());
        _wheelListener.reset();
    }
    Widget::onExit();
}

void ScrollView::scrollByWheel(float lines) {
    if (_dragging || _direction == Direction::NONE) return;
    // Turns in a row add up: each one moves on from where the last one is heading.
    const Vec2 from = _animating ? _animTo : getContentOffset();
    Vec2 step(0, 0);
    if (_direction == Direction::VERTICAL || _direction == Direction::BOTH) step.y = -lines * kWheelStep;
    if (_direction == Direction::HORIZONTAL) step.x = lines * kWheelStep;
    // The target is clamped even for a bouncing view, so further turns at an end do not pile up
    // distance that would have to be undone.
    setContentOffsetInDuration(clampOffset(from + step), kWheelDuration);
}

void ScrollView::startBounceBackIfNeeded() {
    Vec2 offset = getContentOffset();
    Vec2 inside = clampOffset(offset);
    if (inside != offset) setContentOffsetInDuration(inside, kBounceDuration);
}

void ScrollView::update(float dt) {
    // Time is a divisor below, so a step of zero must not get through.
    if (dt <= 0) return;
    if (_tracking) {
        // Speed is the distance since the last update over its time: 8 points in 0.016 s make 500
        // points per second. A finger held still brings it to zero, so letting go then starts no
        // glide.
        if (_dragging) _velocity = _dragSinceFrame / dt;
        _dragSinceFrame = {};
        return;
    }
    if (_animating) {
        _animTime += dt;
        float t = std::min(1.f, _animTime / _animDuration);
        // Fast at first, then slowing: halfway through the time, 1 - 0.5 * 0.5 = 0.75 of the way
        // is done.
        float eased = 1 - (1 - t) * (1 - t);  // quadratic ease out
        // Cleared before the move, so an animation that the delegate starts from its callback is
        // not cancelled afterwards.
        if (t >= 1) _animating = false;
        moveOffset(_animFrom + (_animTo - _animFrom) * eased);
        return;
    }
    if (_decelerating) {
        Vec2 offset = getContentOffset() + _velocity * dt;
        Vec2 inside = clampOffset(offset);
        // The exponent counts sixtieths of a second, so the glide hardly depends on the frame
        // rate: a step of 1/30 s keeps 0.95 squared, about 0.90.
        float keep = std::pow(kDecelerationPerFrame, dt * 60);
        if (!_bounceable) {
            // Against an end the motion along that axis stops.
            if (inside.x != offset.x) _velocity.x = 0;
            if (inside.y != offset.y) _velocity.y = 0;
            offset = inside;
        } else if (inside != offset) {
            // This cubes the factor: 0.95 becomes about 0.86.
            keep *= keep * keep;  // past the end: stop much sooner
        }
        _velocity *= keep;
        moveOffset(offset);
        if (_velocity.length() < kStopSpeed) {
            _decelerating = false;
            startBounceBackIfNeeded();
        }
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!isEnabled() || !isVisibleInTree()) return false;
    const Vec2& p = touch->getLocation();
    if (!hitTest(p) || !isClippingParentContainsPoint(p)) return false;
    interceptTouchBegan(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) { interceptTouchMoved(touch); }
void ScrollView::onTouchEnded(Touch* touch, Event*) { interceptTouchEnded(touch); }
void ScrollView::onTouchCancelled(Touch* touch, Event*) { interceptTouchEnded(touch); }

void ScrollView::interceptTouchBegan(Touch* touch) {
    // A new touch halts any glide or animation where it is; whether it becomes a drag is decided
    // by the moves that follow.
    _tracking = true;
    _dragging = false;
    _decelerating = false;
    _animating = false;
    _velocity = {};
    _dragSinceFrame = {};
    _touchStart = convertToNodeSpace(touch->getLocation());
}

void ScrollView::interceptTouchMoved(Touch* touch) {
    if (!_tracking) return;
    Vec2 now = convertToNodeSpace(touch->getLocation());
    Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    if (!_dragging) {
        if (project(now - _touchStart).length() <= kDragThreshold) return;
        _dragging = true;
        // The drag counts from the point where the threshold was crossed, so the content does not
        // jump: with a threshold of 10, a finger 12 points along moves it by 2.
        before = _touchStart + project(now - _touchStart).getNormalized() * kDragThreshold;
    }
    Vec2 delta = project(now - before);
    Vec2 offset = getContentOffset();
    Vec2 next = offset + delta;
    if (_bounceable) {
        // Past an end the content follows at half speed, so 20 points of finger give 10 of
        // movement.
        if (clampOffset(next) != next) next = offset + delta * 0.5f;  // resistance past the ends
    } else {
        next = clampOffset(next);
    }
    // Adds up what the content really moved, resistance and clamping included, as several moves
    // can arrive within one frame.
    _dragSinceFrame += next - offset;
    moveOffset(next);
}

void ScrollView::interceptTouchEnded(Touch*) {
    if (!_tracking) return;
    _tracking = false;
    if (_dragging) {
        _dragging = false;
        // A release slower than kStopSpeed does not glide, so the way back into range has to start
        // here instead of in update.
        _decelerating = _velocity.length() >= kStopSpeed;
        if (!_decelerating) startBounceBackIfNeeded();
    }
}

}  // namespace engine::ui
