// Lifecycle call-backs: nodes joining and leaving a running scene, and replaceScene with a fade.
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "tests/engine/support/EngineFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;
using enginetest::EngineFixture;
using Log = std::vector<std::string>;

/// Logs each call-back as it arrives, before the base passes it on to the children.
template <class Base>
struct Logged : Base {
    Log* log = nullptr;
    std::function<void()> onEnterHook;  ///< runs after the log line, before the children enter
    // The node goes to the autorelease pool, so a caller must add it to a parent or retain it
    // before the pool is cleared. The log is set here because the call-backs below write through
    // the pointer without checking it.
    static Logged* make(const std::string& name, Log* log) {
        auto* node = new Logged;
        node->init();
        node->setName(name);
        node->log = log;
        node->autorelease();
        return node;
    }
    void onEnter() override {
        log->push_back(this->getName() + ".onEnter");
        // When the node enters through its parent, the ancestors are still walking their children
        // here, which lets a test change the tree in the middle of that walk.
        if (onEnterHook) onEnterHook();
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log->push_back(this->getName() + ".onEnterTransitionDidFinish");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log->push_back(this->getName() + ".onExitTransitionDidStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        log->push_back(this->getName() + ".onExit");
        Base::onExit();
    }
};

class LifecycleTest : public EngineFixture {
protected:
    // Nodes keep a raw pointer to this, so one sequence records the call-backs of a whole tree.
    // Tests clear it to look at one step at a time.
    Log log;
};

TEST_F(LifecycleTest, NodesAddedToAndRemovedFromARunningSceneGetTheirCallbacks) {
    auto* parent = Logged<Node>::make("parent", &log);
    parent->addChild(Logged<Node>::make("child", &log));
    EXPECT_TRUE(log.empty());  // not on a running scene yet
    // Entering makes two passes over the subtree, each with parent before child: onEnter reaches
    // the whole tree before any node hears that the transition finished.
    scene->addChild(parent);
    EXPECT_EQ(log, (Log{"parent.onEnter", "child.onEnter", "parent.onEnterTransitionDidFinish",
                        "child.onEnterTransitionDidFinish"}));
    EXPECT_TRUE(parent->isRunning());
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (Log{"parent.onExitTransitionDidStart", "child.onExitTransitionDidStart",
                        "parent.onExit", "child.onExit"}));
}

TEST_F(LifecycleTest, ACallbackDeepInTheTreeMayRemoveAndAddChildrenOfAnAncestorItIsEntering) {
    // parent -> [a -> [remover], doomed, kept]: entering remover takes doomed away (nothing else
    // holds it) and adds late to parent, while parent is still entering its children.
    int deaths = 0;
    auto* parent = Logged<Node>::make("parent", &log);
    auto* a = Logged<Node>::make("a", &log);
    auto* remover = Logged<Node>::make("remover", &log);
    // This make takes only the counter, so the name and the log must be set by hand before the
    // node can log anything.
    auto* doomed = enginetest::Counted<Logged<Node>>::make(&deaths);
    doomed->setName("doomed");
    doomed->log = &log;
    auto* kept = Logged<Node>::make("kept", &log);
    a->addChild(remover);
    parent->addChild(a);
    parent->addChild(doomed);
    parent->addChild(kept);
    // Capturing by reference works because the hook runs inside scene->addChild(parent) below,
    // while these locals still exist.
    remover->onEnterHook = [&] {
        doomed->removeFromParent();
        parent->addChild(Logged<Node>::make("late", &log));
    };
    // The pool holds parent too, so without this retain the clear would free it, and the tree with
    // it. The reference is given back once the scene holds parent.
    parent->retain();
    AutoreleasePool::getInstance().clear();  // parent alone holds doomed now
    // parent already counts as running when the hook adds late, so late enters at once, ahead of
    // kept. The second pass follows the child list a, kept, late, which puts late last there.
    scene->addChild(parent);
    parent->release();
    // late enters once, on arrival; doomed never does; the rest enter in their order.
    EXPECT_EQ(log, (Log{"parent.onEnter", "a.onEnter", "remover.onEnter", "late.onEnter", "kept.onEnter",
                        "parent.onEnterTransitionDidFinish", "a.onEnterTransitionDidFinish",
                        "remover.onEnterTransitionDidFinish", "kept.onEnterTransitionDidFinish",
                        "late.onEnterTransitionDidFinish"}));
    EXPECT_EQ(deaths, 1);  // kept alive until parent had passed it over, then freed
    // The three are a, kept and late.
    EXPECT_EQ(parent->getChildrenCount(), 3u);
}

