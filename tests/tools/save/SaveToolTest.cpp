// gleamora-save: keys of the game written with their kinds; unknown keys, booleans spelled as
// numbers and bad numbers refused with nothing written; --help and docs/save-keys.md list the same keys.
#include "engine/base/UserDefault.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

struct ToolRun {
    int status = -1;
    std::string out, err;
};

ToolRun run(const std::string& arguments, const testsupport::TempDir& dir) {
    const std::string out = dir.file("out.txt"), err = dir.file("err.txt");
    ToolRun result;
    const int status = std::system((std::string(GLEAMORA_SAVE_TOOL) + " " + arguments + " >" + out + " 2>" + err).c_str());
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
    const ToolRun r = run(save + " toplevel=15 star3=2 rateok=true LastDailyRewardTime=5000000000 time_rate=1700000000", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    engine::UserDefault& store = engine::UserDefault::open(save);
    EXPECT_EQ(store.getIntegerForKey("toplevel"), 15);
    EXPECT_EQ(store.getIntegerForKey("star3"), 2);
    EXPECT_TRUE(store.getBoolForKey("rateok"));
    EXPECT_EQ(store.getInteger64ForKey("LastDailyRewardTime"), 5000000000LL);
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
    const std::regex keyLine(R"(^  (\S+)\s)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, keyLine)) listed.insert(m[1]);
    }
    // Every key named in the first column of the page's table, `key` or `key%d` (one or several a row).
    std::set<std::string> documented;
    std::ifstream page(std::string(GLEAMORA_SOURCE_DIR) + "/docs/save-keys.md");
    const std::regex name(R"(`([A-Za-z_]+(%d)?)`)");
    for (std::string line; std::getline(page, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        const std::string first = line.substr(0, line.find('|', 1));
        for (std::sregex_iterator it(first.begin(), first.end(), name), end; it != end; ++it) documented.insert((*it)[1]);
    }
    EXPECT_FALSE(documented.empty());
    EXPECT_EQ(listed, documented);
}

}  // namespace
