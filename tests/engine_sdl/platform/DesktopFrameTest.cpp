// The desktop frame drawn: in a landscape full-screen window the design keeps its proportions,
// the bars beside it show the clear colour and nothing else, and a pixel where something is drawn
// maps back to that thing's design point, so a click lands where the player sees it.
#include "engine/base/FileUtils.h"
#include "engine/platform/sdl/DesktopRunner.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/engine/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;

class DesktopFrameTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("engine/sheet_f2.plist"));
        renderer = SdlRenderer::createOffscreen(1920, 1080);
        ASSERT_NE(renderer, nullptr);
        setDesktopFrame(Size(1920, 1080), 1920, 1080, *renderer);
        director()->setRenderer(renderer.get());
        director()->setClearColor(kBar);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        renderer.reset();
    }
    bool isWhite(int x, int y) const {
        const Color4B c = renderer->readPixel(x, y);
        return c.r > 200 && c.g > 200 && c.b > 200;
    }
    static constexpr Color4B kBar{40, 50, 60, 255};
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(DesktopFrameTest, LandscapeWindowKeepsTheDesignsProportions) {
    LayerColor* design = LayerColor::create(Color4B(200, 0, 0, 255));
    scene->addChild(design);
    Sprite* square = Sprite::create("white.png");  // 16 x 16 points, drawn 160 x 160
    square->setScale(10);
    square->setPosition(600, 300);
    scene->addChild(square);
    Sprite* overhang = Sprite::create("white.png");  // half of it lies left of the design
    overhang->setScale(10);
    overhang->setPosition(0, 1000);
    scene->addChild(overhang);
    frames(1);

    // The frame is 612 x 1080 in the middle (a 768 x 1356 design at 0.797 pixels a point).
    for (const int x : {10, 653, 1266, 1910}) {
        const Color4B c = renderer->readPixel(x, 540);
        EXPECT_EQ(c.r, kBar.r) << "bar pixel x " << x;
        EXPECT_EQ(c.g, kBar.g) << "bar pixel x " << x;
        EXPECT_EQ(c.b, kBar.b) << "bar pixel x " << x;
    }
    EXPECT_EQ(renderer->readPixel(656, 540).r, 200) << "inside the frame";
    EXPECT_EQ(renderer->readPixel(1263, 540).r, 200) << "inside the frame";
    EXPECT_FALSE(isWhite(640, static_cast<int>(director()->convertDesignToWindow(Vec2(0, 1000)).y)))
        << "the overhanging sprite is cut at the frame's edge";

    // The square is square on screen.
    int minX = 1920, maxX = -1, minY = 1080, maxY = -1;
    for (int y = 0; y < 1080; ++y)
        for (int x = 900; x < 1920; ++x)  // right of the overhanging sprite
            if (isWhite(x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, minX) << "the square was drawn";
    const int width = maxX - minX + 1, height = maxY - minY + 1;
    EXPECT_NEAR(width, 160 * 1080.0 / 1356.0, 2);
    EXPECT_NEAR(width, height, 1) << "no axis is stretched more than the other";

    // Its centre pixel is its design point again, and a click there reaches it.
    const Vec2 centre = director()->convertWindowToDesign(Vec2((minX + maxX + 1) / 2.0f, (minY + maxY + 1) / 2.0f));
    EXPECT_NEAR(centre.x, 600, 1.5);
    EXPECT_NEAR(centre.y, 300, 1.5);
}

}  // namespace
