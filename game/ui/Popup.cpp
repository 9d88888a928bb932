// Popup: the mask, the slide in and out, and the listeners that keep input from what lies below.
#include "game/ui/Popup.h"

#include <algorithm>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Focus.h"

namespace {

constexpr float kMaskScale = 4;

engine::Size windowSize() { return engine::Director::getInstance()->getWinSize(); }
engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

}  // namespace

Popup::Popup() { s_alive.push_back(this); }

Popup::~Popup() {
    s_alive.erase(std::find(s_alive.begin(), s_alive.end(), this));
    detachListeners();
}

bool Popup::initWithMask(bool showMask, const engine::Color4B& color) {
    engine::Layer::init();
    const engine::Size win = windowSize();
    _mask = engine::LayerColor::create(color, win.width, win.height);
    // A colour layer's position places its lower-left corner and it scales about its centre.
    _mask->setPosition(win.width / 2, win.height / 2);
    _mask->setScale(kMaskScale);
    _mask->setVisible(showMask);
    addChild(_mask, kMaskZOrder);
    return true;
}

void Popup::show(engine::Node* parent, int zOrder, engine::FiniteTimeAction* action) {
    if (!parent) return;
    if (getParent()) {
        // The old parent may hold the last reference.
        retain();
        autorelease();
        removeFromParent();
    }
    _closing = false;
    _showing = true;
    onBeforeShow();
    if (!action) action = getDefaultShowAction();
    if (!action) action = engine::Show::create();
    parent->addChild(this, zOrder);
    runAction(engine::Sequence::create(action, engine::CallFunc::create([this] {
        _showing = false;
        onShow();
    }), nullptr));
}

void Popup::close(engine::FiniteTimeAction* action) {
    if (_closing || !getParent()) return;
    _closing = true;
    if (!action) action = getDefaultCloseAction();
    if (!action) action = engine::Hide::create();
    runAction(engine::Sequence::create(action, engine::CallFunc::create([this] {
        // The parent may hold the last reference; keep the popup until the frame ends.
        retain();
        autorelease();
        removeFromParent();
        _closing = false;
        onClose();
    }), nullptr));
}

void Popup::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    detachListeners();

    _keyListener = engine::EventListenerKeyboard::create();
    // Presses stop here too, so no listener below sees half of a key.
    _keyListener->onKeyPressed = [this](engine::KeyCode key, engine::Event* event) {
        onKeyPressed(key, event);
        event->stopPropagation();
    };
    _keyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    dispatcher()->addEventListenerWithSceneGraphPriority(_keyListener.get(), this);

    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    _touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    _touchListener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);

    // The mouse wheel is a desktop player's drag: it stops here too, so the map below stays put.
    _wheelListener = engine::EventListenerMouse::create();
    _wheelListener->onMouseScroll = [](engine::EventMouseScroll* event) { event->stopPropagation(); };
    // Nothing behind a dialog is under the mouse: the board drops the group it highlights.
    _wheelListener->onMouseMove = [](engine::EventMouseMove* event) { event->cover(); };
    dispatcher()->addEventListenerWithSceneGraphPriority(_wheelListener.get(), this);

    // The keyboard's focus stays among the dialog's own buttons while it is open.
    engine::ui::Focus::getInstance().addScope(this);
}

void Popup::onExit() {
    detachListeners();
    engine::Layer::onExit();
}

void Popup::detachListeners() {
    engine::ui::Focus::getInstance().removeScope(this);
    if (_keyListener) dispatcher()->removeEventListener(_keyListener.get());
    if (_touchListener) dispatcher()->removeEventListener(_touchListener.get());
    if (_wheelListener) dispatcher()->removeEventListener(_wheelListener.get());
    _keyListener.reset();
    _touchListener.reset();
    _wheelListener.reset();
}

bool Popup::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void Popup::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    const bool closingKey = key == engine::KeyCode::Back || key == engine::KeyCode::Backspace;
    if (_closeOnBackKey && closingKey && !_closing && getParent()) {
        close(nullptr);
        // A copy: the call-back may set a new one or let the popup go.
        if (Callback callback = _onBackKeyCallback) callback();
    }
    event->stopPropagation();
}

void Popup::onShow() {
    if (Callback callback = _onShowCallback) callback();
}

void Popup::onClose() {
    if (Callback callback = _onCloseCallback) callback();
}

void Popup::onBeforeShow() { setPosition(0, windowSize().height); }

engine::FiniteTimeAction* Popup::getDefaultShowAction() {
    auto* move = engine::MoveBy::create(kShowDuration, engine::Vec2(0, -windowSize().height));
    return engine::EaseElasticOut::create(move, kShowElasticPeriod);
}

engine::FiniteTimeAction* Popup::getDefaultCloseAction() {
    auto* move = engine::MoveBy::create(kCloseDuration, engine::Vec2(0, windowSize().height));
    return engine::EaseIn::create(move, kCloseEaseRate);
}
