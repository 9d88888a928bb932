// `gleamora --replay FILE[:LINE]`: a level recorded in events.jsonl played back, in the window or
// (with --headless) printing the script driver's state lines. docs/replay.md is its contract.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace engine {
class Application;
struct RunOptions;
}  // namespace engine

/// Plays back the record on line LINE of FILE (`where` is "FILE" or "FILE:LINE"; without a line,
/// the last level record of the file). `levelsDigest` names the level file the game would play
/// (its SHA-256), asked before anything runs. Returns 0 when the record was played, 2 when the file is missing, the line is
/// not a level record or the level file differs from the one it was recorded on (with a message
/// on stderr), 3 when the headless game did not come to rest, 1 when the game could not start.
int runReplay(engine::Application& app, const engine::RunOptions& options, const std::string& where,
              const std::function<std::string()>& levelsDigest, std::ostream& out);
