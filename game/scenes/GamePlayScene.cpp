// The play scene: building the level's backdrop, board and bars, the per-frame end check and the
// chain of dialogs that leads on from the end of a level, pause and resume.
#include "game/scenes/GamePlayScene.h"

#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/Event.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/Focus.h"
#include "game/board/Board.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/common/BonusBoosterChoice.h"
#include "game/common/GameState.h"
#include "game/progress/AdsControl.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/progress/SoundManager.h"
#include "game/scenes/bars/BoosterBar.h"
#include "game/scenes/bars/TargetBar.h"
#include "game/scenes/map/LevelSelectScene.h"
#include "game/ui/dialogs/BoosterBuyDialog.h"
#include "game/ui/dialogs/GameLoseDialog.h"
#include "game/ui/dialogs/GamePauseDialog.h"
#include "game/ui/dialogs/GameWinDialog.h"
#include "game/ui/dialogs/OpenLevelDialog.h"
#include "game/ui/dialogs/OutOfMoveDialog.h"
#include "game/ui/dialogs/StoreHook.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

GamePlayScene* GamePlayScene::_instance = nullptr;
engine::Layer* GamePlayScene::_lighteningLayer = nullptr;

namespace {

constexpr const char* kBackgroundFrame = "images/plist/background/img_levelselectscene.png";
constexpr float kSceneFade = 1.0f;

// Sets the click of a button that may be missing from its layout.
template <class F>
void onClick(engine::ui::Widget* button, F&& handler) {
    if (button) button->addClickEventListener([handler = std::forward<F>(handler)](engine::Ref*) { handler(); });
}

void click() { SoundManager::playEffectSound(SoundEffect::playbtn); }

constexpr BonusBoosterType kBonusBoosters[3] = {BonusBoosterType::BonusRocket, BonusBoosterType::BonusBomb,
                                                BonusBoosterType::BonusColorCube};

// The bonus boosters the level-start dialog left in saved progress. One without stock is not
// chosen: a stock never goes below zero.
BonusBoosterChoice chosenBonusBoosters(const GameData& data) {
    BonusBoosterChoice choice;
    for (BonusBoosterType type : kBonusBoosters)
        choice.set(type, data.isBonusBoosterSelected(type) && data.getBonusBoosterCount(type) >= 1);
    return choice;
}

}  // namespace

engine::Scene* GamePlayScene::createScene() {
    LevelManager* catalogue = LevelManager::getInstance();
    const std::shared_ptr<Level>& current = catalogue->getCurrentLevel();
    return current ? createScene(catalogue, current->mLevelNumber) : nullptr;
}

engine::Scene* GamePlayScene::createScene(LevelManager* catalogue, int number) {
    const engine::Random::State random = engine::Random::shared().state();
    std::shared_ptr<Level> level = catalogue ? catalogue->prepareLevel(number) : nullptr;
    if (!level) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    auto* play = new GamePlayScene(catalogue, std::move(level), random);
    play->autorelease();
    scene->addChild(play);
    return scene;
}

void GamePlayScene::startLevel(LevelManager* catalogue, int number) {
    if (engine::Scene* play = createScene(catalogue, number))
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, play));
}

GamePlayScene* GamePlayScene::getInstance() {
    if (!_instance) createScene();  // registers itself; the scene is autoreleased
    return _instance;
}

void GamePlayScene::replaceWithMap() {
    if (engine::Scene* map = LevelSelectScene::createScene())
        engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kSceneFade, map));
}

GamePlayScene::GamePlayScene(LevelManager* catalogue, std::shared_ptr<Level> level, engine::Random::State random)
    : _randomAtStart(random) {
    ScaledLayer::init();
    GameState::_isPaused = true;  // until the scene has come in
    _instance = this;
    _gameData = GameData::getInstance();
    SoundManager::playBgMusic(MusicKind::PlayScene);

    // The scene plays on the level the catalogue prepared and keeps it alive for as long as it
    // plays; the catalogue's current level becomes a fresh copy of the same level, so that a
    // replay starts from the level as the file has it.
    _levelManager = catalogue;
    _levelHold = std::move(level);
    _level = _levelHold.get();
    catalogue->setCurrentLevel(_level->mLevelNumber);
    _level->reset();

    createChilds();

    // A rewarded video for extra moves pays the current play scene, which decides whether the
    // offer that asked for it is still open.
    NuboBridge::_moveVideoReward = [](bool completed) {
        if (_instance) _instance->onRewardVideoAddMove(completed);
    };
    NuboBridge::sendUMEvent(_level->mLevelNumber, kLevelEventStarted);
}

