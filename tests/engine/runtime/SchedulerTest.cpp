// The frame order of the scheduler, timers, and what pausing a node stops.
#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/Node.h"
#include "tests/engine/support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::EngineFixture;
using Log = std::vector<std::string>;

// Runs small scenes frame by frame and reads back what happened, and in which order, from a shared
// log or from counters. Nodes of this type write a line to the log from their update method, and
// the callbacks and actions in the tests add their own. A node made here belongs to the
// autorelease pool, so it has to be added to the scene before the pool is next emptied. A plain
// frame lasts a sixtieth of a second, which is where the frame counts in the tests come from.
struct Updating : Node {
    Log* log = nullptr;
    static Updating* make(const std::string& name, Log* log) {
        auto* node = new Updating;
        node->setName(name);
        node->log = log;
        node->autorelease();
        return node;
    }
    void update(float) override { log->push_back(getName() + ".update"); }
};

class SchedulerTest : public EngineFixture {
protected:
    Log log;
};

TEST_F(SchedulerTest, ActionsThenUpdatesInRegistrationOrderThenTimers) {
    auto* second = Updating::make("second", &log);
    auto* first = Updating::make("first", &log);
    scene->addChild(second);
    scene->addChild(first);
    // The calls are made in an order unlike the expected one: the timer is set first and the
    // action last. Only the order of the phases can put the action in front and the timer at the
    // end.
    first->schedule([this](float) { log.push_back("timer"); }, "t");
    // Registered before the other node although it is the later child, so the log tells
    // registration order from child order.
    first->scheduleUpdate();
    second->scheduleUpdate();
    second->runAction(CallFunc::create([this] { log.push_back("action"); }));
    frames(1);
    EXPECT_EQ(log, (Log{"action", "first.update", "second.update", "timer"}));
}

TEST_F(SchedulerTest, IntervalTimersCatchUpAndScheduleOnceFiresOnce) {
    Node* node = Node::create();
    scene->addChild(node);
    int ticks = 0, once = 0;
    float onceElapsed = 0;
    // The tick falls due at 0.1 s, 0.2 s and so on, while the single call waits for 0.25 s.
    node->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    node->scheduleOnce([&](float elapsed) { ++once; onceElapsed = elapsed; }, 0.25f, "once");
    frames(6);  // 0.1 s
    EXPECT_EQ(ticks, 1);
    frames(9);  // 0.25 s
    EXPECT_EQ(once, 1);
    EXPECT_NEAR(onceElapsed, 0.25f, 1e-4f);
    EXPECT_FALSE(node->isScheduled("once"));
    frames(1, 0.5f);  // a long frame makes up every interval it covered
    // The time is now 0.75 s, which holds seven whole intervals of 0.1 s. Two had been called by
    // 0.25 s, so the long frame makes five calls.
    EXPECT_EQ(ticks, 7);
    EXPECT_EQ(once, 1);
    node->unschedule("tick");
    frames(10);
    EXPECT_EQ(ticks, 7);
}

TEST_F(SchedulerTest, RepeatAndDelayCountCallsFromTheFirstDelay) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<unsigned long> calls;
    // A repeat count of 2 means two calls after the first, three in all. The first comes after 0.5
    // s, in frame 30, and the others 0.1 s or 6 frames apart, in 36 and 42. The frame being run is
    // not yet in the total, hence the + 1.
    node->schedule([&](float) { calls.push_back(director()->getTotalFrames() + 1); }, 0.1f, 2, 0.5f, "three");
    frames(120);
    EXPECT_EQ(calls, (std::vector<unsigned long>{30, 36, 42}));
    EXPECT_FALSE(node->isScheduled("three"));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndRemoveNodesDuringATick) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    int bCalls = 0;
    // Clearing the pointer keeps the second frame from touching the freed node. The timer of b was
    // set after this one and must not run even in this first frame.
    a->schedule([&](float) { if (b) b->removeFromParent(); b = nullptr; }, "remove b");  // frees b
    b->schedule([&](float) { ++bCalls; }, "b");
    // Changes the timers of its own node while they are being walked. In the second frame "late"
    // is already gone and "added" already exists, and both calls have to cope with that.
    a->schedule([&](float) { a->unschedule("late"); a->schedule([](float) {}, "added"); }, "changer");
    a->schedule([&](float) { ADD_FAILURE() << "unscheduled earlier in the tick"; }, "late");
    frames(2);
    EXPECT_EQ(bCalls, 0);
    EXPECT_TRUE(a->isScheduled("added"));
}

