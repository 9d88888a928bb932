// The play scene: builds and wires the board and the target bar for the catalogue's current level
// and keeps the flags of the game in progress.
#pragma once

#include "engine/scene/Layer.h"

#include <functional>
#include <memory>

namespace engine {
class Scene;
}  // namespace engine

class Board;
class BoosterBar;
class GameData;
class Level;
class LevelManager;
class TargetBar;

/// Placed alone in an engine scene. The current play scene is `_instance` (docs/engine.md,
/// "Singletons"). The scene plays on the catalogue's current level, keeps it alive while it plays
/// and lets it go after the board; the catalogue's current level becomes a fresh copy of it.
class GamePlayScene : public engine::Layer {
public:
    /// Drawing order of the scene's children.
    static constexpr int kBoosterBarZOrder = 1;
    static constexpr int kBoardZOrder = 2;
    static constexpr int kTargetBarZOrder = 9;
    static constexpr int kLighteningZOrder = 16;

    /// A new engine scene holding a new play scene for the current level of the process-wide
    /// catalogue; autoreleased. Null when the catalogue has no current level.
    static engine::Scene* createScene();
    /// The same for the current level of `catalogue`, which must outlive the scene.
    static engine::Scene* createScene(LevelManager* catalogue);
    /// The current play scene; when there is none, the one of a new `createScene()` (autoreleased,
    /// not running), or null when the catalogue has no current level.
    static GamePlayScene* getInstance();

    /// Stores the three bonus-booster choices (rocket, bomb, colour cube) that the next play
    /// scene's board places before the first move, as the level-start dialog's check boxes do.
    static void chooseBonusBoosters(const bool chosen[3]);

    ~GamePlayScene() override;

    /// Starts the game when the scene has come in.
    void onEnterTransitionDidFinish() override;

    /// Clears the paused, ended and bonus-time flags: the board takes taps from now on.
    void startGame();
    /// Pauses the scene and the board (their actions and schedules); nothing when already paused.
    void pauseGame();
    /// Resumes what `pauseGame` paused; nothing when the game is not paused.
    void resumeGame();

    /// Called with the points of every points label the board shows (tools and tests watch it).
    void setScoreLabelObserver(std::function<void(int points)> observer);

    Level* _level = nullptr;
    LevelManager* _levelManager = nullptr;
    GameData* _gameData = nullptr;
    Board* _board = nullptr;          ///< child at kBoardZOrder
    TargetBar* _targetBar = nullptr;  ///< child at kTargetBarZOrder
    BoosterBar* _boosterBar = nullptr;  ///< child at kBoosterBarZOrder

    static GamePlayScene* _instance;
    /// An empty layer above the board and the bars for full-screen effects; null without a scene.
    static engine::Layer* _lighteningLayer;

private:
    /// Builds everything for `catalogue`'s current level (which must exist).
    explicit GamePlayScene(LevelManager* catalogue);
    void createChilds();

    std::shared_ptr<Level> _levelHold;  ///< keeps `_level` alive while the scene plays on it
};
