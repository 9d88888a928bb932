// The keyboard focus: its scopes, its moves between buttons, its taps and its ring.
#include "engine/ui/Focus.h"

#include "engine/base/Design.h"
#include "engine/render/internal/QuadBuilder.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Before every listener of the game, so a dialog's "every key stops here" does not hide the
// arrows from the focus.
constexpr int kListenerPriority = -1000;

// A button counts as lying in a direction when its centre is at least this far that way.
constexpr float kMinStep = 1;
// How much a sideways offset weighs against the distance straight ahead.
constexpr float kSidewaysWeight = 2;

Vec2 centreOf(const Rect& r) { return {r.getMidX(), r.getMidY()}; }

// Accepts buttons and check boxes, classes derived from them included, and turns down every other
// widget even when it hears touches. Visibility is not tested here, since walkVisible has already
// skipped hidden nodes.
bool isFocusable(const Node* node) {
    auto* widget = dynamic_cast<const Widget*>(node);
    if (!widget || !(dynamic_cast<const Button*>(node) || dynamic_cast<const CheckBox*>(node))) return false;
    // A button whose scene answers its touches with a listener of its own counts as well.
    return widget->isEnabled() &&
           (widget->isTouchEnabled() || Director::getInstance()->getEventDispatcher()->hasEventListenersFor(node));
}

// The search begins at the parent and ends at the innermost scroll view, so with nested views only
// that one is scrolled.
ScrollView* scrollViewAround(const Node* node) {
    for (Node* p = node->getParent(); p; p = p->getParent())
        if (auto* scroll = dynamic_cast<ScrollView*>(p)) return scroll;
    return nullptr;
}

// Scrolls the view around `widget`, if any, so that the widget shows whole with room to spare.
void scrollToShow(const Widget* widget) {
    ScrollView* scroll = scrollViewAround(widget);
    if (!scroll) return;
    const Rect world = Focus::worldBounds(widget);
    // Both corners go into the scroll view's own space, where its view size, offset and margin are
    // measured.
    const Vec2 low = scroll->convertToNodeSpace(world.origin);
    const Vec2 high = scroll->convertToNodeSpace(Vec2(world.getMaxX(), world.getMaxY()));
    const Size& view = scroll->getViewSize();
    Vec2 offset = scroll->getContentOffset();
    const float m = Focus::kScrollMargin;
    // The content moves with its offset. In a view 400 high with a margin of 40, a top edge at 390
    // is 30 too high, so the offset drops by 30. The top is tested first and wins when the widget
    // is too tall for both margins.
    if (high.y > view.height - m) offset.y -= high.y - (view.height - m);
    else if (low.y < m) offset.y += m - low.y;
    if (high.x > view.width - m) offset.x -= high.x - (view.width - m);
    else if (low.x < m) offset.x += m - low.x;
    const Vec2 least = scroll->minContainerOffset();
    // Near the ends of the content the margin gives way to the scroll range. The inner min keeps
    // the lower bound at or below zero, as std::clamp needs bounds in order.
    offset.x = std::clamp(offset.x, std::min(0.0f, least.x), 0.0f);
    offset.y = std::clamp(offset.y, std::min(0.0f, least.y), 0.0f);
    // Setting an offset stops a running animation or glide and calls the delegate, so an unchanged
    // one is not set. Without animation the new bounds hold at once for the ring and the next
    // arrow.
    if (!(offset == scroll->getContentOffset())) scroll->setContentOffset(offset, false);
}

// Preorder in drawing order (children sorted by z), below visible nodes only.
template <class Visit>
void walkVisible(Node* node, const Visit& visit) {
    // A hidden node takes its whole subtree out of the walk.
    if (!node->isVisible()) return;
    // False from the visitor skips only what lies below this node; its siblings are still walked.
    if (!visit(node)) return;
    for (Node* child : node->getChildren()) walkVisible(child, visit);
}

}  // namespace

Focus& Focus::getInstance() {
    // Never destroyed: popups freed late in the process's exit still take their scopes out.
    static Focus* focus = new Focus;
    return *focus;
}

