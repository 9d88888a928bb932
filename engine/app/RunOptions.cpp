// RunOptions: the shared flags.
#include "engine/app/RunOptions.h"

#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <limits>

namespace engine {

// Declares the flags, parses, then copies over what was really given, so that fields without a
// flag keep the caller's defaults.
int parseRunOptions(int argc, const char* const* argv, RunOptions& options,
                    const std::function<void(CLI::App&)>& addFlags, const std::string& description) {
    CLI::App app(description);
    std::vector<std::string> content;
    app.add_option("--content", content, "content folder, searched before the built-in ones (repeatable)");
    app.add_option("--save", options.savePath, "save file (default: $XDG_DATA_HOME/gleamora/save.db)");
    // Parsed into a plain number and copied to the optional only if the flag was present. This
    // keeps "--seed 0" distinct from no seed.
    unsigned seed = 0;
    CLI::Option* seedOption = app.add_option("--seed", seed, "seed of the random source");
    CLI::Option* shot = app.add_option("--screenshot", options.screenshot,
                                       "run offscreen, write this PNG after --frames frames, exit");
    CLI::Option* frames = app.add_option("--frames", options.frames, "frames to run with --screenshot or --headless")
                              ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_flag("--headless", options.headless, "no window and no sound (the null renderer)");
    // Giving --screenshot without --frames is a parse error, which ends in status 2.
    shot->needs(frames);
    // Must come before parse, which would reject flags it has not been told about.
    if (addFlags) addFlags(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help also arrives as a ParseError, with status 0. CLI11's various error codes are folded
        // into 2.
        int status = app.exit(e, std::cout, std::cerr);
        return status == 0 ? 0 : 2;
    }
    // An empty name would fall through to the window loop, which a scripted run never leaves.
    if (*shot && options.screenshot.empty()) {
        std::cerr << "--screenshot: needs the name of the PNG file to write\n";
        return 2;
    }
    if (!content.empty()) options.contentRoots = content;
    if (*seedOption) options.seed = seed;
    return -1;
}

void applyRunOptions(const RunOptions& options) {
    if (!options.contentRoots.empty()) FileUtils::getInstance().setContentRoots(options.contentRoots);
    if (!options.savePath.empty()) UserDefault::open(options.savePath);
    // Tests whether a seed is present, not its value, so a seed of 0 is used as given.
    std::srand(options.seed ? *options.seed : static_cast<unsigned>(wallClockNow()));
}

}  // namespace engine
