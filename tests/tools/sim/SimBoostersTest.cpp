// gleamora-sim with boosters: the booster tokens of --taps, --boosters, the stocks and the bonus
// phase on every line, and a won level that comes to rest only when its bonus phase is over.
#include "tests/tools/sim/SimRun.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

using namespace simtest;

namespace {

// Built once from the fixture folder macro. The tests put it between escaped quotes on the command
// line, so a folder name with spaces stays one argument.
const std::string kLevels = std::string(GLEAMORA_TEST_FIXTURES) + "/levels/boosters.json";

// Taps are separated by spaces and travel as one quoted argument. The text in `more` is appended
// unquoted, so it may hold several options, each with its own value.
SimRun play(int level, const std::string& taps, const std::string& more = "") {
    return sim("--levels \"" + kLevels + "\" --level " + std::to_string(level) + " --taps \"" + taps + "\" " + more);
}

// The name must be a key of the "boosters" object: rapidjson asserts on a missing member instead
// of returning zero.
int stock(const rapidjson::Document& line, const char* name) { return line["boosters"][name].GetInt(); }

// Flattens the cells row by row into one string, so grids from different documents compare with ==
// and a mismatch prints as readable numbers. The space after each value keeps 1, 12 apart from 11,
// 2.
std::string grid(const rapidjson::Document& line) {
    std::string out;
    for (const auto& row : line["grid"].GetArray())
        for (const auto& value : row.GetArray()) out += std::to_string(value.GetInt()) + " ";
    return out;
}

}  // namespace

TEST(SimBoosters, EveryLineShowsTheStocksAndWhetherTheBonusPhaseRan) {
    // One tap gives two lines, the start and the tap. The values chosen differ from the default of
    // 3, and cube=0 shows that a given zero is not treated as a name left out.
    const SimRun run = play(2, "0,0", "--boosters hammer=1,cube=0,row=7");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    for (const std::string& text : run.lines) {
        rapidjson::Document line = parse(text);
        ASSERT_TRUE(line["boosters"].IsObject());
        // Together with the five names read below, this count shows that there is no further key.
        EXPECT_EQ(line["boosters"].MemberCount(), 5u);
        EXPECT_EQ(stock(line, "hammer"), 1);
        EXPECT_EQ(stock(line, "shuffler"), 3) << "names left out keep the save's value";
        EXPECT_EQ(stock(line, "row"), 7);
        EXPECT_EQ(stock(line, "column"), 3);
        EXPECT_EQ(stock(line, "cube"), 0);
        EXPECT_FALSE(line["bonusTime"].GetBool());
    }
}

TEST(SimBoosters, AnAimedBoosterTakesEffectWithoutAMove) {
    // An aimed token is name@row,column. Two tokens after the start line make three lines.
    const SimRun run = play(2, "hammer@2,2 row@1,0");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    rapidjson::Document hammer = parse(run.lines[1]);
    EXPECT_TRUE(hammer["accepted"].GetBool());
    EXPECT_EQ(hammer["tap"][0].GetInt(), 2);
    EXPECT_EQ(hammer["tap"][1].GetInt(), 2);
    EXPECT_EQ(hammer["grid"][2][2].GetInt(), 112);
    EXPECT_EQ(hammer["movesLeft"].GetInt(), 10);
    // The default stock is 3, so one use leaves 2, while the moves stay at the level's 10.
    EXPECT_EQ(stock(hammer, "hammer"), 2);
    EXPECT_STREQ(hammer["state"].GetString(), "Idle");
    rapidjson::Document row = parse(run.lines[2]);
    EXPECT_TRUE(row["accepted"].GetBool());
    // The score adds up over the steps: 50 after the hammer, then 5 x 50 = 250 more for the row,
    // which gives 300.
    EXPECT_EQ(hammer["score"].GetInt(), 50) << "one hit on the block";
    EXPECT_EQ(row["score"].GetInt(), 300) << "and the five pieces of the row, 50 each";
    EXPECT_EQ(stock(row, "row"), 2);
    EXPECT_EQ(row["movesLeft"].GetInt(), 10);
}

// A booster that does not take the cell is cancelled by its button; one without stock offers the
// purchase and taps no cell. Neither costs anything or changes the board.
TEST(SimBoosters, ARefusedOrUnstockedBoosterChangesNothing) {
    // Steps 1 and 2 aim the hammer at cells it does not take, step 3 picks a cube with no stock,
    // step 4 closes the purchase this opened, and step 5 uses a column booster.
    const SimRun run =
        play(2, "hammer@4,4 hammer@0,4 cube@4,0 press:btn_close column@4,0", "--boosters cube=0");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 6u);
    const std::string start = grid(parse(run.lines[0]));
    // Each step is compared with the start line rather than the one before it, and the hammer
    // stock still reads 3 after two refusals.
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        rapidjson::Document line = parse(run.lines[step]);
        EXPECT_FALSE(line["accepted"].GetBool());
        EXPECT_STREQ(line["state"].GetString(), "Idle");
        EXPECT_EQ(grid(line), start);
        EXPECT_EQ(stock(line, "hammer"), 3);
        EXPECT_EQ(stock(line, "cube"), 0);
        EXPECT_EQ(line["movesLeft"].GetInt(), 10);
    }
    EXPECT_STREQ(parse(run.lines[3])["dialog"].GetString(), "BoosterBuyDialog");
    EXPECT_FALSE(parse(run.lines[3])["paused"].GetBool()) << "the purchase does not pause the game";
    EXPECT_TRUE(parse(run.lines[4])["dialog"].IsNull()) << "the purchase closed";
    // After a cancelled choice and a purchase declined the bar works as before.
    rapidjson::Document column = parse(run.lines[5]);
    // The column booster goes from 3 to 2, so the earlier refusals left no booster chosen and no
    // dialog in the way.
    EXPECT_TRUE(column["accepted"].GetBool());
    EXPECT_EQ(stock(column, "column"), 2);
}

