// gleamora: the desktop game. The start scene, the map and the levels in a window, with the mouse
// as the finger and Escape as the back key; `--screenshot` and `--headless` as every front end, and
// `--headless --script FILE` to play it from a script (docs/script.md).
#include "apps/desktop/Replay.h"
#include "apps/desktop/ScriptDriver.h"
#include "bridges/desktop/DesktopHost.h"
#include "bridges/desktop/ExitPrompt.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Sha256.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/DesktopRunner.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/RunOptions.h"
#include "game/board/LevelManager.h"
#include "game/drive/LevelRecord.h"
#include "game/drive/LevelRecorder.h"
#include "game/progress/NuboBridge.h"
#include "game/scenes/AppDelegate.h"
#include "game/scenes/map/LevelSelectScene.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <functional>
#include <iostream>
#include <sstream>
#include <utility>

namespace {

// The built-in content trees come after any folder given with --content (once: a replay checks
// its level file before the launch does this again).
void useBuiltInContent() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::vector<std::string> roots = files.getContentRoots();
    if (roots.size() == 1 && roots[0].empty()) roots.clear();
    for (const std::string& builtIn :
         engine::platform::builtInContentRoots({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT}))
        if (std::find(roots.begin(), roots.end(), builtIn) == roots.end()) roots.push_back(builtIn);
    files.setContentRoots(roots);
}

class DesktopGame : public AppDelegate {
public:
    /// With --levels: the designer's level file, read in place of the shipped one.
    std::string levelsText, levelsSource;
    /// With --level: the map opens with this level's start dialog.
    int startLevel = 0;

    bool applicationDidFinishLaunching() override {
        useBuiltInContent();
        if (!AppDelegate::applicationDidFinishLaunching()) return false;
        if (!levelsSource.empty()) LevelManager::getInstance()->loadFromText(levelsText, levelsSource);
        if (startLevel > 0) {
            engine::Director::getInstance()->replaceScene(LevelSelectScene::createScene());
            LevelSelectScene::getInstance()->gotoLevel(startLevel);
            LevelSelectScene::getInstance()->showOpenLevelDialog(startLevel);
        }
        // The bars beside the frame of a wide or tall window: a blue between the title's, the
        // map's and the play scene's backdrops, so they continue whichever is showing.
        engine::Director::getInstance()->setClearColor(engine::Color4B(60, 80, 165, 255));
        return true;
    }
};

/// Checks --levels and --level before the window opens: the file must read as a level file and
/// the number must name one of its levels (the shipped file's without --levels). "" when fine.
std::string readLevelOptions(const std::string& levelsFile, const std::string& levelText, std::string& text,
                             int& level) {
    if (levelsFile.empty() && levelText.empty()) return "";
    std::string source = "level/levels.json", why;
    if (!levelsFile.empty()) {
        if (!engine::FileUtils::readFileAtPath(levelsFile, text, why))
            return "--levels: cannot read \"" + levelsFile + "\": " + why;
        source = levelsFile;
    }
    if (levelText.empty()) return "";
    std::string shipped;
    if (levelsFile.empty()) {
        std::vector<std::string> roots;
        for (const std::string& builtIn :
             engine::platform::builtInContentRoots({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT}))
            roots.push_back(builtIn);
        for (const std::string& root : roots)
            if (engine::FileUtils::readFileAtPath(root + "/" + source, shipped, why)) break;
    }
    LevelManager catalogue;
    std::string error;
    if (!catalogue.loadFromText(levelsFile.empty() ? shipped : text, source, &error)) return error;
    if (catalogue.getLevelCount() == 0) return "\"" + source + "\" has no levels";
    const std::string wrong = engine::readWholeNumber("level", levelText, 1, catalogue.getLevelCount(), level);
    return wrong.empty() ? "" : "--level " + levelText + ": " + wrong;
}

}  // namespace