void GamePlayScene::createChilds() {
    const engine::Size size = getContentSize();
    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame)) {
        const engine::Size own = background->getContentSize();
        background->setPosition(size.width / 2, size.height / 2);
        if (own.width > 0 && own.height > 0)
            background->setScale(std::max(_designSize.width / own.width, _designSize.height / own.height));
        addChild(background, kBackgroundZOrder);
    }

    // The target bar exists before the board fills itself; the board fills itself once it is in
    // the scene.
    _targetBar = TargetBar::create(_level);

    _board = Board::create();
    _board->initWithLevel(_level, chosenBonusBoosters(*_gameData));
    for (BonusBoosterType type : kBonusBoosters)
        if (_board->_bonusBoostersPlaced.has(type)) _gameData->decreaseBonusBooster(type, 1);
    addChildLayout(_board, pro::ScaleMode::Fit, engine::Vec2(_designSize.width / 2, _designSize.height / 2),
                   pro::VerticalAnchor::None, pro::HorizontalAnchor::None, kBoardZOrder);

    _boosterBar = BoosterBar::create(_level);
    _boosterBar->_board = _board;
    addChildLayout(_boosterBar, pro::ScaleMode::Fit, engine::Vec2(0, 0), pro::VerticalAnchor::None,
                   pro::HorizontalAnchor::None, kBoosterBarZOrder);
    _board->_boosterBar = _boosterBar;
    _board->_targetBar = _targetBar;
    _boosterBar->_openPurchaseDialog = [this](BoosterType type) {
        BoosterBuyDialog* dialog = BoosterBuyDialog::create();
        dialog->initWithType(type);
        dialog->_onBought = [this](BoosterType bought, int units) { _boosterBar->addStock(bought, units); };
        showPopup(dialog);
    };

    addChild(_targetBar, kTargetBarZOrder);

    _lighteningLayer = engine::Layer::create();
    addChild(_lighteningLayer, kLighteningZOrder);
    _board->_lighteningLayer = _lighteningLayer;

    _pauseButton = _boosterBar->_pauseButton;
    onClick(_pauseButton, [this] { pauseGame(true); });

    _keyNode = engine::Node::create();
    addChild(_keyNode);
}

GamePlayScene::~GamePlayScene() {
    _pauseDialog.reset();
    // The board's cells live in the level: the children go before `_levelHold` frees it.
    removeAllChildren();
    _board = nullptr;
    _targetBar = nullptr;
    _boosterBar = nullptr;
    engine::ui::Focus::getInstance().removeScope(this);
    if (_instance == this) {
        _instance = nullptr;
        _lighteningLayer = nullptr;
        NuboBridge::_moveVideoReward = nullptr;
    }
}

void GamePlayScene::onEnterTransitionDidFinish() {
    ScaledLayer::onEnterTransitionDidFinish();
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    keys->onKeyPressed = [this](engine::KeyCode key, engine::Event* event) { onKeyPressed(key, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, _keyNode);
    // The arrows and Enter play on the board rather than walk the bars' buttons.
    engine::ui::Focus::getInstance().addScope(this, true);
    startGame();
    NuboBridge::showBanner();
}

void GamePlayScene::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    if (key != engine::KeyCode::Back && key != engine::KeyCode::Backspace) return;
    // The lose dialog is on its way: resuming now would start the result over beside it.
    if (_loseDialogPending) {
        event->stopPropagation();
        return;
    }
    if (!GameState::_isPaused)
        pauseGame(true);
    else
        resumeGame();
    event->stopPropagation();
}

