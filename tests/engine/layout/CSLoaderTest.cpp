// Layout loading: names and properties, nesting, independent trees, and timelines played once or
// looped with their values at exact frames and the last-frame call-back.
#include "engine/base/FileUtils.h"
#include "engine/layout/CSLoader.h"
#include "engine/layout/internal/LayoutFile.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "tests/engine/support/EngineFixture.h"

#include <cmath>
#include <cstdio>

namespace {

using namespace engine;
using namespace engine::layout;

// Loads layout fixtures through CSLoader and checks the nodes that come out and the timelines that
// move them. SetUp points FileUtils at the fixture folder and loads the sprite sheet; after that a
// test creates a tree directly, or calls loadPlaying to get one in the scene with an animation
// started. The timeline tests step the engine with frames() and read the node named pulse, whose
// scale, opacity, position, visibility and image change over the main fixture's 60 frames.
// Expected values are written out as numbers, except in the last test, which samples the file's
// tracks for itself.
class CSLoaderTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The roots must be set before the sheet is loaded, because the sheet's path below is
        // relative to them.
        FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("engine/sheet_f2.plist"));
    }
    // The main fixture with its timeline running on it, in the scene.
    Node* loadPlaying(const std::string& animation, bool loop, ActionTimeline** timeline) {
        // EXPECT rather than ASSERT: a fatal GoogleTest assertion returns without a value, which
        // does not compile in a method that returns a pointer.
        Node* root = CSLoader::createNode("engine/layout_main.csb");
        EXPECT_NE(root, nullptr);
        scene->addChild(root);
        *timeline = CSLoader::createTimeline("engine/layout_main.csb");
        keepTimeline = *timeline;  // the node lets go of a timeline played once when it ends
        root->runAction(*timeline);
        // play comes last, on a timeline that already runs on the tree, and answers false for a
        // name the file lacks. The first frame of the animation shows at once, which the tests
        // that read values before stepping rely on.
        EXPECT_TRUE((*timeline)->play(animation, loop));
        return root;
    }
    // Room for one timeline: a second loadPlaying in the same test replaces the reference, so a
    // test that needs the first one for longer must hold it itself.
    RefPtr<ActionTimeline> keepTimeline;
};

