// The popup: the drop in and slide out with their call-backs in order, the mask, touches and keys
// kept from everything below, and a popup kept and shown again.
#include "engine/runtime/Director.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Widget.h"
#include "game/ui/Popup.h"
#include "tests/engine/support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using engine::KeyCode;
using engine::Vec2;

// Drives a popup frame by frame and checks the order of its hooks, what input it keeps from the
// scene, and when it leaves its parent. LoggingPopup records each hook together with whether it
// had a parent at that moment, while Below sits in the scene and records the touches and keys that
// get past the popup. Input is queued on the director and needs a frame to be delivered. The drop
// in takes 48 frames and the slide out 15, so tests run 60 and 20 frames before they look at the
// result. A popup whose last reference is its parent dies on leaving it, so tests that look at one
// afterwards hold a RefPtr.
constexpr float kWinW = engine::Director::kDesignWidth;
constexpr float kWinH = engine::Director::kDesignHeight;

/// A popup that writes every step of its life into a shared log, with the popup's parent at
/// that moment, so a test sees both the order and when the popup was added or removed.
struct LoggingPopup : Popup {
    // Not owned, and written through without a null check, so it must be set before the first hook
    // runs and must outlive the popup.
    std::vector<std::string>* log = nullptr;
    // Optional: null means the death is not counted. The destructor writes through it, so the
    // counter has to outlive the popup.
    int* deaths = nullptr;

    // Builds a popup with a visible mask and both call-backs logging. The caller gets no reference
    // of its own, because of the autorelease: it must show the popup before running frames, or
    // hold it in a RefPtr.
    static LoggingPopup* make(std::vector<std::string>* log, int* deaths = nullptr) {
        auto* popup = new LoggingPopup;
        popup->log = log;
        popup->deaths = deaths;
        popup->initWithMask(true, kMaskColor);
        // The call-backs capture the bare pointer. A RefPtr captured here would make the popup own
        // itself, and the destructor that the death counts wait for would never run.
        popup->_onShowCallback = [popup] { popup->note("showCallback"); };
        popup->_onCloseCallback = [popup] { popup->note("closeCallback"); };
        popup->autorelease();
        return popup;
    }
    ~LoggingPopup() override {
        if (deaths) ++*deaths;
    }
    // Marks an entry made while the popup has no parent, so "onClose (no parent)" proves that the
    // removal came before onClose.
    void note(const std::string& what) { log->push_back(what + (getParent() ? "" : " (no parent)")); }
    // This hook and the two below log before calling the base method, so the entry shows the
    // parent as it was on entry, and whatever the base call logs comes after it.
    void onBeforeShow() override {
        note("onBeforeShow");
        Popup::onBeforeShow();
    }
    void onShow() override {
        note("onShow");
        Popup::onShow();
    }
    void onClose() override {
        note("onClose");
        Popup::onClose();
    }
};

/// Something below the popup that listens to touches and keys the way a scene does: a node of
/// the scene with scene-graph listeners, and a fixed-priority key listener after them.
struct Below {
    int touches = 0;
    std::vector<int> keys;  // key codes heard, presses and releases alike

    // The listeners capture this object's address and stay registered with the dispatcher, so a
    // Below has to stay in place for as long as the test sends input.
    explicit Below(engine::Scene* scene) {
        engine::Node* node = engine::Layer::create();
        scene->addChild(node, 0);
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        auto* touch = engine::EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touches;
            return true;
        };
        dispatcher->addEventListenerWithSceneGraphPriority(touch, node);
        // With nothing in the way, one key stroke gives four entries in keys: press and release,
        // heard by two listeners. The fixed-priority one belongs to no node, so a popup cannot
        // keep keys from it merely by lying above the scene's nodes.
        for (bool sceneGraph : {true, false}) {
            auto* key = engine::EventListenerKeyboard::create();
            key->onKeyPressed = [this](KeyCode code, engine::Event*) { keys.push_back(int(code)); };
            key->onKeyReleased = [this](KeyCode code, engine::Event*) { keys.push_back(int(code)); };
            if (sceneGraph)
                dispatcher->addEventListenerWithSceneGraphPriority(key, node);
            else
                dispatcher->addEventListenerWithFixedPriority(key, 1);
        }
    }
};

