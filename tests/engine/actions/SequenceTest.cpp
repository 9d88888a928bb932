// Sequences, spawns and repeats hand unused frame time on, so call-backs fire on the exact frame.
#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"
#include "tests/engine/support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::EngineFixture;

// Pins down the frame in which each part of a composite action runs. Tests build sequences with
// marks between the timed actions, step frames, then compare the log of marks and frame numbers,
// or the node's position, with the expected timeline. Time left over when one action ends must
// pass to the next within the same frame, or later marks would slip. The last tests change the
// node or its actions from inside a running sequence, where the marks that follow must stay
// silent.
class SequenceTest : public EngineFixture {
protected:
    Node* addNode() {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
    /// A call-back that records the frame number it ran in.
    CallFunc* mark(const std::string& what) {
        // The director's count doesn't yet include the frame being run, so one is added and the
        // first frame logs as 1. The text is captured by value because the call-back runs after
        // mark() has returned.
        return CallFunc::create([this, what] {
            log.push_back(what + "@" + std::to_string(director()->getTotalFrames() + 1));
        });
    }
    std::vector<std::string> log;
};

TEST_F(SequenceTest, CallbackAfterAMoveFiresInTheFrameTheMoveEnds) {
    Node* node = addNode();
    node->runAction(Sequence::create(MoveBy::create(0.15f, Vec2(30, 0)), mark("done"), nullptr));
    // 0.15 s is nine frames, so after eight neither the mark nor the end position may be there.
    frames(8);
    EXPECT_TRUE(log.empty());
    EXPECT_LT(node->getPositionX(), 30);
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"done@9"});
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
}

TEST_F(SequenceTest, TheNextActionGetsTheRestOfTheFrame) {
    Node* node = addNode();
    // 0.25 s then a second move; frames of 0.1 s: at 0.3 s the second move has had 0.05 s.
    node->runAction(Sequence::create(MoveBy::create(0.25f, Vec2(100, 0)),
                                     MoveBy::create(0.5f, Vec2(0, 100)), nullptr));
    // Three frames make 0.3 s: the first move uses 0.25 s, and the remaining 0.05 s is a tenth of
    // the second, so y is 10.
    frames(3, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3f);
}

TEST_F(SequenceTest, NestedSequencesSpawnsAndRepeatsKeepExactFrames) {
    Node* node = addNode();
    auto* inner = Sequence::create(DelayTime::create(0.1f), mark("inner"), nullptr);  // 6 frames
    auto* spawn = Spawn::create(MoveBy::create(0.2f, Vec2(10, 0)),  // 12 frames
                                Sequence::create(DelayTime::create(0.05f), mark("spawn"), nullptr));
    auto* repeat = Repeat::create(Sequence::create(DelayTime::create(0.05f), mark("loop"), nullptr), 2);
    // Counted in frames: inner ends at 6; the spawn's mark comes 3 later, at 9, but its 12-frame
    // move holds the spawn open until 18. The two loops of 3 end at 21 and 24, and "end" shares
    // frame 24 with the last loop because it needs no time of its own.
    node->runAction(Sequence::create(inner, spawn, mark("after spawn"), repeat, mark("end"), nullptr));
    frames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"inner@6", "spawn@9", "after spawn@18", "loop@21",
                                             "loop@24", "end@24"}));
}

TEST_F(SequenceTest, RepeatForeverLoopsCallBackOnEveryLoopsExactFrame) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.15f, Vec2(1, 0)), mark("loop"), nullptr)));
    frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"loop@9", "loop@18", "loop@27"}));
    // Three loops take 27 frames and move 3 units; the other three frames are a third of a fourth
    // loop, so x is 3.33.
    EXPECT_NEAR(node->getPositionX(), 30 / 9.0f, 1e-3f);
}

TEST_F(SequenceTest, ReversedSequenceRunsBackwards) {
    Node* node = addNode();
    auto* there = Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 20)), nullptr);
    // The reverse undoes the parts last to first: after 12 frames the node is at (10, 20), y is
    // back at 0 by frame 18, and x by frame 24. Undoing x first would fail the check at frame 18.
    node->runAction(Sequence::create(there, there->reverse(), nullptr));
    frames(6);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3f);
    frames(12);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3f);
    frames(6);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3f);
}

TEST_F(SequenceTest, InstantActionsAtOneMomentRunTogetherInOrder) {
    Node* node = addNode();
    // Hidden first, so that being visible at the end proves Show ran between the two marks.
    node->setVisible(false);
    node->runAction(Sequence::create(mark("a"), Show::create(), mark("b"), nullptr));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1"}));
    EXPECT_TRUE(node->isVisible());
}

TEST_F(SequenceTest, RemovingTheNodeFromItsOwnCallbackIsSafe) {
    Node* node = addNode();
    int deaths = 0;
    Node* watched = enginetest::Counted<>::make(&deaths);
    node->addChild(watched);
    // The call-back takes away the parent's hold on the node while that node's own sequence is
    // being stepped. Neither the rest of this sequence nor the second one, due at frame 12, may
    // run afterwards, and the node must be destroyed exactly once.
    watched->runAction(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([watched] { watched->removeFromParent(); }),
        mark("never"), nullptr));
    watched->runAction(Sequence::create(DelayTime::create(0.2f), mark("never either"), nullptr));
    frames(20);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, RemoveSelfEndsTheSequence) {
    Node* node = addNode();
    Node* child = Node::create();
    node->addChild(child);
    // The mark after RemoveSelf would be due in the same frame, but removal stops the child's
    // actions, so it never logs.
    child->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), mark("gone"), nullptr));
    frames(6);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, StoppingAndRunningNewActionsFromACallback) {
    Node* node = addNode();
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([this, node] {
        // This also stops the sequence that is making the call, which is why its following mark
        // stays silent. The call comes in frame 3, and the new 0.05 s delay takes frames 4 to 6.
        node->stopAllActions();
        node->runAction(Sequence::create(DelayTime::create(0.05f), mark("second"), nullptr));
    }), mark("first never"), nullptr));
    node->runAction(Sequence::create(DelayTime::create(0.5f), mark("stopped never"), nullptr));
    frames(40);
    // The new sequence starts stepping in the frame after the one that ran it.
    EXPECT_EQ(log, std::vector<std::string>{"second@6"});
}

}  // namespace
