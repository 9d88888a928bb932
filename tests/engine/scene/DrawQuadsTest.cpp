// The quads that drawable nodes emit: transforms of nested rotated and scaled nodes, trimming,
// flipping, colours, labels, radial progress and particles.
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LoadingBar.h"
#include "tests/engine/support/EngineFixture.h"

#include <cmath>

namespace {

using namespace engine;

// Draws small scenes into a recording renderer and checks the corners, colours and texture
// coordinates of the quads that come out. Set-up loads a sprite sheet from the fixtures, so
// sprites can be made by frame name, and hands the recorder to the director. A test builds nodes
// under the scene, calls draw or frames, and reads the quads of the latest frame. Corners are
// numbered from the lower left around to the upper left, so corners 0 and 2 give the extent of an
// upright quad and their midpoint gives its centre. The particle tests depend on frames of a
// sixtieth of a second unless they pass another length.
class DrawQuads : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("engine/sheet_f2.plist"));
        director()->setRenderer(&recorder);
    }
    // Returns the recorder's own list, which the next frame replaces. Tests that draw again copy
    // it with auto, while those that draw once keep a reference.
    const std::vector<RecordingRenderer::RecordedQuad>& draw() {
        frames(1);
        return recorder.quads();
    }
    RecordingRenderer recorder;
};

// A point of a node's space mapped into its parent, written out independently of
// AffineTransform: remove the anchor, scale, turn clockwise by `degrees`, move to the position.
Vec2 toParent(Vec2 p, Vec2 anchorPoints, Vec2 scale, float degrees, Vec2 position) {
    float x = (p.x - anchorPoints.x) * scale.x, y = (p.y - anchorPoints.y) * scale.y;
    float r = degrees * kPi / 180;
    // With y pointing up, this turns clockwise for positive degrees: at 90 the point (1, 0) goes
    // to (0, -1).
    return {x * std::cos(r) + y * std::sin(r) + position.x, -x * std::sin(r) + y * std::cos(r) + position.y};
}

void expectNear(const Vec2& actual, const Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST_F(DrawQuads, NestedRotatedScaledSpriteCorners) {
    // Uneven scale under a rotation makes the order of the steps matter, so a transform that
    // combined them wrongly would miss the expected corners.
    Node* parent = Node::create();
    parent->setPosition(300, 400);
    parent->setScale(2, 0.5f);
    parent->setRotation(30);
    parent->setContentSize({40, 20});
    parent->setAnchorPoint({0.5f, 0.5f});
    scene->addChild(parent);
    Sprite* child = Sprite::createWithSpriteFrameName("red.png");  // 8 x 8, anchor in the middle
    child->setPosition(10, 5);
    child->setRotation(-90);
    child->setScale(3);
    parent->addChild(child);

    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    const Vec2 local[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    const char* names[4] = {"bottom-left", "bottom-right", "top-right", "top-left"};
    for (int i = 0; i < 4; ++i) {
        // The inner transform comes first, then the parent's. For the bottom-left corner (0, 0),
        // removing the anchor and scaling gives (-12, -12), the turn by -90 gives (12, -12), and
        // the position brings it to (22, -7) in the parent.
        Vec2 inParent = toParent(local[i], {4, 4}, {3, 3}, -90, {10, 5});
        Vec2 world = toParent(inParent, {20, 10}, {2, 0.5f}, 30, {300, 400});
        expectNear(quads[0].quad.vertices[i].position, world, names[i]);
    }
    // The quad draws from the shared texture of the sheet, found through the frame's name.
    EXPECT_EQ(quads[0].quad.texture, SpriteFrameCache::getInstance().findSpriteFrame("red.png")->getTexture());
}

TEST_F(DrawQuads, TrimmedAndFlippedSpritesCoverTheirTrimmedPart) {
    Sprite* sprite = Sprite::create("blue_trim.png");  // 6 x 6 at (3, 1) of 10 x 10
    sprite->setAnchorPoint({0, 0});
    scene->addChild(sprite);
    // The size is that of the untrimmed image, so layout does not depend on how much was trimmed.
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    auto quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    expectNear(quads[0].quad.vertices[0].position, {3, 1}, "trimmed bottom-left");
    expectNear(quads[0].quad.vertices[2].position, {9, 7}, "trimmed top-right");
    Vec2 uvLeft = quads[0].quad.vertices[0].texCoord;

    sprite->setFlippedX(true);
    quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    // Flipping mirrors within the full 10 points, not within the trimmed part. The part starts at
    // 3 and is 6 wide, so its new left edge is 10 - 3 - 6 = 1.
    expectNear(quads[0].quad.vertices[0].position, {1, 1}, "flipped bottom-left");
    expectNear(quads[0].quad.vertices[2].position, {7, 7}, "flipped top-right");
    // The corners keep their order and the texture coordinates change sides, so corner 0 is still
    // the lower left after a flip.
    expectNear(quads[0].quad.vertices[1].texCoord, uvLeft, "the left texel now on the right");
}

TEST_F(DrawQuads, OpacityAndColourCascadeIntoTheQuad) {
    Node* parent = Node::create();
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 255));
    scene->addChild(parent);
    Sprite* sprite = Sprite::create("white.png");
    sprite->setOpacity(128);
    sprite->setColor(Color3B(255, 255, 0));
    parent->addChild(sprite);
    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    // Parent and child multiply channel by channel: red is full in both, while green and blue are
    // each 0 in one of them.
    const Color4B c = quads[0].quad.vertices[0].color;
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    // 128 / 255 * 128 / 255 * 255 is about 64.3, and the tolerance leaves room for rounding at
    // either step.
    EXPECT_NEAR(c.a, 64, 1);
}