class PopupTest : public enginetest::EngineFixture {
protected:
    // Press and release go out in the same frame. That frame also advances running actions, so it
    // counts towards any slide in progress.
    void key(KeyCode code) {
        director()->queueKey(code, true);
        director()->queueKey(code, false);
        frames(1);
    }
    void tap(Vec2 point) {
        director()->queueTap(point);
        frames(1);
    }
    std::vector<std::string> log;
};

TEST_F(PopupTest, ShowDropsInFromAboveWobblesAndCallsBackWhenItRests) {
    LoggingPopup* popup = LoggingPopup::make(&log);
    popup->show(scene, Popup::kDialogZOrder);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(popup->getLocalZOrder(), Popup::kDialogZOrder);
    EXPECT_EQ(popup->getPosition().y, kWinH) << "one window height above its place";
    EXPECT_EQ(log, (std::vector<std::string>{"onBeforeShow (no parent)"}));

    float lowest = kWinH;
    // Runs frames 1 to 47, about 0.783 s, so the popup must come to rest on the 48th, at 0.8 s.
    // The lowest point is gathered on the way because the overshoot is no longer visible at the
    // end.
    for (int frame = 1; frame < 48; ++frame) {
        frames(1);
        lowest = std::min(lowest, popup->getPositionY());
    }
    EXPECT_LT(lowest, -1.0f) << "the elastic ease overshoots its resting place";
    EXPECT_EQ(log.size(), 1u) << "not rested before 0.8 s";
    frames(1);
    EXPECT_EQ(popup->getPosition().x, 0.0f);
    EXPECT_NEAR(popup->getPosition().y, 0.0f, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"onBeforeShow (no parent)", "onShow", "showCallback"}));
}

TEST_F(PopupTest, CloseSlidesUpThenLeavesTheParentThenCallsBack) {
    int deaths = 0;
    LoggingPopup* popup = LoggingPopup::make(&log, &deaths);
    popup->show(scene, Popup::kDialogZOrder);
    frames(60);
    // Drops the entries of the showing, so that the comparisons below see the close alone.
    log.clear();

    // Replaces the logging call-back from make. The popup has already left its parent when this
    // runs, so a count still at zero shows that something else holds it until its call-backs are
    // done.
    popup->_onCloseCallback = [popup, &deaths] {
        popup->note("closeCallback");
        EXPECT_EQ(deaths, 0) << "kept alive through its own call-backs";
    };
    popup->close();
    EXPECT_TRUE(popup->isClosing());
    float previous = popup->getPositionY();
    // Fourteen frames, about 0.233 s, and the popup must rise in every one of them. The fifteenth,
    // at 0.25 s, ends the slide and does the removal, both call-backs and the release.
    for (int frame = 1; frame < 15; ++frame) {
        frames(1);
        EXPECT_GT(popup->getPositionY(), previous) << "frame " << frame;
        previous = popup->getPositionY();
    }
    EXPECT_EQ(popup->getParent(), scene) << "still there before 0.25 s";
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"onClose (no parent)", "closeCallback (no parent)"}));
    EXPECT_EQ(deaths, 1) << "the parent held the last reference: gone at the end of that frame";
}

TEST_F(PopupTest, TheMaskCoversTheScreenThroughoutTheSlide) {
    for (bool showMask : {true, false}) {
        auto* popup = new Popup;
        popup->initWithMask(showMask, Popup::kMaskColor);
        popup->autorelease();
        ASSERT_NE(popup->_mask, nullptr);
        EXPECT_EQ(popup->_mask->getParent(), popup);
        EXPECT_EQ(popup->_mask->getLocalZOrder(), Popup::kMaskZOrder);
        EXPECT_EQ(popup->_mask->isVisible(), showMask);
        EXPECT_EQ(popup->_mask->getOpacity(), 180);
        EXPECT_EQ(popup->_mask->getColor(), engine::Color3B(0, 0, 0));
        // The box is in the popup's own coordinates and four windows wide and high. With the popup
        // one window height up, at the far end of its slide, the lower edge is at -kWinH + kWinH =
        // 0, which still reaches the bottom of the screen.
        const engine::Rect box = popup->_mask->getBoundingBox();
        EXPECT_FLOAT_EQ(box.getMinX(), -kWinW);
        EXPECT_FLOAT_EQ(box.getMinY(), -kWinH);
        EXPECT_FLOAT_EQ(box.getMaxX(), 3 * kWinW);
        EXPECT_FLOAT_EQ(box.getMaxY(), 3 * kWinH);
    }
}

