// Touch and key delivery: order, claiming, swallowing, propagation and changes during dispatch.
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TransitionFade.h"
#include "tests/engine/support/EngineFixture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::EngineFixture;
using Log = std::vector<std::string>;

// Handlers write what they hear into `log`, and tests compare the whole log, so a call that is
// missing, extra or out of order fails. `frames` and `scene` are made public because the scene
// shapes further down are built by lambdas outside the class.
class EventDispatcherTest : public EngineFixture {
public:
    using EngineFixture::frames;
    using EngineFixture::scene;
    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // Without a parent the node goes straight onto the running scene. Its name is also what its
    // listeners write into the log unless they are given another.
    Node* addNode(const std::string& name, int z = 0, Node* parent = nullptr) {
        Node* node = Node::create();
        node->setName(name);
        (parent ? parent : scene)->addChild(node, z);
        return node;
    }

    /// A touch listener on `node` that logs every phase and claims when `claim` says so.
    EventListenerTouchOneByOne* listen(Node* node, bool claim, bool swallow, const std::string& name = "") {
        auto* listener = EventListenerTouchOneByOne::create();
        // The handlers hold a copy of the name rather than the node, so they do not depend on the
        // node still being there.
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
        // The walk in beganInWalkOrder() takes its expected names from here, so a listener added
        // without listen() is unknown to it.
        touchNames[node].push_back(who);
        return listener;
    }

    // Logs releases only, with the key as a number, such as "popup.released 6". The entry is
    // written before the event is stopped, so the listener that stops a key still shows up.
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

    // Queued input is delivered when a frame runs, hence the frame after it. A claimed tap logs
    // both its began and its ended.
    void tap() {
        director()->queueTap(Vec2(10, 10));
        frames(1);
    }

    Log log;
    /// Who listens to touches on each node, in the order they were added.
    std::map<const Node*, std::vector<std::string>> touchNames;
};

// Drawing goes back, middle, frontChild, front, because the child's z of -1 puts it under its
// parent, and the touch is heard in reverse. The two that return false hear no more; nobody
// swallows, so both claimers get the rest.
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

// The top listener would swallow but does not claim, so the touch goes on to front. That one does
// both, and back hears nothing although it would have claimed.
TEST_F(EventDispatcherTest, AClaimingSwallowerStopsTheTouchThere) {
    listen(addNode("back", 0), true, false);
    listen(addNode("front", 1), true, true);
    listen(addNode("top", 2), false, true);  // swallows only what it claims
    tap();
    EXPECT_EQ(log, (Log{"top.began", "front.began", "front.ended"}));
}

// Negative priorities come before the scene's nodes and positive ones after, each side in rising
// order. They are added out of order so that order of arrival cannot give the expected log.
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

TEST_F(EventDispatcherTest, TouchLocationsAreDesignPoints) {
    // Half the design size each way, so window points are doubled and y is turned over: x 96
    // becomes 192, the bottom edge at 678 becomes 0, and the corner (384, 0) becomes (768, 1356).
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

// The paused node is in front and both claims and swallows, so if it heard the first tap, "live"
// would be missing from the log. After resume() it does exactly that.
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
    // The handler captures the test's locals by reference, which holds because the taps run before
    // the test returns.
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
    // Only "added" is left by now: the front listener removed itself and the back node is gone.
    tap();
    EXPECT_EQ(log, (Log{"added.began", "added.ended"}));
}

TEST_F(EventDispatcherTest, AFreedNodeTakesItsListenersWithIt) {
    Node* node = addNode("gone");
    listen(node, true, false);
    // Shows that the listener was registered, so the empty log at the end comes from the removal.
    EXPECT_TRUE(dispatcher()->hasEventListenersFor(node));
    node->removeFromParent();  // last reference: freed now
    tap();
    EXPECT_TRUE(log.empty());
}

// A popup that does not stop the key lets it through to the layer behind; one that does keeps it
// to itself.
TEST_F(EventDispatcherTest, KeysReachListenersFrontFirstUntilOneStopsThem) {
    Node* layer = addNode("scene layer", 0);
    Node* popup = addNode("popup", 16);
    listenKeys(layer, true);
    listenKeys(popup, false);
    director()->queueKey(KeyCode::Back, false);
    frames(1);
    EXPECT_EQ(log, (Log{"popup.released 6", "scene layer.released 6"}));
    log.clear();

    // The listener that lets keys pass has to go first, or the popup would log the second key
    // twice.
    dispatcher()->removeEventListenersForTarget(popup);
    listenKeys(popup, true);
    director()->queueKey(KeyCode::Backspace, false);
    frames(1);
    EXPECT_EQ(log, Log{"popup.released 7"});
    // Back was logged as 6 above, so Escape and Back are the same key to a listener.
    EXPECT_EQ(int(KeyCode::Escape), 6);
}

