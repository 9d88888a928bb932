// One target's display: icon, count, done and fail marks.
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "game/board/TargetNode.h"
#include "tests/game/pieces/PieceFixture.h"

namespace {

using TargetNodeTest = piecetest::PieceFixture;

// The failed flag takes precedence over the count: with it set, the fail mark shows alone, even at
// count 0. Without it, a count above zero shows the label, while zero or less shows the done mark,
// so collecting more than was asked (-2) still reads as done. In each row exactly one of the three
// is visible.
TEST_F(TargetNodeTest, ShowsTheCountTheDoneMarkOrTheFailMark) {
    const struct {
        bool failed;
        int count;
        bool failShown, doneShown, countShown;
    } cases[] = {
        {false, 5, false, false, true},
        {false, 1, false, false, true},
        {false, 0, false, true, false},
        {false, -2, false, true, false},
        {true, 3, true, false, false},
        {true, 0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("failed " + std::to_string(c.failed) + ", count " + std::to_string(c.count));
        TargetNode* node = TargetNode::create();
        ASSERT_NE(node->_icon, nullptr);
        ASSERT_NE(node->_countLabel, nullptr);
        ASSERT_NE(node->_doneMark, nullptr);
        ASSERT_NE(node->_failMark, nullptr);
        node->_targetId = 3;
        // The flag is written straight to the field, and setCount is the one call made before the
        // marks are read, so that call must bring the marks in line with the flag as well as the
        // count.
        node->_failed = c.failed;
        node->setCount(c.count);
        EXPECT_EQ(node->_failMark->isVisible(), c.failShown);
        EXPECT_EQ(node->_doneMark->isVisible(), c.doneShown);
        EXPECT_EQ(node->_countLabel->isVisible(), c.countShown);
        if (c.countShown) {
            auto* text = dynamic_cast<engine::ui::TextBMFont*>(node->_countLabel);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->getString(), std::to_string(c.count));
        }
    }
}

TEST_F(TargetNodeTest, ShowsTheTargetImage) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    // The frame has no texture; it serves purely as an identity. Registered under the expected
    // image name, it lets the test compare pointers and so prove which name the node looked up.
    engine::RefPtr<engine::SpriteFrame> still(
        engine::SpriteFrame::create(nullptr, engine::Rect(0, 0, 66, 75), false, engine::Vec2(), engine::Size(66, 75)));
    frames.addSpriteFrame(still.get(), "images/plist/candy/candy_5_3.png");
    TargetNode* node = TargetNode::create();
    node->_targetId = 53;  // a beaker target shows the still beaker, not the animated layout
    node->updateState();
    EXPECT_EQ(node->_icon->getSpriteFrame(), still.get());
}

}  // namespace
