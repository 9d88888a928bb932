// Widget touch handling.
#include "engine/ui/Widget.h"

#include "engine/render/internal/QuadBuilder.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Touch.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

// Turns touches into highlight changes, touch callbacks and clicks. setTouchEnabled registers a
// listener that forwards to the four onTouch handlers; onTouchBegan decides whether the widget
// claims the touch, and the other three follow a claimed one to its end. At each stage a claimed
// touch is also passed to the nearest enclosing ScrollView, which may turn it into a drag.
// _touchStolen records that takeover, so the widget reports CANCELED once and then stays silent.
bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) _highlighted = false;
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (enabled) {
        // The early return above keeps a second listener from being registered over the first. The
        // stored swallow setting is applied here because setSwallowTouches may have run while
        // there was no listener.
        _listener = EventListenerTouchOneByOne::create();
        _listener->setSwallowTouches(_swallowTouches);
        _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        dispatcher->addEventListenerWithSceneGraphPriority(_listener.get(), this);
    } else if (_listener) {
        dispatcher->removeEventListener(_listener.get());
        _listener.reset();
        _highlighted = false;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_listener) _listener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Converting the point rather than the rectangle makes the position, scale and rotation of the
    // whole parent chain count.
    Vec2 local = convertToNodeSpace(worldPoint);
    return getHitRect().containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        // Every clipping scroll view on the way up has to show the point, so the walk goes on past
        // the nearest one.
        auto* scroll = dynamic_cast<ScrollView*>(p);
        if (scroll && scroll->isClippingToBounds() && !scroll->getViewRectInWorld().containsPoint(worldPoint))
            return false;
    }
    return true;
}

bool Widget::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

ScrollView* Widget::enclosingScrollView() const {
    for (Node* p = getParent(); p; p = p->getParent())
        if (auto* scroll = dynamic_cast<ScrollView*>(p)) return scroll;
    return nullptr;
}

void Widget::drawFrame(Renderer& renderer, const AffineTransform& m, const SpriteFrame* frame, float zoom,
                       bool flipX, bool flipY) const {
    if (!frame) return;
    const Size& size = getContentSize();
    FrameDraw d;
    d.frame = frame;
    d.size = size * zoom;
    // Half of the size difference goes to each side, which keeps the centre fixed: a width of 100
    // at zoom 1.2 is drawn 120 wide from x = -10.
    d.origin = Vec2(size.width * (1 - zoom) / 2, size.height * (1 - zoom) / 2);
    d.flipX = flipX;
    d.flipY = flipY;
    d.color = displayedColor4B(getDisplayedColor(), getDisplayedOpacity());
    emitFrame(renderer, m, d);
}

void Widget::fireTouch(TouchEventType type) {
    // The listener may remove this widget: keep it alive for the rest of the handler.
    RefPtr<Widget> keep(this);
    if (_touchCallback) _touchCallback(this, type);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    _touchStolen = false;
    if (!_enabled || !_touchEnabled || !isVisibleInTree()) return false;
    const Vec2& p = touch->getLocation();
    if (!hitTest(p) || !isClippingParentContainsPoint(p)) return false;
    setHighlighted(true);
    if (ScrollView* scroll = enclosingScrollView()) scroll->interceptTouchBegan(touch);
    fireTouch(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (_touchStolen) {
        if (ScrollView* scroll = enclosingScrollView()) scroll->interceptTouchMoved(touch);
        return;
    }
    if (ScrollView* scroll = enclosingScrollView()) {
        scroll->interceptTouchMoved(touch);
        // Asked after interceptTouchMoved, since that call can start the drag. Later moves take
        // the branch at the top, which feeds the scroll view without firing MOVED.
        if (scroll->isDragging()) {
            _touchStolen = true;
            setHighlighted(false);
            fireTouch(TouchEventType::CANCELED);
            return;
        }
    }
    const Vec2& p = touch->getLocation();
    setHighlighted(hitTest(p) && isClippingParentContainsPoint(p));
    fireTouch(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    // _clickCallback is read after releaseUpEvent and fireTouch, either of which may run code that
    // removes the widget; the reference inside fireTouch is gone by then.
    RefPtr<Widget> keep(this);
    if (ScrollView* scroll = enclosingScrollView()) scroll->interceptTouchEnded(touch);
    if (_touchStolen) {
        _touchStolen = false;
        return;
    }
    const Vec2& p = touch->getLocation();
    // _enabled is checked again, so a widget disabled during the touch ends with CANCELED and no
    // click.
    bool inside = _enabled && hitTest(p) && isClippingParentContainsPoint(p);
    setHighlighted(false);
    if (inside) {
        releaseUpEvent();
        fireTouch(TouchEventType::ENDED);
        if (_clickCallback) _clickCallback(this);
    } else {
        fireTouch(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (ScrollView* scroll = enclosingScrollView()) scroll->interceptTouchEnded(touch);
    // Copied before the reset, because a stolen touch has already sent its CANCELED from
    // onTouchMoved.
    bool stolen = _touchStolen;
    _touchStolen = false;
    setHighlighted(false);
    if (!stolen) fireTouch(TouchEventType::CANCELED);
}

}  // namespace engine::ui
