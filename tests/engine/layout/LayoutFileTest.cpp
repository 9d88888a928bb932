// Layout-file parsing: track collection by node path, key-frame sampling, animation ranges.
#include "engine/layout/internal/LayoutFile.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::layout;

namespace {

// Parses small JSON texts with LayoutFile::parse and checks the tracks, animation ranges and error
// messages that come out. Several tests share this layout: its first child, star, has four kinds
// of track, and its second has no name but holds the node inner with a fifth. findTrack picks a
// track by property and node path, and sampleTrack then gives its value at a frame. The other
// tests parse short texts of their own, for default ranges, refused files and colours.
const char* kLayout = R"({
  "root": { "name": "root", "children": [
    { "name": "star", "tracks": {
        "position": [[0, [0, 0]], [10, [100, 50]]],
        "opacity":  [[0, 0], [20, 200, "step"], [30, 255]],
        "visible":  [[0, false], [5, true]],
        "frame":    [{"frame": 0, "value": "a.png"}, {"frame": 15, "value": "b.png"}] } },
    { "children": [ { "name": "inner", "tracks": { "scale": [[4, 2], [8, [1, 3], "quadIn"], [12, 1]] } } ] }
  ] },
  "timeline": { "animations": { "intro": [0, 10], "loop": [10, 30] } }
})";

// Matches the property and the whole path, which starts below the root. The result points into
// `f`, so the parsed file must outlive it; null means no such track.
const Track* findTrack(const LayoutFile& f, TrackProperty p, std::vector<std::string> path) {
    for (const Track& t : f.timeline.tracks)
        if (t.property == p && t.nodePath == path) return &t;
    return nullptr;
}

TEST(LayoutFileTest, CollectsTracksAndRanges) {
    std::string error;
    auto f = LayoutFile::parse(kLayout, "test.csb", error);
    ASSERT_NE(f, nullptr) << error;
    // The layout gives no duration, so 30 is worked out; it is both the last key frame, on
    // opacity, and the end of "loop".
    EXPECT_EQ(f->timeline.duration, 30);
    EXPECT_EQ(f->timeline.tracks.size(), 5u);
    ASSERT_EQ(f->timeline.animations.count("intro"), 1u);
    EXPECT_EQ(f->timeline.animations.at("loop").from, 10);
    EXPECT_EQ(f->timeline.animations.at("loop").to, 30);
    // A node without a name goes into the path as # and its index among its siblings, counted from
    // 0: star is 0, the nameless one 1.
    EXPECT_NE(findTrack(*f, TrackProperty::Scale, {"#1", "inner"}), nullptr);
}

// v0 and v1 are the first two numbers of the sampled value. A track with one number, such as
// opacity, expects 0 in v1, while a scale given as one number fills both.
struct SampleCase {
    TrackProperty property;
    std::vector<std::string> path;
    float frame;
    float v0, v1;
};

class TrackSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(TrackSampleTest, ValueAtFrame) {
    std::string error;
    auto f = LayoutFile::parse(kLayout, "test.csb", error);
    ASSERT_NE(f, nullptr) << error;
    const SampleCase& c = GetParam();
    const Track* t = findTrack(*f, c.property, c.path);
    ASSERT_NE(t, nullptr);
    SampledValue v = sampleTrack(*t, c.frame);
    EXPECT_NEAR(v.value[0], c.v0, 1e-4) << "frame " << c.frame;
    EXPECT_NEAR(v.value[1], c.v1, 1e-4) << "frame " << c.frame;
}

// Position at 5 is halfway from (0, 0) to (100, 50). An easing name applies from its own key to
// the next: opacity climbs evenly to 200 at frame 20, then "step" holds it until 30. Scale at 10
// is halfway from key 8 to key 12, and quadIn turns 0.5 into 0.25, so y is 3 - 2 * 0.25 = 2.5.
INSTANTIATE_TEST_SUITE_P(
    Frames, TrackSampleTest,
    ::testing::Values(SampleCase{TrackProperty::Position, {"star"}, 0, 0, 0},
                      SampleCase{TrackProperty::Position, {"star"}, 5, 50, 25},
                      SampleCase{TrackProperty::Position, {"star"}, 10, 100, 50},
                      SampleCase{TrackProperty::Position, {"star"}, 25, 100, 50},  // holds the last
                      SampleCase{TrackProperty::Opacity, {"star"}, 10, 100, 0},
                      SampleCase{TrackProperty::Opacity, {"star"}, 25, 200, 0},  // "step" holds
                      SampleCase{TrackProperty::Opacity, {"star"}, 30, 255, 0},
                      SampleCase{TrackProperty::Scale, {"#1", "inner"}, 0, 2, 2},  // holds the first
                      SampleCase{TrackProperty::Scale, {"#1", "inner"}, 6, 1.5f, 2.5f},
                      SampleCase{TrackProperty::Scale, {"#1", "inner"}, 10, 1 - 0 * 0.25f, 3 - 2 * 0.25f}),
    [](const ::testing::TestParamInfo<SampleCase>& info) { return "case" + std::to_string(info.index); });

