// The shared front-end flags: what each parses to, and bad command lines refused.
#include "engine/app/HeadlessRunner.h"
#include "engine/app/RunOptions.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;

// Feeds command lines to the option parser and runs a small application without a window. The
// helper puts a program name in front, since parsing expects it as the first argument, and passes
// back the parser's result: -1 to carry on, 0 after a help request, 2 for a refused command line.
// The runner's test then checks frame counts and exit codes.
int parse(std::vector<const char*> args, RunOptions& options) {
    args.insert(args.begin(), "gleamora");
    return parseRunOptions(static_cast<int>(args.size()), args.data(), options);
}

TEST(RunOptionsTest, EveryFlag) {
    RunOptions o;
    // A preset root shows that the first --content replaces the defaults, while further ones add
    // to the list.
    o.contentRoots = {"default"};
    ASSERT_EQ(parse({"--content", "a", "--content", "b", "--save", "s.db", "--seed", "42", "--screenshot", "x.png",
                     "--frames", "30"},
                    o),
              -1);
    EXPECT_EQ(o.contentRoots, (std::vector<std::string>{"a", "b"}));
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
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_EQ(o.frames, 0);
}

TEST(RunOptionsTest, BadCommandLinesAreRefused) {
    for (std::vector<const char*> bad : {std::vector<const char*>{"--screenshot", "x.png"},  // needs --frames
                                         {"--frames", "-3"},
                                         {"--seed", "many"},
                                         {"--no-such-flag"}}) {
        // Fresh options for each line, so that nothing parsed from one bad line affects the next.
        RunOptions o;
        EXPECT_EQ(parse(bad, o), 2) << bad[0];
    }
    RunOptions o;
    EXPECT_EQ(parse({"--help"}, o), 0);
}

class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        // The callback captures the application, so the application has to outlive the scene.
        scene->schedule([this](float) { ++updates; }, "count");
        Director::getInstance()->runWithScene(scene);
        return launchOk;
    }
    bool launchOk = true;
    int updates = 0;
};

TEST(HeadlessRunnerTest, RunsTheFramesAskedFor) {
    // Clears whatever director state an earlier test left in this process.
    Director::getInstance()->reset();
    CountingApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_EQ(runHeadless(app, 120), 0);
    EXPECT_EQ(app.updates, 120);
    // The runner leaves no scene behind, so the same application can be launched again below.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    app.launchOk = false;
    EXPECT_EQ(runHeadless(app, 10), 1);
}

}  // namespace