TEST(SimBoosters, TheShuffleTapsNoCell) {
    // The shuffler token carries no @cell, which is why its line reports a null tap although the
    // booster was accepted.
    const SimRun run = play(2, "shuffler");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    rapidjson::Document line = parse(run.lines[1]);
    EXPECT_TRUE(line["tap"].IsNull());
    EXPECT_TRUE(line["accepted"].GetBool());
    EXPECT_EQ(stock(line, "shuffler"), 2);
    EXPECT_EQ(line["movesLeft"].GetInt(), 10);
    // Compares the whole grid, so a shuffle that left every value where it was would fail here.
    EXPECT_NE(grid(line), grid(parse(run.lines[0])));
}

// The winning step ends with the bonus phase over: four moves left made four specials, which all
// went off; a tap or a booster after the end changes nothing.
TEST(SimBoosters, AWinningStepRestsOnlyWhenTheBonusPhaseIsOver) {
    // The first tap wins. The second tap, the shuffler and the hammer all arrive after the level
    // has ended.
    const SimRun run = play(1, "0,0 1,1 shuffler hammer@2,2");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 5u);
    EXPECT_FALSE(parse(run.lines[0])["bonusTime"].GetBool());
    rapidjson::Document win = parse(run.lines[1]);
    EXPECT_TRUE(win["accepted"].GetBool());
    EXPECT_TRUE(win["success"].GetBool());
    EXPECT_TRUE(win["ended"].GetBool());
    EXPECT_TRUE(win["bonusTime"].GetBool());
    EXPECT_EQ(win["movesLeft"].GetInt(), 0);
    EXPECT_GT(win["score"].GetInt(), 100) << "the bonus pieces scored";
    // Counts the cells with values 124 to 126, each comparison adding 0 or 1. A sum of zero means
    // that no special is left on the board.
    int specials = 0;
    for (const auto& row : win["grid"].GetArray())
        for (const auto& value : row.GetArray()) specials += value.GetInt() >= 124 && value.GetInt() <= 126;
    EXPECT_EQ(specials, 0);
    // The sound may stand anywhere in the step's list, so |= keeps the first match through the
    // remaining entries.
    bool announced = false;
    for (const auto& sound : win["sounds"].GetArray()) announced |= std::string(sound.GetString()) == "bonustime.mp3";
    EXPECT_TRUE(announced);
    rapidjson::Document after = parse(run.lines[2]);
    EXPECT_FALSE(after["accepted"].GetBool());
    EXPECT_EQ(after["score"].GetInt(), win["score"].GetInt());
    // The flag stays true on later lines: it tells that the bonus phase ran, not that it is
    // running now.
    EXPECT_TRUE(after["bonusTime"].GetBool());
    // Nor is a booster spent once the level is over.
    for (int step = 3; step <= 4; ++step) {
        // Both late steps are held against the winning line, and each checks both stocks, so
        // neither booster may be spent by either step.
        rapidjson::Document late = parse(run.lines[step]);
        EXPECT_FALSE(late["accepted"].GetBool()) << step;
        EXPECT_EQ(grid(late), grid(win)) << step;
        EXPECT_EQ(stock(late, "shuffler"), 3);
        EXPECT_EQ(stock(late, "hammer"), 3);
    }
}

TEST(SimBoosters, BadBoosterArgumentsExitWithTwo) {
    // In order: an unknown booster, a cell with one coordinate, a cell for the booster that takes
    // none, an empty cell, a negative stock, an unknown stock name, a stock without a number, and
    // a number with a letter after it.
    const char* const cases[] = {"--taps \"spanner@1,1\"", "--taps \"hammer@1\"", "--taps \"shuffler@1,1\"",
                                 "--taps \"hammer@\"",     "--boosters hammer=-1",   "--boosters axe=2",
                                 "--boosters hammer",      "--boosters hammer=2x"};
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        // Calls sim directly because play would add a --taps of its own, while each case brings
        // the one option it is about.
        const SimRun run = sim("--levels \"" + kLevels + "\" --level 2 " + args);
        EXPECT_EQ(run.exitCode, 2);
        // Not even the start line is printed, so the arguments are checked before the level's
        // first output.
        EXPECT_TRUE(run.lines.empty());
    }
}