// Flags and names cannot be blended, so the earlier key's value stays until the next key is
// reached exactly: frame 4.9 is still false and frame 5 is true.
TEST(LayoutFileTest, HeldTracksStepAtTheirKeyFrames) {
    std::string error;
    auto f = LayoutFile::parse(kLayout, "test.csb", error);
    ASSERT_NE(f, nullptr);
    const Track* visible = findTrack(*f, TrackProperty::Visible, {"star"});
    ASSERT_NE(visible, nullptr);
    EXPECT_FALSE(sampleTrack(*visible, 4.9f).flag);
    EXPECT_TRUE(sampleTrack(*visible, 5).flag);
    const Track* frame = findTrack(*f, TrackProperty::Frame, {"star"});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(*sampleTrack(*frame, 14).text, "a.png");
    EXPECT_EQ(*sampleTrack(*frame, 15).text, "b.png");
}

TEST(LayoutFileTest, DefaultAnimationCoversTheWholeTimeline) {
    std::string error;
    // With no timeline section at all, one animation is made up under this name, and its end is
    // the last key frame, 40.
    auto f = LayoutFile::parse(R"({"root": {"tracks": {"rotation": [[0, 0], [40, 90]]}}})", "x.csb", error);
    ASSERT_NE(f, nullptr) << error;
    ASSERT_EQ(f->timeline.animations.count("animation0"), 1u);
    EXPECT_EQ(f->timeline.animations.at("animation0").to, 40);
}

TEST(LayoutFileTest, MalformedFilesAreRefusedWithAReason) {
    std::string error;
    // The text breaks off in the middle of the object, and the message has to say at which offset.
    EXPECT_EQ(LayoutFile::parse("{ \"root\": ", "bad.csb", error), nullptr);
    EXPECT_NE(error.find("offset"), std::string::npos);
    EXPECT_EQ(LayoutFile::parse("[1, 2]", "bad.csb", error), nullptr);
    // Odd numbers where whole ones are expected are read or skipped, never trusted blindly.
    auto odd = LayoutFile::parse(R"({"root": {}, "timeline": {"duration": 12.6, "animations": {"a": [0.5, 3]}}})",
                                 "odd.csb", error);
    ASSERT_NE(odd, nullptr) << error;
    // The odd numbers are treated differently: a duration of 12.6 is rounded to 13, while a range
    // starting at 0.5 is dropped. The file itself still loads.
    EXPECT_EQ(odd->timeline.duration, 13);
    EXPECT_EQ(odd->timeline.animations.count("a"), 0u);
    // This is well-formed JSON, so the refusal is about the absent root, and the message must name
    // it.
    EXPECT_EQ(LayoutFile::parse("{\"nodes\": {}}", "bad.csb", error), nullptr);
    EXPECT_NE(error.find("root"), std::string::npos);
}

TEST(LayoutFileTest, ColoursReadAsHexOrTriples) {
    rapidjson::Document d;
    d.Parse(R"(["#ff8000", [1, 2, 300], "#12", 5, [0.4, 127.6, -3]])");
    Color3B c;
    ASSERT_TRUE(readColor(d[0], c));
    // Hex digits are read in pairs: ff is 255, 80 is 128 and 00 is 0.
    EXPECT_EQ(c, Color3B(255, 128, 0));
    ASSERT_TRUE(readColor(d[1], c));
    // 300 does not fit a byte and is held at 255; -3 in the last entry is held at 0 in the same
    // way.
    EXPECT_EQ(c, Color3B(1, 2, 255));
    // Too few hex digits and a bare number are both reported by the return value, so a caller has
    // to check it before using the colour.
    EXPECT_FALSE(readColor(d[2], c));
    EXPECT_FALSE(readColor(d[3], c));
    ASSERT_TRUE(readColor(d[4], c));  // numbers that are not whole are rounded, not refused
    EXPECT_EQ(c, Color3B(0, 128, 0));
}

}  // namespace