void Focus::install() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Listeners of an earlier install go first, otherwise a repeated call would leave two sets
    // registered for the same events.
    if (_keys) dispatcher->removeEventListener(_keys.get());
    if (_touches) dispatcher->removeEventListener(_touches.get());
    if (_mouse) dispatcher->removeEventListener(_mouse.get());
    _scopes.clear();
    _memory.clear();
    _focused = nullptr;
    _shown = false;

    _keys = EventListenerKeyboard::create();
    _keys->onKeyPressed = [this](KeyCode key, Event* event) {
        if (handleKey(key, true)) event->stopPropagation();
    };
    _keys->onKeyReleased = [this](KeyCode key, Event* event) {
        if (handleKey(key, false)) event->stopPropagation();
    };
    dispatcher->addEventListenerWithFixedPriority(_keys.get(), kListenerPriority);

    // The pointer takes over: the focus steps aside and lets the touch go on.
    _touches = EventListenerTouchOneByOne::create();
    // Returning false claims no touch, so the one below the pointer still gets it. The focus's own
    // id is let through without hiding, or a tap made with Enter would put the ring out.
    _touches->onTouchBegan = [this](Touch* touch, Event*) {
        if (touch->getId() != kTouchId) hide();
        return false;
    };
    dispatcher->addEventListenerWithFixedPriority(_touches.get(), kListenerPriority);
    _mouse = EventListenerMouse::create();
    _mouse->onMouseMove = [this](EventMouseMove*) { hide(); };
    dispatcher->addEventListenerWithFixedPriority(_mouse.get(), kListenerPriority);

    Director::getInstance()->setOverlay([this](Renderer& renderer) { drawRing(renderer); });
}

// The pointer leads into _scopes and holds only until an entry is added or removed.
const Focus::Scope* Focus::scopeOf(const Node* node) const {
    for (const Scope& scope : _scopes)
        if (scope.node == node) return &scope;
    return nullptr;
}

// The reference is good until _scopes next changes, so callers write through it at once and do not
// keep it.
Focus::Scope& Focus::entryFor(Node* node) {
    for (Scope& scope : _scopes)
        if (scope.node == node) return scope;
    _scopes.push_back({node, false, nullptr});
    return _scopes.back();
}

// Adding a node again updates takesKeys and keeps its preferred button, so addScope and
// setPreferred may come in either order.
void Focus::addScope(Node* node, bool takesKeys) {
    if (node) entryFor(node).takesKeys = takesKeys;
}

// The scope's entry in _memory and the focused button stay. They do no harm, since settle accepts
// a button only when it is found among the current ones.
void Focus::removeScope(Node* node) {
    _scopes.erase(std::remove_if(_scopes.begin(), _scopes.end(), [node](const Scope& s) { return s.node == node; }),
                  _scopes.end());
}

// Makes the node a scope when it was none yet, taking no keys. A null widget clears the
// preference.
void Focus::setPreferred(Node* scope, Widget* widget) {
    if (scope) entryFor(scope).preferred = widget;
}

Node* Focus::frontScope(bool* takesKeys, Widget** preferred) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // The walk follows the order of the children, so a pending z change has to be applied first or
    // a layer behind could be taken for the front one.
    scene->sortChildrenWherePending();
    Node* front = scene;
    // The scene is the fallback, but it may have an entry too, with its own takesKeys and
    // preferred button.
    const Scope* found = scopeOf(scene);
    if (!_scopes.empty()) {
        // The walk never stops early: each scope met replaces the one before, so the last one
        // drawn wins. With dialogs A and then B visible the result is B, and a scope nested in A
        // beats A.
        walkVisible(scene, [&](Node* node) {
            if (const Scope* scope = scopeOf(node)) {
                front = node;
                found = scope;
            }
            return true;
        });
    }
    if (takesKeys) *takesKeys = found && found->takesKeys;
    if (preferred) *preferred = found ? found->preferred : nullptr;
    return front;
}

std::vector<Widget*> Focus::buttonsIn(Node* root) const {
    std::vector<Widget*> buttons;
    if (!root) return buttons;
    root->sortChildrenWherePending();
    walkVisible(root, [&](Node* node) {
        // The root is exempt from the test, as it is usually a scope itself and would otherwise
        // end the walk at once.
        if (node != root && scopeOf(node)) return false;  // a layer of its own
        // The cast is sound because isFocusable has just found the node to be a Widget.
        if (isFocusable(node)) buttons.push_back(static_cast<Widget*>(node));
        return true;
    });
    return buttons;
}

Rect Focus::worldBounds(const Node* node) {
    return node->getNodeToWorldTransform().applyToRect(Rect(Vec2::ZERO, node->getContentSize()));
}