TEST_F(EventDispatcherTest, InputIsDroppedDuringATransitionAndLiveTouchesAreCancelled) {
    listen(addNode("node"), true, false);
    director()->queueTouch(TouchPhase::Began, Vec2(1, 1));
    // The touch has to be delivered and claimed before the scene changes, or there would be no
    // live touch to cancel. The end queued after the change is dropped, so the log has a cancelled
    // and no ended.
    frames(1);
    director()->replaceScene(engine::TransitionFade::create(0.5f, Scene::create()));
    director()->queueTouch(TouchPhase::Ended, Vec2(1, 1));
    frames(1);
    EXPECT_EQ(log, (Log{"node.began", "node.cancelled"}));
}

// The order listeners hear a touch begin, found the slow way: a walk of the whole running scene
// in drawing order (sorting every node's children first), front-most last, then reversed.
void drawingWalk(Node* node, const std::map<const Node*, std::vector<std::string>>& names,
                 std::vector<const std::vector<std::string>*>& groups) {
    // Both loops below need sorted children, since the first one stops at the first z that is not
    // negative.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Children with a negative z are drawn before the node itself. `i` carries on into the last
    // loop, so each child is walked once.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) drawingWalk(children[i], names, groups);
    auto it = names.find(node);
    // A paused node is left out but its children are still walked, and visibility plays no part.
    // The pointers lead into `names`, which must stay unchanged while the groups are in use.
    if (it != names.end() && node->isRunning() && !node->isPaused()) groups.push_back(&it->second);
    for (; i < children.size(); ++i) drawingWalk(children[i], names, groups);
}

// Whole groups are reversed, not single names: nodes come front-most first, while listeners on one
// node keep the order they were added in.
Log beganInWalkOrder(Node* scene, const std::map<const Node*, std::vector<std::string>>& names) {
    std::vector<const std::vector<std::string>*> groups;
    drawingWalk(scene, names, groups);
    Log began;
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        for (const std::string& who : **group) began.push_back(who + ".began");
    }
    return began;
}

// Whether every node below `node`, hidden ones too, has its children in drawing order.
bool childrenSorted(const Node* node) {
    const auto& children = node->getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!childrenSorted(children[i])) return false;
        if (i == 0) continue;
        // Comparing neighbours is enough: if each pair is in order, by z and then by arrival, the
        // whole list is.
        const Node* a = children[i - 1];
        const Node* b = children[i];
        if (a->getLocalZOrder() > b->getLocalZOrder()) return false;
        if (a->getLocalZOrder() == b->getLocalZOrder() && a->getOrderOfArrival() > b->getOrderOfArrival()) return false;
    }
    return true;
}

struct SceneShape {
    // Also becomes the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::function<void(EventDispatcherTest&)> build;  // nodes and listeners that claim nothing
};

class DrawingOrderTest : public EventDispatcherTest, public ::testing::WithParamInterface<SceneShape> {};

// Two taps: the first heard by the listeners there when it began, the second by all of them.
TEST_P(DrawingOrderTest, ListenersHearATouchInTheOrderOfAWalk) {
    GetParam().build(*this);
    // Copied before the tap, because a shape's handlers may add listeners while the touch is
    // delivered, and those must not be expected in the first log.
    auto atStart = touchNames;
    tap();
    // Has to come before beganInWalkOrder(), whose walk sorts the children itself and would hide
    // any the touch had left unsorted.
    EXPECT_TRUE(childrenSorted(scene));  // game code may read them right after a touch
    EXPECT_EQ(log, beganInWalkOrder(scene, atStart));
    log.clear();
    tap();
    EXPECT_EQ(log, beganInWalkOrder(scene, touchNames));
}