TEST_F(SchedulerTest, AnUpdateCallbackThatReplacesOrDropsItselfFinishesItsRun) {
    Scheduler* scheduler = director()->getScheduler();
    Node* replacer = Node::create();
    Node* dropper = Node::create();
    Node* both = Node::create();
    scene->addChild(replacer);
    scene->addChild(dropper);
    scene->addChild(both);
    // Long enough to live on the heap: a freed closure would not print it.
    const std::string replacing = "the replacing call-back still holds what it captured";
    const std::string dropping = "the dropping call-back still holds what it captured";
    // The string is captured by copy and logged after the callback has replaced itself. If the
    // scheduler destroyed the running closure at once, the log line would read freed memory.
    scheduler->scheduleUpdate(replacer, [&, replacing](float) {
        scheduler->scheduleUpdate(replacer, [&](float) { log.push_back("replacement"); }, false);
        log.push_back(replacing);
    }, false);
    scheduler->scheduleUpdate(dropper, [&, dropping](float) {
        scheduler->unscheduleUpdate(dropper);
        log.push_back(dropping);
    }, false);
    scheduler->scheduleUpdate(both, [&](float) {
        // The replacement is dropped again before it ever ran, so nothing of this node may be left
        // for the second frame.
        scheduler->scheduleUpdate(both, [&](float) { log.push_back("dropped replacement"); }, false);
        scheduler->unscheduleUpdate(both);
        log.push_back("both");
    }, false);
    frames(2);
    // The first frame logs the three running callbacks. A replacement waits for the next frame, so
    // its line comes last.
    EXPECT_EQ(log, (Log{replacing, dropping, "both", "replacement"}));
}

TEST_F(SchedulerTest, APausedNodeStopsItsActionsSchedulesAndListenersButNotItsChildren) {
    auto* node = Updating::make("node", &log);
    Node* child = Node::create();
    node->addChild(child);
    scene->addChild(node);
    node->scheduleUpdate();
    int timer = 0, touches = 0;
    node->schedule([&](float) { ++timer; }, "timer");
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    child->runAction(MoveBy::create(1, Vec2(60, 0)));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { ++touches; return false; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);

    // Pausing comes after everything has been set up, so it must hold back schedules, actions and
    // listeners that already exist.
    node->pause();
    director()->queueTap(Vec2(5, 5));
    frames(30);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(timer, 0);
    EXPECT_EQ(touches, 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    // Thirty frames are half a second, so the child has covered half of its 60 points.
    EXPECT_NEAR(child->getPositionX(), 30, 0.5f);

    // Actions run while paused still wait; resuming picks everything up where it was.
    node->runAction(MoveBy::create(0.5f, Vec2(0, 10)));
    frames(5);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0);
    node->resume();
    director()->queueTap(Vec2(5, 5));
    // Half a second carries the first move to 30 of its 60 points and just completes the second
    // one, which lasts 0.5 s.
    frames(30);
    EXPECT_EQ(log.size(), 30u);
    EXPECT_EQ(timer, 30);
    // One touch, not two: the tap made during the pause was lost and not saved up for later.
    EXPECT_EQ(touches, 1);
    EXPECT_NEAR(node->getPositionX(), 30, 0.5f);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3f);
}

TEST_F(SchedulerTest, ResetReleasesEverything) {
    int deaths = 0;
    // The counter goes up when such a node is destroyed, which shows whether anything still holds
    // it.
    Node* node = enginetest::Counted<>::make(&deaths);
    scene->addChild(node);
    // An endless action, an update and a listener are all tied to the node. One reference kept by
    // any of them after the reset would leave the count at 1.
    node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    node->scheduleUpdate();
    auto* listener = EventListenerKeyboard::create();
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    enginetest::Counted<>::make(&deaths);  // never added anywhere: only the pool holds it
    frames(1);
    // The frame emptied the pool and with it the loose node, while the scene keeps the other
    // alive.
    EXPECT_EQ(deaths, 1);
    director()->reset();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

}  // namespace
