// The report's floors: the greedy bot's is lower on the hard levels (the last of every five) from
// block 2 on, and block 1 keeps its easy start.
#include "tools/levels/LevelsReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(LevelsReport, HardLevelsHaveTheLowerGreedyFloor) {
    const struct {
        int level, wins;  // of 100 greedy games
        const char* miss;  // the row's complaint, "" for none
    } cases[] = {
        {5, 95, ""},                     // block 1's last of five is not a hard level
        {5, 85, "greedy under 90%"},
        {24, 12, "greedy under 15%"},    // a normal level
        {25, 12, ""},                    // a hard one: 10% is its floor
        {30, 9, "greedy under 10%"},
        {40, 10, ""},
        {41, 14, "greedy under 15%"},    // the next block's first level is easy again
        {240, 11, ""},
    };
    const std::string path = std::string(GLEAMORA_TEST_OUTPUT) + "/floors-report.html";
    for (const auto& c : cases) {
        BotSummary s;
        s.level = c.level;
        s.games = 100;
        s.wins = c.wins;
        s.moveCount = 20;
        ASSERT_TRUE(LevelsReport::write(path, {s}, {}, {}, "", {}));
        std::ifstream in(path);
        std::stringstream page;
        page << in.rdbuf();
        const std::string row = "<td>" + std::to_string(c.level) + "</td>";
        const std::size_t at = page.str().find("<tr" + std::string(*c.miss ? " class=\"miss\"" : "") + ">" + row);
        ASSERT_NE(at, std::string::npos) << "level " << c.level << " at " << c.wins << "%";
        const std::string line = page.str().substr(at, page.str().find("</tr>", at) - at);
        if (*c.miss) {
            EXPECT_NE(line.find(c.miss), std::string::npos) << line;
        }
    }
}

}  // namespace
