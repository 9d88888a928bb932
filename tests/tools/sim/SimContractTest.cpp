// gleamora-sim as its users see it: the lines it prints, their keys, repeatability from a seed,
// and the exit codes of bad input.
#include "bridges/recording/RecordingHost.h"
#include "engine/base/UserDefault.h"
#include "engine/runtime/Director.h"
#include "game/board/Board.h"
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "tests/engine/support/TempDir.h"
#include "tests/tools/sim/SimRun.h"
#include "tools/sim/SimLine.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace simtest;

namespace {

const std::string kLevels = std::string(GLEAMORA_TEST_FIXTURES) + "/levels/sim.json";

// Gives false both when the file cannot be opened and when the catalogue refuses its text, so
// callers assert on it before they start a session.
bool loadFixtureLevels(LevelManager& catalogue) {
    std::FILE* file = std::fopen(kLevels.c_str(), "rb");
    if (!file) return false;
    std::string text;
    std::array<char, 4096> chunk{};
    // Only the n bytes just read are appended, since the last chunk is usually short. A count of 0
    // ends the loop at the end of the file or on a read error.
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;) text.append(chunk.data(), n);
    std::fclose(file);
    return catalogue.loadFromText(text, kLevels);
}

}  // namespace

TEST(SimContract, PrintsOneLinePerStepWithEveryKey) {
    const SimRun run = sim("--levels \"" + kLevels + "\" --level 1 --taps \"0,0 2,0 4,4\"");
    ASSERT_EQ(run.exitCode, 0);
    // Three taps and the opening step make four lines.
    ASSERT_EQ(run.lines.size(), 4u);
    const char* keys[] = {"step", "tap", "accepted", "state", "movesLeft", "score", "stars", "labels",
                          "targets", "failed", "success", "ended", "waterHeight", "grid", "wired",
                          "bubbles", "timebombs", "sounds", "host", "dialog", "gold", "paused", "frames"};
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        rapidjson::Document doc = parse(run.lines[i]);
        ASSERT_TRUE(doc.IsObject()) << run.lines[i];
        // HasMember is also true for a null value, so keys without a meaning in a step must still
        // be printed.
        for (const char* key : keys) EXPECT_TRUE(doc.HasMember(key)) << key << " in step " << i;
        EXPECT_EQ(doc["step"].GetInt(), static_cast<int>(i));
        EXPECT_EQ(doc["grid"].Size(), 5u);
        EXPECT_EQ(doc["grid"][0].Size(), 5u);
        EXPECT_FALSE(doc.HasMember("stuck")) << "only a stuck step says so";
    }
    rapidjson::Document first = parse(run.lines[0]);
    // No tap led to the opening step, so both values are null rather than a made-up cell or false.
    EXPECT_TRUE(first["tap"].IsNull());
    EXPECT_TRUE(first["accepted"].IsNull());
    EXPECT_STREQ(first["state"].GetString(), "Idle");
    EXPECT_EQ(first["movesLeft"].GetInt(), 6);
    EXPECT_EQ(first["targets"].Size(), 2u);
    EXPECT_EQ(first["targets"][0]["remaining"].GetInt(), 6);

    // (0, 0) is a red pair: a move, 100 points, two reds toward the first target.
    rapidjson::Document second = parse(run.lines[1]);
    EXPECT_EQ(second["tap"][0].GetInt(), 0);
    EXPECT_TRUE(second["accepted"].GetBool());
    // The opening line had 6 moves and 6 reds to go: one move leaves 5, and the two reds taken
    // leave 4.
    EXPECT_EQ(second["movesLeft"].GetInt(), 5);
    EXPECT_EQ(second["score"].GetInt(), 100);
    ASSERT_EQ(second["labels"].Size(), 1u);
    EXPECT_EQ(second["labels"][0].GetInt(), 100);
    EXPECT_EQ(second["targets"][0]["remaining"].GetInt(), 4);
    bool jewel = false;
    // The result is gathered over the whole list, so other sounds may play before or after this
    // one.
    for (const auto& sound : second["sounds"].GetArray()) jewel |= std::string(sound.GetString()) == "jewel.mp3";
    EXPECT_TRUE(jewel);
    EXPECT_GT(second["frames"].GetInt(), 0);
}

