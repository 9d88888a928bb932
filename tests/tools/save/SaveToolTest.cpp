// gleamora-save: keys of the game written with their kinds; unknown keys, booleans spelled as
// numbers and bad numbers refused with nothing written; --help and docs/save-keys.md list the same keys.
#include "engine/base/UserDefault.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Each case starts the built tool as a separate process with a directory of its own, then judges
// it by its exit code, its printed text and the save file it leaves. run() gathers the first two
// in a ToolRun. A written save is read back through the engine's UserDefault, so the tool and the
// store must agree on format and kinds. The last test plays no save at all: it compares the keys
// cut from the help text with those cut from a Markdown table.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

ToolRun run(const std::string& arguments, const testsupport::TempDir& dir) {
    const std::string out = dir.file("out.txt"), err = dir.file("err.txt");
    ToolRun result;
    // The shell splits the arguments at spaces and does both redirections, so an argument holding
    // a space needs its own quotes.
    const int status = std::system((std::string(GLEAMORA_SAVE_TOOL) + " " + arguments + " >" + out + " 2>" + err).c_str());
    // system() returns a wait status, not the exit code, so the code has to be unpacked. An
    // abnormal end gives -1, which equals no code the tests expect.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    result.out = slurp(out);
    result.err = slurp(err);
    return result;
}

TEST(SaveTool, WritesTheGamesKeysWithTheirKinds) {
    testsupport::TempDir dir;
    const std::string save = dir.file("save.db");
    // 5000000000 is above 2147483647, so it survives only if the tool stores that key in 64 bits.
    const ToolRun r = run(save + " toplevel=15 star3=2 rateok=true LastDailyRewardTime=5000000000 time_rate=1700000000", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    engine::UserDefault& store = engine::UserDefault::open(save);
    EXPECT_EQ(store.getIntegerForKey("toplevel"), 15);
    EXPECT_EQ(store.getIntegerForKey("star3"), 2);
    EXPECT_TRUE(store.getBoolForKey("rateok"));
    EXPECT_EQ(store.getInteger64ForKey("LastDailyRewardTime"), 5000000000LL);
    // 1700000000 would fit in four bytes; a size of 8 shows that the key was stored as a 64-bit
    // block of data.
    EXPECT_EQ(store.getDataForKey("time_rate").size(), 8u);
    engine::UserDefault::destroyInstance();
}

TEST(SaveTool, RefusesWhatTheGameWouldNotReadAndWritesNothing) {
    struct Case {
        const char* pair;
        const char* says;
    } cases[] = {
        {"topLevel=15", "the game reads no key \"topLevel\""},  // spelled as the state line spells it
        {"star03=1", "the game reads no key \"star03\""},
        {"star=1", "the game reads no key \"star\""},
        {"rateok=1", "the value of rateok must be true or false"},
        {"toplevel=true", "the value of toplevel must be a whole number"},
        {"TotalGold=99999999999", "the value of TotalGold must be a whole number"},
        {"toplevel", "is not KEY=VALUE"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const std::string save = dir.file("save.db");
        // A good pair stands before the bad one. A tool that wrote pairs as it read them would
        // leave a file with TotalGold in it, so the missing file shows that the whole line is
        // checked first.
        const ToolRun r = run(save + " TotalGold=5 " + c.pair, dir);
        EXPECT_EQ(r.status, 2) << c.pair;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.pair << ": " << r.err;
        EXPECT_FALSE(std::ifstream(save).good()) << c.pair << ": a refused line writes nothing";
    }
    testsupport::TempDir dir;
    const ToolRun r = run(dir.file("save.db") + " topLevel=15", dir);
    EXPECT_NE(r.err.find("  toplevel "), std::string::npos) << "the known keys are listed: " << r.err;
}

TEST(SaveTool, HelpAndTheSaveKeysPageListTheSameKeys) {
    testsupport::TempDir dir;
    const ToolRun help = run("--help", dir);
    ASSERT_EQ(help.status, 0);
    std::set<std::string> listed;
    std::istringstream lines(help.out);
    // A key line of the help: two spaces, the key, then a space.
    for (std::string line; std::getline(lines, line);) {
        // The size test comes first because line[2] is read last. Lines indented deeper than two
        // spaces are continuations or prose and are skipped.
        if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || std::isspace(static_cast<unsigned char>(line[2])))
            continue;
        // For "  toplevel  text" the end is 10, and eight characters from position 2 give
        // "toplevel".
        const std::size_t end = line.find_first_of(" \t", 2);
        if (end != std::string::npos) listed.insert(line.substr(2, end - 2));
    }
    // Every key named in the first column of the page's table, `key` or `key%d` (one or several a row).
    const auto isKeyName = [](const std::string& text) {
        // Only the name before "%d" is checked: "star%d" passes as "star", while "star3" fails on
        // its digit.
        const std::string name = text.size() > 2 && text.compare(text.size() - 2, 2, "%d") == 0
                                     ? text.substr(0, text.size() - 2)
                                     : text;
        return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return c == '_' || std::isalpha(static_cast<unsigned char>(c));
        });
    };
    std::set<std::string> documented;
    std::ifstream page(std::string(GLEAMORA_SOURCE_DIR) + "/docs/save-keys.md");
    for (std::string line; std::getline(page, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        // The search starts at 1 to step over the row's leading bar, so the cut falls at the end
        // of the first column.
        const std::string first = line.substr(0, line.find('|', 1));
        for (std::size_t open = first.find('`'); open != std::string::npos;) {
            const std::size_t close = first.find('`', open + 1);
            if (close == std::string::npos) break;
            const std::string text = first.substr(open + 1, close - open - 1);
            if (isKeyName(text)) {
                documented.insert(text);
                open = first.find('`', close + 1);
            } else {
                // The closing backtick is tried again as an opening one. After `15` the next text
                // is the gap before the following name, which is refused too, and the scan is then
                // back in step. The position moves forward each time, so the loop ends.
                open = close;
            }
        }
    }
    // A page that cannot be read gives an empty set; this keeps two empty sets from passing as
    // equal.
    EXPECT_FALSE(documented.empty());
    EXPECT_EQ(listed, documented);
}

}  // namespace
