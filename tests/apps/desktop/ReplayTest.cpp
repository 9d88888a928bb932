// gleamora --replay, run as a process: a record played headless ends where the script driver's
// game with the same taps ends, the last record is the default, and a record that cannot be
// played is refused with exit status 2 and a message.
#include "engine/base/FileUtils.h"
#include "engine/base/Sha256.h"
#include "tests/apps/desktop/GameProcess.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using apptest::GameRun;

class Replay : public ::testing::Test {
protected:
    GameRun run(const std::string& flags) { return apptest::runGame("--headless " + flags, dir.file("stderr.txt")); }

    /// A win-or-loss-like line of level 1 with the shipped level file's digest: taps at the given
    /// design points, one every 300 frames (each well after the board has settled).
    std::string record(const std::vector<std::pair<int, int>>& taps, const std::string& digest) const {
        std::string input;
        long frame = 200;
        for (const auto& [x, y] : taps) {
            const std::string at = "," + std::to_string(x) + "," + std::to_string(y) + "]";
            input += (input.empty() ? "" : ",") + ("[" + std::to_string(frame) + ",\"down\"" + at) + ",[" +
                     std::to_string(frame + 4) + ",\"up\"" + at;
            frame += 300;
        }
        return R"({"time":1700000000,"level":1,"event":"left","code":-1,"seed":7,"draws":0,"levels":")" + digest +
               R"(","bonus":[0,0,0],"gold":0,"boosters":[3,3,3,3,3],"frames":)" + std::to_string(frame) +
               R"(,"input":[)" + input + "]}";
    }
    std::string shippedDigest() const {
        std::string text, why;
        EXPECT_TRUE(engine::FileUtils::readFileAtPath(std::string(GLEAMORA_AUTHORED_CONTENT) + "/level/levels.json", text, why));
        return engine::sha256Hex(text);
    }
    std::string writeEvents(const std::vector<std::string>& lines) {
        const std::string file = dir.file("events.jsonl");
        std::ofstream out(file);
        for (const std::string& line : lines) out << line << "\n";
        return file;
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    testsupport::TempDir dir;
};

const std::vector<std::pair<int, int>> kThreeTaps = {{384, 678}, {300, 600}, {450, 700}};

}  // namespace

// The script driver taps at rest, the record at its own frames: after the taps the two games stand
// alike, line for line.
TEST_F(Replay, EndsWhereTheScriptDriversGameWithTheSameTapsEnds) {
    const std::string script = dir.file("taps.script");
    std::ofstream(script) << "press btn_play\nlevel 1\npress btn_play\ntap 384 678\ntap 300 600\ntap 450 700\nstate\n";
    const GameRun scripted = run("--seed 7 --save " + dir.file("save.db") + " --script " + script);
    ASSERT_EQ(scripted.status, 0) << scripted.errors;
    ASSERT_EQ(scripted.lines.size(), 1u);

    const std::string digest = shippedDigest();
    // Two records: the last one is the default; a line number picks the other.
    const std::string events = writeEvents({R"({"time":1700000000,"level":1,"event":"start","code":0})",
                                            record({{384, 678}}, digest), record(kThreeTaps, digest)});
    const GameRun replayed = run("--replay " + events);
    ASSERT_EQ(replayed.status, 0) << replayed.errors;
    ASSERT_EQ(replayed.lines.size(), 4u) << "a line after each tap and one at the end";
    EXPECT_EQ(replayed.lines.back(), scripted.lines[0]);
    EXPECT_TRUE(has(replayed.errors, "from line 3 of")) << replayed.errors;

    const GameRun first = run("--replay " + events + ":2");
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(first.lines.size(), 2u);
    EXPECT_NE(first.lines.back(), scripted.lines[0]) << "one tap is not three";
}

TEST_F(Replay, ARecordThatCannotBePlayedIsRefused) {
    const std::string digest = shippedDigest();
    const std::string events = writeEvents({R"({"time":1700000000,"level":1,"event":"start","code":0})",
                                            record(kThreeTaps, digest), "not json"});
    const std::string startOnly = dir.file("starts.jsonl");
    std::ofstream(startOnly) << R"({"time":1700000000,"level":1,"event":"start","code":0})" << "\n";
    const std::string other = dir.file("other");
    ASSERT_TRUE(engine::FileUtils::createDirectories(other + "/level"));
    std::ofstream(other + "/level/levels.json") << R"({"levels":[]})";
    struct Case {
        std::string flags;
        std::string message;
    } cases[] = {
        {"--replay " + dir.file("missing.jsonl"), "no such file"},
        {"--replay " + events + ":1", "line 1 of " + events + " is not a level record: a \"start\" line"},
        {"--replay " + events + ":3", "is not a level record: not a JSON object"},
        {"--replay " + events + ":9", "has 3 lines, not 9"},
        {"--replay " + startOnly, "holds no level record"},
        {"--content " + other + " --replay " + events + ":2", "was recorded on another level file (sha256 " + digest},
        {"--replay " + events + " --script x", "leave out --script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const GameRun refused = run(c.flags);
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.lines.empty());
        EXPECT_TRUE(has(refused.errors, c.message)) << refused.errors;
    }
}
