// gleamora-sim: plays one level headless from a script of taps and prints one JSON line per step.
// docs/sim.md is its contract: arguments, keys, at rest, stuck (exit 3), bad input (exit 2).
#include "bridges/recording/RecordingHost.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/RunOptions.h"
#include "game/board/Board.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/common/BoosterType.h"
#include "game/common/Math.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "tools/effectview/ReviewContent.h"
#include "tools/sim/SimArguments.h"
#include "tools/sim/SimLine.h"

#include <cstdio>
#include <cstdlib>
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

void printLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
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
    using TapEntry = SimArguments::TapEntry;
    const std::string& levelsFile = args.levelsFile;
    const std::string& levelText = args.levelText;
    const std::string& saveFile = args.saveFile;
    const std::vector<TapEntry>& taps = args.taps;
    const bool* bonus = args.bonus;
    const int* stocks = args.stocks;
    const int gold = args.gold;
    int levelNumber = 0;

    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::vector<std::string> roots;
    for (const std::string& dir : args.contentDirs) {
        std::error_code ignored;
        if (!std::filesystem::is_directory(dir, ignored)) return fail("--content: \"" + dir + "\" is not a folder");
        roots.push_back(dir);
    }
    for (const std::string& builtIn :
         engine::platform::builtInContentRoots({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT}))
        roots.push_back(builtIn);
    files.setContentRoots(roots);
    files.setSearchPaths({});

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
    // The map and the dialogs it opens read the process-wide catalogue: with --levels and steps
    // that may leave the board, it holds the same file, so a level picked there is the file's.
    if (!boardOnly && !levelsFile.empty()) LevelManager::getInstance()->loadFromText(text, source);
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
    Math::seed(args.seed);
    GameData* data = GameData::getInstance();
    const char* const bonusNames[3] = {"rocket", "bomb", "cube"};
    for (int i = 0; i < 3; ++i)
        if (bonus[i] && data->getBonusBoosterCount(static_cast<BonusBoosterType>(i + 1)) < 1)
            std::cerr << "gleamora-sim: --bonus " << bonusNames[i] << ": the save has none left; it is not placed\n";
    if (gold >= 0) data->setTotalGold(gold);
    for (int type = 1; type < kBoosterTypeCount; ++type)
        if (stocks[type] >= 0)
            data->addBooster(static_cast<BoosterType>(type), stocks[type] - data->getBoosterCount(static_cast<BoosterType>(type)));

    int exitCode = 0;
    {
        // The recording host answers the ad queries as --ads says and lists each step's calls.
        RecordingHost host;
        host.setAdsReady(args.ads == "ready");
        NuboBridge::setHost(&host);
        HeadlessDriver session;
        session.setHostCallSource([&host] { return host.takeCallTexts(); });
        if (!session.start(catalogue, levelNumber, bonus, &error)) return fail(error);
        // Each line goes out as soon as its step is played, so a reader sees the game as it runs.
        printLine(simline::lineJson(session, 0, -1, -1, session.firstStep(), false));
        if (session.firstStep().stuck) exitCode = kExitStuck;
        for (std::size_t i = 0; i < taps.size() && exitCode == 0; ++i) {
            const TapEntry& entry = taps[i];
            HeadlessDriver::Step step;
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
            printLine(simline::lineJson(session, static_cast<int>(i + 1), entry.row, entry.column, step, onCell, entry.hasCell));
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
    NuboBridge::setHost(nullptr);
    SpawnManager::destroyInstance();
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
    return exitCode;
}
