// The record of a level: what the recorder keeps of a level played and left, and the record's
// line read back field for field.
#include "game/drive/LevelRecorder.h"
#include "tests/game/scenes/PlayFlowSupport.h"

#include <gtest/gtest.h>

using namespace flowtest;

namespace {

/// A recording host that hands the level events to a recorder, as the desktop host does.
class RecorderHost : public RecordingHost {
public:
    // Not owned. While it is null, events go to the base host only.
    LevelRecorder* recorder = nullptr;
    std::string lastFields;
    // The base class records the call first, so the usual call log stays complete. The method name
    // is compared as text, and only level log events go on to the recorder.
    void callStaticVoidMethodWithIntAndInt(const char* classPath, const char* method, int a, int b) override {
        RecordingHost::callStaticVoidMethodWithIntAndInt(classPath, method, a, b);
        if (recorder && std::string(method) == "sendLevelLog") lastFields = recorder->onLevelEvent(a, b);
    }
};

}  // namespace

TEST_F(PlayFlowTest, ALevelLeftIsRecordedWithItsInputAndStocks) {
    // The recorder's callback pushes into this list by reference, so the list is declared first
    // and outlives the recorder.
    std::vector<LevelRecord> left;
    LevelRecorder recorder([] { return std::string("digest"); }, [&](const LevelRecord& r) { left.push_back(r); });
    ASSERT_TRUE(catalogue.loadFromText(levelFileJson(endlessLevel(5)), "test level"));
    RecorderHost recording;
    recording.recorder = &recorder;
    // The host has to be in place before the driver starts the level, because the start event is
    // what opens the record.
    NuboBridge::setHost(&recording);
    data()->setTotalGold(42);
    data()->decreaseBooster(BoosterType::Shuffler);
    engine::Random::shared().seed(9);
    // Five draws are thrown away so that the expected count is neither zero nor the count after
    // the board's fill, which would show a record taken too late.
    engine::Random::shared().discard(5);
    HeadlessDriver driver;
    const bool bomb[3] = {false, true, false};
    std::string error;
    ASSERT_TRUE(driver.start(catalogue, 1, bomb, &error)) << error;
    ASSERT_NE(recorder.openRecord(), nullptr) << "the start opened a record";
    ASSERT_TRUE(driver.tap(0, 0).accepted);
    driver.sendBack();  // the pause dialog: a key, down and up
    driver.runUntilRest();
    // The level is neither won nor lost here, so this call closes the record and hands it to
    // `left`.
    recorder.closeAsLeft();

    ASSERT_EQ(left.size(), 1u);
    const LevelRecord& r = left[0];
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.random.seed, 9u);
    EXPECT_EQ(r.random.draws, 5u) << "the generator before the fill";
    EXPECT_EQ(r.levels, "digest");
    EXPECT_FALSE(r.bonus[0]);
    EXPECT_TRUE(r.bonus[1]);
    EXPECT_EQ(r.gold, 42);
    EXPECT_EQ(r.boosters[1], 2);
    using Kind = LevelRecord::Input::Kind;
    // The tap gives Down and Up, and the back key gives two Key entries, first on, then off.
    ASSERT_EQ(r.input.size(), 4u);
    EXPECT_EQ(r.input[0].kind, Kind::Down);
    EXPECT_EQ(r.input[1].kind, Kind::Up);
    EXPECT_EQ(r.input[0].frame, r.input[1].frame) << "a driver's tap begins and ends in one frame";
    EXPECT_EQ(r.input[2].kind, Kind::Key);
    EXPECT_TRUE(r.input[2].on);
    EXPECT_EQ(r.input[3].code, static_cast<int>(engine::KeyCode::Back));
    EXPECT_FALSE(r.input[3].on);
    EXPECT_GT(r.input[2].frame, r.input[0].frame);
    EXPECT_GT(r.frames, r.input[3].frame) << "the frames count on to the moment it was left";
    // The host is a local of this test, so the bridge lets go of it before it is destroyed.
    NuboBridge::setHost(nullptr);
}

TEST(LevelRecord, ALineReadsBackAsItWasWritten) {
    LevelRecord r;
    r.level = 12;
    // The seed is above 2147483647, the largest signed 32-bit value, and the draw count does not
    // fit in 32 bits at all, so a reader that narrowed either number would be caught.
    r.random = {4000000000u, 123456789012ull};
    r.levels = "abc";
    r.bonus[2] = true;
    r.gold = 7;
    r.boosters[4] = 9;
    r.frames = 999;
    using Kind = LevelRecord::Input::Kind;
    // The entries name only the values their kind uses and leave the rest at their defaults, so
    // the round trip covers both set and unset values.
    r.input = {{10, Kind::Down, 0.1f, 1355.75f}, {11, Kind::Move, 3.3333333f, 2}, {12, Kind::Up, 4, 5},
               {13, Kind::Cancel}, {14, Kind::Key, 0, 0, 35, true}, {15, Kind::Scroll, 6, 7, 0, false, -2.5f},
               {16, Kind::Video, 0, 0, 8002, false}, {17, Kind::Hover, 8, 9}};
    // jsonFields() gives only the inside of an object, so the test adds the leading fields and the
    // closing brace to make a whole line.
    const std::string line = R"({"time":1,"level":12,"event":"win","code":1,)" + r.jsonFields() + "}";
    LevelRecord back;
    std::string why;
    ASSERT_TRUE(LevelRecord::fromLine(line, back, &why)) << why << ": " << line;
    // Writing the record out again compares all the written fields at once; the checks after it
    // look at two values directly, where rounding or narrowing would show.
    EXPECT_EQ(back.jsonFields(), r.jsonFields());
    EXPECT_EQ(back.random.draws, 123456789012ull);
    EXPECT_EQ(back.input[1].x, 3.3333333f) << "a point comes back to the bit";

    struct Case {
        std::string line;
        const char* why;
    } bad[] = {
        {R"({"time":1,"level":1,"event":"start","code":0})", "a \"start\" line"},
        {"{", "not a JSON object"},
        {R"({"level":1,"input":[]})", "a field missing"},
        {R"({"time":1,"level":12,"event":"win","code":1,)" + r.jsonFields().replace(r.jsonFields().find("\"up\""), 4, "\"jump\"") + "}",
         "input 3 cannot be read"},
    };
    // The last bad line is the good one with its "up" input renamed. That input has index 2 and
    // the message says 3, so messages count inputs from one.
    for (const Case& c : bad) {
        EXPECT_FALSE(LevelRecord::fromLine(c.line, back, &why)) << c.line;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}
