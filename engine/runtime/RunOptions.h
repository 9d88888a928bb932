// The flags every front end shares (--content, --save, --seed, --size, --screenshot/--frames,
// --headless), parsed with CLI11, and how they set up the engine before the application launches.
#pragma once

#include "engine/base/Design.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace engine {

struct RunOptions {
    /// Content trees searched in order. The front end puts its built-in trees here before parsing;
    /// every `--content DIR` (repeatable) is searched before them, in the order given.
    std::vector<std::string> contentRoots;
    /// The save file; empty means the default ($XDG_DATA_HOME/gleamora/save.db).
    std::string savePath;
    std::optional<unsigned> seed;
    /// Run offscreen, write this PNG after `frames` frames and exit (with or without --headless:
    /// neither needs a window).
    std::string screenshot;
    /// With --screenshot or --headless: frames to run (0: until the application ends).
    int frames = 0;
    /// The null renderer and no sound.
    bool headless = false;
    /// The --screenshot picture in pixels (`--size WxH`); half the design size unless asked. The
    /// window takes it only when `--size` was given (`sizeGiven`); otherwise it opens at its
    /// remembered size, or at a size from the display (docs/drawing.md).
    int windowWidth = static_cast<int>(design::kWidth / 2), windowHeight = static_cast<int>(design::kHeight / 2);
    bool sizeGiven = false;
    /// Where the window keeps its size and full screen between runs; empty keeps nothing.
    std::string windowStateFile;
};

/// Parses the command line into `options` (whose fields hold the defaults). `addFlags` may add a
/// front end's own flags. Returns -1 to go on, or the exit status to leave with: 0 after --help,
/// 2 for bad flags, with one message on stderr that starts with the program's name.
int parseRunOptions(int argc, const char* const* argv, RunOptions& options,
                    const std::function<void(CLI::App&)>& addFlags = nullptr, const std::string& description = "");

/// Reads `text` as a whole number from `low` to `high` into `value`. On failure returns the
/// message "NAME must be a whole number from LOW to HIGH", and "" on success.
std::string readWholeNumber(const std::string& name, const std::string& text, int low, int high, int& value);

/// The program's name for messages: the last part of argv[0] ("gleamora-board").
std::string programName(const char* argv0);

/// Sets the content roots, opens the save file and seeds the random source (from the wall clock
/// when no seed was given).
void applyRunOptions(const RunOptions& options);

}  // namespace engine