TEST_F(LifecycleTest, ReplaceSceneWithAFadeCallsBothScenesInOrder) {
    auto* first = Logged<Scene>::make("old", &log);
    director()->replaceScene(first);
    auto* layer = Logged<Layer>::make("oldLayer", &log);
    first->addChild(layer);
    log.clear();

    auto* second = Logged<Scene>::make("new", &log);
    second->addChild(Logged<Layer>::make("newLayer", &log));
    // Outside a frame the change starts within the call: the old scene hears that it is leaving
    // and the new one enters before a single frame of the fade has run.
    director()->replaceScene(TransitionFade::create(0.5f, second));
    EXPECT_EQ(log, (Log{"old.onExitTransitionDidStart", "oldLayer.onExitTransitionDidStart",
                        "new.onEnter", "newLayer.onEnter"}));
    log.clear();

    frames(29);  // the fade lasts 30 frames
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(first->isRunning());
    // The 30th frame ends the fade. The old scene exits first, and only then is the new one told
    // that its transition finished.
    frames(1);
    EXPECT_EQ(log, (Log{"old.onExit", "oldLayer.onExit", "new.onEnterTransitionDidFinish",
                        "newLayer.onEnterTransitionDidFinish"}));
    EXPECT_EQ(director()->getRunningScene(), second);
}

TEST_F(LifecycleTest, TheFadeCoversWithBlackAtItsMiddle) {
    director()->getNullRenderer()->setCountsQuads(true);
    auto* next = Scene::create();
    auto* fade = TransitionFade::create(1.0f, next);
    director()->replaceScene(fade);
    EXPECT_EQ(fade->getCoverOpacity(), 0);
    // One second is 60 frames: the opacity climbs from 0 to 255 over the first 30 and falls back
    // over the rest. Halfway down, 15 frames later, it is 255 / 2 = 127.5, hence the tolerance of
    // 1.
    frames(30);
    EXPECT_EQ(fade->getCoverOpacity(), 255);
    EXPECT_EQ(director()->getNullRenderer()->quadsThisFrame(), 1u);  // the cover itself
    frames(15);
    EXPECT_NEAR(fade->getCoverOpacity(), 128, 1);
    frames(15);
    EXPECT_EQ(director()->getRunningScene(), next);
}

TEST_F(LifecycleTest, ASceneChangeAskedForDuringAFrameWaitsForTheSafePoint) {
    auto* next = Logged<Scene>::make("next", &log);
    scene->scheduleOnce([&](float) {
        director()->replaceScene(next);
        log.push_back("asked");
        EXPECT_NE(director()->getRunningScene(), next);
    }, 0, "change");
    // One frame covers both halves: the scheduled call asks for the change while the old scene is
    // still the running one, and the switch follows before the frame is over.
    frames(1);
    EXPECT_EQ(log, (Log{"asked", "next.onEnter", "next.onEnterTransitionDidFinish"}));
    EXPECT_EQ(director()->getRunningScene(), next);
}

TEST_F(LifecycleTest, EndLeavesTheSceneAndReleasesIt) {
    int deaths = 0;
    Scene* counted = enginetest::Counted<Scene>::make(&deaths);
    director()->replaceScene(counted);
    frames(1);
    director()->end();
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    // The scene must be gone by the time end() returns, so no reference to it may outlast that
    // call.
    EXPECT_EQ(deaths, 1);
}

}  // namespace