// Keeps the order of the calls, so comparing the result with a list checks order and number as
// well as names.
std::vector<std::string> hostCalls(const rapidjson::Value& step) {
    std::vector<std::string> out;
    for (const auto& v : step["host"].GetArray()) out.emplace_back(v.GetString());
    return out;
}

TEST(SimContract, EachStepListsItsHostCalls) {
    for (const char* ads : {"", " --ads none", " --ads ready"}) {
        // The same level and taps run under each ads setting. The exact lists below would fail if
        // a step asked about ads, because such a question is recorded as a call too.
        const SimRun run = sim("--levels \"" + kLevels + "\" --level 2 --taps \"0,0 1,1\"" + ads);
        ASSERT_EQ(run.exitCode, 0) << ads;
        ASSERT_EQ(run.lines.size(), 3u) << ads;
        // The play scene reports the level's start and asks for the banner as it comes in.
        EXPECT_EQ(hostCalls(parse(run.lines[0])), (std::vector<std::string>{"sendLevelLog 2 0", "showBanner"})) << ads;
        EXPECT_TRUE(hostCalls(parse(run.lines[1])).empty()) << ads;
        EXPECT_TRUE(hostCalls(parse(run.lines[2])).empty()) << ads;
    }
}

TEST(SimContract, AdsAnswerWhatTheSessionWasTold) {
    testsupport::TempDir dir;
    engine::UserDefault::open(dir.file("save.db"));
    LevelManager catalogue;
    ASSERT_TRUE(loadFixtureLevels(catalogue));
    const bool none[3] = {};
    for (bool ready : {false, true}) {
        // The host is declared before the session and so destroyed after it; the bridge and the
        // session's call source both refer to it while the session lives.
        RecordingHost host;
        // The answer is set before the session starts, so that no question can be asked ahead of
        // it.
        host.setAdsReady(ready);
        NuboBridge::setHost(&host);
        HeadlessDriver session;
        session.setHostCallSource([&host] { return host.takeCallTexts(); });
        ASSERT_TRUE(session.start(catalogue, 1, none, nullptr));
        // These two questions are themselves host calls, made while no step is running.
        EXPECT_EQ(NuboBridge::hasRewardVideoAds(), ready);
        EXPECT_EQ(NuboBridge::hasInterstitialAd(), ready);
        // The step holds just the two questions, in the order asked: the calls made during start()
        // were already taken by the opening step.
        const HeadlessDriver::Step step = session.runUntilRest();
        EXPECT_EQ(step.host, (std::vector<std::string>{"hasRewardVideoAds", "hasInterstitial"}))
            << "calls between steps belong to the next step";
    }
    // The bridge still has the address of the last round's host, which ended with the loop, so it
    // is cleared before anything else is torn down.
    NuboBridge::setHost(nullptr);
    SpawnManager::destroyInstance();
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
}

TEST(SimContract, SameSeedAndTapsGiveTheSameOutput) {
    // Some of these taps may be refused; the test asks only that both runs treat them alike.
    const std::string arguments = "--levels \"" + kLevels + "\" --level 2 --seed 7 --taps \"0,0 1,1 2,2 3,0 5,5 0,3\"";
    const SimRun a = sim(arguments);
    const SimRun b = sim(arguments);
    ASSERT_EQ(a.exitCode, 0);
    ASSERT_EQ(a.lines.size(), 7u);
    // The lines are compared as text, so the order of keys and the form of numbers must repeat
    // too, not just the values.
    EXPECT_EQ(a.lines, b.lines);
    const SimRun other = sim("--levels \"" + kLevels + "\" --level 2 --seed 8 --taps \"0,0 1,1 2,2 3,0 5,5 0,3\"");
    EXPECT_NE(a.lines[0], other.lines[0]) << "the seed chooses the random jewels";
}