TEST_F(DrawQuads, ZOrderDecidesTheDrawingOrder) {
    Sprite* back = Sprite::create("red.png");
    Sprite* front = Sprite::create("white.png");
    // Added in the reverse of the expected order, so insertion order alone would fail.
    scene->addChild(front, 2);
    scene->addChild(back, 1);
    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 2u);
    // Told apart by the right edge of their regions on the sheet: red.png ends at x 8, white.png at 48.
    EXPECT_EQ(quads[0].quad.vertices[2].texCoord.x, 8 / 64.f);
    EXPECT_EQ(quads[1].quad.vertices[2].texCoord.x, 48 / 64.f);
}

TEST_F(DrawQuads, MissingImagesDrawNothingAndInvisibleNodesHideTheirChildren) {
    scene->addChild(Sprite::create("no_such_frame.png"));
    Node* hidden = Node::create();
    hidden->setVisible(false);
    // The child itself is visible; it stays undrawn because its parent is hidden.
    hidden->addChild(Sprite::create("red.png"));
    scene->addChild(hidden);
    EXPECT_TRUE(draw().empty());
}

TEST_F(DrawQuads, AMissingImageIsReportedOnceWithItsName) {
    // Clears what the once-only log remembers, so the test also holds when it is repeated in one
    // process.
    resetLogOnceForTesting();
    ::testing::internal::CaptureStderr();
    scene->addChild(Sprite::create("images/missing_jewel.png"));
    scene->addChild(Sprite::create("images/missing_jewel.png"));
    // Two sprites and three frames give the message several chances to appear again.
    frames(3);
    std::string err = ::testing::internal::GetCapturedStderr();
    size_t first = err.find("images/missing_jewel.png");
    ASSERT_NE(first, std::string::npos) << err;
    // Searching on from just behind the first match finds a second mention, whether in another
    // message or in the same one.
    EXPECT_EQ(err.find("images/missing_jewel.png", first + 1), std::string::npos) << err;
}

