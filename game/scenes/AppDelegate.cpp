// The launch: frame rate, the music folder, the services, the banner hidden, the start scene.
#include "game/scenes/AppDelegate.h"

#include "engine/base/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/ui/Focus.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/board/LevelManager.h"
#include "game/common/SpriteSheets.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/progress/SoundManager.h"
#include "game/scenes/StartScene.h"

GameData* s_GameData = nullptr;
LevelManager* s_LevelManager = nullptr;
SpawnManager* s_SpawnManager = nullptr;

bool AppDelegate::applicationDidFinishLaunching() {
    // The window (titled by getTitle) and the design area's exact fit are the runner's and the
    // director's own; the rest of the view set-up is the game's.
    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(1.0 / 60);
    engine::FileUtils::getInstance().addSearchPath("music");
    initialize();
    NuboBridge::hideBanner();
    // Every scene and dialog can be played from the keyboard or a gamepad.
    engine::ui::Focus::getInstance().install();
    director->runWithScene(StartScene::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    SoundManager::pauseBgMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    SoundManager::resumeBgMusic();
}

void AppDelegate::initialize() {
    s_GameData = GameData::getInstance();
    SoundManager::readSettings();
    s_LevelManager = LevelManager::getInstance();
    s_SpawnManager = SpawnManager::getInstance();
    loadPlistFiles();
    SoundManager::preloadSounds();
}

void AppDelegate::loadPlistFiles() {
    for (const char* sheet : kSpriteSheets) engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
}