void GamePlayScene::onKeyPressed(engine::KeyCode key, engine::Event* event) {
    if (!_board || GameState::_isPaused || GameState::_isEnded) return;
    int dRow = 0, dColumn = 0;
    switch (key) {
        case engine::KeyCode::LeftArrow: dColumn = -1; break;
        case engine::KeyCode::RightArrow: dColumn = 1; break;
        case engine::KeyCode::UpArrow: dRow = -1; break;  // row 0 is the top row
        case engine::KeyCode::DownArrow: dRow = 1; break;
        default: break;
    }
    if (dRow || dColumn)
        _board->moveCursor(dRow, dColumn);
    else if (key == engine::KeyCode::Enter || key == engine::KeyCode::Space)
        _board->tapCursor();
    else if (engine::digitOfKey(key) && _boosterBar)
        _boosterBar->tapBooster(engine::digitOfKey(key));
    else if ((key == engine::KeyCode::ShoulderLeft || key == engine::KeyCode::ShoulderRight) && _boosterBar)
        _boosterBar->tapNextBooster(key == engine::KeyCode::ShoulderRight ? 1 : -1);
    else
        return;
    event->stopPropagation();
}

void GamePlayScene::startGame() {
    GameState::reset();
    scheduleUpdate();
}

void GamePlayScene::pauseGame(bool showDialog) {
    if (GameState::_isPaused) return;
    GameState::_isPaused = true;
    pause();
    _board->pause();
    if (showDialog) showPauseDlg();
}

void GamePlayScene::resumeGame() {
    if (!GameState::_isPaused) return;
    GameState::_isPaused = false;
    resume();
    _board->resume();
}

void GamePlayScene::continueWithExtraMoves() {
    _targetBar->addMoveCount();
    GameState::reset();
    resume();
    _board->resume();
}

void GamePlayScene::showPopup(Popup* popup) {
    if (popup) popup->show(this, Popup::kDialogZOrder);
}

void GamePlayScene::update(float) {
    if (GameState::_isPaused || !GameState::_isEnded || GameState::_isBonusTime) return;
    // A win is saved before its dialog shows, so leaving the game now loses nothing; once only,
    // though the result may come again (the game resumed after a start dialog was closed).
    if (_level->isSuccess() && !_passRecorded) {
        _passRecorded = true;
        _gameData->onLevelPass(_level->mLevelNumber, _targetBar->_score, _targetBar->_starCount);
    }
    pauseGame(false);
    showResultDlg();
}

void GamePlayScene::showResultDlg() {
    if (_level->isSuccess()) {
        LevelSelectScene::_topLevelSuccesed = _level->mLevelNumber == _gameData->getTopLevel() - 1;
        GameWinDialog* win = GameWinDialog::createWithLevel(_level);
        win->_score = _targetBar->_score;
        showPopup(win);
        win->_onBackKeyCallback = [this, win] {
            win->removeFromParent();
            endGame();
        };
        // The buttons come with the dialog's content, after its opening effect; they are wired
        // at the usual time, or when they are built should that come later.
        auto wire = [this, win] {
            win->_buttonsWired = true;
            onClick(win->_closeButton, [this, win] {
                click();
                win->removeFromParent();
                endGame();
            });
            onClick(win->_nextButton, [this, win] {
                click();
                win->removeFromParent();
                startNextLevel();
            });
        };
        win->runAction(engine::Sequence::create(engine::DelayTime::create(kWinButtonsDelay),
                                                engine::CallFunc::create([win, wire] {
                                                    if (win->hasContent())
                                                        wire();
                                                    else
                                                        win->_onContentBuilt = wire;
                                                }),
                                                nullptr));
        SoundManager::playEffectSound(SoundEffect::clear);
        NuboBridge::sendUMEvent(_level->mLevelNumber, kLevelEventWon);
        return;
    }
    if (_level->mFailed) {
        showLoseDlg();
        return;
    }

    // Out of moves: the offer comes back every time the moves run out.
    OutOfMoveDialog* offer = OutOfMoveDialog::create();
    showPopup(offer);
    offer->_onBackKeyCallback = [this] { showLoseDlg(); };
    onClick(offer->_closeButton, [this, offer] {
        if (offer->isClosing()) return;
        offer->close();
        showLoseDlg();
    });
    onClick(offer->_continueButton, [this, offer] {
        if (offer->isClosing()) return;
        const int gold = _gameData->getTotalGold();
        if (gold < kExtraMovesPrice) {
            StoreHook::open(offer, [offer] { offer->updateGold(); });
            return;
        }
        offer->close();
        _gameData->setTotalGold(gold - kExtraMovesPrice);
        continueWithExtraMoves();
    });
    onClick(offer->_videoButton, [] {
        if (NuboBridge::hasRewardVideoAds()) NuboBridge::showRewardVideoAds(kRewardVideoTagMoves);
    });
}

