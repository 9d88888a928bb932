// Interval actions reach their ends on the right frame and pass through the right values.
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"
#include "tests/engine/support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace engine;
using enginetest::EngineFixture;
using enginetest::kFrame;

// Runs actions on nodes in the fixture's scene and checks the nodes after a known number of
// frames. The value checks come from a table: each row builds one action, steps it and reads one
// property back. The other tests cover refused arguments, time carried from loop to loop, moves
// sharing a node, and lookup by tag. The table's frame counts rest on 60 frames a second, so 0.5 s
// is 30 frames.
class ActionTiming : public EngineFixture {};

struct TimingCase {
    std::string name;
    // A factory, not a ready action: created actions are autoreleased, so if they were built with
    // the table, later ones could be freed while the frames of earlier rows run.
    std::function<Action*()> make;
    int frames;                              ///< frames to run
    std::function<float(const Node&)> read;  ///< the value under test
    float expected;
    // True if the node should have no running action left after the frames.
    bool doneAfter;
};

TEST_F(ActionTiming, ValuesAndEndsTable) {
    auto x = [](const Node& n) { return n.getPositionX(); };
    auto y = [](const Node& n) { return n.getPositionY(); };
    auto scaleX = [](const Node& n) { return n.getScaleX(); };
    auto scaleY = [](const Node& n) { return n.getScaleY(); };
    auto rotation = [](const Node& n) { return n.getRotation(); };
    // Half of 255 is 127.5, so with the 0.5 tolerance below a whole-number opacity of either 127
    // or 128 passes.
    auto opacity = [](const Node& n) { return float(n.getOpacity()); };
    // Nodes start at the origin, so the expected values follow from the elapsed share of the
    // duration. Two jumps in 1 s take 30 frames each, which puts the first peak at frame 15.
    // EaseIn with rate 2 at half time gives 0.5^2 = 0.25, so x is 25; EaseOut at a quarter gives
    // 0.25^(1/2) = 0.5, so x is 50.
    const std::vector<TimingCase> cases = {
        {"MoveTo half way", [] { return MoveTo::create(0.5f, Vec2(100, 0)); }, 15, x, 50, false},
        {"MoveTo ends exactly on frame 30", [] { return MoveTo::create(0.5f, Vec2(100, 0)); }, 30, x, 100, true},
        {"MoveTo not done one frame early", [] { return MoveTo::create(0.5f, Vec2(100, 0)); }, 29, x, 100 * 29 / 30.f, false},
        {"MoveBy 0.15 s ends on frame 9", [] { return MoveBy::create(0.15f, Vec2(0, -30)); }, 9, y, -30, true},
        {"MoveBy duration 0 is instant", [] { return MoveBy::create(0, Vec2(7, 0)); }, 1, x, 7, true},
        {"ScaleTo", [] { return ScaleTo::create(1, 3); }, 30, scaleX, 2, false},
        {"ScaleTo x and y", [] { return ScaleTo::create(1, 2, 4); }, 60, scaleY, 4, true},
        {"ScaleBy doubles", [] { return ScaleBy::create(0.5f, 2); }, 30, scaleX, 2, true},
        {"RotateBy", [] { return RotateBy::create(1, 90); }, 30, rotation, 45, false},
        {"RotateTo takes the short way", [] { return RotateTo::create(1, 270); }, 60, rotation, -90, true},
        {"FadeOut half way", [] { return FadeOut::create(1); }, 30, opacity, 127.5f, false},
        {"FadeTo", [] { return FadeTo::create(0.5f, 55); }, 30, opacity, 55, true},
        {"JumpBy at the top of the first hop", [] { return JumpBy::create(1, Vec2(0, 0), 40, 2); }, 15, y, 40, false},
        {"JumpBy lands", [] { return JumpBy::create(1, Vec2(60, 20), 40, 2); }, 60, y, 20, true},
        {"JumpTo moves sideways evenly", [] { return JumpTo::create(1, Vec2(60, 0), 40, 1); }, 30, x, 30, false},
        {"EaseIn rate 2 at half time", [] { return EaseIn::create(MoveTo::create(1, Vec2(100, 0)), 2); }, 30, x, 25, false},
        {"EaseOut rate 2 at a quarter", [] { return EaseOut::create(MoveTo::create(1, Vec2(100, 0)), 2); }, 15, x, 50, false},
        {"EaseSineOut ends", [] { return EaseSineOut::create(MoveTo::create(0.5f, Vec2(100, 0))); }, 30, x, 100, true},
        {"EaseElasticOut ends exactly", [] { return EaseElasticOut::create(MoveTo::create(0.5f, Vec2(100, 0)), 0.3f); }, 30, x, 100, true},
        {"EaseBackOut overshoots", [] { return EaseBackOut::create(MoveTo::create(1, Vec2(100, 0))); }, 48, x, 100 * easing::backOut(0.8f), false},
        {"DelayTime ends on frame 12", [] { return DelayTime::create(0.2f); }, 12, x, 0, true},
        {"Repeat of a move", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 3); }, 18, x, 30, true},
    };
    for (const TimingCase& c : cases) {
        Node* node = Node::create();
        scene->addChild(node);
        Action* action = c.make();
        ASSERT_NE(action, nullptr) << c.name;
        // Keeps the action alive past its own end, when the node lets go of it; the release below
        // balances this.
        action->retain();
        node->runAction(action);
        frames(c.frames);
        EXPECT_NEAR(c.read(*node), c.expected, 0.5f) << c.name;
        EXPECT_EQ(node->getNumberOfRunningActions() == 0, c.doneAfter) << c.name;
        action->release();
        node->removeFromParent();
    }
}

// Creation returns null for a negative or NaN duration, for zero jumps and for a sequence with no
// actions. NaN needs its own care because it compares false with everything, so a plain "less than
// zero" test would let it through.
TEST_F(ActionTiming, BadDurationsFailToCreate) {
    EXPECT_EQ(MoveTo::create(-1, Vec2()), nullptr);
    EXPECT_EQ(DelayTime::create(std::nanf("")), nullptr);
    EXPECT_EQ(JumpBy::create(1, Vec2(), 10, 0), nullptr);
    EXPECT_EQ(Sequence::create(nullptr), nullptr);
}

TEST_F(ActionTiming, RepeatForeverKeepsTheOvershoot) {
    Node* node = Node::create();
    scene->addChild(node);
    // 0.25 s loops stepped in 0.1 s frames: after 1.0 s exactly four loops have run.
    node->runAction(RepeatForever::create(MoveBy::create(0.25f, Vec2(10, 0))));
    // The first loop ends inside frame 3, at 0.25 of 0.3 s, and the spare 0.05 s must go to the
    // next loop. If it were dropped, each loop would take three frames and x would be only 34
    // after ten.
    frames(10, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// Each move must add its own change to the current position. If both wrote positions computed from
// their start, the later one would wipe out the other's axis.
TEST_F(ActionTiming, ConcurrentMovesAddUp) {
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    node->runAction(MoveBy::create(1, Vec2(0, 50)));
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3f);
}

TEST_F(ActionTiming, TaggedActionsCanBeFoundAndStopped) {
    Node* node = Node::create();
    scene->addChild(node);
    Action* blink = node->runAction(RepeatForever::create(FadeOut::create(1)));
    blink->setTag(7);
    node->runAction(MoveBy::create(1, Vec2(10, 0)));
    EXPECT_EQ(node->getActionByTag(7), blink);
    // Only the tagged action goes; the untagged move is the one still counted below.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