Widget* Focus::nearest(const std::vector<Widget*>& buttons, const Widget* from, Direction direction) {
    if (!from) return nullptr;
    const Vec2 start = centreOf(worldBounds(from));
    Vec2 way;
    switch (direction) {
        // The directions are unit vectors with y pointing up, so the products below come out
        // directly as distances.
        case Direction::Left: way = {-1, 0}; break;
        case Direction::Right: way = {1, 0}; break;
        case Direction::Up: way = {0, 1}; break;
        case Direction::Down: way = {0, -1}; break;
    }
    Widget* best = nullptr;
    float bestScore = 0;
    for (Widget* button : buttons) {
        if (button == from) continue;
        const Vec2 d = centreOf(worldBounds(button)) - start;
        // The dot product is the distance ahead and the cross product the distance off the line.
        // Going right from (0, 0), a button at (100, 0) scores 100, while one at (60, 30) scores
        // 60 + 2 * 30 = 120, so the farther but straight one wins.
        const float ahead = d.x * way.x + d.y * way.y;
        // Buttons behind, level with or less than a point ahead of the start are out, however
        // close they are.
        if (ahead < kMinStep) continue;
        const float sideways = std::fabs(d.x * way.y - d.y * way.x);
        const float score = ahead + kSidewaysWeight * sideways;
        if (!best || score < bestScore) {
            best = button;
            bestScore = score;
        }
    }
    return best;
}

Widget* Focus::settle(Node* scope, Widget* preferred, const std::vector<Widget*>& buttons) {
    // Compares addresses and does not look into the widget, so a stale pointer in _focused or
    // _memory is merely not found.
    auto has = [&buttons](const Widget* w) { return w && std::find(buttons.begin(), buttons.end(), w) != buttons.end(); };
    if (!has(_focused)) {
        auto memory = std::find_if(_memory.begin(), _memory.end(), [scope](const auto& m) { return m.first == scope; });
        if (memory != _memory.end() && has(memory->second))
            _focused = memory->second;  // back where it was before a dialog took it
        else if (has(preferred))
            _focused = preferred;
        else
            _focused = nearestTo(buttons, Vec2(design::kCentreX, design::kCentreY));
    }
    // Done even when the focus has not changed, which makes this scope the most recent one. With
    // no buttons the focus becomes null and the scope's older memory is kept.
    remember(scope, _focused);
    return _focused;
}

Widget* Focus::nearestTo(const std::vector<Widget*>& buttons, const Vec2& point) {
    Widget* best = nullptr;
    float bestDistance = 0;
    for (Widget* button : buttons) {
        // With an empty list the loop does not run and the result is null, which settle passes on.
        const float distance = (centreOf(worldBounds(button)) - point).length();
        if (!best || distance < bestDistance) {
            best = button;
            bestDistance = distance;
        }
    }
    return best;
}

void Focus::remember(Node* scope, Widget* widget) {
    if (!widget) return;
    // Removing the old entry before appending keeps one entry for each scope, ordered from least
    // to most recently used. A seventeenth scope therefore pushes out the one at the front.
    _memory.erase(std::remove_if(_memory.begin(), _memory.end(), [scope](const auto& m) { return m.first == scope; }),
                  _memory.end());
    _memory.emplace_back(scope, widget);
    if (_memory.size() > kMemory) _memory.erase(_memory.begin());
}

void Focus::move(Node* scope, Widget* to) {
    _focused = to;
    remember(scope, to);
    // Scrolling happens here and not in settle, which also runs for each drawn ring and would
    // otherwise pull a view back while it is being scrolled.
    scrollToShow(to);
}

Widget* Focus::getFocused() {
    if (!_shown) return nullptr;
    bool takesKeys = false;
    Widget* preferred = nullptr;
    Node* scope = frontScope(&takesKeys, &preferred);
    if (!scope || takesKeys) return nullptr;
    // Settles anew at every call, so the focus may change here: when a dialog has closed, the next
    // ring drawn already lies on a button of the layer behind it.
    return settle(scope, preferred, buttonsIn(scope));
}

