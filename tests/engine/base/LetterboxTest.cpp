// The desktop frame: the design's proportions in any window, centred, and window pixels in it
// mapped to design points (a pixel in a bar falls outside the design).
#include "engine/base/internal/Letterbox.h"
#include "engine/runtime/Director.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

const Size kDesign(768, 1356);

TEST(Letterbox, FrameOfTheDesignsProportions) {
    const struct {
        Size window;
        Rect frame;
    } cases[] = {
        {Size(384, 678), Rect(0, 0, 384, 678)},       // the design's own shape: no bars
        {Size(1920, 1080), Rect(654, 0, 612, 1080)},  // landscape full screen: bars left and right
        {Size(768, 2000), Rect(0, 322, 768, 1356)},   // taller than the design: bars above and below
        {Size(385, 678), Rect(0, 0, 384, 678)},       // one pixel too wide: the spare pixel is a bar
        {Size(1, 1), Rect(0, 0, 1, 1)},               // never an empty frame
    };
    for (const auto& c : cases) {
        const Rect r = letterbox(c.window, kDesign);
        EXPECT_FLOAT_EQ(r.origin.x, c.frame.origin.x) << c.window.width << "x" << c.window.height;
        EXPECT_FLOAT_EQ(r.origin.y, c.frame.origin.y) << c.window.width << "x" << c.window.height;
        EXPECT_FLOAT_EQ(r.size.width, c.frame.size.width) << c.window.width << "x" << c.window.height;
        EXPECT_FLOAT_EQ(r.size.height, c.frame.size.height) << c.window.width << "x" << c.window.height;
    }
    // Within a pixel of the design's proportions in every case but the degenerate one.
    for (const Size window : {Size(1920, 1080), Size(1280, 800), Size(800, 1280), Size(3000, 400)}) {
        const Rect r = letterbox(window, kDesign);
        EXPECT_NEAR(r.size.width / r.size.height, 768.0 / 1356.0, 1.0 / r.size.height);
    }
}

TEST(Letterbox, WindowPixelsMapToTheSameDesignPointsAtAnyWindowShape) {
    Director* director = Director::getInstance();
    director->reset();
    const Rect frame = letterbox(Size(1920, 1080), kDesign);
    director->setFrameSize(frame.size);
    director->setFrameOrigin(frame.origin);
    // The frame's corners are the design's corners.
    Vec2 bottomLeft = director->convertWindowToDesign(Vec2(frame.getMinX(), frame.getMaxY()));
    EXPECT_NEAR(bottomLeft.x, 0, 1e-3);
    EXPECT_NEAR(bottomLeft.y, 0, 1e-3);
    Vec2 topRight = director->convertWindowToDesign(Vec2(frame.getMaxX(), frame.getMinY()));
    EXPECT_NEAR(topRight.x, 768, 1e-3);
    EXPECT_NEAR(topRight.y, 1356, 1e-3);
    // A design point is as many pixels wide as it is high, but for the rounding of the frame to
    // whole pixels: less than one pixel over the design's whole height.
    const Vec2 a = director->convertDesignToWindow(Vec2(100, 100));
    const Vec2 b = director->convertDesignToWindow(Vec2(200, 200));
    EXPECT_NEAR(b.x - a.x, a.y - b.y, 100.0 / 1356);
    // A point and back again.
    const Vec2 point(384, 678);
    const Vec2 back = director->convertWindowToDesign(director->convertDesignToWindow(point));
    EXPECT_NEAR(back.x, point.x, 1e-3);
    EXPECT_NEAR(back.y, point.y, 1e-3);
    // A pixel in the left bar lies left of the design.
    EXPECT_LT(director->convertWindowToDesign(Vec2(10, 540)).x, 0);
    director->reset();
    EXPECT_FLOAT_EQ(director->getFrameOrigin().x, 0) << "reset puts the frame back at the corner";
}

}  // namespace