TEST_F(DrawQuads, LayerColorIsOneSolidQuad) {
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 200), 100, 50);
    layer->setPosition(5, 6);
    scene->addChild(layer);
    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    // A solid colour is a quad without a texture.
    EXPECT_EQ(quads[0].quad.texture, nullptr);
    EXPECT_EQ(quads[0].quad.vertices[0].color, Color4B(10, 20, 30, 200));
    // The position is the lower-left corner of the layer, so the far corner is (5 + 100, 6 + 50).
    expectNear(quads[0].quad.vertices[0].position, {5, 6}, "bottom-left");
    expectNear(quads[0].quad.vertices[2].position, {105, 56}, "top-right");
}

TEST_F(DrawQuads, LabelDrawsOneQuadPerVisibleGlyphAndFollowsItsText) {
    Label* label = Label::createWithBMFont("engine/font.fnt", "AB", TextHAlignment::Center);
    label->setAnchorPoint({0, 0});
    scene->addChild(label);
    EXPECT_EQ(label->getContentSize(), Size(13, 10));
    auto quads = draw();
    ASSERT_EQ(quads.size(), 2u);
    // B starts at 7 - 2 + 1 = 6: the advance of A, the kerning and the glyph's own x offset.
    expectNear(quads[1].quad.vertices[0].position, {6, 0}, "B after the kerned pair");
    label->setString("A B A");
    // The blanks separate the letters, so no kerning is taken off and the advances add up to 30.
    EXPECT_EQ(label->getContentSize(), Size(7 + 4 + 8 + 4 + 7, 10));
    quads = draw();
    EXPECT_EQ(quads.size(), 3u);  // the spaces have no pixels
    label->setOpacity(0);
    quads = draw();
    // Full transparency does not drop the quads; they are still emitted with alpha 0.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].quad.vertices[0].color.a, 0);
}

TEST_F(DrawQuads, RadialProgressSweepsClockwiseFromTheTop) {
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("white.png"));  // 16 x 16
    timer->setAnchorPoint({0, 0});
    scene->addChild(timer);
    EXPECT_TRUE(draw().empty());  // 0 percent

    timer->setPercentage(25);
    auto quads = draw();
    // The swept area is cut wherever its edge passes a corner. A quarter turn passes one corner,
    // which makes two pieces. In each piece corner 0 is the centre, and corners 1 and 2 are the
    // start and end on the rim.
    ASSERT_EQ(quads.size(), 2u);  // top-middle -> top-right corner -> middle of the right side
    expectNear(quads[0].quad.vertices[0].position, {8, 8}, "centre");
    expectNear(quads[0].quad.vertices[1].position, {8, 16}, "start at 12 o'clock");
    expectNear(quads[0].quad.vertices[2].position, {16, 16}, "corner");
    expectNear(quads[1].quad.vertices[2].position, {16, 8}, "end at 3 o'clock");

    timer->setPercentage(100);
    // A full turn starts and ends at the middle of the top side, so its four corners divide it
    // into five pieces.
    EXPECT_EQ(draw().size(), 5u);  // four corners passed

    // The midpoint is a fraction of the size: 0.01 * 16 = 0.16 across and 0.5 * 16 = 8 up. The
    // sweep turns about this point, so half a turn ends at x 0.16 on the bottom edge.
    timer->setMidpoint({0.01f, 0.5f});
    timer->setPercentage(50);
    quads = draw();
    ASSERT_FALSE(quads.empty());
    expectNear(quads.back().quad.vertices[2].position, {0.16f, 0}, "half a turn ends straight below the midpoint");
}

TEST_F(DrawQuads, LoadingBarShowsItsPercentFromItsSide) {
    ui::LoadingBar* bar = ui::LoadingBar::create("white.png", 25);  // 16 x 16
    bar->setAnchorPoint({0, 0});
    // Stretched to 160 wide, so that a quarter of the bar is 40 on screen but still 4 texels of
    // the 16 in the image.
    bar->setScaleX(10);
    scene->addChild(bar);
    auto quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    expectNear(quads[0].quad.vertices[0].position, {0, 0}, "left end");
    expectNear(quads[0].quad.vertices[2].position, {40, 16}, "a quarter of 160");
    // The region of white.png starts at 32 on a sheet 64 wide. The texture is cut off with the
    // bar, not squeezed into the shorter length.
    EXPECT_NEAR(quads[0].quad.vertices[2].texCoord.x, (32 + 4) / 64.f, 1e-6);  // a quarter of the region
    bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    // Filled from the right, the same 40 points begin at 160 - 40 = 120.
    expectNear(quads[0].quad.vertices[0].position, {120, 0}, "from the right");
    bar->setPercent(0);
    EXPECT_TRUE(draw().empty());
    bar->setPercent(250);
    // Values above 100 are clamped, so the getter returns the value in use and not the one passed
    // in.
    EXPECT_EQ(bar->getPercent(), 100);
}

