// Parsing gleamora-sim's flags, taps (cells, boosters, dialog presses, rewards), booster stocks and
// bonus list.
#include "tools/sim/SimArguments.h"

#include "tools/sim/SimLine.h"

#include <CLI/CLI.hpp>

#include <sstream>

namespace {

// A whole decimal number; false for anything else.
bool parseInt(const std::string& text, int& value) {
    // stoi throws both for text without a number and for one too large for int, and either ends as
    // false. It also stops quietly at the first foreign character, so `used` must reach the end:
    // "12x" reads as 12 with 2 of 3 characters used and is refused, though `value` has been set by
    // then.
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size() && !text.empty();
    } catch (const std::exception&) {
        return false;
    }
}

// "r,c" into a row and a column; false unless both are whole numbers.
bool parseCell(const std::string& text, int& row, int& column) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    try {
        std::size_t usedRow = 0, usedColumn = 0;
        row = std::stoi(text.substr(0, comma), &usedRow);
        column = std::stoi(text.substr(comma + 1), &usedColumn);
        // Each half must be used up whole. In "3,14" the comma is at 1 and the size is 4, so the
        // halves must use 1 and 2 characters; "1,2,3" leaves part of its second half unread and is
        // refused.
        return usedRow == comma && usedColumn == text.size() - comma - 1;
    } catch (const std::exception&) {
        return false;
    }
}

// "r,c hammer@r,c shuffler ..." into entries; false with a message naming the bad entry.
bool parseTaps(const std::string& text, std::vector<SimArguments::TapEntry>& taps, std::string& error) {
    std::istringstream in(text);
    std::string item;
    // Any run of white space separates entries, so a tap itself cannot contain a space; empty text
    // yields no taps and succeeds.
    while (in >> item) {
        SimArguments::TapEntry entry;
        const auto at = item.find('@');
        bool ok;
        // The shuffler is the one booster that takes no aim, so its entry is marked as having no
        // cell, and the '@' branch below refuses its name.
        if (item == "shuffler") {
            entry.kind = SimArguments::TapEntry::Kind::Booster;
            entry.booster = simline::boosterType(item);
            entry.hasCell = false;
            ok = true;
        } else if (item == "back" || item == "pause") {
            entry.kind = item == "back" ? SimArguments::TapEntry::Kind::Back : SimArguments::TapEntry::Kind::Pause;
            ok = true;
        } else if (item.rfind("press:", 0) == 0) {
            entry.kind = SimArguments::TapEntry::Kind::Press;
            // The prefix is 6 characters long, and all that follows is the widget's name. This
            // branch comes before the '@' test, so a name may contain an '@'.
            entry.widget = item.substr(6);
            ok = !entry.widget.empty();
        } else if (item.rfind("reward:", 0) == 0) {
            entry.kind = SimArguments::TapEntry::Kind::Reward;
            const std::string rest = item.substr(7);
            // The last colon sets off the flag: "reward:3:1" leaves "3:1", which gives tag 3 and
            // watched true. Without a colon the flag stays empty and the entry is refused.
            const auto colon = rest.rfind(':');
            const std::string flag = colon == std::string::npos ? "" : rest.substr(colon + 1);
            ok = colon != std::string::npos && parseInt(rest.substr(0, colon), entry.tag) && (flag == "1" || flag == "0");
            entry.watched = flag == "1";
        } else if (at != std::string::npos) {
            entry.kind = SimArguments::TapEntry::Kind::Booster;
            const std::string name = item.substr(0, at);
            entry.booster = simline::boosterType(name);
            // boosterType answers 0 for an unknown name, which refuses the entry before its cell
            // is looked at.
            ok = entry.booster != 0 && name != "shuffler" && parseCell(item.substr(at + 1), entry.row, entry.column);
        } else {
            ok = parseCell(item, entry.row, entry.column);
        }
        if (!ok) {
            error = "--taps: \"" + item +
                    "\" is not a tap \"row,column\" (two whole numbers), \"hammer@row,column\" (or row@, "
                    "column@, cube@), \"shuffler\", \"press:NAME\", \"back\", \"pause\" or \"reward:TAG:1\" "
                    "(or :0)";
            return false;
        }
        taps.push_back(entry);
    }
    return true;
}

