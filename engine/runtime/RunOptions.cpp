// RunOptions: the shared flags.
#include "engine/runtime/RunOptions.h"

#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/base/UserDefault.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>

namespace engine {

namespace {

/// "WxH" with both parts from 1 to 16384.
bool readSize(const std::string& text, int& width, int& height) {
    // Splits at the first x of either case: "1280x720" gives 1280 and 720, while "1x2x3" fails
    // because its second part, "2x3", is not digits only.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!readWholeNumber("", text.substr(0, x), 1, 16384, w).empty()) return false;
    if (!readWholeNumber("", text.substr(x + 1), 1, 16384, h).empty()) return false;
    // Written only once both parts have passed, so bad text leaves the caller's defaults whole.
    width = w;
    height = h;
    return true;
}

}  // namespace

// Keeps only what follows the last separator, as "/usr/bin/tool" gives "tool"; a null or empty
// argv[0] gets the fixed name instead.
std::string programName(const char* argv0) {
    if (!argv0 || !*argv0) return "gleamora";
    return std::filesystem::path(argv0).filename().string();
}

std::string readWholeNumber(const std::string& name, const std::string& text, int low, int high, int& value) {
    const std::string message =
        name + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    // Digits only (an optional minus), so "3.5", "7x" and " 4" are refused rather than cut short.
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    // Refuses empty text, a lone minus and more than ten digits: ten always fit in a long long, so
    // `std::stoll` below cannot throw for overflow. Leading zeros count towards the ten.
    if (text.size() == start || text.size() - start > 10) return message;
    for (std::size_t i = start; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return message;
    const long long number = std::stoll(text);
    // Compared before the narrowing, so "3000000000" is refused rather than wrapped into an int.
    if (number < low || number > high) return message;
    value = static_cast<int>(number);
    return "";
}

int parseRunOptions(int argc, const char* const* argv, RunOptions& options,
                    const std::function<void(CLI::App&)>& addFlags, const std::string& description) {
    const std::string program = programName(argc > 0 ? argv[0] : nullptr);
    CLI::App app(description, program);
    std::vector<std::string> content;
    app.add_option("--content", content,
                   "a content folder of your own, searched before the built-in ones (repeatable; the first "
                   "given is searched first)");
    app.add_option("--save", options.savePath, "save file (default: $XDG_DATA_HOME/gleamora/save.db)");
    // Parsed into a plain number first; `options.seed` is set after parsing only if the flag was
    // given, so that a given 0 differs from no seed.
    unsigned seed = 0;
    CLI::Option* seedOption = app.add_option("--seed", seed, "seed of the random source");
    std::string size;
    app.add_option("--size", size,
                   "window size in pixels, WxH (default: the window's last size, else most of the display's "
                   "height); also the size of the --screenshot picture (default " +
                       std::to_string(options.windowWidth) + "x" + std::to_string(options.windowHeight) + ")");
    CLI::Option* shot = app.add_option("--screenshot", options.screenshot,
                                       "draw offscreen, write this PNG after --frames frames, exit");
    CLI::Option* frames = app.add_option("--frames", options.frames, "frames to run with --screenshot or --headless")
                              ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_flag("--headless", options.headless, "no window and no sound (the null renderer)");
    // CLI11 then rejects --screenshot without --frames as a parse error, which ends in status 2
    // below.
    shot->needs(frames);
    if (addFlags) addFlags(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports a help request by throwing too, with exit code 0; `app.exit` prints the
        // help and hands that 0 back.
        if (e.get_exit_code() == 0) return app.exit(e);  // --help
        std::cerr << program << ": " << e.what() << " (--help lists the flags)\n";
        return 2;
    }
    // An empty name would fall through to the window loop, which a scripted run never leaves.
    if (*shot && options.screenshot.empty()) {
        std::cerr << program << ": --screenshot: needs the name of the PNG file to write\n";
        return 2;
    }
    for (const std::string& folder : content) {
        // With an error code the query does not throw, so a path that cannot be examined is
        // reported like a missing folder.
        std::error_code ignored;
        if (!std::filesystem::is_directory(folder, ignored)) {
            std::cerr << program << ": --content: \"" << folder << "\" is not a folder\n";
            return 2;
        }
    }
    if (!size.empty() && !readSize(size, options.windowWidth, options.windowHeight)) {
        std::cerr << program << ": --size: \"" << size << "\" is not WxH (two whole numbers from 1 to 16384)\n";
        return 2;
    }
    options.sizeGiven = !size.empty();
    // Inserted as one block at the front: folders a, b before a built-in c give a, b, c.
    if (!content.empty()) options.contentRoots.insert(options.contentRoots.begin(), content.begin(), content.end());
    if (*seedOption) options.seed = seed;
    return -1;
}

void applyRunOptions(const RunOptions& options) {
    if (!options.contentRoots.empty()) FileUtils::getInstance().setContentRoots(options.contentRoots);
    if (!options.savePath.empty()) UserDefault::open(options.savePath);
    // The test is for presence, not value, so a given seed of 0 is used and not replaced by the
    // clock.
    Random::shared().seed(options.seed ? *options.seed : static_cast<unsigned>(wallClockNow()));
}

}  // namespace engine