TEST_F(DrawQuads, ParticlesEmitAtTheirRateAndStopAfterTheirDuration) {
    ParticleSystem* particles = ParticleSystem::create("engine/particle.plist");
    ASSERT_NE(particles, nullptr);
    particles->setDuration(0.5f);
    scene->addChild(particles);
    frames(15);  // a quarter of a second at 20 per second
    // The tolerance of one allows for the frame in which a birth falls when fractions of a second
    // are added up.
    EXPECT_NEAR(static_cast<int>(particles->getParticleCount()), 5, 1);
    EXPECT_EQ(recorder.quads().size(), particles->getParticleCount());
    frames(30);
    // 45 frames have run, 0.75 s against a duration of 0.5 s. Half a second at 20 per second gave
    // 10 particles, and none is yet a second old.
    EXPECT_FALSE(particles->isActive());
    size_t atStop = particles->getParticleCount();
    EXPECT_NEAR(static_cast<int>(atStop), 10, 1);
    // One frame more than a second, so even the last particle born has passed its life.
    frames(61);  // every particle lives one second
    EXPECT_EQ(particles->getParticleCount(), 0u);
}

TEST_F(DrawQuads, RadiusModeParticlesCircleInwards) {
    ParticleConfig config;
    ASSERT_TRUE(ParticleConfig::loadFromFile("engine/particle.plist", config));
    config.mode = ParticleEmitterMode::Radius;
    // The variances are zeroed so that the path of the particle can be worked out exactly from its
    // radius.
    config.sourcePositionVar = {};
    config.angle = 90;
    config.angleVar = 0;
    config.startRadius = 100;
    config.startRadiusVar = 0;
    config.endRadius = 0;
    config.endRadiusVar = 0;
    config.rotatePerSecond = 90;
    config.rotatePerSecondVar = 0;
    config.lifeVar = 0;
    config.positionType = ParticlePositionType::Grouped;
    ParticleSystem* particles = ParticleSystem::createWithConfig(config);
    particles->setPosition(400, 400);
    scene->addChild(particles);
    // Births are 1/20 s or 3 frames apart, so four frames bring the first particle and not yet the
    // second.
    frames(4);  // the first particle is born (20 per second)
    ASSERT_EQ(particles->getParticleCount(), 1u);
    frames(28);  // about half a second on: about radius 50
    // More particles have been born by now, but the first quad still belongs to the oldest.
    const Quad& q = recorder.quads().front().quad;
    // The midpoint of opposite corners does not change with the size or spin of the particle.
    // Subtracting the emitter's position leaves the place on the circle.
    Vec2 centre = (q.vertices[0].position + q.vertices[2].position) * 0.5f - Vec2(400, 400);
    float radius = centre.length();
    // The radius shrinks by 100 in a second, or 100 / 60 per frame, so this allows an error of two
    // frames.
    EXPECT_NEAR(radius, 50, 100 / 60.f * 2);
    // Whatever its exact age, the angle went on by 90 degrees per 100 points the radius lost.
    float age = (100 - radius) / 100, angle = degreesToRadians(90 + 90 * age);
    EXPECT_NEAR(centre.x, -std::cos(angle) * radius, 0.05f);
    EXPECT_NEAR(centre.y, -std::sin(angle) * radius, 0.05f);
}

