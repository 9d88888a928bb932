// Sprite-sheet parsing: formats 2 and 3, rotated and trimmed frames, aliases, missing names.
#include "engine/base/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace engine;

namespace {

// One expected frame. For a rotated frame, rect has the upright size: green_rot.png is listed as
// 8x4 although it takes up 4x8 on the sheet.
struct FrameCase {
    const char* name;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size original;
    // Where the trimmed picture sits inside the original size: the centring margin plus the
    // offset. For blue_trim.png that is (10 - 6) / 2 = 2 on both axes, and the offset of 1,-1
    // moves it to 3,1.
    Rect trimmedInOriginal;
};

class SpriteFrameCacheTest : public ::testing::TestWithParam<FrameCase> {
protected:
    // Runs once for the whole suite and loads both sheets into the one shared cache. The "f3/"
    // prefix keeps the second sheet's names from replacing the first's.
    static void SetUpTestSuite() {
        FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("engine/sheet_f2.plist"));
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("engine/sheet_f3.plist"));
    }
};

TEST_P(SpriteFrameCacheTest, FrameGeometry) {
    const FrameCase& c = GetParam();
    SpriteFrame* frame = SpriteFrameCache::getInstance().findSpriteFrame(c.name);
    ASSERT_NE(frame, nullptr) << c.name;
    EXPECT_EQ(frame->getRect(), c.rect);
    EXPECT_EQ(frame->isRotated(), c.rotated);
    EXPECT_EQ(frame->getOffset(), c.offset);
    EXPECT_EQ(frame->getOriginalSize(), c.original);
    EXPECT_EQ(frame->getTrimmedRectInOriginal(), c.trimmedInOriginal);
    ASSERT_NE(frame->getTexture(), nullptr);
    EXPECT_EQ(frame->getTexture()->getPixelsWide(), 64);
    EXPECT_EQ(frame->getTexture()->getPixelsHigh(), 32);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, SpriteFrameCacheTest,
    ::testing::Values(
        FrameCase{"red.png", {0, 0, 8, 8}, false, {0, 0}, {8, 8}, {0, 0, 8, 8}},
        FrameCase{"green_rot.png", {8, 0, 8, 4}, true, {0, 0}, {8, 4}, {0, 0, 8, 4}},
        FrameCase{"blue_trim.png", {16, 0, 6, 6}, false, {1, -1}, {10, 10}, {3, 1, 6, 6}},
        FrameCase{"f3/red.png", {0, 0, 8, 8}, false, {0, 0}, {8, 8}, {0, 0, 8, 8}},
        FrameCase{"f3/red_alias.png", {0, 0, 8, 8}, false, {0, 0}, {8, 8}, {0, 0, 8, 8}},
        FrameCase{"f3/green_rot.png", {8, 0, 8, 4}, true, {0, 0}, {8, 4}, {0, 0, 8, 4}},
        FrameCase{"f3/blue_trim.png", {16, 0, 6, 6}, false, {1, -1}, {10, 10}, {3, 1, 6, 6}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique: "f3/red.png" becomes "f3_red_png", distinct from "red_png".
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(SpriteFrameTexCoords, RotatedRegionMapsCornersClockwise) {
    FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
    // This test is outside the parameterised suite, whose set-up doesn't run for it, so it loads
    // the sheet itself.
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("engine/sheet_f2.plist"));
    Vec2 uv[4];
    // The corners come in the order of the upright sprite, starting at its bottom-left. As the
    // region is stored turned, that corner lies at the region's top-left, 8/64 and 0.
    SpriteFrameCache::getInstance().findSpriteFrame("green_rot.png")->getTexCoords(uv);
    // On the sheet the region is 4 wide (x 8..12) and 8 tall (y 0..8).
    const float left = 8 / 64.f, right = 12 / 64.f, top = 0, bottom = 8 / 32.f;
    EXPECT_EQ(uv[0], Vec2(left, top));      // bottom-left
    EXPECT_EQ(uv[1], Vec2(left, bottom));   // bottom-right
    EXPECT_EQ(uv[2], Vec2(right, bottom));  // top-right
    EXPECT_EQ(uv[3], Vec2(right, top));     // top-left

    SpriteFrameCache::getInstance().findSpriteFrame("red.png")->getTexCoords(uv);
    // An unrotated frame for contrast: v grows downwards, so the bottom-left corner has the larger
    // v, 8/32, and the top-right has 0.
    EXPECT_EQ(uv[0], Vec2(0, 8 / 32.f));
    EXPECT_EQ(uv[2], Vec2(8 / 64.f, 0));
}

TEST(SpriteFrameCacheErrors, MissingFrameAndSheetGiveNothing) {
    FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("no/such/frame.png"), nullptr);
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("engine/missing.plist"));
    // The text breaks off with its tags still open, so this covers a parse failure, where the line
    // above covers a file that can't be found.
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithData("<plist><dict>", "broken.plist"));
}

TEST(TextureCacheTest, SizeComesFromTheHeaderAndMissingFilesGiveNull) {
    FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
    Texture* t = TextureCache::getInstance().addImage("engine/corners.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 16);
    EXPECT_EQ(t->getPixelsHigh(), 16);
    // A second request for the same path must return the same object, not an equal copy.
    EXPECT_EQ(TextureCache::getInstance().addImage("engine/corners.png"), t);
    EXPECT_EQ(TextureCache::getInstance().addImage("engine/none.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance().addImage("engine/font.fnt"), nullptr);  // not a PNG
}

}  // namespace
