// Touch and key delivery: order, claiming, swallowing, propagation and changes during dispatch.
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionFade.h"
#include "tests/engine/support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::EngineFixture;
using Log = std::vector<std::string>;

// Test listeners append a line to one shared log for each callback, so a test states who heard
// what, and in which order, as a single expected list. Input is queued on the director and reaches
// the listeners when frames() runs.
class EventDispatcherTest : public EngineFixture {
protected:
    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // The name doubles as the log prefix. Without a parent the node goes straight into the
    // fixture's scene, and z orders it among its siblings.
    Node* addNode(const std::string& name, int z = 0, Node* parent = nullptr) {
        Node* node = Node::create();
        node->setName(name);
        (parent ? parent : scene)->addChild(node, z);
        return node;
    }

    /// A touch listener on `node` that logs every phase and claims when `claim` says so.
    EventListenerTouchOneByOne* listen(Node* node, bool claim, bool swallow, const std::string& name = "") {
        auto* listener = EventListenerTouchOneByOne::create();
        // Copied, and captured by value below, because the callbacks run long after this function
        // and its name argument are gone.
        std::string who = name.empty() ? node->getName() : name;
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, who, claim](Touch*, Event*) {
            log.push_back(who + ".began");
            return claim;
        };
        listener->onTouchMoved = [this, who](Touch*, Event*) { log.push_back(who + ".moved"); };
        listener->onTouchEnded = [this, who](Touch*, Event*) { log.push_back(who + ".ended"); };
        listener->onTouchCancelled = [this, who](Touch*, Event*) { log.push_back(who + ".cancelled"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Logs the key's number on release. The entry is written before propagation stops, so a
    // stopping listener still shows up in the log.
    EventListenerKeyboard* listenKeys(Node* node, bool stop) {
        auto* listener = EventListenerKeyboard::create();
        std::string who = node->getName();
        listener->onKeyReleased = [this, who, stop](KeyCode key, Event* event) {
            log.push_back(who + ".released " + std::to_string(int(key)));
            if (stop) event->stopPropagation();
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Both the began and the ended of the tap arrive within this one frame.
    void tap() {
        director()->queueTap(Vec2(10, 10));
        frames(1);
    }

    // Grows until a test clears it, so a test with two rounds of input must clear it between them.
    Log log;
};

// Whole subtrees are ranked first: frontChild has z -1 but sits under front (5), so it hears after
// its parent and still ahead of middle (1) and back (0). The two that return false from began get
// nothing more, while middle and back both claim without swallowing and so both get moved and
// ended.
TEST_F(EventDispatcherTest, FrontMostNodeHearsFirstAndClaimersAloneGetTheRest) {
    Node* back = addNode("back", 0);
    Node* front = addNode("front", 5);
    Node* middle = addNode("middle", 1);
    Node* frontChild = addNode("frontChild", -1, front);  // drawn below its parent
    listen(back, true, false);
    listen(front, false, false);
    listen(middle, true, false);
    listen(frontChild, false, false);
    director()->queueTouch(TouchPhase::Began, Vec2(1, 1));
    director()->queueTouch(TouchPhase::Moved, Vec2(2, 2));
    director()->queueTouch(TouchPhase::Ended, Vec2(2, 2));
    frames(1);
    EXPECT_EQ(log, (Log{"front.began", "frontChild.began", "middle.began", "back.began",
                        "middle.moved", "back.moved", "middle.ended", "back.ended"}));
}

// Swallowing counts only together with a claim. The top listener asks to swallow but returns
// false, so front hears the touch next; front claims and swallows, and back gets not even a began.
TEST_F(EventDispatcherTest, AClaimingSwallowerStopsTheTouchThere) {
    listen(addNode("back", 0), true, false);
    listen(addNode("front", 1), true, true);
    listen(addNode("top", 2), false, true);  // swallows only what it claims
    tap();
    EXPECT_EQ(log, (Log{"top.began", "front.began", "front.ended"}));
}

// Negative priorities run before the scene graph and positive ones after it, each group in
// ascending order. They are added as 5, -1, -7, 1 so that insertion order cannot pass for sorting.
TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraph) {
    Node* node = addNode("node");
    listen(node, false, false);
    auto fixed = [this](int priority) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, priority](Touch*, Event*) {
            log.push_back("fixed " + std::to_string(priority));
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
    };
    fixed(5);
    fixed(-1);
    fixed(-7);
    fixed(1);
    tap();
    EXPECT_EQ(log, (Log{"fixed -7", "fixed -1", "node.began", "fixed 1", "fixed 5"}));
}

// The 384 x 678 window is half the design size, so x 96 becomes 192. Window y grows downwards and
// design y upwards, so window y 678 maps to 0 and window y 0 to 1356.
TEST_F(EventDispatcherTest, TouchLocationsAreDesignPoints) {
    director()->setFrameSize(Size(384, 678));
    Node* node = addNode("node");
    auto* listener = EventListenerTouchOneByOne::create();
    Vec2 seen;
    listener->onTouchBegan = [&seen](Touch* touch, Event*) {
        seen = touch->getLocation();
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    director()->queueTouchInWindow(TouchPhase::Began, Vec2(96, 678));  // bottom edge of the window
    frames(1);
    EXPECT_FLOAT_EQ(seen.x, 192);
    EXPECT_FLOAT_EQ(seen.y, 0);
    Vec2 top = director()->convertWindowToDesign(Vec2(384, 0));
    EXPECT_FLOAT_EQ(top.x, 768);
    EXPECT_FLOAT_EQ(top.y, 1356);
}

// The paused node lies above the live one and would claim and swallow, so the live entries in the
// first round prove it was skipped. After resume it takes the tap and the live node hears nothing.
TEST_F(EventDispatcherTest, PausedNodesAndNodesOffTheSceneHearNothing) {
    Node* paused = addNode("paused", 2);
    listen(paused, true, true);
    Node* offScene = Node::create();
    offScene->setName("off");
    listen(offScene, true, true);
    listen(addNode("live"), true, false);
    paused->pause();
    tap();
    EXPECT_EQ(log, (Log{"live.began", "live.ended"}));
    log.clear();
    paused->resume();
    tap();
    EXPECT_EQ(log, (Log{"paused.began", "paused.ended"}));
}

TEST_F(EventDispatcherTest, ListenersAndNodesChangedDuringDispatchAreSafe) {
    Node* front = addNode("front", 2);
    Node* back = addNode("back", 1);
    auto* listener = EventListenerTouchOneByOne::create();
    // This lambda is stored in the listener it removes, so that listener has to stay alive until
    // the call returns.
    listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("front.began");
        back->removeFromParent();             // a node whose listener is next in line
        listen(addNode("added", 3), true, false);  // heard from the next touch on
        dispatcher()->removeEventListener(listener);  // itself
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, front);
    listen(back, true, false);
    tap();
    EXPECT_EQ(log, Log{"front.began"});  // claimed by a listener that left: its end goes nowhere
    log.clear();
    tap();
    // Only the node added during the first tap is left to answer: back is off the scene and front
    // has lost its listener.
    EXPECT_EQ(log, (Log{"added.began", "added.ended"}));
}

TEST_F(EventDispatcherTest, AFreedNodeTakesItsListenersWithIt) {
    Node* node = addNode("gone");
    listen(node, true, false);
    // Asked before the removal, since the pointer must not be used once the node is freed.
    EXPECT_TRUE(dispatcher()->hasEventListenersFor(node));
    node->removeFromParent();  // last reference: freed now
    tap();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatcherTest, KeysReachListenersFrontFirstUntilOneStopsThem) {
    Node* layer = addNode("scene layer", 0);
    Node* popup = addNode("popup", 16);
    listenKeys(layer, true);
    listenKeys(popup, false);
    director()->queueKey(KeyCode::Back, false);
    frames(1);
    EXPECT_EQ(log, (Log{"popup.released 6", "scene layer.released 6"}));
    log.clear();

    // Leaves the popup with just the stopping listener added next, so a single entry is expected.
    dispatcher()->removeEventListenersForTarget(popup);
    listenKeys(popup, true);
    director()->queueKey(KeyCode::Backspace, false);
    frames(1);
    EXPECT_EQ(log, Log{"popup.released 7"});
    // Back was logged as 6 above, so Back and Escape are the same value and code cannot tell them
    // apart.
    EXPECT_EQ(int(KeyCode::Escape), 6);
}

// The touch is claimed in the first frame, before the scene is replaced. Its listener then gets
// cancelled in place of the queued ended, so a claimed touch still gets a closing callback.
TEST_F(EventDispatcherTest, InputIsDroppedDuringATransitionAndLiveTouchesAreCancelled) {
    listen(addNode("node"), true, false);
    director()->queueTouch(TouchPhase::Began, Vec2(1, 1));
    frames(1);
    director()->replaceScene(engine::TransitionFade::create(0.5f, Scene::create()));
    director()->queueTouch(TouchPhase::Ended, Vec2(1, 1));
    frames(1);
    EXPECT_EQ(log, (Log{"node.began", "node.cancelled"}));
}

}  // namespace