// No listener here claims a touch, so each tap reaches them all and logs nothing but began
// entries.
const SceneShape kShapes[] = {
    {"NegativeAndPositiveZ",
     [](EventDispatcherTest& t) {
         for (int z : {3, -2, 0, -1, 7, 0}) t.listen(t.addNode("z" + std::to_string(z), z), false, false);
         // The scene comes between its children: heard after those with a z of 0 or more and
         // before those at -1 and -2.
         t.listen(t.scene, false, false, "scene");
     }},
    {"EqualZInArrivalOrder",
     [](EventDispatcherTest& t) {
         // Equal z is settled by arrival, the latest on top: third, second, first, then below.
         for (const char* name : {"first", "second", "third"}) t.listen(t.addNode(name, 1), false, false);
         t.listen(t.addNode("below", -1), false, false);
     }},
    {"ReorderedChildren",
     [](EventDispatcherTest& t) {
         Node* a = t.addNode("a", 0);
         Node* b = t.addNode("b", 0);
         Node* c = t.addNode("c", 0);
         Node* d = t.addNode("d", 2);
         for (Node* node : {a, b, c, d}) t.listen(node, false, false);
         t.frames(1);                // drawn, so sorted once
         // Changed after a frame has sorted the children, so an order remembered from that frame
         // no longer fits.
         t.scene->reorderChild(a, 0);  // now after c
         c->setLocalZOrder(-4);
         d->setLocalZOrder(0);       // after a
     }},
    {"ANodeAndItsChildrenTwoListenersOnOne",
     [](EventDispatcherTest& t) {
         Node* parent = t.addNode("parent", 1);
         // Expected are sibling, above, parent 1, parent 2, under: the sibling has the same z as
         // the parent but arrived later, so it lies over the parent's whole subtree.
         t.listen(parent, false, false, "parent 1");
         t.listen(parent, false, false, "parent 2");
         t.listen(t.addNode("above", 0, parent), false, false);
         t.listen(t.addNode("under", -1, parent), false, false);
         t.listen(t.addNode("sibling", 1), false, false);
     }},
    {"Nested",
     [](EventDispatcherTest& t) {
         Node* high = t.addNode("high", 5);
         Node* low = t.addNode("low", -5);
         Node* highUnder = t.addNode("highUnder", -3, high);
         // A z counts only among siblings. With 9 this node is still heard last of all, because
         // its parent sits at -5, and highUnder at -3 comes before mid because its parent is at 5.
         Node* lowOver = t.addNode("lowOver", 9, low);
         t.listen(t.addNode("deepOver", 1, highUnder), false, false);
         t.listen(t.addNode("deepUnder", -1, highUnder), false, false);
         t.listen(t.addNode("lowDeep", 0, lowOver), false, false);
         t.listen(lowOver, false, false);
         t.listen(highUnder, false, false);
         t.listen(t.addNode("mid", 0), false, false);
     }},
    {"ARemovedAndReAddedNode",
     [](EventDispatcherTest& t) {
         Node* back = t.addNode("back", 0);
         t.listen(back, false, false);
         t.listen(t.addNode("front", 0), false, false);
         t.frames(1);
         // The parent's reference may be the last one, so this keeps the node alive until it is
         // added again. Its name stays in touchNames, so its listener is expected to survive the
         // removal.
         RefPtr<Node> keep(back);
         back->removeFromParentAndCleanup(false);
         t.scene->addChild(back, 0);  // arrives again: now after front
     }},
    {"AnInvisibleParent",
     [](EventDispatcherTest& t) {
         Node* hidden = t.addNode("hidden", 2);
         hidden->setVisible(false);
         t.frames(1);  // a draw that skips it
         // Added after the frame and in the wrong order for drawing, so only the touch itself can
         // sort them. They are expected to be heard although their parent is hidden: late, early,
         // shown.
         t.listen(t.addNode("late", 3, hidden), false, false);
         t.listen(t.addNode("early", -3, hidden), false, false);
         t.listen(t.addNode("shown", 1), false, false);
     }},
    {"PausedAndOffTheScene",
     [](EventDispatcherTest& t) {
         Node* paused = t.addNode("paused", 1);
         t.listen(paused, false, false);
         paused->pause();
         // Pausing covers the node alone, so this child is expected to be heard. The one under
         // `off` is not, as its parent never joins the scene.
         t.listen(t.addNode("pausedChild", 0, paused), false, false);
         Node* off = Node::create();
         t.listen(t.addNode("offChild", 0, off), false, false);
         t.listen(t.addNode("live", 0), false, false);
     }},
    {"ListenersAddedDuringDelivery",
     [](EventDispatcherTest& t) {
         Node* front = t.addNode("front", 2);
         Node* back = t.addNode("back", -1);
         t.listen(back, false, false);
         auto* listener = t.listen(front, false, false);
         // Shared: the dispatcher calls a copy of the handler.
         auto added = std::make_shared<bool>(false);
         // Replaces the handler listen() installed but logs the same words, so the entry in
         // touchNames stays right.
         listener->onTouchBegan = [&t, front, back, added](Touch*, Event*) {
             t.log.push_back("front.began");
             if (!*added) {
                 *added = true;
                 // The first tap is heard by front and back alone. The second gives new top,
                 // front, new child, back, back again, the last two in the order they were added
                 // to their node.
                 t.listen(t.addNode("new child", -1, front), false, false);
                 t.listen(back, false, false, "back again");
                 t.listen(t.addNode("new top", 9), false, false);
             }
             return false;
         };
     }},
};

INSTANTIATE_TEST_SUITE_P(Shapes, DrawingOrderTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<SceneShape>& info) { return info.param.name; });

}  // namespace
