// The shared front-end flags: what each parses to, and bad command lines refused.
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessRunner.h"
#include "engine/runtime/RunOptions.h"
#include "engine/scene/Scene.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

using namespace engine;

// Feeds made-up command lines to the option parser and checks the options it fills in, the code it
// returns and the text it prints, then tries the number reader and a run without a window. The
// helper puts a program name in slot 0, as in a real argv, so the tests list just their flags. A
// result of -1 means the program may go on, 0 that it is finished after printing help, and 2 that
// the command line was refused. The last test launches a small application that counts its own
// updates and compares the count with the frames asked for.
int parse(std::vector<const char*> args, RunOptions& options) {
    args.insert(args.begin(), "gleamora");
    return parseRunOptions(static_cast<int>(args.size()), args.data(), options);
}

TEST(RunOptionsTest, EveryFlag) {
    RunOptions o;
    // A preset root shows that folders from the command line go in front of what is already there
    // instead of replacing it.
    o.contentRoots = {"default"};
    testsupport::TempDir dir;
    const std::string a = dir.file("a"), b = dir.file("b");
    // The folders have to exist before parsing, because --content refuses a path that is not a
    // folder.
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    // An assertion, since the checks below mean nothing after a refusal. The c_str pointers stay
    // valid because a and b outlive the call.
    ASSERT_EQ(parse({"--content", a.c_str(), "--content", b.c_str(), "--save", "s.db", "--seed", "42", "--screenshot",
                     "x.png", "--frames", "30", "--size", "1920x1080"},
                    o),
              -1);
    EXPECT_EQ(o.windowWidth, 1920);
    EXPECT_EQ(o.windowHeight, 1080);
    EXPECT_EQ(o.contentRoots, (std::vector<std::string>{a, b, "default"})) << "own folders first, built-in after";
    EXPECT_EQ(o.savePath, "s.db");
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.screenshot, "x.png");
    EXPECT_EQ(o.frames, 30);
    EXPECT_FALSE(o.headless);
}

TEST(RunOptionsTest, DefaultsStayWhenFlagsAreAbsent) {
    RunOptions o;
    o.contentRoots = {"default"};
    ASSERT_EQ(parse({"--headless"}, o), -1);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.contentRoots, (std::vector<std::string>{"default"}));
    // An absent seed stays unset, so it can be told apart from a seed of 0.
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_EQ(o.frames, 0);
}

TEST(RunOptionsTest, BadCommandLinesAreRefusedWithOneNamedMessage) {
    testsupport::TempDir dir;
    const std::string missing = dir.file("missing");
    // Each row pairs a command line with a piece of text its message must contain: the flag at
    // fault or what is wrong with the value.
    const struct {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--screenshot", "x.png"}, "--frames"},  // needs --frames
        {{"--frames", "-3"}, "--frames"},
        {{"--seed", "many"}, "--seed"},
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"--content", missing.c_str()}, "is not a folder"},
        {{"--size", "wide"}, "is not WxH"},
        {{"--size", "0x100"}, "is not WxH"},
    };
    for (const auto& c : cases) {
        // Fresh options for each row, so nothing set by one bad line reaches the next.
        RunOptions o;
        testing::internal::CaptureStderr();
        // parse takes its list by value, so c.args[0] is still the first flag here and not the
        // program name.
        EXPECT_EQ(parse(c.args, o), 2) << c.args[0];
        const std::string err = testing::internal::GetCapturedStderr();
        // rfind with position 0 can match only at the start, so this checks the prefix of the
        // message.
        EXPECT_EQ(err.rfind("gleamora: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // One line break means one message, even when a command line could be faulted in several
        // ways.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    RunOptions o;
    testing::internal::CaptureStdout();
    // Help is not an error: it returns 0 and its text goes to standard output, not to standard
    // error.
    EXPECT_EQ(parse({"--help"}, o), 0);
    const std::string help = testing::internal::GetCapturedStdout();
    EXPECT_NE(help.find("searched before the built-in ones"), std::string::npos) << help;
}

// The whole text has to be a number within the bounds, both ends included: 1 and 240 pass, 0 and
// 241 do not. A leading blank, a trailing letter, a fraction and a number too long for any integer
// type are refused as well.
TEST(RunOptionsTest, WholeNumbersInARange) {
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"1", true, 1}, {"240", true, 240}, {"0", false, 0},     {"241", false, 0},
                 {"-1", false, 0}, {"abc", false, 0}, {"1.5", false, 0}, {"", false, 0},
                 {"7x", false, 0}, {" 4", false, 0}, {"99999999999999999999", false, 0}};
    for (const auto& c : cases) {
        // -7 lies outside the range, so a value written despite an error would show.
        int value = -7;
        const std::string error = readWholeNumber("level", c.text, 1, 240, value);
        if (c.ok) {
            EXPECT_EQ(error, "") << c.text;
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_EQ(error, "level must be a whole number from 1 to 240") << c.text;
            EXPECT_EQ(value, -7) << c.text << ": unchanged";
        }
    }
}

// Puts a scene with a per-frame callback in place before it reports whether the launch worked, so
// a failed launch still leaves a scene behind it. The callback holds a pointer to the application,
// which therefore has to outlive the scene.
class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        scene->schedule([this](float) { ++updates; }, "count");
        Director::getInstance()->runWithScene(scene);
        return launchOk;
    }
    bool launchOk = true;
    int updates = 0;
};

TEST(HeadlessRunnerTest, RunsTheFramesAskedFor) {
    // Starts from an empty director, whatever ran before in this process.
    Director::getInstance()->reset();
    CountingApp app;
    // Constructing the object is enough to make it the current application.
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_EQ(runHeadless(app, 120), 0);
    EXPECT_EQ(app.updates, 120);
    // The runner takes the scene down before it returns, so the callback cannot outlive app.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    app.launchOk = false;
    // A refused launch comes back as exit code 1.
    EXPECT_EQ(runHeadless(app, 10), 1);
}

}  // namespace
