// Parsing gleamora-sim's flags, taps and bonus list.
#include "tools/sim/SimArguments.h"

#include <CLI/CLI.hpp>

#include <sstream>

SimArguments::Outcome SimArguments::parse(int argc, const char* const* argv, SimArguments& out,
                                          std::string& error) {
    CLI::App app{"Plays one Gleamora level headless and prints one JSON line per step (docs/sim.md)."};
    std::string tapsText, bonusText;
    app.add_option("--levels", out.levelsFile, "level file to use instead of the game's level/levels.json");
    app.add_option("--level", out.levelNumber, "level number, 1-based")->required();
    app.add_option("--seed", out.seed, "seed of the random source (default 1)");
    app.add_option("--taps", tapsText, "taps \"r,c r,c ...\" (row, column, 0-based)");
    app.add_option("--bonus", bonusText, "bonus boosters chosen before the level: rocket,bomb,cube");
    app.add_option("--content", out.contentDir, "content folder instead of the built-in ones");
    app.add_option("--save", out.saveFile, "save file (default: one kept in memory, nothing written)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        app.exit(e);
        return Outcome::Help;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return Outcome::Bad;
    }
    if (!parseTaps(tapsText, out.taps, error) || !parseBonus(bonusText, out.bonus, error)) return Outcome::Bad;
    return Outcome::Run;
}

bool SimArguments::parseTaps(const std::string& text, std::vector<std::pair<int, int>>& taps, std::string& error) {
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        const auto comma = item.find(',');
        int row = 0, column = 0;
        std::size_t usedRow = 0, usedColumn = 0;
        bool ok = comma != std::string::npos;
        try {
            if (ok) {
                row = std::stoi(item.substr(0, comma), &usedRow);
                column = std::stoi(item.substr(comma + 1), &usedColumn);
                ok = usedRow == comma && usedColumn == item.size() - comma - 1;
            }
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok) {
            error = "--taps: \"" + item + "\" is not a tap \"row,column\" (two whole numbers)";
            return false;
        }
        taps.emplace_back(row, column);
    }
    return true;
}

bool SimArguments::parseBonus(const std::string& text, bool bonus[3], std::string& error) {
    std::istringstream in(text);
    std::string name;
    while (std::getline(in, name, ',')) {
        if (name == "rocket") bonus[0] = true;
        else if (name == "bomb") bonus[1] = true;
        else if (name == "cube") bonus[2] = true;
        else {
            error = "--bonus: \"" + name + "\" is not one of rocket, bomb, cube";
            return false;
        }
    }
    return true;
}
