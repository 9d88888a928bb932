// gleamora-sim plays special pieces, combinations, the water line, ice and shuffles through the
// same lines as any other level.
#include "tests/tools/sim/SimRun.h"

#include <algorithm>
#include <string>

using namespace simtest;

namespace {

const std::string kLevels = std::string(GLEAMORA_TEST_FIXTURES) + "/levels/specials.json";

SimRun play(int level, const std::string& taps) {
    return sim("--levels \"" + kLevels + "\" --level " + std::to_string(level) + " --taps \"" + taps + "\"");
}

// Matches part of a file name, so "firerocket" finds "firerocket.mp3"; order and repeats are
// ignored.
bool hasSound(const rapidjson::Value& step, const char* file) {
    for (const auto& sound : step["sounds"].GetArray())
        if (std::string(sound.GetString()).find(file) != std::string::npos) return true;
    return false;
}

bool hasLabel(const rapidjson::Value& step, int points) {
    for (const auto& label : step["labels"].GetArray())
        if (label.GetInt() == points) return true;
    return false;
}

// Compares exact ids: a piece re-tagged for its group size, such as an orange 6 shown as 16, is
// not counted under its plain id.
int countInGrid(const rapidjson::Value& step, int id) {
    int n = 0;
    for (const auto& row : step["grid"].GetArray())
        for (const auto& cell : row.GetArray())
            if (cell.GetInt() == id) ++n;
    return n;
}

}  // namespace

TEST(SimSpecials, CombinationsAreTappedAndComeToRest) {
    struct Case {
        int level;
        const char* sound;
        int label;  // 0: the combination shows no label of its own
    } cases[] = {{1, "firerocket", 300}, {2, "tnt bomb", 0}, {3, "sound_die_candy_6x6", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const SimRun run = play(c.level, "2,2");
        ASSERT_EQ(run.exitCode, 0);
        // Must stop the test here, since indexing `lines[1]` below is undefined when the tap
        // printed nothing.
        ASSERT_EQ(run.lines.size(), 2u);
        rapidjson::Document step = parse(run.lines[1]);
        ASSERT_TRUE(step.IsObject());
        EXPECT_TRUE(step["accepted"].GetBool());
        // The member has to be absent; even a false value would fail.
        EXPECT_FALSE(step.HasMember("stuck"));
        EXPECT_STREQ(step["state"].GetString(), "Idle");
        EXPECT_TRUE(hasSound(step, c.sound));
        if (c.label) {
            EXPECT_TRUE(hasLabel(step, c.label));
        }
        // An empty cell is 0 while a hole is -1, so holes would not trip this.
        EXPECT_EQ(countInGrid(step, 0), 0);  // refilled
    }
}

TEST(SimSpecials, BeakersRaiseTheWaterLine) {
    const SimRun run = play(4, "4,0");
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(parse(run.lines[0])["waterHeight"].GetInt(), 0);
    EXPECT_EQ(parse(run.lines[1])["waterHeight"].GetInt(), 2);
}

TEST(SimSpecials, IceSpreadsAfterATurn) {
    const SimRun run = play(5, "4,3");
    ASSERT_EQ(run.lines.size(), 2u);
    // Both documents are named because values read from them point into their memory.
    rapidjson::Document start = parse(run.lines[0]), after = parse(run.lines[1]);
    EXPECT_EQ(countInGrid(start, 130), 1);
    // One turn adds exactly one 130, not one for every free neighbour.
    EXPECT_EQ(countInGrid(after, 130), 2);
    EXPECT_EQ(after["targets"][0]["remaining"].GetInt(), 2);
}

TEST(SimSpecials, ADeadBoardIsShuffledAndABoardNoShuffleHelpsIsLost) {
    // With no taps the shuffle must show in the start line; `at(0)` throws, failing the test, if
    // nothing was printed.
    rapidjson::Document shuffled = parse(play(6, "").lines.at(0));
    EXPECT_TRUE(hasSound(shuffled, "shuffler"));
    EXPECT_FALSE(shuffled["failed"].GetBool());
    EXPECT_FALSE(shuffled.HasMember("stuck"));
    rapidjson::Document caged = parse(play(7, "").lines.at(0));
    // Lost during the start, before any tap.
    EXPECT_TRUE(caged["failed"].GetBool());
    EXPECT_TRUE(caged["ended"].GetBool());
    EXPECT_FALSE(caged.HasMember("stuck"));
}
