// The base of the touchable interface elements: enabled/bright/highlighted states, hit tests on
// the transformed bounds that respect clipping parents, touch and click listeners.
#pragma once

#include "engine/runtime/EventListener.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class SpriteFrame;
class Touch;
}

namespace engine::ui {

class ScrollView;

/// A touch-enabled widget claims a touch that begins inside it (and inside every clipping parent)
/// while it is enabled and visible with all its ancestors; by default it swallows the touch. A
/// click is a touch that began on it and ends on it. Inside a ScrollView, a touch that turns into
/// a drag is handed to the scroll view and ends as cancelled for the widget.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    /// Accepted where images are loaded, for familiarity; names are always looked up as a loaded
    /// frame first and then as a file, whichever is given.
    enum class TextureResType { LOCAL, PLIST };
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    ENGINE_CREATE_FUNC(Widget)
    bool init() override;

    /// A disabled widget ignores touches (and shows its disabled look where it has one).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    /// Not bright: drawn in its disabled look, still touchable if enabled.
    virtual void setBright(bool bright) { _bright = bright; }
    bool isBright() const { return _bright; }
    /// True while a claimed touch is on the widget.
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted) { _highlighted = highlighted; }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }

    void addTouchEventListener(const ccWidgetTouchCallback& callback) { _touchCallback = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { _clickCallback = callback; }

    /// Whether the world point lies inside the widget's transformed bounds.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// Whether every clipping ancestor shows the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    /// The widget's touchable rectangle in its own space.
    virtual Rect getHitRect() const { return Rect({0, 0}, getContentSize()); }
    /// Called when a click completes (before the click listener).
    virtual void releaseUpEvent() {}
    bool isVisibleInTree() const;
    /// Draws `frame` stretched over the content box, zoomed about its centre, tinted by the
    /// displayed colour and opacity. Nothing for a null frame.
    void drawFrame(Renderer& renderer, const AffineTransform& nodeToWorld, const SpriteFrame* frame,
                   float zoom = 1, bool flipX = false, bool flipY = false) const;
    ScrollView* enclosingScrollView() const;

private:
    void fireTouch(TouchEventType type);

    bool _enabled = true, _bright = true, _highlighted = false;
    bool _touchEnabled = false, _swallowTouches = true;
    bool _touchStolen = false;
    RefPtr<EventListenerTouchOneByOne> _listener;
    ccWidgetTouchCallback _touchCallback;
    ccWidgetClickCallback _clickCallback;
};

}  // namespace engine::ui