TEST_F(CSLoaderTest, NamesTypesAndProperties) {
    Node* root = CSLoader::createNode("engine/layout_main.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "main");
    EXPECT_EQ(root->getContentSize(), Size(200, 100));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));

    auto* icon = root->getChildByName<Sprite>("icon");
    ASSERT_NE(icon, nullptr);
    // The tag and the name must lead to the same node, so this compares pointers, not properties.
    EXPECT_EQ(root->getChildByTag(11), icon);
    EXPECT_EQ(icon->getPosition(), Vec2(20, 30));
    EXPECT_EQ(icon->getScaleX(), 2);
    EXPECT_EQ(icon->getScaleY(), 3);
    EXPECT_EQ(icon->getRotation(), 45);
    EXPECT_EQ(icon->getLocalZOrder(), 3);
    EXPECT_EQ(icon->getOpacity(), 128);
    EXPECT_EQ(icon->getColor(), Color3B(255, 128, 0));
    EXPECT_TRUE(icon->isFlippedX());
    EXPECT_EQ(icon->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The comparison is with the cache's own entry, so it depends on the sheet loaded in SetUp.
    EXPECT_EQ(icon->getSpriteFrame(), SpriteFrameCache::getInstance().findSpriteFrame("red.png"));

    auto* button = root->getChildByName<ui::Button>("btn_ok");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getContentSize(), Size(16, 16));

    auto* label = root->getChildByName<ui::TextBMFont>("lbl_count");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "AB");
    EXPECT_EQ(label->getContentSize(), Size(13, 10));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 1));

    auto* plain = root->getChildByName<Label>("lbl_plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getString(), "BA");
    EXPECT_EQ(plain->getHorizontalAlignment(), TextHAlignment::Right);
    // "AB" measures 13 wide above, so a width of 40 comes from the box set for the label and not
    // from its glyphs; the height stays that of one line, 10.
    EXPECT_EQ(plain->getContentSize(), Size(40, 10));
    // One "AB" is 13 wide, so "AB AB" cannot fit in 20 on one line and must break into two lines
    // of 10. Both label classes have to agree on that.
    for (const char* name : {"lbl_wrapped", "lbl_wrapped_plain"}) {
        Node* wrapped = root->getChildByName(name);
        ASSERT_NE(wrapped, nullptr) << name;
        EXPECT_EQ(wrapped->getContentSize(), Size(20, 20)) << name << ": \"AB AB\" on two lines";
    }

    Node* group = root->getChildByName("group");
    ASSERT_NE(group, nullptr);
    // A hidden group must still get its children, which the next lines look for inside it.
    EXPECT_FALSE(group->isVisible());
    auto* box = group->getChildByName<ui::CheckBox>("chk");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());
    auto* bar = dynamic_cast<ui::LoadingBar*>(root->findChild("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);

    auto* mask = root->getChildByName<LayerColor>("mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getContentSize(), Size(50, 60));
    EXPECT_EQ(mask->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(mask->getOpacity(), 100);

    auto* particles = root->getChildByName<ParticleSystem>("Particle_1");
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getPositionType(), ParticlePositionType::Grouped);
    EXPECT_EQ(particles->getTotalParticles(), 20);
}

TEST_F(CSLoaderTest, NestedLayoutKeepsItsTreeAndRunsItsOwnTimeline) {
    Node* root = CSLoader::createNode("engine/layout_main.csb");
    ASSERT_NE(root, nullptr);
    Node* star = root->getChildByName("star1");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getTag(), 7);
    EXPECT_EQ(star->getPosition(), Vec2(5, 6));
    Node* spin = star->getChildByName("spin");
    ASSERT_NE(spin, nullptr);
    // The nested timeline is found under the node's own tag, 7. Nothing in this test calls play,
    // so loading the outer layout must have started it, and as a loop.
    auto* timeline = dynamic_cast<ActionTimeline*>(star->getActionByTag(7));
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isLooping());
    scene->addChild(root);
    // The outer tree is given no timeline here, so what turns spin is the nested layout's own.
    frames(15);
    EXPECT_NEAR(spin->getRotation(), 45, 1e-3);
    frames(30);  // looped: 45 frames is 15 into the second pass
    EXPECT_NEAR(spin->getRotation(), 45, 1e-3);
}

TEST_F(CSLoaderTest, LoadingTwiceGivesIndependentTrees) {
    Node* a = CSLoader::createNode("engine/layout_main.csb");
    Node* b = CSLoader::createNode("engine/layout_main.csb");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->getChildByName("icon"), b->getChildByName("icon"));
    // Whatever two loads of one file share, the nodes must not be part of it: moving the icon of
    // one tree leaves the other at its loaded position.
    a->getChildByName("icon")->setPosition(1, 1);
    EXPECT_EQ(b->getChildByName("icon")->getPosition(), Vec2(20, 30));
}

// What pulse must look like after `frame` steps of animation0. That animation starts at frame 0,
// so the number of steps and the timeline's frame are the same.
struct FrameCase {
    int frame;
    float scale, opacity, x, y;
    bool visible;
    const char* image;
};

// Joins the layout fixture with a parameter, so each row below runs as a test of its own on a
// freshly loaded tree.
class TimelineFrames : public CSLoaderTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(TimelineFrames, ValuesAtExactFrames) {
    const FrameCase& c = GetParam();
    ActionTimeline* timeline = nullptr;
    Node* root = loadPlaying("animation0", false, &timeline);
    auto* pulse = root->getChildByName<Sprite>("pulse");
    ASSERT_NE(pulse, nullptr);
    // For the frame 0 row nothing is stepped, so that row checks what play alone has put on the
    // node.
    frames(c.frame);
    EXPECT_EQ(timeline->getCurrentFrame(), c.frame);
    EXPECT_NEAR(pulse->getScaleX(), c.scale, 1e-4);
    // Node opacity is a whole number while the expected one need not be: 188.33 shows as 188.
    // Rounding is off by at most half, hence 0.51.
    EXPECT_NEAR(pulse->getOpacity(), c.opacity, 0.51);
    EXPECT_NEAR(pulse->getPositionX(), c.x, 1e-3);
    EXPECT_NEAR(pulse->getPositionY(), c.y, 1e-3);
    EXPECT_EQ(pulse->isVisible(), c.visible);
    EXPECT_EQ(pulse->getSpriteFrame(), SpriteFrameCache::getInstance().findSpriteFrame(c.image));
}

