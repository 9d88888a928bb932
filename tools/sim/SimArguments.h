// The command line of gleamora-sim (docs/sim.md), parsed apart from playing so the parser can be
// tested and fuzzed on its own.
#pragma once

#include "game/board/BoosterType.h"

#include <string>
#include <vector>

struct SimArguments {
    /// One entry of --taps: a cell, or a booster's button (then the cell, for an aimed booster).
    struct TapEntry {
        int booster = 0;  // 0 for a plain tap
        int row = 0;
        int column = 0;
        bool hasCell = true;
    };

    std::string levelsFile, levelText, saveFile, ads = "none";
    std::vector<std::string> contentDirs;
    unsigned int seed = 1;
    std::vector<TapEntry> taps;
    bool bonus[3] = {false, false, false};  ///< rocket, bomb, colour cube
    int stocks[kBoosterTypeCount] = {-1, -1, -1, -1, -1, -1};  ///< -1: keep the save's

    enum class Outcome { Run, Help, Bad };
    /// Fills the arguments from the command line. Help: the help text was printed to stdout.
    /// Bad: `error` says what is wrong, naming the flag.
    static Outcome parse(int argc, const char* const* argv, SimArguments& out, std::string& error);
};