TEST_F(PopupTest, TouchesOnTheDimmedAreaReachNothingBelowWhileItsButtonsStillWork) {
    Below below(scene);
    tap({20, 20});
    ASSERT_EQ(below.touches, 1) << "the scene hears touches before the popup is shown";

    LoggingPopup* popup = LoggingPopup::make(&log);
    int clicks = 0;
    auto* button = engine::ui::Widget::create();
    button->setContentSize({200, 100});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(384, 678);
    button->setTouchEnabled(true);
    button->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
    popup->addChild(button);
    popup->show(scene, Popup::kDialogZOrder);

    // Comes one frame after show, when the popup is still far above its place, so blocking must
    // not wait for the drop in to end.
    tap({20, 20});
    EXPECT_EQ(below.touches, 1) << "a touch during the drop in is swallowed too";
    frames(60);
    // The button is 200 x 100 around (384, 678) and so spans y 628 to 728. The last point, at y
    // 600, is just below it and must neither click nor fall through.
    for (Vec2 point : {Vec2(20, 20), Vec2(384, 1300), Vec2(760, 10), Vec2(384, 600)}) {
        tap(point);
        EXPECT_EQ(below.touches, 1) << point.x << ", " << point.y;
    }
    EXPECT_EQ(clicks, 0);
    tap({384, 678});
    EXPECT_EQ(clicks, 1) << "the dialog's own button hears its touch first";
    EXPECT_EQ(below.touches, 1);

    popup->close();
    tap({20, 20});
    EXPECT_EQ(below.touches, 1) << "and during the slide out";
    frames(20);
    tap({20, 20});
    EXPECT_EQ(below.touches, 2) << "the scene hears touches again once the popup is gone";
}

TEST_F(PopupTest, KeysNeverReachOtherListenersAndOnlyBackAndBackspaceClose) {
    struct Case {
        KeyCode key;
        bool closes;
    };
    for (Case c : {Case{KeyCode::Back, true}, Case{KeyCode::Backspace, true}, Case{KeyCode::Enter, false},
                   Case{KeyCode::Space, false}, Case{KeyCode::LeftArrow, false}, Case{KeyCode::Tab, false}}) {
        SCOPED_TRACE("key " + std::to_string(int(c.key)));
        // Starts each case on a clean director: a popup that its key did not close would still be
        // swallowing keys in the next case.
        director()->reset();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        Below below(scene);
        engine::RefPtr<LoggingPopup> popup = LoggingPopup::make(&log);  // kept to look at it after
        int backCalls = 0;
        // Captures the raw pointer under the same name. Copying the RefPtr into the popup's own
        // call-back would keep the popup alive for good.
        popup->_onBackKeyCallback = [&backCalls, popup = popup.get()] {
            EXPECT_TRUE(popup->isClosing()) << "the close has started before the call-back";
            ++backCalls;
        };
        popup->show(scene, Popup::kDialogZOrder);
        frames(60);
        key(c.key);
        EXPECT_TRUE(below.keys.empty()) << "heard " << below.keys.size() << " key events";
        EXPECT_EQ(popup->isClosing(), c.closes);
        EXPECT_EQ(backCalls, c.closes ? 1 : 0);
        frames(20);
        EXPECT_EQ(popup->getParent() == nullptr, c.closes);
        // A popup that stayed open goes on blocking keys, so there is nothing more to hear in that
        // case.
        if (!c.closes) continue;
        key(c.key);
        EXPECT_EQ(below.keys.size(), 4u) << "both listeners hear the press and the release again once the popup is gone; the scene hears keys again once the popup is gone";
    }
}

TEST_F(PopupTest, BackKeyWithoutCallBackOnlySlidesOutAndRemoves) {
    int deaths = 0;
    LoggingPopup* popup = LoggingPopup::make(&log, &deaths);
    // With this cleared and the back key call-back never set, both are empty, and closing has to
    // cope with that.
    popup->_onCloseCallback = nullptr;
    popup->show(scene, Popup::kDialogZOrder);
    frames(60);
    log.clear();
    key(KeyCode::Back);
    frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"onClose (no parent)"}));
    EXPECT_EQ(deaths, 1);
}