// Scale goes from 1 to 2 by frame 30 and back to 1 by frame 60, so frame 20 gives 1 + 20/30.
// Opacity loses 100 in 30 frames: 255 - 66.67 = 188.33 at frame 20. Between frames 15 and 30 the
// position gains 1 in x and 2 in y per frame, from (5, 10) to (20, 40). Image and visibility jump
// instead of blending: the image between frames 15 and 20, visibility between 30 and 45.
INSTANTIATE_TEST_SUITE_P(Frames, TimelineFrames,
                         ::testing::Values(FrameCase{0, 1, 255, 0, 0, true, "white.png"},
                                           FrameCase{15, 1.5f, 205, 5, 10, true, "white.png"},
                                           FrameCase{20, 1 + 20 / 30.f, 188.33f, 10, 20, true, "red.png"},
                                           FrameCase{30, 2, 155, 20, 40, true, "red.png"},
                                           FrameCase{45, 1.5f, 105, 30, 60, false, "red.png"},
                                           FrameCase{60, 1, 55, 30, 60, false, "red.png"}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores, so two rows with the same frame would clash.
                             return "frame" + std::to_string(info.param.frame);
                         });

TEST_F(CSLoaderTest, PlayedOnceItStopsOnTheLastFrameAndCallsBackOnce) {
    ActionTimeline* timeline = nullptr;
    Node* root = loadPlaying("tail", false, &timeline);
    int calls = 0;
    timeline->setLastFrameCallFunc([&] { ++calls; });
    Node* pulse = root->getChildByName("pulse");
    // Nothing has been stepped yet: this is already the position at the start of "tail". That
    // start is frame 40, as 20 steps lead to frame 60.
    EXPECT_EQ(pulse->getPosition(), Vec2(30, 60));
    frames(19);
    EXPECT_EQ(calls, 0);
    frames(1);  // frame 60
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(timeline->isDone());
    // Stepping on past the end must neither call back again nor change what the last frame left on
    // the node.
    frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(pulse->getOpacity(), 55, 0.51);
    // The node has dropped the finished timeline by now; the fixture's reference is what keeps
    // `timeline` valid in this test.
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
}

TEST_F(CSLoaderTest, LoopedItWrapsAndCallsBackEveryPass) {
    ActionTimeline* timeline = nullptr;
    Node* root = loadPlaying("animation0", true, &timeline);
    int calls = 0;
    timeline->setLastFrameCallFunc([&] { ++calls; });
    Node* pulse = root->getChildByName("pulse");
    frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(pulse->getScaleX(), 1, 1e-4);
    frames(30);  // 30 frames into the second pass
    EXPECT_NEAR(pulse->getScaleX(), 2, 1e-4);
    // Visibility was false at frame 60, so seeing true here shows that a new pass also brings back
    // values that jump.
    EXPECT_TRUE(pulse->isVisible());
    // 60 + 30 + 90 = 180 steps, which is three whole passes of 60 and so three calls.
    frames(90);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(timeline->isDone());
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
}

TEST_F(CSLoaderTest, GotoFrameAndPlayAndPause) {
    ActionTimeline* timeline = nullptr;
    Node* root = loadPlaying("animation0", false, &timeline);
    Node* pulse = root->getChildByName("pulse");
    timeline->gotoFrameAndPause(30);
    // A timeline that ran on would stand at frame 40 with scale 1.667 after these steps; a paused
    // one stays at frame 30 with scale 2.
    frames(10);
    EXPECT_NEAR(pulse->getScaleX(), 2, 1e-4);
    // The loop started here runs from 45 to 60, not from 0. After 15 steps it is at 60, and 5 more
    // bring it to frame 50, scale 1.333; a wrap to 0 would give frame 5 and 1.167.
    timeline->gotoFrameAndPlay(45, true);
    frames(15);
    EXPECT_NEAR(pulse->getScaleX(), 1, 1e-4);
    frames(5);  // wrapped back to 45, then 5 on
    EXPECT_NEAR(pulse->getScaleX(), 1 + 10 / 30.f, 1e-4);
    EXPECT_FALSE(timeline->play("no_such_animation", true));
    EXPECT_TRUE(timeline->IsAnimationInfoExists("tail"));
}

