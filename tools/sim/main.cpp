// gleamora-sim: plays one level headless from a script of taps and prints one JSON line per step.
// docs/sim.md is its contract: arguments, keys, at rest, stuck (exit 3), bad input (exit 2).
#include "engine/app/RunOptions.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "game/board/Board.h"
#include "game/board/BoosterType.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/meta/GameData.h"
#include "game/meta/Math.h"
#include "game/pieces/SpawnManager.h"
#include "tools/effectview/ReviewContent.h"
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

// One entry of --taps: a cell, a booster's button (then the cell, for an aimed booster), a
// widget of the top dialog, the back key, the pause button, or a rewarded video's result.
struct TapEntry {
    enum class Kind { Cell, Booster, Press, Back, Pause, Reward };
    Kind kind = Kind::Cell;
    int booster = 0;
    int row = 0;
    int column = 0;
    bool hasCell = true;
    std::string widget;     // press:NAME
    int tag = 0;            // reward:TAG:1|0
    bool watched = false;
};

// A whole decimal number; false for anything else.
bool parseInt(const std::string& text, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size() && !text.empty();
    } catch (const std::exception&) {
        return false;
    }
}

// "r,c" into a row and a column; false unless both are whole numbers.
bool parseCell(const std::string& text, int& row, int& column) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    try {
        std::size_t usedRow = 0, usedColumn = 0;
        row = std::stoi(text.substr(0, comma), &usedRow);
        column = std::stoi(text.substr(comma + 1), &usedColumn);
        return usedRow == comma && usedColumn == text.size() - comma - 1;
    } catch (const std::exception&) {
        return false;
    }
}

// "r,c hammer@r,c shuffler ..." into entries; false with a message naming the bad entry.
bool parseTaps(const std::string& text, std::vector<TapEntry>& taps, std::string& error) {
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        TapEntry entry;
        const auto at = item.find('@');
        bool ok;
        if (item == "shuffler") {
            entry.kind = TapEntry::Kind::Booster;
            entry.booster = SimSession::boosterType(item);
            entry.hasCell = false;
            ok = true;
        } else if (item == "back" || item == "pause") {
            entry.kind = item == "back" ? TapEntry::Kind::Back : TapEntry::Kind::Pause;
            ok = true;
        } else if (item.rfind("press:", 0) == 0) {
            entry.kind = TapEntry::Kind::Press;
            entry.widget = item.substr(6);
            ok = !entry.widget.empty();
        } else if (item.rfind("reward:", 0) == 0) {
            entry.kind = TapEntry::Kind::Reward;
            const std::string rest = item.substr(7);
            const auto colon = rest.rfind(':');
            const std::string flag = colon == std::string::npos ? "" : rest.substr(colon + 1);
            ok = colon != std::string::npos && parseInt(rest.substr(0, colon), entry.tag) && (flag == "1" || flag == "0");
            entry.watched = flag == "1";
        } else if (at != std::string::npos) {
            entry.kind = TapEntry::Kind::Booster;
            const std::string name = item.substr(0, at);
            entry.booster = SimSession::boosterType(name);
            ok = entry.booster != 0 && name != "shuffler" && parseCell(item.substr(at + 1), entry.row, entry.column);
        } else {
            ok = parseCell(item, entry.row, entry.column);
        }
        if (!ok) {
            error = "--taps: \"" + item +
                    "\" is not a tap \"row,column\" (two whole numbers), \"hammer@row,column\" (or row@, "
                    "column@, cube@), \"shuffler\", \"press:NAME\", \"back\", \"pause\" or \"reward:TAG:1\" "
                    "(or :0)";
            return false;
        }
        taps.push_back(entry);
    }
    return true;
}

