// The command line of gleamora-sim (docs/sim.md), parsed apart from playing so the parser can be
// tested and fuzzed on its own.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct SimArguments {
    std::string levelsFile, contentDir, saveFile;
    int levelNumber = 0;
    unsigned int seed = 1;
    std::vector<std::pair<int, int>> taps;
    bool bonus[3] = {false, false, false};  ///< rocket, bomb, colour cube

    enum class Outcome { Run, Help, Bad };
    /// Fills the arguments from the command line. Help: the help text was printed to stdout.
    /// Bad: `error` says what is wrong, naming the flag.
    static Outcome parse(int argc, const char* const* argv, SimArguments& out, std::string& error);

    /// "r,c r,c ..." into (row, column) pairs; false with a message naming the bad entry.
    static bool parseTaps(const std::string& text, std::vector<std::pair<int, int>>& taps, std::string& error);
    /// "rocket,bomb,cube" (any subset, any order) into the three bonus-booster choices.
    static bool parseBonus(const std::string& text, bool bonus[3], std::string& error);
};
