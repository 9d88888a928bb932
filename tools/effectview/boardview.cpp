// boardview: plays levels through the game's real board (the game's headless driver) and draws
// them with the engine's offscreen renderer, so the art is reviewed where the player sees it.
//   boardview OUT [LEVEL ...]   writes OUT/board-LEVEL-start.png, -rest.png and -aim.png (a booster
//                               chosen on the booster bar), and OUT/board-block-B.png: the opening
//                               boards at rest of each block of twenty levels on one sheet
//   boardview OUT --sheets [LEVEL ...]   only the -rest.png pictures and the block sheets, each board
//                               played to rest unseen and drawn once (the levels report's, quickly)
#include "engine/base/Design.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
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
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A block sheet: the levels of one block in 4 columns and 5 rows, each picture cut to the target bar
// and the board (the booster bar left out) and drawn at a quarter of its size, in level order from
// the top left, so that all twenty fit one screen-sized picture.
constexpr int kBlockSize = 20;
constexpr int kSheetColumns = 4;
constexpr float kSheetScale = 0.25f;
constexpr float kCutTop = 190, kCutHeight = 970;

bool drawBlockSheet(engine::SdlRenderer& renderer, const std::string& out, int block, const std::vector<int>& levels) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* sheet = engine::Scene::create();
    for (int level : levels) {
        const int place = (level - 1) % kBlockSize;
        engine::Texture* picture = engine::Texture::createWithFile(out + "/board-" + std::to_string(level) + "-rest.png");
        if (!picture) continue;
        const float width = static_cast<float>(picture->getPixelsWide());
        engine::SpriteFrame* cut = engine::SpriteFrame::create(picture, engine::Rect(0, kCutTop, width, kCutHeight), false,
                                                                engine::Vec2(0, 0), engine::Size(width, kCutHeight));
        engine::Sprite* thumb = engine::Sprite::createWithSpriteFrame(cut);
        thumb->setAnchorPoint(engine::Vec2(0, 1));
        thumb->setScale(kSheetScale);
        thumb->setPosition(static_cast<float>(place % kSheetColumns) * width * kSheetScale,
                           engine::design::kHeight - static_cast<float>(place / kSheetColumns) * kCutHeight * kSheetScale);
        sheet->addChild(thumb);
    }
    director->setRenderer(&renderer);
    director->setClearColor(engine::Color4B(30, 40, 70, 255));
    director->runWithScene(sheet);
    director->stepFrame(HeadlessDriver::kFrameTime);
    const std::string file = out + "/board-block-" + std::to_string(block) + ".png";
    const bool ok = renderer.savePNG(file);
    director->setRenderer(nullptr);
    director->reset();
    std::printf("%s\n", file.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: boardview OUT_DIR [--sheets] [LEVEL ...]\n");
        return 2;
    }
    const std::string out = argv[1];
    std::vector<int> levels;
    bool sheetsOnly = false;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--sheets")
            sheetsOnly = true;
        else
            levels.push_back(std::atoi(argv[i]));
    }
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
    // One store a run: two runs at once (two build folders) would otherwise share it and remove it
    // under each other.
    const std::string store =
        (std::filesystem::temp_directory_path() / ("gleamora-boardview-" + std::to_string(::getpid()) + ".db")).string();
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
        if (!sheetsOnly) director->setRenderer(renderer.get());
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
        if (sheetsOnly) {
            // Software drawing is most of the time a picture takes: only the frame kept is drawn.
            session.runUntilRest();
            director->setRenderer(renderer.get());
            director->stepFrame(HeadlessDriver::kFrameTime);
            if (!renderer->savePNG(base + "-rest.png")) status = 1;
            std::printf("%s-rest.png\n", base.c_str());
            director->setRenderer(nullptr);
            continue;
        }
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
    std::map<int, std::vector<int>> blocks;
    for (int level : levels) blocks[(level - 1) / kBlockSize + 1].push_back(level);
    for (const auto& [block, members] : blocks)
        if (!drawBlockSheet(*renderer, out, block, members)) status = 1;
    SpawnManager::destroyInstance();
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(store + suffix, ignored);
    return status;
}