TEST(SimContract, SessionPlayedTwiceIsIdentical) {
    testsupport::TempDir dir;
    engine::UserDefault::open(dir.file("save.db"));
    LevelManager catalogue;
    ASSERT_TRUE(loadFixtureLevels(catalogue));
    // Both plays share one process, one store and the same singletons. Anything the first play
    // left behind that affects the game would show up as a difference in the second.
    auto play = [&] {
        std::vector<std::string> lines;
        // The seed is set before start(), which already draws random jewels for the opening board.
        Math::seed(3);
        const bool none[3] = {};
        HeadlessDriver session;
        // EXPECT and not ASSERT: ASSERT returns without a value, which does not compile in a
        // lambda that returns the lines.
        EXPECT_TRUE(session.start(catalogue, 2, none, nullptr));
        // The opening step has no cell, so it passes -1, -1 and a closing false where the taps
        // pass their cell and true.
        lines.push_back(simline::lineJson(session, 0, -1, -1, session.firstStep(), false));
        const int taps[][2] = {{0, 0}, {0, 1}, {1, 0}, {2, 3}, {3, 3}, {5, 0}, {4, 2}};
        int step = 0;
        for (const auto& t : taps)
            lines.push_back(simline::lineJson(session, ++step, t[0], t[1], session.tap(t[0], t[1]), true));
        return lines;
    };
    EXPECT_EQ(play(), play());
    SpawnManager::destroyInstance();
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
}

TEST(SimContract, LevelWithoutAnyPossibleGroupIsLostAtOnce) {
    const SimRun run = sim("--levels \"" + kLevels + "\" --level 3 --taps \"0,0\"");
    // Losing the level is a normal result of a run, not an error, so the exit code stays 0.
    ASSERT_EQ(run.exitCode, 0);
    // The tap after the loss still gets its own line, though the board does not accept it.
    ASSERT_EQ(run.lines.size(), 2u);
    rapidjson::Document first = parse(run.lines[0]);
    EXPECT_TRUE(first["failed"].GetBool());
    EXPECT_TRUE(first["ended"].GetBool());
    EXPECT_STREQ(first["dialog"].GetString(), "GameLoseDialog") << "no offer for a level lost for good";
    rapidjson::Document second = parse(run.lines[1]);
    EXPECT_FALSE(second["accepted"].GetBool());
    EXPECT_EQ(second["frames"].GetInt(), 1) << "the frame that hands the tap to the dialog";
}