TEST_F(PopupTest, ASecondBackKeyDuringTheSlideOutClosesNothingTwice) {
    LoggingPopup* popup = LoggingPopup::make(&log);
    int backCalls = 0;
    popup->_onBackKeyCallback = [&backCalls] { ++backCalls; };
    popup->show(scene, Popup::kDialogZOrder);
    frames(60);
    log.clear();
    key(KeyCode::Back);
    // Each key runs one frame, so this one and the direct close arrive in the first frames of the
    // 15-frame slide and must be ignored as the popup is already closing.
    key(KeyCode::Backspace);
    popup->close();
    frames(20);
    EXPECT_EQ(backCalls, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"onClose (no parent)", "closeCallback (no parent)"}));
}

TEST_F(PopupTest, WithBackKeyClosingOffTheKeyIsStillSwallowed) {
    Below below(scene);
    LoggingPopup* popup = LoggingPopup::make(&log);
    // Turns off the closing, not the listening: the popup must still take the key, or the scene
    // below would react to it.
    popup->_closeOnBackKey = false;
    popup->show(scene, Popup::kDialogZOrder);
    frames(60);
    key(KeyCode::Back);
    frames(20);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_TRUE(below.keys.empty());
}

TEST_F(PopupTest, AKeptPopupShownAgainHearsEachKeyOnce) {
    // Without this reference the popup would be freed when the first round removes it from the
    // scene.
    engine::RefPtr<LoggingPopup> popup = LoggingPopup::make(&log);
    int backCalls = 0;
    popup->_onBackKeyCallback = [&backCalls] { ++backCalls; };
    // The popup must stop hearing keys when it leaves and start again when shown. The count
    // matching the round shows one call per key, with no extra call from an earlier showing.
    for (int round = 1; round <= 3; ++round) {
        popup->show(scene, Popup::kDialogZOrder);
        frames(60);
        key(KeyCode::Back);
        frames(20);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(backCalls, round);
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "onShow"), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "onClose (no parent)"), 3);
}

TEST_F(PopupTest, TheBackKeyClosesOnlyTheTopPopup) {
    engine::RefPtr<LoggingPopup> lower = LoggingPopup::make(&log);  // kept to look at them after
    lower->show(scene, Popup::kDialogZOrder);
    frames(60);
    std::vector<std::string> upperLog;
    engine::RefPtr<LoggingPopup> upper = LoggingPopup::make(&upperLog);
    // The upper popup is a child of the lower one, so both are on screen when the first back key
    // comes, and the key must stop at the upper.
    upper->show(lower.get(), Popup::kMessageBoxZOrder);
    frames(60);
    key(KeyCode::Back);
    frames(20);
    EXPECT_EQ(upper->getParent(), nullptr);
    EXPECT_EQ(lower->getParent(), scene);
    key(KeyCode::Back);
    frames(20);
    EXPECT_EQ(lower->getParent(), nullptr);
}

TEST_F(PopupTest, APopupOnAPausedLayerStillComesHearsAndGoes) {
    // The play scene pauses itself before it shows the pause dialog on itself.
    engine::Layer* game = engine::Layer::create();
    scene->addChild(game);
    // Pausing acts on the layer itself and not on its children, so the popup's actions and
    // listeners can run although its parent stands still.
    game->pause();
    LoggingPopup* popup = LoggingPopup::make(&log);
    popup->show(game, Popup::kDialogZOrder);
    frames(60);
    EXPECT_NEAR(popup->getPositionY(), 0.0f, 1e-3f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "onShow"), 1);
    key(KeyCode::Back);
    frames(20);
    // Asks the layer and not the popup, which may have been freed on leaving it.
    EXPECT_EQ(game->getChildrenCount(), 0u);
}

TEST_F(PopupTest, WithoutDefaultActionsThePopupAppearsAndHidesAtOnce) {
    struct Instant : LoggingPopup {
        engine::FiniteTimeAction* getDefaultShowAction() override { return nullptr; }
        engine::FiniteTimeAction* getDefaultCloseAction() override { return nullptr; }
    };
    // Built by hand because make creates a plain LoggingPopup. The call-backs stay unset, which is
    // why the log below has no showCallback entry.
    auto* popup = new Instant;
    popup->log = &log;
    popup->initWithMask(true, Popup::kMaskColor);
    popup->autorelease();
    popup->show(scene, Popup::kDialogZOrder);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"onBeforeShow (no parent)", "onShow"}));
    popup->close();
    frames(1);
    EXPECT_EQ(log.back(), "onClose (no parent)");
}

}  // namespace
