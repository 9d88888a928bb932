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

    engine::RefPtr<engine::Scene> scene = GamePlayScene::createScene(&catalogue);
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

TEST_F(GamePlaySceneTest, NoSceneWithoutACurrentLevel) {
    ASSERT_TRUE(catalogue.loadFromText(levelFileJson(tinyLevel()), "test level"));
    EXPECT_EQ(GamePlayScene::createScene(&catalogue), nullptr);
    EXPECT_EQ(GamePlayScene::createScene(nullptr), nullptr);
    EXPECT_EQ(GamePlayScene::_instance, nullptr);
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
