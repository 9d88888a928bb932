// How pieces draw themselves: sheet frames, the beakers' looping layout, the special pieces' tail,
// and the sizes of circles and bubbles.
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/game/pieces/PieceFixture.h"

namespace {

using PieceImageTest = piecetest::PieceFixture;

// Looks at direct children only; a particle system nested deeper, as inside a layout, is not
// counted.
int particleChildren(const engine::Node* node) {
    int n = 0;
    for (engine::Node* child : node->getChildren()) n += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
    return n;
}

TEST_F(PieceImageTest, SpecialPiecesTrailATailAndOthersDoNot) {
    for (CandyAndTargetID id : {41, 46, 124, 125, 126}) {
        CandySprite* piece = spawnOnScene(id);
        // Stops the test before front() is called on a piece that might have no children.
        ASSERT_EQ(particleChildren(piece), 1) << id;
        engine::Node* tail = piece->getChildren().front();
        EXPECT_FLOAT_EQ(tail->getScaleX(), 0.8f);
        EXPECT_FLOAT_EQ(tail->getPositionX(), piece->getContentSize().width * 0.5f);
        EXPECT_FLOAT_EQ(tail->getPositionY(), piece->getContentSize().height * 0.5f);
    }
    for (CandyAndTargetID id : {1, 21, 111, 129}) EXPECT_EQ(spawnOnScene(id)->getChildrenCount(), 0u) << id;
}

// Piece 44 starts with a tail, and changing its type to 4, which has none, must remove it.
TEST_F(PieceImageTest, ARedrawnPieceKeepsNoChildOfItsFormerImage) {
    CandySprite* piece = spawnOnScene(44);
    ASSERT_EQ(particleChildren(piece), 1);
    piece->setType(4);
    EXPECT_EQ(piece->getChildrenCount(), 0u);
    EXPECT_EQ(piece->_type, 4);
}

// The frame has no texture, since only its identity is compared. It is registered under the image
// name that 113 uses, so block 114 must not show it before the hit and must show it once weakened
// to 113.
TEST_F(PieceImageTest, TheImageIsTheSheetFrameOfTheIdentifier) {
    engine::RefPtr<engine::SpriteFrame> frame(
        engine::SpriteFrame::create(nullptr, engine::Rect(0, 0, 66, 66), false, engine::Vec2(), engine::Size(66, 66)));
    engine::SpriteFrameCache::getInstance().addSpriteFrame(frame.get(), "images/plist/candy/candy_block_3.png");
    CandySprite* block = spawnOnScene(114);
    EXPECT_NE(block->getSpriteFrame(), frame.get());
    block->explode(ExplosionReason::Neighbor, 1);
    EXPECT_EQ(block->getSpriteFrame(), frame.get()) << "a weaker block shows its new strength";
}

TEST_F(PieceImageTest, ABeakerPlaysItsLayoutInALoop) {
    CandySprite* beaker = spawnOnScene(53);
    ASSERT_EQ(beaker->getChildrenCount(), 1u);
    engine::Node* layout = beaker->getChildren().front();
    EXPECT_EQ(layout->getName(), "beaker");
    engine::Node* body = layout->getChildByName("body");
    ASSERT_NE(body, nullptr);
    // The rocking runs from -3 to 3 degrees and back over 90 frames, again and again.
    float lowest = 0, highest = 0;
    // 300 frames are more than three cycles of 90, so a layout that played only once would be at
    // rest by now. The next 90 frames span one full cycle and must pass both extremes; 2.5 leaves
    // room because the rotation is sampled once a frame.
    frames(300);
    for (int i = 0; i < 90; ++i) {
        frames(1);
        lowest = std::min(lowest, body->getRotation());
        highest = std::max(highest, body->getRotation());
    }
    EXPECT_LT(lowest, -2.5f);
    EXPECT_GT(highest, 2.5f);
}

TEST_F(PieceImageTest, CirclesAreDrawnSmallerAndBubblesLarger) {
    EXPECT_FLOAT_EQ(spawnOnScene(129)->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(spawnOnScene(127)->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(spawnOnScene(1)->getScaleX(), 1.0f);
}

}  // namespace
