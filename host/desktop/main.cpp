// gleamora: the desktop game. The start scene, the map and the levels in a window, with the mouse
// as the finger and Escape as the back key; `--screenshot` and `--headless` as every front end, and
// `--headless --script FILE` to play it from a script (docs/script.md).
#include "engine/app/RunOptions.h"
#include "engine/app/sdl/DesktopRunner.h"
#include "engine/core/FileUtils.h"
#include "game/flow/AppDelegate.h"
#include "host/desktop/ScriptDriver.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

namespace {

class DesktopGame : public AppDelegate {
public:
    bool applicationDidFinishLaunching() override {
        // The built-in content trees come after any folder given with --content.
        engine::FileUtils& files = engine::FileUtils::getInstance();
        std::vector<std::string> roots = files.getContentRoots();
        if (roots.size() == 1 && roots[0].empty()) roots.clear();
        for (const std::string& builtIn :
             engine::FileUtils::builtInContentRoots({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT}))
            roots.push_back(builtIn);
        files.setContentRoots(roots);
        return AppDelegate::applicationDidFinishLaunching();
    }
};

}  // namespace

int main(int argc, char** argv) {
    engine::RunOptions options;
    std::string script;
    const int status = engine::parseRunOptions(
        argc, argv, options,
        [&](CLI::App& app) {
            app.add_option("--script", script, "with --headless: play the game from this script ('-': standard input)");
        },
        "Gleamora");
    if (status >= 0) return status;
    DesktopGame game;
    if (script.empty()) return engine::runDesktop(game, options);
    if (!options.headless) {
        std::cerr << "gleamora: --script runs headless: add --headless\n";
        return 2;
    }
    if (script == "-") return runScript(game, options, std::cin, std::cout, "standard input");
    std::ifstream file(script);
    if (!file) {
        std::cerr << "gleamora: cannot read the script " << script << "\n";
        return 2;
    }
    return runScript(game, options, file, std::cout, script);
}