TEST(SimContract, BadInputExitsWithTwoAndPlaysNothing) {
    testsupport::TempDir dir;
    const std::string levels = "--levels \"" + kLevels + "\" ";
    // This file is valid JSON with an empty list, so it gets past the parser and reaches the check
    // for levels.
    const std::string empty = dir.file("empty.json");
    if (std::FILE* f = std::fopen(empty.c_str(), "w")) {
        std::fputs("{\"levels\": []}", f);
        std::fclose(f);
    }
    // The 4 is the number of levels in the fixture. The same message covers text, fractions and
    // 99999999999999999999, which is too large for 64 bits and must not wrap into the range.
    const std::string range = "level must be a whole number from 1 to 4";
    const struct {
        const char* what;
        std::string arguments;
        std::string message;  ///< a part of the one line on stderr
    } cases[] = {
        {"no level", levels, "--level is required"},
        {"level 0", levels + "--level 0", range},
        {"a level the file does not have", levels + "--level 9", range},
        {"a level that is not a number", levels + "--level two", range},
        {"a level with a fraction", levels + "--level 1.5", range},
        {"a huge level", levels + "--level 99999999999999999999", range},
        {"a tap without a comma", levels + "--level 1 --taps \"1;2\"", "\"1;2\" is not a tap"},
        {"a tap that is not a number", levels + "--level 1 --taps \"1,b\"", "\"1,b\" is not a tap"},
        {"an unknown bonus", levels + "--level 1 --bonus rocket,laser", "\"laser\" is not one of"},
        {"an unknown option", levels + "--level 1 --speed 3", "--speed"},
        {"a missing level file", "--levels \"" + dir.file("missing.json") + "\" --level 1", "cannot read"},
        {"a level file that is not JSON",
         std::string("--levels \"") + GLEAMORA_TEST_FIXTURES + "/levels/truncated.json\" --level 1", "not valid JSON"},
        {"a level file without levels", "--levels \"" + empty + "\" --level 1", "has no levels"},
        {"a content folder that does not exist", levels + "--level 1 --content \"" + dir.file("missing") + "\"",
         "is not a folder"},
        {"an ads answer that is neither ready nor none", levels + "--level 1 --ads maybe", "--ads"},
        {"a negative gold total", levels + "--level 1 --gold -5", "--gold"},
        {"a press without a name", levels + "--level 1 --taps \"press:\"", "\"press:\" is not a tap"},
        {"a reward that is neither 1 nor 0", levels + "--level 1 --taps \"reward:8002:2\"",
         "\"reward:8002:2\" is not a tap"},
        {"a reward without a tag", levels + "--level 1 --taps \"reward::1\"", "\"reward::1\" is not a tap"},
    };
    for (const auto& c : cases) {
        const SimRun run = sim(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.what;
        EXPECT_TRUE(run.lines.empty()) << c.what;
        // This one is an ASSERT because the next lines read errors[0]; a failure here ends the
        // test and leaves the remaining cases unchecked.
        ASSERT_EQ(run.errors.size(), 1u) << c.what << ": one message, not " << run.errors.size();
        // A result of 0 from rfind means that the line begins with the program's name.
        EXPECT_EQ(run.errors[0].rfind("gleamora-sim: ", 0), 0u) << c.what << ": " << run.errors[0];
        EXPECT_NE(run.errors[0].find(c.message), std::string::npos) << c.what << ": " << run.errors[0];
    }
}

// A run prints its JSON and nothing on stderr: the board and the bar find every frame they name.
TEST(SimContract, APlainRunIsQuiet) {
    // Without --levels the built-in level file is played, so this covers the game's own content
    // and not the fixture.
    const SimRun run = sim("--level 1 --taps \"0,0\"");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines.size(), 2u);
    // Each stray line becomes a failure of its own, so the report shows its text and not just a
    // count.
    for (const std::string& line : run.errors) ADD_FAILURE() << "stderr: " << line;
}

// --content adds a folder searched before the built-in ones: an empty one changes nothing, and a
// level file in it is the one played.
TEST(SimContract, ContentFolderIsSearchedFirst) {
    testsupport::TempDir dir;
    const SimRun plain = sim("--level 1 --content \"" + dir.path() + "\"");
    EXPECT_EQ(plain.exitCode, 0) << "the built-in level file is still found";
    // No taps were given, so the opening step is the only line.
    EXPECT_EQ(plain.lines.size(), 1u);

    std::filesystem::create_directories(dir.file("level"));
    // The file must sit at level/levels.json below the content folder to be found in place of the
    // built-in one.
    std::filesystem::copy_file(kLevels, dir.file("level/levels.json"));
    // Level 99 is meant to be refused: the message names the range of the file that was loaded,
    // which tells the two files apart without playing.
    const SimRun own = sim("--level 99 --content \"" + dir.path() + "\"");
    EXPECT_EQ(own.exitCode, 2);
    ASSERT_EQ(own.errors.size(), 1u);
    EXPECT_NE(own.errors[0].find("from 1 to 4"), std::string::npos) << "the folder's own file, 4 levels: "
                                                                   << own.errors[0];
}