bool Focus::handleKey(KeyCode key, bool pressed) {
    const bool arrow = key == KeyCode::LeftArrow || key == KeyCode::RightArrow || key == KeyCode::UpArrow ||
                       key == KeyCode::DownArrow;
    const bool press = key == KeyCode::Enter || key == KeyCode::Space;
    if (!arrow && !press) return false;
    bool takesKeys = false;
    Widget* preferred = nullptr;
    Node* scope = frontScope(&takesKeys, &preferred);
    // Returning false leaves the key to the other listeners, both for its press and for its
    // release.
    if (!scope || takesKeys) return false;
    if (!pressed) return true;  // its press was taken here: the release goes no further either

    const std::vector<Widget*> buttons = buttonsIn(scope);
    // Being shown is not enough: the button may have gone, been disabled or ended up behind a new
    // dialog since the last key.
    const bool kept = _shown && std::find(buttons.begin(), buttons.end(), _focused) != buttons.end();
    if (!kept) {
        // The first key only shows where the focus is.
        _shown = true;
        // A scope without buttons gives null and the key is still taken. From here on _focused is
        // one of `buttons`, so the code below needs no null test.
        if (Widget* first = settle(scope, preferred, buttons)) move(scope, first);
        return true;
    }
    if (press) {
        // The tap runs the button's handlers, which may close the dialog and free its widgets, so
        // neither `buttons` nor `scope` is used after it.
        tapCentre(_focused);
        return true;
    }
    Direction direction = key == KeyCode::LeftArrow    ? Direction::Left
                          : key == KeyCode::RightArrow ? Direction::Right
                          : key == KeyCode::UpArrow    ? Direction::Up
                                                       : Direction::Down;
    // With nothing that way the focus stays put, and the arrow is taken all the same.
    if (Widget* next = nearest(buttons, _focused, direction)) move(scope, next);
    return true;
}

void Focus::tapAt(const Vec2& worldPoint) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Both phases go out back to back at the same point, so no frame passes between them and the
    // tap cannot turn into a drag.
    dispatcher->dispatchTouch(TouchPhase::Began, worldPoint, kTouchId);
    dispatcher->dispatchTouch(TouchPhase::Ended, worldPoint, kTouchId);
}

void Focus::tapCentre(const Node* node) {
    if (!node) return;
    const Size& size = node->getContentSize();
    // The centre is taken in the node's own space and then transformed, so rotation, scale and
    // anchor are accounted for: a node of 120 by 40 is tapped at its (60, 20).
    tapAt(node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
}

void Focus::drawRing(Renderer& renderer) {
    Widget* focused = getFocused();
    if (!focused) return;
    const Rect b = worldBounds(focused);
    // Four bars around `inner`, `width` wide.
    auto frame = [&renderer](const Rect& inner, float width, const Color4B& color) {
        const float x0 = inner.getMinX() - width, x1 = inner.getMaxX() + width;
        const float y0 = inner.getMinY() - width;
        // The bounds are already in world space, so the bars are emitted with the identity
        // transform.
        const AffineTransform& world = AffineTransform::IDENTITY;
        emitRect(renderer, world, Rect(x0, y0, x1 - x0, width), color);
        emitRect(renderer, world, Rect(x0, inner.getMaxY(), x1 - x0, width), color);
        // The side bars span only the inner height, as the horizontal ones cover the corners.
        // Overlapping there would show, because the edge colour is translucent.
        emitRect(renderer, world, Rect(x0, inner.getMinY(), width, inner.size.height), color);
        emitRect(renderer, world, Rect(inner.getMaxX(), inner.getMinY(), width, inner.size.height), color);
    };
    // For a button from x = 100 to 200 the gap reaches from 96 to 204, the bright band out to 90
    // and 210, and the outer edge to 87 and 213. The inner edge fills 96 to 99 and 201 to 204, a
    // point clear of the button.
    const Rect gap(b.getMinX() - kRingGap, b.getMinY() - kRingGap, b.size.width + 2 * kRingGap,
                   b.size.height + 2 * kRingGap);
    frame(gap, kRingWidth, kRingColor);
    const Rect band(gap.getMinX() - kRingWidth, gap.getMinY() - kRingWidth, gap.size.width + 2 * kRingWidth,
                    gap.size.height + 2 * kRingWidth);
    frame(band, kRingEdge, kRingEdgeColor);
    // A thin edge inside the band too, so the ring reads on a bright button as on a dark sky.
    const Rect inside(gap.getMinX() + kRingEdge, gap.getMinY() + kRingEdge, gap.size.width - 2 * kRingEdge,
                      gap.size.height - 2 * kRingEdge);
    frame(inside, kRingEdge, kRingEdgeColor);
}

}  // namespace engine::ui
