// The flags every front end shares (--content, --save, --seed, --screenshot/--frames, --headless),
// parsed with CLI11, and how they set up the engine before the application launches.
#pragma once

#include "engine/core/Design.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace engine {

struct RunOptions {
    /// Content trees searched in order; `--content DIR` (repeatable) replaces them.
    std::vector<std::string> contentRoots;
    /// The save file; empty means the default ($XDG_DATA_HOME/gleamora/save.db).
    std::string savePath;
    std::optional<unsigned> seed;
    /// Run headless offscreen, write this PNG after `frames` frames and exit.
    std::string screenshot;
    /// With --screenshot or --headless: frames to run (0: until the application ends).
    int frames = 0;
    /// The null renderer and no sound.
    bool headless = false;
    /// Half the design size.
    int windowWidth = static_cast<int>(design::kWidth / 2), windowHeight = static_cast<int>(design::kHeight / 2);
};

/// Parses the command line into `options` (whose fields hold the defaults). `addFlags` may add a
/// front end's own flags. Returns -1 to go on, or the exit status to leave with: 0 after --help,
/// 2 (with a message on stderr) for bad flags.
int parseRunOptions(int argc, const char* const* argv, RunOptions& options,
                    const std::function<void(CLI::App&)>& addFlags = nullptr, const std::string& description = "");

/// Sets the content roots, opens the save file and seeds the random source (from the wall clock
/// when no seed was given).
void applyRunOptions(const RunOptions& options);

}  // namespace engine