// The README's example plays: every tap of it is accepted.
TEST(SimContract, TheReadmeExamplePlays) {
    std::ifstream readme(std::string(GLEAMORA_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme) << "README.md";
    std::string line, arguments;
    while (std::getline(readme, line)) {
        // The search includes "--level", so a mere mention of the tool in the text is passed over;
        // the first match wins.
        const auto at = line.find("gleamora-sim --level");
        if (at != std::string::npos) {
            // Cuts up to the end of the program's name, because sim() supplies the program itself.
            // "gleamora-sim --level 1" leaves " --level 1", and what follows on the line is passed
            // on as it stands.
            arguments = line.substr(at + std::string("gleamora-sim").size());
            break;
        }
    }
    ASSERT_FALSE(arguments.empty()) << "no gleamora-sim example in README.md";
    const SimRun run = sim(arguments);
    ASSERT_EQ(run.exitCode, 0) << arguments;
    // With only the opening line the loop below would check nothing and pass, so at least one tap
    // is required.
    ASSERT_GT(run.lines.size(), 1u) << arguments;
    for (std::size_t i = 1; i < run.lines.size(); ++i) {
        const rapidjson::Document step = parse(run.lines[i]);
        EXPECT_TRUE(step["accepted"].GetBool()) << "tap " << i << " of" << arguments;
    }
}

TEST(SimContract, BonusBoostersPlaceTheirPieces) {
    const SimRun run = sim("--levels \"" + kLevels + "\" --level 1 --bonus rocket,bomb,cube");
    ASSERT_EQ(run.exitCode, 0);
    // Boosters chosen before the level are already on the board in the opening step, so no tap is
    // needed.
    rapidjson::Document doc = parse(run.lines.at(0));
    int rockets = 0, bombs = 0, cubes = 0;
    for (const auto& row : doc["grid"].GetArray())
        for (const auto& id : row.GetArray()) {
            // Each comparison adds 0 or 1. A rocket and a bomb have one identifier here, while a
            // cube may have any from 41 to 46.
            rockets += id.GetInt() == 124;
            bombs += id.GetInt() == 126;
            cubes += id.GetInt() >= 41 && id.GetInt() <= 46;
        }
    EXPECT_EQ(rockets, 1);
    EXPECT_EQ(bombs, 1);
    EXPECT_EQ(cubes, 1);
}

// Identifiers, cell values, targets, a water height and a dish that no rule expects: the level
// still plays (and, under the sanitizers, nothing reads or writes outside the grid).
TEST(SimContract, OutOfRangeLevelValuesPlaySafely) {
    const SimRun run = sim("--levels \"" + kLevels + "\" --level 4 --taps \"1,0 2,0 0,0 3,3 0,3 1,2\"");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 7u);
    rapidjson::Document first = parse(run.lines[0]);
    // The value is cut to the height of the board instead of being printed as the level file gives
    // it.
    EXPECT_EQ(first["waterHeight"].GetInt(), 4) << "water above the board covers the whole board";
    const auto& grid = first["grid"];
    EXPECT_EQ(grid[2][1].GetInt(), -1) << "cell value 21 is a hole";
    // The cell must hold an ordinary jewel, 1 or 2, so that it can be played like its neighbours.
    const int corner = grid[3][3].GetInt();
    EXPECT_TRUE(corner >= 1 && corner <= 2) << "the dish that does not fit became a jewel: " << corner;
    rapidjson::Document second = parse(run.lines[1]);
    EXPECT_TRUE(second["accepted"].GetBool());
    for (const std::string& line : run.lines) {
        const rapidjson::Document doc = parse(line);
        // Every line is searched, the opening one included, so 135 may neither remain from the
        // level nor fall in after a move.
        for (const auto& row : doc["grid"].GetArray())
            for (const auto& id : row.GetArray()) EXPECT_NE(id.GetInt(), 135) << "no dish from the refill";
    }
}