// "hammer=2,cube=0" into stocks to set (-1: keep the save's); false with a message.
bool parseBoosters(const std::string& text, int stocks[kBoosterTypeCount], std::string& error) {
    std::istringstream in(text);
    std::string item;
    // A leading or doubled comma yields an empty item, which is refused, but a trailing one yields
    // nothing, so "hammer=2," passes.
    while (std::getline(in, item, ',')) {
        const auto equals = item.find('=');
        const int type = equals == std::string::npos ? 0 : simline::boosterType(item.substr(0, equals));
        // Here -1 means that no usable count was read, so bad text and negative counts fail the
        // same test below.
        int count = -1;
        if (type != 0) {
            try {
                std::size_t used = 0;
                const std::string value = item.substr(equals + 1);
                count = std::stoi(value, &used);
                if (used != value.size()) count = -1;
            } catch (const std::exception&) {
                count = -1;
            }
        }
        if (type == 0 || count < 0) {
            error = "--boosters: \"" + item +
                    "\" is not \"name=count\" with a name of hammer, shuffler, row, column, cube and a count of 0 or more";
            return false;
        }
        // The type is at least 1 here, so slot 0 is left alone; if a name is given twice, the
        // later count stays.
        stocks[type] = count;
    }
    return true;
}

// "rocket,bomb,cube" (any subset, any order) into the three bonus-booster choices.
bool parseBonus(const std::string& text, bool bonus[3], std::string& error) {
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

}  // namespace

// CLI11 writes the simple flags straight into `out`; the three compound ones are collected as text
// and converted afterwards. A flag that is not given leaves its field as the caller passed it in,
// so `out` should start with its defaults. After Help or Bad it may be partly filled and is not
// meant for playing.
SimArguments::Outcome SimArguments::parse(int argc, const char* const* argv, SimArguments& out, std::string& error) {
    CLI::App app{"Plays one Gleamora level headless and prints one JSON line per step (docs/sim.md)."};
    std::string tapsText, bonusText, boostersText;
    app.add_option("--levels", out.levelsFile, "level file to use instead of the game's level/levels.json");
    // The level is required but stays text here, so whether it is a number, and one the level file
    // has, is not decided by this parser.
    app.add_option("--level", out.levelText, "level number, from 1")->required();
    app.add_option("--seed", out.seed, "seed of the random source (default 1)");
    app.add_option("--taps", tapsText,
                   "taps \"r,c r,c ...\" (row, column, 0-based); hammer@r,c row@r,c column@r,c cube@r,c shuffler "
                   "use a booster; press:NAME taps a widget of the top dialog; back, pause; reward:TAG:1|0 ends "
                   "a rewarded video");
    app.add_option("--boosters", boostersText, "saved booster stocks: hammer=N,shuffler=N,row=N,column=N,cube=N");
    app.add_option("--bonus", bonusText, "bonus boosters chosen before the level: rocket,bomb,cube");
    app.add_option("--content", out.contentDirs,
                   "a content folder of your own, searched before the built-in ones (repeatable)");
    app.add_option("--save", out.saveFile, "save file (default: one kept in memory, nothing written)");
    app.add_option("--ads", out.ads, "what the host answers when asked for an ad: ready or none (default none)")
        ->check(CLI::IsMember({"ready", "none"}));
    app.add_option("--gold", out.gold, "saved gold before the level (default: the save's)")
        ->check(CLI::NonNegativeNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // exit prints the help text; its status is dropped because the outcome already tells the
        // caller.
        app.exit(e);
        return SimArguments::Outcome::Help;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return SimArguments::Outcome::Bad;
    }
    // The chain stops at the first failure, so `error` keeps the message of that one: taps first,
    // then bonus, then boosters.
    if (!parseTaps(tapsText, out.taps, error) || !parseBonus(bonusText, out.bonus, error) ||
        !parseBoosters(boostersText, out.stocks, error))
        return SimArguments::Outcome::Bad;
    return SimArguments::Outcome::Run;

}