// "hammer=2,cube=0" into stocks to set (-1: keep the save's); false with a message.
bool parseBoosters(const std::string& text, int stocks[kBoosterTypeCount], std::string& error) {
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const auto equals = item.find('=');
        const int type = equals == std::string::npos ? 0 : SimSession::boosterType(item.substr(0, equals));
        int count = -1;
        if (type != 0) {
            try {
                std::size_t used = 0;
                const std::string value = item.substr(equals + 1);
                count = std::stoi(value, &used);
                if (used != value.size()) count = -1;
            } catch (const std::exception&) {
                count = -1;
            }
        }
        if (type == 0 || count < 0) {
            error = "--boosters: \"" + item +
                    "\" is not \"name=count\" with a name of hammer, shuffler, row, column, cube and a count of 0 or more";
            return false;
        }
        stocks[type] = count;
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
    std::string levelsFile, levelText, tapsText, bonusText, boostersText, saveFile, ads = "none";
    std::vector<std::string> contentDirs;
    int levelNumber = 0;
    unsigned int seed = 1;
    app.add_option("--levels", levelsFile, "level file to use instead of the game's level/levels.json");
    app.add_option("--level", levelText, "level number, from 1")->required();
    app.add_option("--seed", seed, "seed of the random source (default 1)");
    app.add_option("--taps", tapsText,
                   "taps \"r,c r,c ...\" (row, column, 0-based); hammer@r,c row@r,c column@r,c cube@r,c shuffler "
                   "use a booster; press:NAME taps a widget of the top dialog; back, pause; reward:TAG:1|0 ends "
                   "a rewarded video");
    app.add_option("--boosters", boostersText, "saved booster stocks: hammer=N,shuffler=N,row=N,column=N,cube=N");
    app.add_option("--bonus", bonusText, "bonus boosters chosen before the level: rocket,bomb,cube");
    app.add_option("--content", contentDirs,
                   "a content folder of your own, searched before the built-in ones (repeatable)");
    app.add_option("--save", saveFile, "save file (default: a temporary one, removed afterwards)");
    app.add_option("--ads", ads, "what the host answers when asked for an ad: ready or none (default none)")
        ->check(CLI::IsMember({"ready", "none"}));
    int gold = -1;
    app.add_option("--gold", gold, "saved gold before the level (default: the save's)")
        ->check(CLI::NonNegativeNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }

    std::vector<TapEntry> taps;
    bool bonus[3] = {};
    int stocks[kBoosterTypeCount] = {-1, -1, -1, -1, -1, -1};
    std::string error;
    if (!parseTaps(tapsText, taps, error) || !parseBonus(bonusText, bonus, error) ||
        !parseBoosters(boostersText, stocks, error))
        return fail(error);

    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::vector<std::string> roots;
    for (const std::string& dir : contentDirs) {
        std::error_code ignored;
        if (!std::filesystem::is_directory(dir, ignored)) return fail("--content: \"" + dir + "\" is not a folder");
        roots.push_back(dir);
    }
    for (const std::string& builtIn :
         engine::FileUtils::builtInContentRoots({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT}))
        roots.push_back(builtIn);
    files.setContentRoots(roots);
    files.setSearchPaths({});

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
    // Only the level played is built (the file is still checked whole), when the number reads as
    // one and every entry plays on the board; a dialog's button may start another level, so then
    // the whole file is built, as is one the number check below refuses.
    bool boardOnly = true;
    for (const TapEntry& entry : taps)
        if (entry.kind != TapEntry::Kind::Cell && entry.kind != TapEntry::Kind::Booster) boardOnly = false;
    if (!(boardOnly ? catalogue.loadForLevel(text, levelText, source, &error)
                    : catalogue.loadFromText(text, source, &error)))
        return fail(error);
    if (catalogue.getLevelCount() == 0) return fail("\"" + source + "\" has no levels");
    const std::string wrong = engine::readWholeNumber("level", levelText, 1, catalogue.getLevelCount(), levelNumber);
    if (!wrong.empty()) return fail("--level " + levelText + ": " + wrong);
    if (!catalogue.hasLevel(levelNumber - 1) && !catalogue.loadFromText(text, source, &error)) return fail(error);
    {
        catalogue.setCurrentLevel(levelNumber);  // the session plays this very copy
        const Level* probe = catalogue.getCurrentLevel().get();
        if (probe->mHeight < 1 || probe->mWidth < 1)
            return fail("level " + std::to_string(levelNumber) + " has no cells (Height " +
                        std::to_string(probe->mHeight) + ", Width " + std::to_string(probe->mWidth) + ")");
    }

    // The sheets the game loads at start-up: the board and the bar name their frames.
    review::loadSheets();

    // Without --save the progress lives in memory for the run, so playing never touches a
    // player's save and costs no file.
    engine::UserDefault::open(saveFile.empty() ? engine::UserDefault::kInMemory : saveFile);
    Math::seed(seed);
    GameData* data = GameData::getInstance();
    if (gold >= 0) data->setTotalGold(gold);
    for (int type = 1; type < kBoosterTypeCount; ++type)
        if (stocks[type] >= 0)
            data->addBooster(static_cast<BoosterType>(type), stocks[type] - data->getBoosterCount(static_cast<BoosterType>(type)));

    int exitCode = 0;
    {
        SimSession session;
        session.host().setAdsReady(ads == "ready");
        if (!session.start(catalogue, levelNumber, bonus, &error)) return fail(error);
        // Each line goes out as soon as its step is played, so a reader sees the game as it runs.
        printLine(session.lineJson(0, -1, -1, session.firstStep(), false));
        if (session.firstStep().stuck) exitCode = kExitStuck;
        for (std::size_t i = 0; i < taps.size() && exitCode == 0; ++i) {
            const TapEntry& entry = taps[i];
            SimSession::Step step;
            bool found = true;
            bool onCell = true;  // a step that taps the board: its line shows the cell and the move
            switch (entry.kind) {
            case TapEntry::Kind::Cell: step = session.tap(entry.row, entry.column); break;
            case TapEntry::Kind::Booster: step = session.useBooster(entry.booster, entry.row, entry.column); break;
            case TapEntry::Kind::Press: step = session.press(entry.widget, &found); onCell = false; break;
            case TapEntry::Kind::Back: step = session.back(); onCell = false; break;
            case TapEntry::Kind::Pause: step = session.pauseButton(&found); onCell = false; break;
            case TapEntry::Kind::Reward: step = session.reward(entry.tag, entry.watched); onCell = false; break;
            }
            if (!found)
                std::fprintf(stderr, "gleamora-sim: step %zu: no visible \"%s\" to tap; nothing was tapped\n", i + 1,
                             entry.kind == TapEntry::Kind::Pause ? "btn_pause" : entry.widget.c_str());
            printLine(session.lineJson(static_cast<int>(i + 1), entry.row, entry.column, step, onCell, entry.hasCell));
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