// With --save the bonus boosters are paid from that file's stocks; without it nothing is kept.
TEST(SimContract, SaveFileKeepsTheBonusStocks) {
    testsupport::TempDir dir;
    const std::string save = dir.file("progress.db");
    const std::string arguments = "--levels \"" + kLevels + "\" --level 1 --bonus rocket --save \"" + save + "\"";
    // The two runs are separate processes, so the second can know of the first only through the
    // save file.
    ASSERT_EQ(sim(arguments).exitCode, 0);
    ASSERT_EQ(sim(arguments).exitCode, 0);
    {
        engine::UserDefault& store = engine::UserDefault::open(save);
        // The inner block ends the life of data, which was given a pointer to the store, before
        // destroyInstance() removes that store.
        GameData data(&store);
        // The stock starts at 3, as the untouched bombs below still show: 3 - 1 - 1 leaves 1.
        EXPECT_EQ(data.getBonusBoosterCount(BonusBoosterType::BonusRocket), 1) << "two runs, two rockets";
        EXPECT_EQ(data.getBonusBoosterCount(BonusBoosterType::BonusBomb), 3);
    }
    engine::UserDefault::destroyInstance();
}

// A tap outside the level's rows and columns lands where that cell would be, and the board decides
// as for any touch: one cell above the top row still selects the top row; further out is nothing.
TEST(SimContract, TapsOutsideTheGridAreTouchesLikeAnyOther) {
    const std::string levels = "--levels \"" + kLevels + "\" --level 1 --taps ";
    const SimRun inside = sim(levels + "\"0,0\"");
    // Row -1 is the cell just above row 0. The grids can be compared because both runs use the
    // same level and the same default seed.
    const SimRun above = sim(levels + "\"-1,0\"");
    ASSERT_EQ(above.exitCode, 0);
    ASSERT_EQ(above.lines.size(), 2u);
    rapidjson::Document a = parse(above.lines[1]), b = parse(inside.lines.at(1));
    EXPECT_TRUE(a["accepted"].GetBool()) << "the red pair in row 0";
    // The whole grid is compared, refilled jewels included, so both taps must have removed the
    // same cells.
    EXPECT_EQ(a["grid"], b["grid"]);
    EXPECT_EQ(a["score"].GetInt(), b["score"].GetInt());

    // The board has rows and columns 0 to 4. These taps lie one past the end, two before the
    // start, and far away on both axes.
    const SimRun outside = sim(levels + "\"5,0 -2,0 0,5 0,-2 40000,-40000\"");
    ASSERT_EQ(outside.exitCode, 0);
    ASSERT_EQ(outside.lines.size(), 6u);
    const rapidjson::Document start = parse(outside.lines[0]);
    for (std::size_t i = 1; i < outside.lines.size(); ++i) {
        rapidjson::Document step = parse(outside.lines[i]);
        EXPECT_FALSE(step["accepted"].GetBool()) << outside.lines[i];
        // A refused tap must leave the grid as it was and cost no move; the comparison is with the
        // opening line each time, so changes cannot add up unseen.
        EXPECT_EQ(step["grid"], start["grid"]) << outside.lines[i];
        EXPECT_EQ(step["movesLeft"].GetInt(), start["movesLeft"].GetInt());
    }
}

