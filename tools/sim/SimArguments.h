// The command line of gleamora-sim (docs/sim.md), parsed apart from playing so the parser can be
// tested and fuzzed on its own.
#pragma once

#include "game/common/BoosterType.h"

#include <string>
#include <vector>

struct SimArguments {
    /// One entry of --taps: a cell, a booster's button (then the cell, for an aimed booster), a
    /// widget of the top dialog, the back key, the pause button, or a rewarded video's result.
    struct TapEntry {
        enum class Kind { Cell, Booster, Press, Back, Pause, Reward };
        Kind kind = Kind::Cell;
        int booster = 0;
        int row = 0;
        int column = 0;
        bool hasCell = true;
        std::string widget;     // press:NAME
        int tag = 0;            // reward:TAG:1|0
        bool watched = false;
    };

    std::string levelsFile, levelText, saveFile, ads = "none";
    std::vector<std::string> contentDirs;
    unsigned int seed = 1;
    int gold = -1;  ///< -1: keep the save's
    std::vector<TapEntry> taps;
    bool bonus[3] = {false, false, false};  ///< rocket, bomb, colour cube
    int stocks[kBoosterTypeCount] = {-1, -1, -1, -1, -1, -1};  ///< -1: keep the save's

    enum class Outcome { Run, Help, Bad };
    /// Fills the arguments from the command line. Help: the help text was printed to stdout.
    /// Bad: `error` says what is wrong, naming the flag.
    static Outcome parse(int argc, const char* const* argv, SimArguments& out, std::string& error);
};
