// The play scene: what it builds for the current level, the current scene, and pause and resume.
#include "engine/scene/Scene.h"
#include "game/scenes/GamePlayScene.h"
#include "tests/game/board/BoardTestSupport.h"

using namespace boardtest;

namespace {

using GamePlaySceneTest = BoardTest;

TinyLevel tinyLevel() {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {2, 3, 4}, {3, 4, 5}};
    return tiny;
}

TEST_F(GamePlaySceneTest, BuildsTheBoardTheTargetBarAndTheEffectLayerInTheirOrder) {
    ASSERT_TRUE(catalogue.loadFromText(levelFileJson(tinyLevel()), "test level"));
    ASSERT_TRUE(catalogue.setCurrentLevel(1));
    Level* current = catalogue.getCurrentLevel().get();
    current->mMovesLeft = 1;  // played before: the scene starts it over

    engine::RefPtr<engine::Scene> scene = GamePlayScene::createScene(&catalogue, 1);
    ASSERT_TRUE(scene);
    GamePlayScene* play = GamePlayScene::_instance;
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getParent(), scene.get());
    EXPECT_EQ(GamePlayScene::getInstance(), play);
    EXPECT_EQ(play->_level, current);
    EXPECT_EQ(play->_level->mMovesLeft, 10);

    ASSERT_NE(play->_board, nullptr);
    // The board sits in its layout wrapper, centred on the design area.
    ASSERT_NE(play->_board->getParent(), nullptr);
    EXPECT_EQ(play->_board->getParent()->getParent(), play);
    EXPECT_EQ(play->_board->getParent()->getLocalZOrder(), 2);
    EXPECT_EQ(play->_board->convertToWorldSpace(engine::Vec2(0, 0)), engine::Vec2(384, 678));
    EXPECT_EQ(play->_board->_level, current);
    ASSERT_NE(play->_targetBar, nullptr);
    EXPECT_EQ(play->_targetBar, TargetBar::_instance);
    EXPECT_EQ(play->_targetBar->getLocalZOrder(), 9);
    EXPECT_EQ(play->_targetBar->_level, current);
    ASSERT_NE(GamePlayScene::_lighteningLayer, nullptr);
    EXPECT_EQ(GamePlayScene::_lighteningLayer->getParent(), play);
    EXPECT_EQ(GamePlayScene::_lighteningLayer->getLocalZOrder(), 16);
    EXPECT_TRUE(GameState::_isPaused) << "paused until the scene has come in";

    // The catalogue holds a fresh copy for a replay; the scene keeps its own level alive even
    // when the catalogue moves on.
    Level* fresh = catalogue.getCurrentLevel().get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, current);
    EXPECT_EQ(fresh->mLevelNumber, 1);
    ASSERT_TRUE(catalogue.setCurrentLevel(1));
    EXPECT_EQ(play->_level->mMovesLeft, 10);

    scene.reset();
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(GamePlayScene::_instance, nullptr);
    EXPECT_EQ(GamePlayScene::_lighteningLayer, nullptr);
    EXPECT_EQ(TargetBar::_instance, nullptr);
}

TEST_F(GamePlaySceneTest, NoSceneForALevelTheCatalogueLacks) {
    ASSERT_TRUE(catalogue.loadFromText(levelFileJson(tinyLevel()), "test level"));
    ASSERT_TRUE(catalogue.setCurrentLevel(1));
    const std::shared_ptr<Level> current = catalogue.getCurrentLevel();
    for (int number : {0, 2, -1}) {
        EXPECT_EQ(GamePlayScene::createScene(&catalogue, number), nullptr) << number;
        EXPECT_EQ(catalogue.getCurrentLevel(), current) << "the current level stays for " << number;
    }
    EXPECT_EQ(GamePlayScene::createScene(nullptr, 1), nullptr);
    EXPECT_EQ(GamePlayScene::_instance, nullptr);
}

// The scene plays the level it is asked for, whatever the catalogue holds as current: a copy of
// another level is replaced by a new copy of that one.
TEST_F(GamePlaySceneTest, PlaysTheLevelOfItsNumberNotTheCurrentOne) {
    TinyLevel two = tinyLevel();
    two.moves = 7;
    const std::string one = levelFileJson(tinyLevel());
    const std::string other = levelFileJson(two);
    const std::string prefix = "{\"levels\":[";
    ASSERT_EQ(one.rfind(prefix, 0), 0u);
    // The two levels' elements in one file.
    const std::string file = one.substr(0, one.size() - 2) + "," + other.substr(prefix.size());
    ASSERT_TRUE(catalogue.loadFromText(file, "test levels"));
    ASSERT_EQ(catalogue.getLevelCount(), 2);
    ASSERT_TRUE(catalogue.setCurrentLevel(1));
    engine::RefPtr<engine::Scene> scene = GamePlayScene::createScene(&catalogue, 2);
    ASSERT_TRUE(scene);
    GamePlayScene* play = GamePlayScene::_instance;
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->_level->mLevelNumber, 2);
    EXPECT_EQ(play->_level->mMovesLeft, 7);
    ASSERT_TRUE(catalogue.getCurrentLevel());
    EXPECT_EQ(catalogue.getCurrentLevel()->mLevelNumber, 2) << "a fresh copy for a replay";
    EXPECT_NE(catalogue.getCurrentLevel().get(), play->_level);
}

TEST_F(GamePlaySceneTest, StartsWhenItComesInAndPausesAndResumesOnce) {
    play(tinyLevel());
    GamePlayScene* scene = session->playScene();
    ASSERT_EQ(scene, GamePlayScene::_instance);
    EXPECT_FALSE(GameState::_isPaused);

    scene->pauseGame(false);
    EXPECT_TRUE(GameState::_isPaused);
    const HeadlessDriver::Step ignored = tap(0, 0);
    EXPECT_FALSE(ignored.accepted) << "a paused game takes no tap";
    scene->pauseGame(false);  // already paused: nothing
    scene->resumeGame();
    EXPECT_FALSE(GameState::_isPaused);
    scene->resumeGame();  // not paused: nothing
    EXPECT_FALSE(GameState::_isPaused);
    EXPECT_TRUE(tap(0, 0).accepted);
}

}  // namespace
