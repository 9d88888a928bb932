// gleamora-sim: plays one level headless from a script of taps and prints one JSON line per step.
// docs/sim.md is its contract: arguments, keys, at rest, stuck (exit 3), bad input (exit 2).
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "game/board/Board.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/meta/GameData.h"
#include "game/meta/Math.h"
#include "game/pieces/SpawnManager.h"
#include "tools/sim/SimArguments.h"
#include "tools/sim/SimSession.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kExitBadInput = 2;
constexpr int kExitStuck = 3;

int fail(const std::string& message) {
    std::cerr << "gleamora-sim: " << message << "\n";
    return kExitBadInput;
}

}  // namespace

int main(int argc, char** argv) {
    SimArguments args;
    std::string error;
    switch (SimArguments::parse(argc, argv, args, error)) {
        case SimArguments::Outcome::Help: return 0;
        case SimArguments::Outcome::Bad: return fail(error);
        case SimArguments::Outcome::Run: break;
    }
    const std::string& levelsFile = args.levelsFile;
    const std::string& contentDir = args.contentDir;
    const std::string& saveFile = args.saveFile;
    const int levelNumber = args.levelNumber;
    const std::vector<std::pair<int, int>>& taps = args.taps;
    const bool* bonus = args.bonus;

    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!contentDir.empty()) {
        if (!std::filesystem::is_directory(contentDir))
            return fail("--content: \"" + contentDir + "\" is not a folder");
        files.setSearchPaths({contentDir});
    } else {
        files.setSearchPaths(engine::FileUtils::builtInContentRoots({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT}));
    }

    LevelManager catalogue;
    std::string text;
    std::string source = "level/levels.json";
    if (!levelsFile.empty()) {
        std::string why;
        if (!engine::FileUtils::readFileAtPath(levelsFile, text, why))
            return fail("--levels: cannot read \"" + levelsFile + "\": " + why);
        source = levelsFile;
    } else {
        if (!files.isFileExist(source)) return fail("no level file \"" + source + "\" in the content folders");
        text = files.getStringFromFile(source);
    }
    if (!catalogue.loadFromText(text, source)) return fail("\"" + source + "\" is not a valid level file");
    if (levelNumber < 1 || levelNumber > catalogue.getLevelCount())
        return fail("--level " + std::to_string(levelNumber) + ": \"" + source + "\" has levels 1 to " +
                    std::to_string(catalogue.getLevelCount()));
    {
        std::unique_ptr<Level> probe = catalogue.getLevel(levelNumber - 1);
        if (probe->mHeight < 1 || probe->mWidth < 1)
            return fail("level " + std::to_string(levelNumber) + " has no cells (Height " +
                        std::to_string(probe->mHeight) + ", Width " + std::to_string(probe->mWidth) + ")");
    }

    // Without --save the store lives in memory: a run never touches a player's progress and
    // leaves nothing behind, however it ends.
    engine::UserDefault::open(saveFile.empty() ? engine::UserDefault::kInMemory : saveFile);
    Math::seed(args.seed);
    const char* const bonusNames[3] = {"rocket", "bomb", "cube"};
    for (int i = 0; i < 3; ++i)
        if (bonus[i] && GameData::getInstance()->getBonusBoosterCount(static_cast<BonusBoosterType>(i + 1)) < 1)
            std::cerr << "gleamora-sim: --bonus " << bonusNames[i] << ": the save has none left; it is not placed\n";

    int exitCode = 0;
    {
        SimSession session;
        if (!session.start(catalogue, levelNumber, bonus, &error)) return fail(error);
        std::printf("%s\n", session.lineJson(0, -1, -1, session.firstStep(), false).c_str());
        if (session.firstStep().stuck) exitCode = kExitStuck;
        for (std::size_t i = 0; i < taps.size() && exitCode == 0; ++i) {
            const SimSession::Step step = session.tap(taps[i].first, taps[i].second);
            std::printf("%s\n", session.lineJson(static_cast<int>(i + 1), taps[i].first, taps[i].second, step, true)
                                    .c_str());
            if (step.stuck) exitCode = kExitStuck;
        }
    }
    std::fflush(stdout);
    SpawnManager::destroyInstance();
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
    return exitCode;
}