// Particles nobody draws only age; drawn again, they are brought up to date one step per frame as
// the frames came, so they stand exactly where particles drawn every frame stand (past the steps
// kept unapplied, with frames of several lengths, and with particles dying on the way).
TEST_F(DrawQuads, ParticlesDrawnLateStandWhereParticlesDrawnEveryFrameStand) {
    ParticleConfig config;
    ASSERT_TRUE(ParticleConfig::loadFromFile("engine/particle.plist", config));
    // No variance: both emitters make the same particles whatever their random numbers.
    config.sourcePositionVar = {};
    config.angleVar = config.speedVar = config.lifeVar = config.startSizeVar = config.endSizeVar = 0;
    config.startSpinVar = config.endSpinVar = config.radialAccelVar = config.tangentialAccelVar = 0;
    config.startColorVar = config.endColorVar = Color4F(0, 0, 0, 0);
    config.speed = 80;
    config.gravity = {10, -30};
    config.radialAccel = 15;
    config.tangentialAccel = -20;
    config.endSpin = 180;
    // At 20 per second this keeps about 30 particles alive, and the runs below are long enough for
    // many to die while unseen.
    config.life = 1.5f;
    config.duration = -1;  // emits throughout
    config.positionType = ParticlePositionType::Grouped;
    ParticleSystem* seen = ParticleSystem::createWithConfig(config);
    ParticleSystem* unseen = ParticleSystem::createWithConfig(config);
    // seen is added first, so its quads fill the first half of the recorded list and those of
    // unseen the second half.
    for (ParticleSystem* p : {seen, unseen}) {
        p->setPosition(400, 400);
        scene->addChild(p);
    }
    unseen->setVisible(false);
    // Three frame lengths in turn, so steps cannot be merged as if time had passed evenly.
    frames(200);
    frames(70, 1.0f / 30);
    frames(33, 1.0f / 90);
    for (int i = 0; i < 130; ++i) {  // more changes of frame time than are kept unapplied
        frames(1, 1.0f / 60);
        frames(1, 1.0f / 50);
    }
    frames(40, 1.0f / 60);
    unseen->setVisible(true);
    // One visible frame has to bring the hidden emitter fully up to date.
    frames(1);
    const auto& quads = recorder.quads();
    ASSERT_EQ(seen->getParticleCount(), unseen->getParticleCount());
    ASSERT_GT(seen->getParticleCount(), 10u);
    ASSERT_EQ(quads.size(), 2 * seen->getParticleCount());
    const std::size_t half = seen->getParticleCount();
    for (std::size_t i = 0; i < half; ++i)
        for (int k = 0; k < 4; ++k) {
            const QuadVertex &a = quads[i].quad.vertices[k], &b = quads[half + i].quad.vertices[k];
            // Exact equality, not nearness. The same steps in the same order give the same
            // floating-point results, whereas fewer and longer steps would round differently and
            // could follow another path.
            EXPECT_EQ(a.position.x, b.position.x) << i;
            EXPECT_EQ(a.position.y, b.position.y) << i;
            EXPECT_EQ(a.color.a, b.color.a) << i;
            EXPECT_EQ(a.color.r, b.color.r) << i;
        }
}

// A row gives the world x of the particle's centre after each of two moves. The two numbers
// together tell the three types apart.
struct PositionTypeCase {
    ParticlePositionType type;
    float xAfterEmitterMoves;  // the emitter moves from x 100 to 300 inside its parent
    float xAfterParentMoves;   // then the parent moves by 1000
};