void GamePlayScene::showLoseDlg() {
    const int number = _level->mLevelNumber;
    // A plain carrier: the scene itself is paused and would not run the wait.
    engine::Node* carrier = engine::Node::create();
    addChild(carrier);
    _loseDialogPending = true;
    carrier->runAction(engine::Sequence::create(
        engine::DelayTime::create(kLoseDialogFirstDelay), engine::CallFunc::create([number] {
            if (number >= 1 && number <= AdsControl::kEarlyAdsLastLevel) AdsControl::delayFullAds(0, 0);
        }),
        engine::DelayTime::create(kLoseDialogSecondDelay), engine::CallFunc::create([this, carrier, number] {
            GameLoseDialog* lose = GameLoseDialog::create(_targetBar, _level->mLevelNumber);
            _loseDialogPending = false;
            showPopup(lose);
            SoundManager::playEffectSound(SoundEffect::fail);
            lose->_onBackKeyCallback = [this, lose] {
                lose->removeFromParent();
                endGame();
            };
            onClick(lose->_closeButton, [this, lose] {
                lose->removeFromParent();
                endGame();
            });
            onClick(lose->_replayButton, [this, lose] {
                click();
                lose->removeFromParent();
                restartGame();
            });
            carrier->removeFromParent();
            if (number > AdsControl::kEarlyAdsLastLevel) AdsControl::delayFullAds(1.2f, 0);
        }),
        nullptr));
    NuboBridge::sendUMEvent(number, kLevelEventLost);
}

void GamePlayScene::showLevelStartDialog(int number) {
    const std::shared_ptr<Level>& shown = _levelManager->prepareLevel(number);
    if (!shown) {
        endGame();
        return;
    }
    OpenLevelDialog* start = OpenLevelDialog::createWithLevel(shown.get());
    start->_catalogue = _levelManager;
    start->_onPlay = &GamePlayScene::startLevel;
    showPopup(start);
    onClick(start->_closeButton, [this, start] {
        if (start->isClosing()) return;
        click();
        start->close();
        endGame();
    });
}

void GamePlayScene::restartGame() {
    pauseGame(false);
    showLevelStartDialog(_level->mLevelNumber);  // on the fresh copy made at construction
}

void GamePlayScene::startNextLevel() {
    pauseGame(false);
    if (_level->mLevelNumber < _levelManager->getLevelCount() - 1) {
        // A catalogue that holds this level only (a tool's, loaded for one level) offers it again.
        const int next = _level->mLevelNumber + 1;
        showLevelStartDialog(_levelManager->setCurrentLevel(next) ? next : _level->mLevelNumber);
        return;
    }
    LevelSelectScene::_topLevelSuccesed = false;
    replaceWithMap();
}

void GamePlayScene::endGame() {
    pauseGame(false);
    replaceWithMap();
}

void GamePlayScene::showPauseDlg() {
    if (!_pauseDialog) {
        GamePauseDialog* dialog = GamePauseDialog::create();
        _pauseDialog = dialog;
        dialog->_onResume = [this] { resumeGame(); };
        onClick(dialog->_quitButton, [this, dialog] {
            if (dialog->isClosing()) return;
            click();
            dialog->close();
            endGame();
        });
        for (engine::ui::Widget* button : std::initializer_list<engine::ui::Widget*>{dialog->_resumeButton,
                                                                                     dialog->_closeButton})
            onClick(button, [this, dialog] {
                if (dialog->isClosing()) return;
                click();
                dialog->close();
                resumeGame();
            });
    }
    showPopup(_pauseDialog.get());
}

void GamePlayScene::onRewardVideoAddMove(bool success) {
    OutOfMoveDialog* offer = OutOfMoveDialog::_instance;
    // A video that failed, or one that ends after the offer was declined, grants nothing.
    if (!success || !offer || offer->isClosing()) return;
    offer->close();
    continueWithExtraMoves();
}

void GamePlayScene::setScoreLabelObserver(std::function<void(int points)> observer) {
    _board->setScoreLabelObserver(std::move(observer));
}
