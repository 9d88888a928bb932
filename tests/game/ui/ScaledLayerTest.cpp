// The scaled layer: on frames of the design proportions, taller and wider, every mode and anchor
// leaves the child uniformly scaled on screen and the anchored edge at its distance.
#include "engine/runtime/Director.h"
#include "game/ui/ScaledLayer.h"
#include "tests/engine/support/EngineFixture.h"

#include <algorithm>
#include <string>

namespace {

using engine::Size;
using engine::Vec2;
using pro::HorizontalAnchor;
using pro::ScaledLayer;
using pro::ScaleMode;
using pro::VerticalAnchor;

// Lays out a child in a scaled layer on frames of various sizes and checks the wrapper's scale and
// position by what they give on screen. The view stretches the 768 x 1356 design to the frame,
// with one factor for x and another for y, so off the design proportions a child would be
// distorted. addChildLayout puts the child in a wrapper that corrects this on one axis, and the
// tests multiply the wrapper's values by the two factors to get screen values. The layer reads the
// frame when it is created, so the frame size must be set first.
constexpr float kW = engine::Director::kDesignWidth;
constexpr float kH = engine::Director::kDesignHeight;

class ScaledLayerTest : public enginetest::EngineFixture {
protected:
    // Sets the frame before creating the layer, as the layer takes its factors at creation. The
    // scene owns the layer, so a test that loops removes it after each round.
    ScaledLayer* layerOn(Size frame) {
        director()->setFrameSize(frame);
        ScaledLayer* layer = ScaledLayer::create();
        scene->addChild(layer);
        return layer;
    }
};

TEST_F(ScaledLayerTest, InitReadsTheFactorsOfTheFrame) {
    ScaledLayer* layer = layerOn({1080, 2340});
    EXPECT_EQ(layer->_frameSize.width, 1080);
    EXPECT_EQ(layer->_frameSize.height, 2340);
    EXPECT_EQ(layer->_designSize.width, kW);
    EXPECT_EQ(layer->_designSize.height, kH);
    // 1080 / 768 = 1.40625 across and 2340 / 1356 = 1.72566 up. The aspect ratio is the second
    // over the first, 1.22714, and a value above 1 means a frame taller than the design.
    EXPECT_FLOAT_EQ(layer->_scaleX, 1.40625f);
    EXPECT_FLOAT_EQ(layer->_scaleY, 2340.0f / 1356);
    EXPECT_FLOAT_EQ(layer->_aspectRatio, (2340.0f / 1356) / 1.40625f);
}

TEST_F(ScaledLayerTest, OnTheDesignProportionsNothingIsCorrected) {
    for (Size frame : {Size(kW, kH), Size(kW / 2, kH / 2), Size(kW * 2, kH * 2)}) {
        for (ScaleMode mode : {ScaleMode::None, ScaleMode::Fit, ScaleMode::Fill}) {
            ScaledLayer* layer = layerOn(frame);
            ASSERT_EQ(layer->_aspectRatio, 1.0f);
            engine::Node* child = engine::Node::create();
            // A position of the child's own is reset to zero: the wrapper carries the place, and
            // the old offset would shift the child from it.
            child->setPosition(5, 5);
            engine::Node* wrapper = layer->addChildLayout(child, mode, {100, 1200}, VerticalAnchor::Top,
                                                          HorizontalAnchor::Left, 3);
            EXPECT_EQ(child->getParent(), wrapper);
            EXPECT_EQ(child->getPosition(), Vec2::ZERO);
            EXPECT_EQ(wrapper->getParent(), layer);
            EXPECT_EQ(wrapper->getLocalZOrder(), 3);
            EXPECT_EQ(wrapper->getScaleX(), 1.0f);
            EXPECT_EQ(wrapper->getScaleY(), 1.0f);
            EXPECT_EQ(wrapper->getPosition(), Vec2(100, 1200));
            layer->removeFromParent();
        }
    }
}

// After the view's stretching (x by scaleX, y by scaleY) the child must be scaled by the same
// factor m on both axes, and the anchored edge keep its design distance times m on screen.
TEST_F(ScaledLayerTest, TallerAndWiderFramesKeepTheChildsProportionsAndTheAnchoredEdge) {
    struct Case {
        const char* name;
        Size frame;
        ScaleMode mode;
        // True when y is corrected and x keeps scale 1, false the other way round.
        bool vertical;  // which axis is corrected
    };
    // Fit takes the smaller factor and squeezes the axis stretched more, while fill takes the
    // larger and enlarges the other axis. For 1080 x 2340 fit gives 1.406 and corrects y, fill
    // gives 1.726 and corrects x. The 1536 x 2048 tablet has factors 2 and 1.510, so it counts as
    // wider than the design although it stands upright.
    const Case cases[] = {
        {"taller, fit", {1080, 2340}, ScaleMode::Fit, true},
        {"taller, fill", {1080, 2340}, ScaleMode::Fill, false},
        {"wider, fit", {1536, 1356}, ScaleMode::Fit, false},
        {"wider, fill", {1536, 1356}, ScaleMode::Fill, true},
        {"tall phone at half size, fit", {360, 800}, ScaleMode::Fit, true},
        {"tablet, fill", {1536, 2048}, ScaleMode::Fill, true},
    };
    // Lies 100 below the design's top edge and 568 from its right edge, so a mix-up of opposite
    // edges changes the expected distances.
    const Vec2 design(200, 1256);
    for (const Case& c : cases) {
        for (VerticalAnchor v : {VerticalAnchor::None, VerticalAnchor::Top, VerticalAnchor::Bottom}) {
            for (HorizontalAnchor h : {HorizontalAnchor::None, HorizontalAnchor::Right, HorizontalAnchor::Left}) {
                SCOPED_TRACE(std::string(c.name) + ", anchors " + std::to_string(int(v)) + "/" +
                             std::to_string(int(h)));
                ScaledLayer* layer = layerOn(c.frame);
                const float sx = c.frame.width / kW, sy = c.frame.height / kH;
                // Worked out from the frame alone and not from the layer's fields, so an error in
                // those cannot hide itself.
                const float m = c.mode == ScaleMode::Fit ? std::min(sx, sy) : std::max(sx, sy);
                engine::Node* wrapper =
                    layer->addChildLayout(engine::Node::create(), c.mode, design, v, h, 0);
                EXPECT_NEAR(wrapper->getScaleX() * sx, m, 1e-5f);
                EXPECT_NEAR(wrapper->getScaleY() * sy, m, 1e-5f);
                // Exact comparison on purpose: the axis without correction must be left at 1, not
                // merely close to it.
                EXPECT_EQ(wrapper->getScaleX() == 1.0f, c.vertical) << "only one axis is corrected";
                EXPECT_EQ(wrapper->getScaleY() == 1.0f, !c.vertical);

                const Vec2 p = wrapper->getPosition();  // design points; on screen x * sx, y * sy
                if (c.vertical) {
                    EXPECT_EQ(p.x, design.x) << "the horizontal anchor is not used";
                    // On 1080 x 2340 with fit, the 100 design points above the child become 140.6
                    // pixels on screen. Without an anchor the position stays as given, and the
                    // distance follows the view's stretch instead.
                    if (v == VerticalAnchor::Top)
                        EXPECT_NEAR(c.frame.height - p.y * sy, (kH - design.y) * m, 1e-2f);
                    else if (v == VerticalAnchor::Bottom)
                        EXPECT_NEAR(p.y * sy, design.y * m, 1e-2f);
                    else
                        EXPECT_EQ(p.y, design.y);
                } else {
                    EXPECT_EQ(p.y, design.y) << "the vertical anchor is not used";
                    if (h == HorizontalAnchor::Right)
                        EXPECT_NEAR(c.frame.width - p.x * sx, (kW - design.x) * m, 1e-2f);
                    else if (h == HorizontalAnchor::Left)
                        EXPECT_NEAR(p.x * sx, design.x * m, 1e-2f);
                    else
                        EXPECT_EQ(p.x, design.x);
                }
                layer->removeFromParent();
            }
        }
    }
}

TEST_F(ScaledLayerTest, AFitChildOnATallPhoneIsSqueezedVerticallyAndPinnedToTheTop) {
    // 1080 x 2340: x stretched by 1.40625, y by 1.72566; r = 1.22714.
    ScaledLayer* layer = layerOn({1080, 2340});
    engine::Node* wrapper = layer->addChildLayout(engine::Node::create(), ScaleMode::Fit, {384, 1256},
                                                  VerticalAnchor::Top, HorizontalAnchor::None, 0);
    EXPECT_NEAR(wrapper->getScaleY(), 1 / 1.2271386f, 1e-5f);
    EXPECT_NEAR(wrapper->getPositionY(), 1274.5096f, 1e-2f);  // (2340 - 100 * 1.40625) / 1.72566
    EXPECT_EQ(wrapper->getPositionX(), 384);
}

TEST_F(ScaledLayerTest, AFitChildOnAWideFrameIsSqueezedHorizontallyAndPinnedToTheRight) {
    // 1536 x 1356: x stretched by 2, y by 1; r = 0.5.
    ScaledLayer* layer = layerOn({1536, 1356});
    engine::Node* wrapper = layer->addChildLayout(engine::Node::create(), ScaleMode::Fit, {700, 100},
                                                  VerticalAnchor::Bottom, HorizontalAnchor::Right, 0);
    // Here the common factor is 1 and x is stretched by 2, so x shrinks to 1 / 2, which is r
    // itself. The tall frame above shrinks y by 1 / r.
    EXPECT_EQ(wrapper->getScaleX(), 0.5f);
    EXPECT_EQ(wrapper->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(wrapper->getPositionX(), 734);  // (1536 - 68 * 1) / 2
    // The bottom anchor changes nothing, because y is not the corrected axis on this frame.
    EXPECT_EQ(wrapper->getPositionY(), 100);
}

TEST_F(ScaledLayerTest, ModeNoneStretchesWithTheView) {
    ScaledLayer* layer = layerOn({1080, 2340});
    engine::Node* wrapper = layer->addChildLayout(engine::Node::create(), ScaleMode::None, {10, 20},
                                                  VerticalAnchor::Top, HorizontalAnchor::Right, 0);
    // Scale 1 on a frame with unequal factors means that the child is distorted together with the
    // view, and the anchors given here are ignored.
    EXPECT_EQ(wrapper->getScaleX(), 1.0f);
    EXPECT_EQ(wrapper->getScaleY(), 1.0f);
    EXPECT_EQ(wrapper->getPosition(), Vec2(10, 20));
    // A null child is allowed and gives a null wrapper, so a caller that may pass one has to check
    // the result.
    EXPECT_EQ(layer->addChildLayout(nullptr, ScaleMode::Fit, {0, 0}, VerticalAnchor::None, HorizontalAnchor::None, 0),
              nullptr);
}

}  // namespace
