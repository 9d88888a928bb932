// The play scene: building the level's board, booster bar and target bar, and pausing and resuming the game.
#include "game/flow/GamePlayScene.h"

#include "engine/scene/Scene.h"
#include "game/board/BonusBoosterType.h"
#include "game/board/Board.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/flow/GameState.h"
#include "game/flow/bars/BoosterBar.h"
#include "game/flow/bars/TargetBar.h"
#include "game/meta/GameData.h"
#include "game/meta/NuboBridge.h"

#include <utility>

GamePlayScene* GamePlayScene::_instance = nullptr;
engine::Layer* GamePlayScene::_lighteningLayer = nullptr;

engine::Scene* GamePlayScene::createScene() { return createScene(LevelManager::getInstance()); }

engine::Scene* GamePlayScene::createScene(LevelManager* catalogue) {
    if (!catalogue || !catalogue->getCurrentLevel()) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    auto* play = new GamePlayScene(catalogue);
    play->autorelease();
    scene->addChild(play);
    return scene;
}

GamePlayScene* GamePlayScene::getInstance() {
    if (!_instance) createScene();  // registers itself; the scene is autoreleased
    return _instance;
}

void GamePlayScene::chooseBonusBoosters(const bool chosen[3]) {
    GameData* data = GameData::getInstance();
    for (int i = 0; i < 3; ++i) data->setBonusBoosterSelected(static_cast<BonusBoosterType>(i + 1), chosen[i]);
}

GamePlayScene::GamePlayScene(LevelManager* catalogue) {
    init();
    GameState::_isPaused = true;  // until the scene has come in
    _instance = this;
    _gameData = GameData::getInstance();

    // The scene plays on the catalogue's current level and keeps it alive for as long as it
    // plays; the catalogue's current level becomes a fresh copy of the same level, so that a
    // replay starts from the level as the file has it.
    _levelManager = catalogue;
    _levelHold = catalogue->getCurrentLevel();
    _level = _levelHold.get();
    catalogue->setCurrentLevel(_level->mLevelNumber);
    _level->reset();

    createChilds();
    NuboBridge::sendUMEvent(_level->mLevelNumber, kLevelEventStarted);
}

void GamePlayScene::createChilds() {
    // The target bar exists before the board fills itself; the board fills itself once it is in
    // the scene.
    _targetBar = TargetBar::create(_level);

    _board = Board::create();
    addChild(_board, kBoardZOrder);
    addChild(_targetBar, kTargetBarZOrder);
    _board->initWithLevel(_level);

    _boosterBar = BoosterBar::create(_level);
    _boosterBar->_board = _board;
    _board->_boosterBar = _boosterBar;
    addChild(_boosterBar, kBoosterBarZOrder);

    _lighteningLayer = engine::Layer::create();
    addChild(_lighteningLayer, kLighteningZOrder);
}

GamePlayScene::~GamePlayScene() {
    // The board's cells live in the level: the children go before `_levelHold` frees it.
    removeAllChildren();
    _board = nullptr;
    _targetBar = nullptr;
    _boosterBar = nullptr;
    _lighteningLayer = nullptr;
    if (_instance == this) _instance = nullptr;
}

void GamePlayScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    startGame();
    NuboBridge::showBanner();
}

void GamePlayScene::startGame() { GameState::reset(); }

void GamePlayScene::pauseGame() {
    if (GameState::_isPaused) return;
    GameState::_isPaused = true;
    pause();
    _board->pause();
}

void GamePlayScene::resumeGame() {
    if (!GameState::_isPaused) return;
    GameState::_isPaused = false;
    resume();
    _board->resume();
}

void GamePlayScene::setScoreLabelObserver(std::function<void(int points)> observer) {
    _board->setScoreLabelObserver(std::move(observer));
}
