// What gleamora-sim prints and reads of the game: the JSON line of a step and the booster names of
// its arguments (docs/sim.md). The game itself is played by the headless driver.
#pragma once

#include "game/drive/HeadlessDriver.h"

#include <string>

namespace simline {

/// One JSON object (no newline) for a step of `driver`; `tap` and `accepted` are null unless
/// `hasTap`, and `tap` is null too for a step that taps no cell (the shuffle). Only a stuck step
/// carries "stuck" (true).
std::string lineJson(const HeadlessDriver& driver, int step, int row, int column, const HeadlessDriver::Step& result,
                     bool hasTap, bool hasCell = true);

/// The name of booster `type` in the simulator's interface ("hammer", "shuffler", "row",
/// "column", "cube"), or null for any other type; `boosterType` is its inverse (0 for none).
const char* boosterName(int type);
int boosterType(const std::string& name);

}  // namespace simline