int main(int argc, char** argv) {
    engine::RunOptions options;
    std::string script, replay, levelsFile, levelText;
    const int status = engine::parseRunOptions(
        argc, argv, options,
        [&](CLI::App& app) {
            app.add_option("--script", script, "with --headless: play the game from this script ('-': standard input)");
            app.add_option("--replay", replay,
                           "play back a level recorded in events.jsonl: FILE[:LINE] (the last record by default); "
                           "with --headless, print the script driver's state lines");
            app.add_option("--levels", levelsFile, "a level file to play instead of the game's level/levels.json");
            app.add_option("--level", levelText, "open the map at this level's start dialog (from 1)");
        },
        "Gleamora");
    if (status >= 0) return status;
    DesktopGame game;
    if (const std::string why = readLevelOptions(levelsFile, levelText, game.levelsText, game.startLevel); !why.empty()) {
        std::cerr << "gleamora: " << why << "\n";
        return 2;
    }
    game.levelsSource = levelsFile;
    if (const std::string state = engine::platform::userStateFolder(); !state.empty())
        options.windowStateFile = state + "window.txt";
    if (!script.empty() && !options.headless) {
        std::cerr << "gleamora: --script runs headless: add --headless\n";
        return 2;
    }
    if (!replay.empty() && (!script.empty() || !options.screenshot.empty() || !levelText.empty())) {
        std::cerr << "gleamora: --replay plays a record by itself: leave out --script, --screenshot and --level\n";
        return 2;
    }
    if (options.headless && script.empty() && replay.empty() && options.frames == 0) {
        std::cerr << "gleamora: --headless runs until something ends it: add --frames N or --script FILE\n";
        return 2;
    }
    // A script is read whole before it runs; what is not a regular file (a folder, a FIFO, a
    // device such as /dev/zero) or is past the size of any content file is refused unread.
    std::istringstream file;
    if (!script.empty() && script != "-") {
        std::string text, why;
        if (!engine::FileUtils::readFileAtPath(script, text, why)) {
            std::cerr << "gleamora: cannot read the script " << script << ": " << why << "\n";
            return 2;
        }
        file.str(std::move(text));
    }
    // The desktop's host (docs/host.md); a script plays under its own recording host instead.
    // In the window the exit prompt of the map (its back key) is the game's own exit dialog, whose
    // quit button ends the game; the system's message box is left for a prompt with no map under
    // it. Without a window nobody could answer, so no prompt is shown.
    std::function<bool()> confirmQuit = [] {
        if (!LevelSelectScene::_instance) return askToQuit();
        LevelSelectScene::_instance->showExitDialog();
        return false;
    };
    if (options.headless || !options.screenshot.empty())
        confirmQuit = [] {
            engine::log("gleamora: no window to ask whether to quit; playing on");
            return false;
        };
    DesktopHost host(AnalyticsLog::defaultPath(), confirmQuit);
    NuboBridge::setHost(&host);
    // The level file this run plays on, named by its SHA-256: the designer's (--levels) or the one
    // the content folders hold.
    auto levelsDigest = [&game] {
        if (!game.levelsSource.empty()) return engine::sha256Hex(game.levelsText);
        useBuiltInContent();
        return LevelRecord::digestOfLevelFile();
    };
    int result = 0;
    if (!replay.empty()) {
        result = runReplay(game, options, replay, levelsDigest, std::cout);
        NuboBridge::setHost(nullptr);
        return result;
    }
    if (script.empty() && (options.headless || !options.screenshot.empty())) {
        result = engine::runDesktop(game, options);
    } else if (script.empty()) {
        // Every level played in the window is recorded on its line of events.jsonl (docs/replay.md).
        // The catalogue reads its file at the launch and never again: the file as it was then is
        // the one every level of the run is played on.
        std::string digest;
        engine::DesktopHooks hooks;
        hooks.launched = [&digest, &levelsDigest] { digest = levelsDigest(); };
        LevelRecorder recorder(
            [&digest] { return digest; },
            [&host](const LevelRecord& left) {
                host.analytics().append(left.level, AnalyticsLog::kLeftCode, engine::wallClockNow(),
                                        left.jsonFields());
            });
        host.setLevelLogFields([&recorder](int level, int code) { return recorder.onLevelEvent(level, code); });
        hooks.stopped = [&recorder] { recorder.closeAsLeft(); };  // the window closes on a level
        result = engine::runDesktop(game, options, hooks);
        host.setLevelLogFields(nullptr);
    } else if (script == "-") {
        result = runScript(game, options, std::cin, std::cout, "standard input");
    } else {
        result = runScript(game, options, file, std::cout, script);
    }
    NuboBridge::setHost(nullptr);
    return result;
}
