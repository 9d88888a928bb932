// boardview: plays levels through the game's real board (the game's headless driver) and draws
// them with the engine's offscreen renderer, so the art is reviewed where the player sees it.
//   boardview OUT [LEVEL ...]   writes OUT/board-LEVEL-start.png, -rest.png and -aim.png (a booster
//                               chosen on the booster bar)
#include "engine/base/Design.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/board/Board.h"
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "tools/effectview/ReviewContent.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: boardview OUT_DIR [LEVEL ...]\n");
        return 2;
    }
    const std::string out = argv[1];
    std::vector<int> levels;
    for (int i = 2; i < argc; ++i)
        levels.push_back(std::atoi(argv[i]));
    engine::FileUtils& files = engine::FileUtils::getInstance();
    review::loadContent();
    LevelManager catalogue;
    if (!catalogue.loadFromText(files.getStringFromFile("level/levels.json"), "level/levels.json")) {
        std::fprintf(stderr, "boardview: no level file\n");
        return 1;
    }
    if (levels.empty())
        for (int n = 1; n <= catalogue.getLevelCount(); ++n)
            levels.push_back(n);
    const std::string store = (std::filesystem::temp_directory_path() / "gleamora-boardview.db").string();
    engine::UserDefault::open(store);
    auto renderer = engine::SdlRenderer::createOffscreen(static_cast<int>(engine::design::kWidth), static_cast<int>(engine::design::kHeight));
    if (!renderer)
        return 1;
    int status = 0;
    for (int level : levels) {
        Math::seed(static_cast<unsigned>(level));
        HeadlessDriver session;
        const bool bonus[3] = {false, false, false};
        std::string error;
        if (!session.start(catalogue, level, bonus, &error, false)) {
            std::fprintf(stderr, "boardview: %s\n", error.c_str());
            status = 1;
            continue;
        }
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(renderer.get());
        director->setClearColor(engine::Color4B(30, 40, 70, 255));
        // the play scene's backdrop, behind the board
        if (engine::Scene* scene = director->getRunningScene()) {
            if (engine::Sprite* bg = engine::Sprite::create("images/plist/background/img_levelselectscene.png")) {
                bg->setPosition(engine::design::kCentreX, engine::design::kCentreY);
                bg->setScale(2);
                scene->addChild(bg, -100);
            }
        }
        const std::string base = out + "/board-" + std::to_string(level);
        for (int f = 0; f < 40; ++f)
            director->stepFrame(HeadlessDriver::kFrameTime);
        if (!renderer->savePNG(base + "-start.png")) status = 1;
        session.runUntilRest();
        director->stepFrame(HeadlessDriver::kFrameTime);
        if (!renderer->savePNG(base + "-rest.png")) status = 1;
        // The row rocket chosen on the booster bar, waiting for its cell.
        session.tapBoosterButton(3);
        for (int f = 0; f < 20; ++f)
            director->stepFrame(HeadlessDriver::kFrameTime);
        if (!renderer->savePNG(base + "-aim.png")) status = 1;
        std::printf("%s-start.png %s-rest.png %s-aim.png\n", base.c_str(), base.c_str(), base.c_str());
        director->setRenderer(nullptr);
    }
    SpawnManager::destroyInstance();
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(store + suffix, ignored);
    return status;
}