TEST_F(DrawQuads, ParticlePositionTypes) {
    auto centreX = [](const RecordingRenderer::RecordedQuad& q) {
        return (q.quad.vertices[0].position.x + q.quad.vertices[2].position.x) / 2;
    };
    const PositionTypeCase cases[] = {
        {ParticlePositionType::Free, 100, 100},         // stays where it was emitted in the world
        {ParticlePositionType::Relative, 100, 1100},    // stays in the parent's space
        {ParticlePositionType::Grouped, 300, 1300}};    // moves with the emitter
    for (const PositionTypeCase& c : cases) {
        ParticleConfig config;
        ASSERT_TRUE(ParticleConfig::loadFromFile("engine/particle.plist", config));
        config.sourcePositionVar = {};
        config.angleVar = 0;
        // With speed and gravity at zero, the moves made below are what shifts the particle.
        config.speed = config.speedVar = 0;
        config.gravity = {};
        config.positionType = c.type;
        Node* parent = Node::create();
        scene->addChild(parent);
        ParticleSystem* particles = ParticleSystem::createWithConfig(config);
        particles->setPosition(100, 100);
        parent->addChild(particles);
        frames(4);  // the first particle is born
        ASSERT_FALSE(recorder.quads().empty());
        // The particle is already born, so this shows whether a living particle follows its
        // emitter.
        particles->setPosition(300, 100);
        frames(1);
        EXPECT_NEAR(centreX(recorder.quads().front()), c.xAfterEmitterMoves, 1e-3) << int(c.type);
        parent->setPosition(1000, 0);
        frames(1);
        EXPECT_NEAR(centreX(recorder.quads().front()), c.xAfterParentMoves, 1e-3) << int(c.type);
        // Takes the emitter out of the scene, so the first quad of the next case comes from its
        // own emitter.
        parent->removeFromParent();
    }
}

// Free particles are born where the emitter stands in the world, however its parents are
// turned, scaled and moved, and also where that place lies on an axis of the world.
TEST_F(DrawQuads, FreeParticlesAreBornAtTheEmittersPlaceInTheWorld) {
    const struct {
        Vec2 outerAt;
        float outerTurn;
        Vec2 emitterAt;
    } cases[] = {
        {{400, 300}, 30, {30, -12}},
        {{400, 300}, 30, {0, 0}},
        {{37.5f, 300}, 0, {0, -60}},  // on the world's y axis
        {{37.5f, 11.25f}, 0, {0, -60}},  // at the world's origin
    };
    for (const auto& c : cases) {
        ParticleConfig config;
        ASSERT_TRUE(ParticleConfig::loadFromFile("engine/particle.plist", config));
        config.sourcePositionVar = {};
        config.speed = config.speedVar = 0;
        config.gravity = {};
        config.positionType = ParticlePositionType::Free;
        Node* outer = Node::create();
        outer->setPosition(c.outerAt);
        outer->setRotation(c.outerTurn);
        outer->setScale(1.5f, 0.75f);
        Node* inner = Node::create();
        // The unturned cases are chosen to cancel exactly: 37.5 + 1.5 * -25 is 0 across, and 0.75
        // * (45 - 60) is -11.25 upwards. An outer y of 11.25 therefore puts the emitter at the
        // origin, and 300 puts it on the axis at 288.75.
        inner->setPosition(-25, c.outerTurn == 0 ? 45 : 60);
        inner->setRotation(c.outerTurn == 0 ? 0 : -75);
        inner->setScale(c.outerTurn == 0 ? 1 : 2);
        ParticleSystem* particles = ParticleSystem::createWithConfig(config);
        particles->setPosition(c.emitterAt);
        inner->addChild(particles);
        outer->addChild(inner);
        scene->addChild(outer);
        frames(4);  // the first particle is born
        ASSERT_FALSE(recorder.quads().empty());
        const Quad& q = recorder.quads().front().quad;
        const Vec2 centre = (q.vertices[0].position + q.vertices[2].position) * 0.5f;
        // The emitter's own origin taken through its parents is the place where an unspread
        // particle has to appear.
        const Vec2 world = particles->convertToWorldSpace(Vec2());
        expectNear(centre, world, "born at the emitter");
        if (c.outerTurn == 0) {
            // Exact comparison works because these numbers have no rounding error in binary.
            EXPECT_EQ(world.x, 0.0f);  // the case is really on the axis
        }
        // Removes the whole branch, so no quad of this case is first in the list of the next.
        outer->removeFromParent();
    }
}

}  // namespace