// At rest the board's update has run six frames (0.1 s) in Idle; the frame whose update brought
// the board to Idle is not one of them.
TEST(SimContract, RestIsSixUpdatesInIdle) {
    testsupport::TempDir dir;
    engine::UserDefault::open(dir.file("save.db"));
    LevelManager catalogue;
    ASSERT_TRUE(loadFixtureLevels(catalogue));
    const bool none[3] = {};
    // Counts the frames up to and including the one that brings the board to Idle.
    int toIdle = 0;
    {
        Math::seed(4);
        HeadlessDriver probe;
        // The closing false leaves the opening frames to the loop below, which steps them one by
        // one.
        ASSERT_TRUE(probe.start(catalogue, 1, none, nullptr, false));
        // At 60 frames a second 7200 frames are two minutes; the limit ends the loop if the board
        // never reaches Idle.
        while (probe.board()->getState() != Idle && toIdle < 7200) {
            engine::Director::getInstance()->stepFrame(HeadlessDriver::kFrameTime);
            ++toIdle;
        }
    }
    // The same seed again gives the same opening board, so the session needs as many frames to
    // reach Idle as the probe did. The probe is gone by now, so the two never share the director.
    Math::seed(4);
    HeadlessDriver session;
    ASSERT_TRUE(session.start(catalogue, 1, none, nullptr));
    // If the probe counted 30 frames, the first step must report 36.
    EXPECT_EQ(session.firstStep().frames, toIdle + 6);
    // The board never leaves Idle for this tap, so there is no way back to count, only the six
    // frames of rest.
    EXPECT_EQ(session.tap(1, 0).frames, 6) << "a rejected tap: six frames in Idle";
    SpawnManager::destroyInstance();
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
}

// The dialog entries: the pause button and the back key, a press, a widget that is not there (one
// note on stderr, the run goes on), the saved gold as --gold sets it.
TEST(SimContract, DialogEntriesPauseResumeAndSayWhatTheyCannotPress) {
    const SimRun run = sim("--levels \"" + kLevels + "\" --level 1 --gold 42 --taps \"pause press:btn_resume back press:btn_nope back\"");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 6u);
    // The rows follow the entries: nothing at first, pause opens the dialog, btn_resume closes it,
    // back opens it again, btn_nope changes nothing, and back closes it. The back key thus works
    // both ways.
    const struct {
        const char* dialog;  // null: none
        bool paused;
    } expected[] = {{nullptr, false}, {"GamePauseDialog", true}, {nullptr, false},
                    {"GamePauseDialog", true}, {"GamePauseDialog", true}, {nullptr, false}};
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        // Adds the step's index to each failure message inside the loop, which would otherwise not
        // say which line failed.
        SCOPED_TRACE(i);
        rapidjson::Document line = parse(run.lines[i]);
        if (expected[i].dialog)
            EXPECT_STREQ(line["dialog"].GetString(), expected[i].dialog);
        else
            EXPECT_TRUE(line["dialog"].IsNull());
        EXPECT_EQ(line["paused"].GetBool(), expected[i].paused);
        // The total stays 42 throughout, as none of these entries spends or earns gold.
        EXPECT_EQ(line["gold"].GetInt(), 42);
        if (i > 0) {
            // These entries go to the interface and not to a cell, so they print null as the
            // opening step does.
            EXPECT_TRUE(line["tap"].IsNull());
            EXPECT_TRUE(line["accepted"].IsNull());
        }
    }
    ASSERT_EQ(run.errors.size(), 1u);
    // The step number in the note matches the line's own "step": the opening is 0, so btn_nope,
    // the fourth entry, is step 4.
    EXPECT_NE(run.errors[0].find("step 4: no visible \"btn_nope\""), std::string::npos) << run.errors[0];
}

// A tap below a small board can land on a booster button: the booster is chosen and the board
// waits for its cell, as a player's board would. That is rest, not a step stuck for two minutes.
TEST(SimContract, ATapThatChoosesABoosterComesToRestWaitingForItsCell) {
    // The board's last row is 4, so row 6 lies two cells below it, where the buttons are.
    const SimRun run = sim("--levels \"" + kLevels + "\" --level 1 --taps \"6,1\"");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    rapidjson::Document line;
    line.Parse(run.lines[1].c_str());
    ASSERT_FALSE(line.HasParseError());
    // The board does not return to Idle until a cell is chosen, so a wait for Idle alone would
    // never end here.
    EXPECT_STREQ(line["state"].GetString(), "BoosterMode");
    EXPECT_FALSE(line.HasMember("stuck"));
    // Twenty frames are a third of a second, enough to tell a prompt rest from one reached by
    // running into a time limit.
    EXPECT_LT(line["frames"].GetInt(), 20);
}