// The node holds its running timeline, so a timeline that held the node in return would form a
// cycle, and neither count would ever reach zero.
TEST_F(CSLoaderTest, ATimelineDoesNotKeepItsTreeAlive) {
    // This tree is not put in the scene, so the test's own reference is what carries it past the
    // draining of the pool.
    RefPtr<Node> root(CSLoader::createNode("engine/layout_root_tracks.csb"));
    ASSERT_TRUE(root);
    ActionTimeline* timeline = CSLoader::createTimeline("engine/layout_root_tracks.csb");
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
    frames(1);  // drains the pool
    EXPECT_EQ(root->getReferenceCount(), 1u);  // ours alone: the timeline on it holds no reference
    EXPECT_EQ(root->getScale(), 1);
}

// A file that is not there gives null from both calls. Two files that include each other still
// give a usable tree: a holds b, b holds a, and the nesting ends there.
TEST_F(CSLoaderTest, BadFilesGiveNullAndSelfInclusionStops) {
    EXPECT_EQ(CSLoader::createNode("engine/no_such.csb"), nullptr);
    EXPECT_EQ(CSLoader::createTimeline("engine/no_such.csb"), nullptr);
    Node* a = CSLoader::createNode("engine/layout_loop_a.csb");
    ASSERT_NE(a, nullptr);
    Node* b = a->getChildByName("b");
    ASSERT_NE(b, nullptr);
    Node* again = b->getChildByName("a");
    ASSERT_NE(again, nullptr);  // the entry stays, as an empty node
    EXPECT_EQ(again->getChildrenCount(), 0u);
}

}  // namespace

// Opacity and colour keys are rounded half away from zero and held to 0-255, the halves and the
// float just under a half included.
TEST_F(CSLoaderTest, OpacityAndColourKeysRoundToTheNearestByte) {
    struct Case {
        float value;
        int byte;
    };
    // 0.5 and 254.5 tell half-away rounding from half-to-even, which would give 0 and 254.
    // 0.49999997 catches rounding by adding 0.5 in float, where the sum becomes 1. 1e30 does not
    // fit an int, so a value has to be limited before it is converted.
    const Case cases[] = {{0, 0},     {127.5f, 128},  {127.49998f, 127}, {0.49999997f, 0}, {0.5f, 1},
                          {-0.4f, 0}, {-5, 0},        {254.5f, 255},     {254.49998f, 254}, {255, 255},
                          {300, 255}, {1e30f, 255}};
    for (const Case& c : cases) {
        char json[256];
        // Nine significant digits carry a float through text unchanged. With the six of a plain
        // %g, 127.49998 would be written as 127.5 and test the wrong side of the half.
        std::snprintf(json, sizeof json,
                      R"({"root": {"name": "r", "tracks": {"opacity": [[0, %.9g]], "color": [[0, [%.9g, %.9g, %.9g]]]}}})",
                      c.value, c.value, c.value, c.value);
        std::string error;
        auto file = LayoutFile::parse(json, "rounding.csb", error);
        ASSERT_NE(file, nullptr) << error;
        RefPtr<Node> node(Node::create());
        RefPtr<ActionTimeline> timeline(ActionTimeline::create(file));
        // Starting on the node must apply the keys of frame 0 straight away, as no frame is
        // stepped in this test.
        timeline->startWithTarget(node.get());
        EXPECT_EQ(node->getOpacity(), c.byte) << c.value;
        EXPECT_EQ(node->getColor().r, c.byte) << c.value;
        EXPECT_EQ(node->getColor().b, c.byte) << c.value;
    }
}

