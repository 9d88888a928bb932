// The nodes the spawn pool makes: effects from layouts, looping animations and the recycled points
// labels.
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/game/pieces/PieceFixture.h"

namespace {

using SpawnNodesTest = piecetest::PieceFixture;

// Each test asks the spawn pool singleton for nodes the way the game does and inspects what comes
// back. Effects go from a number to a file and from the file to a node tree, and a break anywhere
// on that path gives null, not an empty node. Score labels go round a loop: create makes one,
// return puts it on a stack, and spawn takes the top one or makes a new one when the stack is
// empty. The last test fills and empties that stack to check its growth and its order.
TEST_F(SpawnNodesTest, RocketEffectsCarryTheirTrailWithThem) {
    for (int number : {124, 125}) {
        engine::Node* effect = SpawnManager::getInstance()->createEffect(number);
        ASSERT_NE(effect, nullptr) << number;
        // The cast gives null both when the child is missing and when it is not a particle system,
        // so the assertion below covers both.
        auto* trail = dynamic_cast<engine::ParticleSystem*>(effect->getChildByName("Particle_1"));
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(trail->getPositionType(), engine::ParticlePositionType::Grouped);
    }
    // The bomb's effect keeps the trail the file asks for.
    engine::Node* bomb = SpawnManager::getInstance()->createEffect(126);
    ASSERT_NE(bomb, nullptr);
    auto* trail = dynamic_cast<engine::ParticleSystem*>(bomb->getChildByName("Particle_1"));
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->getPositionType(), engine::ParticlePositionType::Free);
}

// Numbers 0, 7 and 149 have no file name, while 300 and -4 lie outside the table. Piece 142 does
// have a file under its number, yet exploding it shows nothing, and the shuffler maps to effect
// number 0.
TEST_F(SpawnNodesTest, EffectsWithoutAFileOrOutsideTheRangeAreNull) {
    SpawnManager* pool = SpawnManager::getInstance();
    EXPECT_EQ(pool->spawnEffect(0), nullptr);
    EXPECT_EQ(pool->spawnEffect(7), nullptr);
    EXPECT_EQ(pool->spawnEffect(149), nullptr);
    EXPECT_EQ(pool->spawnEffect(300), nullptr);
    EXPECT_EQ(pool->spawnEffect(-4), nullptr);
    EXPECT_EQ(pool->spawnCandyExplosionEffect(ExplosionAnimType::Piece, 142), nullptr);
    EXPECT_EQ(pool->spawnCandyExplosionEffect(ExplosionAnimType::None, 1), nullptr);
    EXPECT_EQ(pool->spawnBoosterUseEffect(BoosterType::Shuffler), nullptr);
}

TEST_F(SpawnNodesTest, AMissingEffectFileGivesNoEffectAndNoCrash) {
    // Effect 130 has a file name in the table. Pointing the content roots at the fixture folder
    // makes the load itself fail, which is a different path from a number without a name.
    engine::FileUtils::getInstance().setContentRoots({std::string(GLEAMORA_TEST_FIXTURES) + "/pieces"});
    testing::internal::CaptureStderr();
    EXPECT_EQ(SpawnManager::getInstance()->createEffect(130), nullptr);
    testing::internal::GetCapturedStderr();
}

TEST_F(SpawnNodesTest, AnimationSpritesLoopTheirLayout) {
    SpawnManager* pool = SpawnManager::getInstance();
    EXPECT_EQ(pool->createAnimationSprite(static_cast<AnimationSpriteType>(0)), nullptr);
    EXPECT_EQ(pool->createAnimationSprite(static_cast<AnimationSpriteType>(-1)), nullptr);
    engine::Node* mascot = pool->createAnimationSprite(AnimationSpriteType::RaccoonNormal);
    ASSERT_NE(mascot, nullptr);
    EXPECT_EQ(mascot->getName(), "raccoon_normal");
    // The sprite has to be in the running scene, or stepping frames would not advance its
    // animation.
    scene->addChild(mascot);
    engine::Node* body = mascot->getChildByName("body");
    ASSERT_NE(body, nullptr);
    frames(15);  // a quarter of the way into the one-second loop
    EXPECT_GT(body->getScaleX(), 1.0f);
    frames(60);  // a whole loop later it is at the same point again rather than stopped
    EXPECT_GT(body->getScaleX(), 1.0f);
}

TEST_F(SpawnNodesTest, ReturnedScoreLabelsComeBackLastInFirstOut) {
    SpawnManager* pool = SpawnManager::getInstance();
    engine::Label* a = pool->createScoreLabel(50);
    engine::Label* b = pool->createScoreLabel(100);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(a->getScaleX(), 0.33f);
    EXPECT_EQ(a->getString(), "50");
    pool->returnScoreLabel(a);
    pool->returnScoreLabel(b);
    // The label is changed after its return, so the opacity of 255 checked below shows that
    // spawning resets a recycled label.
    b->setOpacity(10);
    engine::Label* first = pool->spawnScoreLabel(350);
    engine::Label* second = pool->spawnScoreLabel(200);
    EXPECT_EQ(first, b);
    EXPECT_EQ(first->getString(), "350");
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(second, a);
    EXPECT_EQ(second->getString(), "200");
    engine::Label* fresh = pool->spawnScoreLabel(7);  // the pool is empty again: a new label
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    for (engine::Label* label : {a, b, fresh}) pool->returnScoreLabel(label);
}

TEST_F(SpawnNodesTest, ThePoolGrowsBySixteenAndKeepsEveryLabel) {
    SpawnManager* pool = SpawnManager::getInstance();
    std::vector<engine::Label*> labels;
    // All 65 labels are created before one is returned, so they are 65 different objects.
    for (int i = 0; i < 65; ++i) labels.push_back(pool->createScoreLabel(i));
    for (int i = 0; i < 64; ++i) pool->returnScoreLabel(labels[i]);
    EXPECT_EQ(pool->_scoreLabels->count(), 64);
    EXPECT_EQ(pool->_scoreLabels->capacity(), 64);
    // The 65th return finds the 64 slots full, and the capacity goes to 64 + 16 = 80.
    pool->returnScoreLabel(labels[64]);
    EXPECT_EQ(pool->_scoreLabels->count(), 65);
    EXPECT_EQ(pool->_scoreLabels->capacity(), 80);
    // Spawning runs from the last label returned to the first, so growing must have kept both the
    // pointers and their order.
    for (int i = 64; i >= 0; --i) EXPECT_EQ(pool->spawnScoreLabel(1), labels[i]);
    // The labels go back once more so that the clear below has all 65 to release.
    for (engine::Label* label : labels) pool->returnScoreLabel(label);
    pool->clear();  // releases them all (the sanitizer run checks that nothing stays behind)
    EXPECT_EQ(pool->_scoreLabels->count(), 0);
}

}  // namespace
