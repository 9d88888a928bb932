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
#include "tools/sim/SimSession.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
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

// "r,c r,c ..." into (row, column) pairs; false with a message naming the bad entry.
bool parseTaps(const std::string& text, std::vector<std::pair<int, int>>& taps, std::string& error) {
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        const auto comma = item.find(',');
        int row = 0, column = 0;
        std::size_t usedRow = 0, usedColumn = 0;
        bool ok = comma != std::string::npos;
        try {
            if (ok) {
                row = std::stoi(item.substr(0, comma), &usedRow);
                column = std::stoi(item.substr(comma + 1), &usedColumn);
                ok = usedRow == comma && usedColumn == item.size() - comma - 1;
            }
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok) {
            error = "--taps: \"" + item + "\" is not a tap \"row,column\" (two whole numbers)";
            return false;
        }
        taps.emplace_back(row, column);
    }
    return true;
}

// "rocket,bomb,cube" (any subset, any order) into the three bonus-booster choices.
bool parseBonus(const std::string& text, bool bonus[3], std::string& error) {
    std::istringstream in(text);
    std::string name;
    while (std::getline(in, name, ',')) {
        if (name == "rocket") bonus[0] = true;
        else if (name == "bomb") bonus[1] = true;
        else if (name == "cube") bonus[2] = true;
        else {
            error = "--bonus: \"" + name + "\" is not one of rocket, bomb, cube";
            return false;
        }
    }
    return true;
}

void printLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Plays one Gleamora level headless and prints one JSON line per step (docs/sim.md)."};
    std::string levelsFile, tapsText, bonusText, contentDir, saveFile;
    int levelNumber = 0;
    unsigned int seed = 1;
    app.add_option("--levels", levelsFile, "level file to use instead of the game's level/levels.json");
    app.add_option("--level", levelNumber, "level number, 1-based")->required();
    app.add_option("--seed", seed, "seed of the random source (default 1)");
    app.add_option("--taps", tapsText, "taps \"r,c r,c ...\" (row, column, 0-based)");
    app.add_option("--bonus", bonusText, "bonus boosters chosen before the level: rocket,bomb,cube");
    app.add_option("--content", contentDir, "content folder instead of the built-in ones");
    app.add_option("--save", saveFile, "save file (default: a temporary one, removed afterwards)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }

    std::vector<std::pair<int, int>> taps;
    bool bonus[3] = {};
    std::string error;
    if (!parseTaps(tapsText, taps, error) || !parseBonus(bonusText, bonus, error)) return fail(error);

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
        std::ifstream in(levelsFile, std::ios::binary);
        if (!in) return fail("--levels: cannot read \"" + levelsFile + "\"");
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
        source = levelsFile;
    } else {
        if (!files.isFileExist(source)) return fail("no level file \"" + source + "\" in the content folders");
        text = files.getStringFromFile(source);
    }
    // Only the level played is built; the file is still checked whole.
    if (!catalogue.loadOneFromText(text, levelNumber, source)) return fail("\"" + source + "\" is not a valid level file");
    if (levelNumber < 1 || levelNumber > catalogue.getLevelCount())
        return fail("--level " + std::to_string(levelNumber) + ": \"" + source + "\" has levels 1 to " +
                    std::to_string(catalogue.getLevelCount()));
    {
        std::unique_ptr<Level> probe = catalogue.getLevel(levelNumber - 1);
        if (probe->mHeight < 1 || probe->mWidth < 1)
            return fail("level " + std::to_string(levelNumber) + " has no cells (Height " +
                        std::to_string(probe->mHeight) + ", Width " + std::to_string(probe->mWidth) + ")");
    }

    // Without --save the progress lives in memory for the run, so playing never touches a
    // player's save and costs no file.
    engine::UserDefault::open(saveFile.empty() ? engine::UserDefault::kInMemory : saveFile);
    Math::seed(seed);

    int exitCode = 0;
    {
        SimSession session;
        if (!session.start(catalogue, levelNumber, bonus, &error)) return fail(error);
        // Each line goes out as soon as its step is played, so a reader sees the game as it runs.
        printLine(session.lineJson(0, -1, -1, session.firstStep(), false));
        if (session.firstStep().stuck) exitCode = kExitStuck;
        for (std::size_t i = 0; i < taps.size() && exitCode == 0; ++i) {
            const SimSession::Step step = session.tap(taps[i].first, taps[i].second);
            printLine(session.lineJson(static_cast<int>(i + 1), taps[i].first, taps[i].second, step, true));
            if (step.stuck) exitCode = kExitStuck;
        }
#if !defined(__SANITIZE_ADDRESS__)
        if (saveFile.empty()) {
            // Nothing is kept after a run without a save: freeing the game node by node would
            // only keep the caller waiting. (Sanitizer builds free everything, so leaks show.)
            std::fflush(stdout);
            std::_Exit(exitCode);
        }
#endif
    }
    SpawnManager::destroyInstance();
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
    return exitCode;
}