// Timelines of one file share what they sample at a frame: two trees started apart must each show
// their own frame, and a tree missing a node must not leave the full tree's values unsampled.
TEST_F(CSLoaderTest, TimelinesOfOneFileStartedApartShowTheirOwnFrames) {
    ActionTimeline* first = nullptr;
    Node* early = loadPlaying("animation0", false, &first);
    // The second loadPlaying below puts its own timeline in keepTimeline, so the first needs
    // another owner.
    RefPtr<ActionTimeline> keepFirst(first);
    // These steps come between the two loads and put the timelines 15 frames apart for the rest of
    // the test.
    frames(15);
    ActionTimeline* second = nullptr;
    Node* late = loadPlaying("animation0", false, &second);
    auto* earlyPulse = early->getChildByName<Sprite>("pulse");
    auto* latePulse = late->getChildByName<Sprite>("pulse");
    ASSERT_NE(earlyPulse, nullptr);
    ASSERT_NE(latePulse, nullptr);
    EXPECT_NEAR(earlyPulse->getScaleX(), 1.5f, 1e-4);  // frame 15
    EXPECT_NEAR(latePulse->getScaleX(), 1.0f, 1e-4);   // frame 0
    frames(15);
    EXPECT_NEAR(earlyPulse->getScaleX(), 2.0f, 1e-4);  // frame 30
    EXPECT_NEAR(latePulse->getScaleX(), 1.5f, 1e-4);   // frame 15
    EXPECT_NEAR(latePulse->getPositionX(), 5, 1e-3);

    // A tree without the pulse samples the same frame first; the full tree still gets its pulse.
    Node* bare = CSLoader::createNode("engine/layout_main.csb");
    Node* full = CSLoader::createNode("engine/layout_main.csb");
    scene->addChild(bare);
    scene->addChild(full);
    // The removal comes before runAction, so the bare timeline starts on a tree that lacks a node
    // its tracks name.
    bare->removeChildByName("pulse");
    RefPtr<ActionTimeline> bareTimeline(CSLoader::createTimeline("engine/layout_main.csb"));
    RefPtr<ActionTimeline> fullTimeline(CSLoader::createTimeline("engine/layout_main.csb"));
    bare->runAction(bareTimeline.get());
    full->runAction(fullTimeline.get());
    bareTimeline->gotoFrameAndPause(20);
    fullTimeline->gotoFrameAndPause(20);
    EXPECT_NEAR(full->getChildByName<Sprite>("pulse")->getScaleX(), 1 + 20 / 30.f, 1e-4);
}

// A looped timeline stepped with uneven frame times stands at a new frame nearly every step: once
// its file keeps no more frames it samples for itself, and its values stay those of the tracks.
TEST_F(CSLoaderTest, ATimelinePastItsFilesCachedFramesStillShowsItsTracks) {
    ActionTimeline* timeline = nullptr;
    Node* root = loadPlaying("animation0", true, &timeline);
    auto* pulse = root->getChildByName<Sprite>("pulse");
    ASSERT_NE(pulse, nullptr);
    auto file = LayoutFile::load("engine/layout_main.csb");
    ASSERT_NE(file, nullptr);
    const Track *scale = nullptr, *opacity = nullptr;
    // The two pointers found here point into `file`, which must stay alive through the loop. A
    // path with the single name "pulse" means a direct child of the root, which is itself left out
    // of paths.
    for (const Track& track : file->timeline.tracks) {
        if (track.nodePath != std::vector<std::string>{"pulse"}) continue;
        if (track.property == TrackProperty::Scale) scale = &track;
        if (track.property == TrackProperty::Opacity) opacity = &track;
    }
    ASSERT_NE(scale, nullptr);
    ASSERT_NE(opacity, nullptr);
    float before = timeline->getCurrentFrameExact();
    for (int i = 0; i < 3000; ++i) {
        // Step times run from 0.013 to 0.0242 seconds and repeat after 17 steps, so the timeline
        // seldom stops on whole frames.
        frames(1, 0.013f + 0.0007f * static_cast<float>(i % 17));
        ASSERT_TRUE(timeline->isPlaying());
        const float now = timeline->getCurrentFrameExact();
        // A step that wraps shows the range's last frame; the wrapped one shows from the next.
        const float shown = now < before ? static_cast<float>(timeline->getEndFrame()) : now;
        // Compared exactly, without a tolerance: the timeline has to arrive at the very float that
        // sampleTrack gives for the same frame.
        ASSERT_EQ(pulse->getScaleX(), sampleTrack(*scale, shown).value[0]) << "step " << i;
        // lround rounds halves away from zero, like the byte rounding tested above. No limiting is
        // needed, as this track stays between 55 and 255.
        ASSERT_EQ(pulse->getOpacity(), std::lround(sampleTrack(*opacity, shown).value[0])) << "step " << i;
        before = now;
    }
}
