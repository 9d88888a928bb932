// The game's application object: the launch that configures the view and creates the
// process-wide services, and what the game does when it goes to the background and comes back.
#pragma once

#include "engine/runtime/Application.h"

class GameData;
class LevelManager;
class SpawnManager;

/// The process-wide services the launch creates, in this order; they live until the process ends.
extern GameData* s_GameData;
extern LevelManager* s_LevelManager;
extern SpawnManager* s_SpawnManager;

/// Created by the front end (or the host's native entry), which then runs it. Holds no state.
class AppDelegate : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    std::string getIconFile() const override { return "icons/gleamora.png"; }
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// Saved progress, sound settings, the level catalogue, the spawn pools, the sheets and the
    /// sounds, in that order.
    static void initialize();
    /// The ten sprite sheets every frame name of the game comes from.
    static void loadPlistFiles();
};
