// The script driver: plays the real application from a script of commands, one a line (taps and
// their halves, presses, cells, levels, keys, waits, the background, screenshots, state lines,
// texts, visibility and host calls), for tests, the screenshot tour and bug reports.
// docs/script.md is its contract.
#pragma once

#include <iosfwd>
#include <string>

namespace engine {
class Application;
struct RunOptions;
}  // namespace engine

/// Launches `app` headless (the null renderer, no sound; screenshots are drawn offscreen), then
/// runs the commands read from `script`, writing state lines to `out` and messages to stderr.
/// `scriptName` names the script in messages. Returns 0 when every command ran, 2 when a line is
/// not a command, names something not on screen or cannot run now, 3 when the game does not come to rest, 1 when
/// launching or a screenshot failed.
int runScript(engine::Application& app, const engine::RunOptions& options, std::istream& script,
              std::ostream& out, const std::string& scriptName);

/// The script driver's state line of the game as it stands (docs/script.md, "The state line"),
/// with the board's grid when asked (as `state board`).
std::string scriptStateLine(bool withBoard = false);
