// The keep-alive helper: the reference lasts the delay of the runner's actions, or until they stop.
#include "engine/actions/KeepAlive.h"

#include "engine/scene/Node.h"
#include "tests/engine/support/EngineFixture.h"

namespace {

using namespace engine;
using enginetest::EngineFixture;

using KeepAliveTest = EngineFixture;

TEST_F(KeepAliveTest, HoldsTheReferenceForTheDelay) {
    Node* runner = Node::create();
    scene->addChild(runner);
    RefPtr<Node> watched = Node::create();
    keepAlive(runner, RefPtr<Ref>(watched.get()), 0.5f);
    EXPECT_EQ(watched->getReferenceCount(), 3u);  // the pool, `watched` and the action
    frames(1);
    EXPECT_EQ(watched->getReferenceCount(), 2u);
    frames(28);
    EXPECT_EQ(watched->getReferenceCount(), 2u) << "0.5 s is 30 frames";
    frames(1);
    EXPECT_EQ(watched->getReferenceCount(), 1u);
}

TEST_F(KeepAliveTest, AnAdoptedReferenceGoesWhenTheRunnerStops) {
    Node* runner = Node::create();
    scene->addChild(runner);
    Node* object = new Node();
    object->init();
    object->retain();  // to watch it
    keepAlive(runner, RefPtr<Ref>::adopt(object), 10.0f);
    EXPECT_EQ(object->getReferenceCount(), 2u);
    runner->removeFromParent();  // cleanup stops its actions
    frames(1);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->release();
}

TEST_F(KeepAliveTest, WithoutARunnerNothingIsHeld) {
    RefPtr<Node> watched = Node::create();
    keepAlive(nullptr, RefPtr<Ref>(watched.get()), 1.0f);
    EXPECT_EQ(watched->getReferenceCount(), 2u);
}

}  // namespace
