// The play scene: one level from its first frame to the moment the player leaves it. It builds the
// backdrop, the board and the two bars, keeps the flags of the game in progress, watches every
// frame for the end of the level and leads on through the result dialogs, the out-of-moves offer,
// the pause dialog, a replay, the next level or the way back to the map.
#pragma once

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "game/ui/ScaledLayer.h"

#include <functional>
#include <memory>

namespace engine {
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

class Board;
class BoosterBar;
class GameData;
class GamePauseDialog;
class Level;
class LevelManager;
class Popup;
class TargetBar;

/// Placed alone in an engine scene. The current play scene is `_instance` (docs/engine.md,
/// "Singletons"). The scene plays the level whose number it was built with, on the copy the
/// catalogue had prepared for it (`LevelManager::prepareLevel`), keeps that level alive while it
/// plays and lets it go after the board; the catalogue meanwhile holds a fresh copy of the same
/// level for a replay. The bonus boosters it hands the board are those the level-start dialog left
/// in saved progress.
///
/// The life of a level: built paused; running once its entry transition is over; paused by the
/// pause button or the back key (the pause dialog) and by the end of the level, which starts the
/// result chain: the pass is recorded and the win dialog shown, or the out-of-moves offer, or after
/// 0.4 s the lose dialog. Bought or earned moves make it run again.
class GamePlayScene : public pro::ScaledLayer {
public:
    /// Drawing order of the scene's children.
    static constexpr int kBackgroundZOrder = 0;
    static constexpr int kBoosterBarZOrder = 1;
    static constexpr int kBoardZOrder = 2;
    static constexpr int kTargetBarZOrder = 9;
    static constexpr int kLighteningZOrder = 16;
    /// Gold one out-of-moves offer costs, and the wait before the lose dialog (0.1 s, then 0.3 s).
    static constexpr int kExtraMovesPrice = 25;
    static constexpr float kLoseDialogFirstDelay = 0.1f;
    static constexpr float kLoseDialogSecondDelay = 0.3f;
    /// The win dialog's buttons are wired this long after it is shown (or when they are built,
    /// should its opening effect take longer).
    static constexpr float kWinButtonsDelay = 1.5f;

    /// A new engine scene holding a new play scene for the current level of the process-wide
    /// catalogue; autoreleased. Null when the catalogue has no current level.
    static engine::Scene* createScene();
    /// The same for level `number` of `catalogue`, which must outlive the scene (the scene plays
    /// on, replays and goes on to the next level of that catalogue). Null when there is no such
    /// level.
    static engine::Scene* createScene(LevelManager* catalogue, int number);
    /// Replaces the running scene with a new play scene for level `number` of `catalogue` through
    /// the 1.0-second fade: what the level-start dialog's play button does.
    static void startLevel(LevelManager* catalogue, int number);
    /// The current play scene; when there is none, the one of a new `createScene()` (autoreleased,
    /// not running), or null when the catalogue has no current level.
    static GamePlayScene* getInstance();
    /// The level map in a new scene, after a one-second fade (how every way out of a level goes).
    static void replaceWithMap();

    ~GamePlayScene() override;

    /// Starts the game when the scene has come in; listens for the back key; shows the banner.
    void onEnterTransitionDidFinish() override;
    /// The per-frame end check: the first frame with the level over (and not paused, and no bonus
    /// phase running) records a win, pauses the game and starts the result chain.
    void update(float dt) override;
    /// The back key or Backspace pauses the game with the pause dialog, or resumes a paused game.
    /// Only reached while no dialog is open: an open popup takes every key first.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    /// Play from the keyboard or a gamepad, while no dialog is open: the arrows move the board's
    /// cursor, Enter or Space taps its cell, the number keys tap the boosters 1..5, the shoulders
    /// the next or the previous one.
    void onKeyPressed(engine::KeyCode key, engine::Event* event) override;

    /// Clears the paused, ended and bonus-time flags and starts the per-frame end check.
    void startGame();
    /// Pauses the scene and the board (their actions and schedules), then shows the pause dialog
    /// when asked; does nothing at all when already paused.
    void pauseGame(bool showDialog = false);
    /// Resumes what `pauseGame` paused; nothing when the game is not paused.
    void resumeGame();
    /// Shows a dialog on the scene at Popup::kDialogZOrder with its drop in; null is ignored.
    void showPopup(Popup* popup);
    /// The pause dialog, built and wired on the first pause and shown again at every later one.
    void showPauseDlg();
    /// Opens the dialog of the level's result: the win dialog, the out-of-moves offer, or (for a
    /// level lost for good) the lose dialog.
    void showResultDlg();
    /// The lose dialog, 0.4 s from now; the loss is logged at once.
    void showLoseDlg();
    /// The level-start dialog of the same level, on the catalogue's fresh copy.
    void restartGame();
    /// The level-start dialog of the next level, or the map after the last levels.
    void startNextLevel();
    /// Back to the level map.
    void endGame();
    /// The rewarded video asked for by the out-of-moves offer has ended. A watched video, while
    /// the offer is open, closes it and gives 5 moves more; anything else gives nothing.
    void onRewardVideoAddMove(bool success);

    /// True while the lose dialog waits its 0.4 s (tools wait for it).
    bool isLoseDialogPending() const { return _loseDialogPending; }

    /// Called with the points of every points label the board shows (tools and tests watch it).
    void setScoreLabelObserver(std::function<void(int points)> observer);

    Level* _level = nullptr;
    LevelManager* _levelManager = nullptr;
    GameData* _gameData = nullptr;
    Board* _board = nullptr;            ///< child at kBoardZOrder (inside its layout wrapper)
    TargetBar* _targetBar = nullptr;    ///< child at kTargetBarZOrder
    BoosterBar* _boosterBar = nullptr;  ///< child at kBoosterBarZOrder (inside its layout wrapper)
    /// Built on the first pause and kept (with a reference) for the later ones.
    engine::RefPtr<GamePauseDialog> _pauseDialog;
    engine::ui::Button* _pauseButton = nullptr;  ///< the booster bar's "btn_pause"

    /// The game's generator as it stood before this level's first draw (its fill): where a replay
    /// of the level starts it again.
    engine::Random::State _randomAtStart;

    static GamePlayScene* _instance;
    /// An empty layer above the board and the bars for full-screen effects; null without a scene.
    static engine::Layer* _lighteningLayer;

private:
    /// Builds everything for `level`, which `catalogue` prepared and holds as its current level.
    GamePlayScene(LevelManager* catalogue, std::shared_ptr<Level> level, engine::Random::State random);
    void createChilds();
    /// Play goes on after bought or earned moves: 5 moves more, every flag clear, all resumed.
    void continueWithExtraMoves();
    /// Shows the level-start dialog of level `number` (the map when there is none); its close
    /// leads to the map.
    void showLevelStartDialog(int number);

    std::shared_ptr<Level> _levelHold;  ///< keeps `_level` alive while the scene plays on it
    /// Hears the keys: a child of its own, because a paused scene hears nothing, and the back key
    /// must still resume a game paused without a dialog.
    engine::Node* _keyNode = nullptr;
    bool _loseDialogPending = false;
    bool _passRecorded = false;  ///< the win of this scene is saved
};
