// The radial progress drawn by the SDL renderer (the software one the pictures use, with and
// without its copy of upright quads) against the sector it should cover, computed pixel by pixel:
// the target bar's star meter must be the same semicircle in every picture as in the window.
#include "engine/base/FileUtils.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/engine/support/EngineFixture.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kWidth = 384, kHeight = 678;  // one pixel is two design points each way

class ProgressTimerPicture : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("engine/sheet_f2.plist"));
        director()->setClearColor(Color4B(0, 0, 0, 255));
    }
};

/// Clockwise angle from up of mid -> p, in [0, 2 pi).
float clockwiseFromUp(const Vec2& mid, const Vec2& p) {
    const float a = std::atan2(p.x - mid.x, p.y - mid.y);
    return a < 0 ? a + 2 * static_cast<float>(M_PI) : a;
}

TEST_F(ProgressTimerPicture, TheSweepCoversItsSectorOnTheSoftwareRenderer) {
    const struct {
        const char* name;
        Vec2 midpoint;
        float rotation, percentage;
        Vec2 scale;
    } cases[] = {
        {"the star meter: from the left edge, turned a quarter back, a quarter full", {0.01f, 0.5f}, -90, 25, {20, 10}},
        {"the star meter half full: the semicircle", {0.01f, 0.5f}, -90, 50, {20, 10}},
        {"the star meter a tenth full", {0.01f, 0.5f}, -90, 5, {20, 10}},
        {"from the centre, an eighth", {0.5f, 0.5f}, 0, 12.5f, {18, 18}},
        {"from the centre, three eighths", {0.5f, 0.5f}, 0, 37.5f, {18, 18}},
        {"from the centre, four fifths", {0.5f, 0.5f}, 0, 80, {18, 18}},
        {"from a corner, turned", {0.2f, 0.3f}, 30, 60, {15, 12}},
    };
    for (const bool copies : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (copies ? ", copies on" : ", triangles only"));
            scene->removeAllChildren();
            auto renderer = SdlRenderer::createOffscreen(kWidth, kHeight);
            ASSERT_NE(renderer, nullptr);
            renderer->setCopyUprightQuads(copies);
            director()->setRenderer(renderer.get());
            ProgressTimer* timer = ProgressTimer::create(Sprite::create("white.png"));
            ASSERT_NE(timer, nullptr);
            timer->setType(ProgressTimer::Type::Radial);
            timer->setMidpoint(c.midpoint);
            timer->setRotation(c.rotation);
            timer->setPercentage(c.percentage);
            timer->setScale(c.scale.x, c.scale.y);
            timer->setPosition(384, 678);
            scene->addChild(timer);
            frames(1);

            const Size size = timer->getContentSize();
            const float sweep = 2 * static_cast<float>(M_PI) * c.percentage / 100;
            // Whether the centre of pixel (x, y) lies in the sector: back into the image's unit
            // square, where the sweep's angles are taken.
            auto expected = [&](int x, int y) {
                const Vec2 design(x * 2.0f + 1, kHeight * 2.0f - (y * 2.0f + 1));
                const Vec2 local = timer->convertToNodeSpace(design);
                const Vec2 unit(local.x / size.width, local.y / size.height);
                if (unit.x < 0 || unit.x > 1 || unit.y < 0 || unit.y > 1) return false;
                return clockwiseFromUp(c.midpoint, unit) <= sweep;
            };
            long lit = 0, wrong = 0, unexplained = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const bool drawn = renderer->readPixel(x, y).r > 127;
                    lit += drawn;
                    if (drawn == expected(x, y)) continue;
                    ++wrong;
                    // An edge pixel may fall either way: one with a neighbour of the other kind.
                    bool edge = false;
                    for (int dy = -1; dy <= 1 && !edge; ++dy)
                        for (int dx = -1; dx <= 1 && !edge; ++dx) edge = expected(x + dx, y + dy) == drawn;
                    if (!edge) ++unexplained;
                }
            EXPECT_GT(lit, 0);
            EXPECT_EQ(unexplained, 0) << "pixels off the sector's edge drawn wrong (" << wrong << " wrong of " << lit
                                      << " lit)";
            director()->setRenderer(nullptr);
        }
    }
}

// The star meter's track is the meter's image as a plain sprite, turned a quarter back (as the
// target bar's layout has it); the meter swept from the left edge's middle, half full, covers the
// same image through the sweep's triangles. At the game's size on the software renderer both must
// cover the same pixels, as they do on an accelerated one.
TEST_F(ProgressTimerPicture, TheHalfFullMeterIsItsTrack) {
    FileUtils::getInstance().setContentRoots({GLEAMORA_GENERATED_CONTENT});
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("images/plist/img_dialog2.plist"));
    const char* image = "images/plist/dialog2/target_progressbar.png";
    for (const float rotation : {-90.0f, 90.0f, 0.0f}) {
        SCOPED_TRACE(rotation);
        scene->removeAllChildren();
        auto swept = SdlRenderer::createOffscreen(kWidth, kHeight);
        auto plain = SdlRenderer::createOffscreen(kWidth, kHeight);
        ASSERT_NE(swept, nullptr);
        ASSERT_NE(plain, nullptr);
        ProgressTimer* meter = ProgressTimer::create(Sprite::createWithSpriteFrameName(image));
        ASSERT_NE(meter, nullptr);
        meter->setType(ProgressTimer::Type::Radial);
        meter->setMidpoint({0, 0.5f});
        meter->setPercentage(50);
        Sprite* track = Sprite::createWithSpriteFrameName(image);
        ASSERT_NE(track, nullptr);
        for (Node* node : {static_cast<Node*>(meter), static_cast<Node*>(track)}) {
            node->setRotation(rotation);
            node->setPosition(218, 1254);  // where the target bar has it
            scene->addChild(node);
        }
        track->setVisible(false);
        director()->setRenderer(swept.get());
        frames(1);
        meter->setVisible(false);
        track->setVisible(true);
        director()->setRenderer(plain.get());
        frames(1);
        director()->setRenderer(nullptr);
        auto drawn = [](const SdlRenderer& r, int x, int y) {
            const Color4B c = r.readPixel(x, y);
            return c.r + c.g + c.b > 60;
        };
        long lit = 0, unexplained = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool here = drawn(*plain, x, y);
                lit += here;
                // The two pick their texels up to half a texel apart: an edge a pixel away is the
                // same picture.
                bool nearby = false;
                for (int dy = -1; dy <= 1 && !nearby; ++dy)
                    for (int dx = -1; dx <= 1 && !nearby; ++dx) nearby = drawn(*swept, x + dx, y + dy) == here;
                if (!nearby) ++unexplained;
            }
        EXPECT_GT(lit, 1000);
        EXPECT_EQ(unexplained, 0) << "of " << lit << " pixels drawn";
    }
}

}  // namespace
