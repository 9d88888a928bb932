// The desktop host: the reward-video stand-in card (its countdown, its skip, its one report on a
// later frame, the input it keeps from the game), analytics lines, the exit prompt, the version
// and the ads it says it does not have.
#include "bridges/desktop/AdCard.h"
#include "bridges/desktop/DesktopHost.h"
#include "bridges/desktop/ExitPrompt.h"
#include "bridges/desktop/PageOpener.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Text.h"
#include "game/progress/AdsControl.h"
#include "game/progress/NuboBridge.h"
#include "game/ui/dialogs/MessageBoxDialog.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/engine/support/EnvVar.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using enginetest::kFrame;

// The tests turn seconds into frame counts with this, so it has to match the step that frames()
// advances by.
constexpr int kFramesPerSecond = 60;
// The card's whole life when nobody skips it: the countdown, then its slide out.
const int kCardFrames = AdCard::kSeconds * kFramesPerSecond + static_cast<int>(Popup::kCloseDuration * 60) + 2;

// A file that cannot be opened gives an empty list rather than a failure; the page opener test
// relies on that while it waits for its record to appear.
std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs a DesktopHost behind NuboBridge with its outside effects replaced: the log goes to a
// temporary folder, the quit question gets a preset answer and pages open nowhere. Both reward
// receivers are set for every test, so a result that reaches the wrong one shows up.
class DesktopHostTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
        // The lambda reads quitAnswer when it is called, so a test can change the answer between
        // two prompts.
        host = std::make_unique<DesktopHost>(dir.file("state/gleamora/events.jsonl"), [this] {
            ++prompts;
            return quitAnswer;
        });
        host->setPageOpener([](const std::string&, std::string*) { return true; });  // never a real browser
        NuboBridge::setHost(host.get());
        NuboBridge::_moveVideoReward = [this](bool completed) { results.push_back(completed); };
        NuboBridge::_storeVideoReward = [this] { ++storeRewards; };
    }
    void TearDown() override {
        // The receivers capture this fixture and the bridge holds a plain pointer to the host, so
        // all three are cleared before the host is destroyed.
        NuboBridge::_moveVideoReward = nullptr;
        NuboBridge::_storeVideoReward = nullptr;
        NuboBridge::setHost(nullptr);
        host.reset();
        // The fixed time is global state; left in place, it would reach whichever test runs next.
        engine::setWallClockForTesting(std::nullopt);
        EngineFixture::TearDown();
    }
    // Queues both halves of the key press; a test has to run frames afterwards for them to be
    // handled.
    void pressBack() {
        director()->queueKey(engine::KeyCode::Escape, true);
        director()->queueKey(engine::KeyCode::Escape, false);
    }

    testsupport::TempDir dir;
    std::unique_ptr<DesktopHost> host;
    // One entry for each result that reaches the play scene's receiver, in order of arrival: true
    // for watched, false for not.
    std::vector<bool> results;
    int storeRewards = 0;
    int prompts = 0;
    bool quitAnswer = false;
};

TEST_F(DesktopHostTest, TheCardCountsDownAndThenReportsAWatchedVideoOnALaterFrame) {
    EXPECT_TRUE(NuboBridge::hasRewardVideoAds());
    NuboBridge::showRewardVideoAds(kRewardVideoTagMoves);
    AdCard* card = host->getAdCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getParent(), scene);
    EXPECT_EQ(card->getLocalZOrder(), AdCard::kZOrder);
    EXPECT_FALSE(NuboBridge::hasRewardVideoAds()) << "one video at a time";

    std::vector<int> shown;
    // Stops at the first result; the bound keeps a card that never reports from hanging the test,
    // which then fails on the checks below.
    for (int frame = 0; frame < kCardFrames && results.empty(); ++frame) {
        // The host is asked first because card is a raw pointer that must not be read once the
        // host has let go of it. A value is stored only when it changes, so hundreds of frames
        // leave just the six entries 5 to 0.
        if (host->getAdCard() && (shown.empty() || shown.back() != card->getSecondsLeft()))
            shown.push_back(card->getSecondsLeft());
        frames(1);
        // By now frame + 1 frames have run. With a countdown of 5 seconds the limit is 300, so
        // results must still be empty after frame 298, the 299th to run.
        if (frame + 1 < AdCard::kSeconds * kFramesPerSecond) {
            EXPECT_TRUE(results.empty()) << frame;
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(host->getAdCard(), nullptr);
    frames(120);
    EXPECT_EQ(results.size(), 1u) << "reported once";
    EXPECT_TRUE(NuboBridge::hasRewardVideoAds());
}

TEST_F(DesktopHostTest, EscapeSkipsTheCardAndReportsNotWatched) {
    // Both listeners hang on the scene itself, below the card, and count whatever the card lets
    // through.
    int gameKeys = 0, gameTouches = 0;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](engine::KeyCode, engine::Event*) { ++gameKeys; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true to claim it.
    touches->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++gameTouches, true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);

    NuboBridge::showRewardVideoAds(kRewardVideoTagMoves);
    // That is 1.5 seconds into the countdown, so the card is still well short of closing by
    // itself.
    frames(90);
    director()->queueTap({384, 678});
    director()->queueTap({20, 20});
    pressBack();
    frames(1);
    EXPECT_TRUE(results.empty()) << "the result comes on a later frame";
    // Half a second more brings the card to about 2 of its 5 seconds, so the false result can only
    // come from the skip.
    frames(30);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(gameKeys, 0) << "the back key that skipped the card reached nothing below it";
    EXPECT_EQ(gameTouches, 0) << "the card kept every touch";
    EXPECT_EQ(host->getAdCard(), nullptr);
    // Six seconds outlast the whole countdown: a skipped card that went on counting would deliver
    // a second result here.
    frames(6 * kFramesPerSecond);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(DesktopHostTest, TheStorePaysAWatchedOrSkippedVideoAndTheCardReportsItsTag) {
    // The skip reports completed as false, yet the store's receiver takes no flag, so it is paid
    // all the same.
    NuboBridge::showRewardVideoAds(kRewardVideoTagStore);
    frames(10);
    pressBack();
    frames(30);
    EXPECT_EQ(storeRewards, 1) << "the store pays whatever the flag says";
    EXPECT_TRUE(results.empty()) << "tag 8001 is not the play scene's";
}

TEST_F(DesktopHostTest, RequestsTheCardCannotServeAreReportedNotWatched) {
    NuboBridge::showRewardVideoAds(kRewardVideoTagMoves);
    NuboBridge::showRewardVideoAds("second", kRewardVideoTagMoves);  // one is already showing
    EXPECT_TRUE(results.empty());
    frames(1);
    // This false answers the second request; the first card is still showing and has reported
    // nothing yet.
    EXPECT_EQ(results, std::vector<bool>{false});

    // The scene goes away under the card: the video was not watched.
    director()->replaceScene(engine::Scene::create());
    frames(2);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_EQ(host->getAdCard(), nullptr);

    director()->reset();  // no scene at all
    // Even with nowhere to put a card the request gets its answer, so three requests end in three
    // results and none is left open.
    NuboBridge::showRewardVideoAds(kRewardVideoTagMoves);
    frames(1);
    EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
}

TEST_F(DesktopHostTest, LevelEventsAreAppendedAsJsonLines) {
    // A fixed clock makes the time field predictable, so whole lines can be compared.
    engine::setWallClockForTesting(1700000000);
    NuboBridge::sendUMEvent(3, kLevelEventStarted);
    NuboBridge::sendUMEvent(3, kLevelEventLost);
    engine::setWallClockForTesting(1700000042);
    NuboBridge::sendUMEvent(3, kLevelEventStarted);
    NuboBridge::sendUMEvent(3, kLevelEventWon);
    // Code 7 is none of start, win or loss: the line names it "other" and keeps the number.
    NuboBridge::sendUMEvent(12, 7);
    EXPECT_EQ(readLines(host->analytics().path()),
              (std::vector<std::string>{
                  R"({"time":1700000000,"level":3,"event":"start","code":0})",
                  R"({"time":1700000000,"level":3,"event":"loss","code":2})",
                  R"({"time":1700000042,"level":3,"event":"start","code":0})",
                  R"({"time":1700000042,"level":3,"event":"win","code":1})",
                  R"({"time":1700000042,"level":12,"event":"other","code":7})",
              }));
    // A second host (the next run of the game) appends to the same file.
    AnalyticsLog again(host->analytics().path());
    EXPECT_TRUE(again.append(4, 0, 1700000100));
    EXPECT_EQ(readLines(host->analytics().path()).size(), 6u);
}

TEST_F(DesktopHostTest, AnalyticsThatCannotBeWrittenLeaveTheGameAlone) {
    // The temporary stream closes at the end of this statement, so a regular file already stands
    // where the log would need a folder.
    std::ofstream(dir.file("blocker")) << "a file where the folder would go";
    AnalyticsLog blocked(dir.file("blocker/gleamora/events.jsonl"));
    EXPECT_FALSE(blocked.append(1, 0, 0));
    // An empty path is also what defaultPath() gives when neither environment variable is set.
    AnalyticsLog nowhere("");
    EXPECT_FALSE(nowhere.append(1, 0, 0));
}

TEST_F(DesktopHostTest, AnalyticsRefuseWhatIsNotARegularFile) {
    // A FIFO with a reader would take the line, one without would block the open: both are refused
    // at once, as are a device and a folder, each with one message, and play goes on.
    const std::string lonely = dir.file("lonely.fifo"), read = dir.file("read.fifo");
    ASSERT_EQ(::mkfifo(lonely.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(read.c_str(), 0600), 0);
    // Without O_NONBLOCK, opening a FIFO for reading waits for a writer. The descriptor stays open
    // through the loop so that this FIFO really has a reader.
    const int reader = ::open(read.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const struct {
        std::string path;
        const char* why;
    } cases[] = {{lonely, "not a regular file"}, {read, "not a regular file"}, {"/dev/null", "not a regular file"},
                 {dir.path(), "a folder, not a file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        AnalyticsLog log(c.path);
        // The capture spans both appends, so comparing it with a single message also proves that
        // the second refusal is silent.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(log.append(1, 0, 0));
        EXPECT_FALSE(log.append(1, 1, 0));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "desktop host: cannot append level events to " + c.path + ": " + c.why + "; playing on\n");
    }
    char byte;
    // With no writer and nothing buffered, a FIFO reads as end of file, which is 0; a line written
    // earlier would give 1.
    EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing was written into the FIFO";
    ::close(reader);
}

TEST(DesktopHostAnalyticsPath, FollowsTheStateFolderRules) {
    struct Case {
        const char* state;
        const char* home;
        std::string expected;
    };
    // Only an absolute state folder is used. Unset, empty and relative values all fall back to
    // .local/state under the home folder, and with no home either the path is empty.
    const Case cases[] = {
        {"/var/tmp/state", "/home/ada", "/var/tmp/state/gleamora/events.jsonl"},
        {nullptr, "/home/ada", "/home/ada/.local/state/gleamora/events.jsonl"},
        {"", "/home/ada", "/home/ada/.local/state/gleamora/events.jsonl"},
        {"relative/state", "/home/ada", "/home/ada/.local/state/gleamora/events.jsonl"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // A null value stands for an unset variable, which is a different case from an empty one.
        // Both objects live for one pass of the loop.
        testsupport::EnvVar state("XDG_STATE_HOME", c.state);
        testsupport::EnvVar home("HOME", c.home);
        EXPECT_EQ(AnalyticsLog::defaultPath(), c.expected) << (c.state ? c.state : "(unset)");
    }
}

TEST_F(DesktopHostTest, TheExitPromptQuitsOnYesOnly) {
    quitAnswer = false;
    NuboBridge::exitCP();
    EXPECT_EQ(prompts, 1);
    // The "no" answer is checked before the second prompt, since after a "yes" the director is
    // ended for good in this test.
    EXPECT_FALSE(director()->isEnded());
    quitAnswer = true;
    NuboBridge::exitCP();
    EXPECT_EQ(prompts, 2);
    frames(1);
    EXPECT_TRUE(director()->isEnded());
}

TEST(DesktopExitPrompt, WithoutADisplayTheGameGoesOn) {
    // With a display the real box would wait for a click.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is there";
    EXPECT_FALSE(askToQuit());
}

TEST_F(DesktopHostTest, VersionBannerAndTheRest) {
    EXPECT_EQ(NuboBridge::getVersion(), GLEAMORA_VERSION);
    // Said on stderr, and nothing else happens.
    NuboBridge::showBanner();
    NuboBridge::hideBanner();
    NuboBridge::rateApp();
    NuboBridge::showPopWindow();
    NuboBridge::restartApp();
    // Gives anything these calls might have put off to a later frame the chance to show itself
    // before the checks.
    frames(2);
    EXPECT_EQ(host->getAdCard(), nullptr);
    EXPECT_FALSE(director()->isEnded());
    EXPECT_EQ(prompts, 0);
    EXPECT_TRUE(results.empty());
}

TEST_F(DesktopHostTest, SupportOpensTheProjectsPageThroughTheOpenerOrSaysWhatItWouldOpen) {
    std::vector<std::string> opened;
    host->setPageOpener(
        [&](const std::string& url, std::string*) {
            opened.push_back(url);
            return true;
        },
        "https://example.org/gleamora");
    NuboBridge::rateApp();  // the settings' Support button and the rating request ask this
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/gleamora"});
    // The second argument is the page's address; an empty one means there is no page, and the
    // opener must then not be called at all.
    host->setPageOpener([&](const std::string& url, std::string*) {
        opened.push_back(url);
        return true;
    }, "");
    // Collects the text of each message box that is a direct child of the running scene; the casts
    // skip other nodes and boxes whose label is of another type.
    const auto notes = [&] {
        std::vector<std::string> texts;
        for (engine::Node* child : director()->getRunningScene()->getChildren())
            if (auto* box = dynamic_cast<MessageBoxDialog*>(child))
                if (auto* label = dynamic_cast<engine::ui::Text*>(box->_messageLabel)) texts.push_back(label->getString());
        return texts;
    };
    EXPECT_TRUE(notes().empty()) << "a page that opens needs no note";
    NuboBridge::rateApp();  // a build that names no page opens nothing, and says so in the game
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(notes(), std::vector<std::string>{"This copy of the game has no web page to open."});
    EXPECT_FALSE(director()->isEnded());
}

TEST(DesktopPageOpener, StartsXdgOpenWithTheUrlAsItsOneArgumentAndNoShell) {
    testsupport::TempDir dir;
    const std::string record = dir.file("argv");
    {
        std::ofstream fake(dir.file("xdg-open"));
        fake << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << record << ".tmp' && mv '" << record << ".tmp' '"
             << record << "'\n";
    }
    ASSERT_EQ(::chmod(dir.file("xdg-open").c_str(), 0755), 0);
    // The system folders stay on the path because the script needs mv.
    testsupport::EnvVar path("PATH", (dir.path() + ":/usr/bin:/bin").c_str());  // ours first
    testsupport::EnvVar display("DISPLAY", ":99");
    // The space, the semicolon and the $(id) would be split or run by a shell; only a direct start
    // hands them over unchanged as one argument.
    const std::string url = "https://example.org/a b;touch x$(id)";
    std::string why;
    ASSERT_TRUE(openInBrowser(url, &why)) << why;
    // The script runs in a process of its own, so its record is awaited for up to 200 waits of 10
    // ms, about 2 seconds.
    for (int i = 0; i < 200 && readLines(record).empty(); ++i) ::usleep(10000);
    EXPECT_EQ(readLines(record), std::vector<std::string>{"1|" + url + "|"});

    // Both variables have to go, since either one alone would count as a display.
    testsupport::EnvVar noDisplay("DISPLAY", nullptr);
    testsupport::EnvVar noWayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_FALSE(openInBrowser(url, &why));
    EXPECT_NE(why.find("no display"), std::string::npos) << why;
}

// An interstitial the player chose (the store's panel asks whether one is ready, then for one at
// once) is a card; one the game asks for by itself gets none.
TEST_F(DesktopHostTest, AnInterstitialIsAShorterCardOfItsOwnThatPaysNothing) {
    EXPECT_TRUE(NuboBridge::hasInterstitialAd());
    // No frame runs between the question above and this request with no delay; that pairing marks
    // the interstitial as the player's choice.
    AdsControl::delayFullAds(0, 0);
    AdCard* card = host->getAdCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getSecondsLeft(), AdCard::kInterstitialSeconds);
    EXPECT_FALSE(NuboBridge::hasInterstitialAd()) << "one card at a time";
    NuboBridge::showInterstitialAd();  // asked for while a card shows: dropped
    // Long enough for one card and its slide out, and no more: had the dropped request been queued
    // instead, its card would be showing now.
    frames(AdCard::kInterstitialSeconds * kFramesPerSecond + static_cast<int>(Popup::kCloseDuration * 60) + 2);
    EXPECT_EQ(host->getAdCard(), nullptr);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(storeRewards, 0);

    // Escape closes it early.
    EXPECT_TRUE(NuboBridge::hasInterstitialAd());
    NuboBridge::showInterstitialAd();
    ASSERT_NE(host->getAdCard(), nullptr);
    frames(2);
    pressBack();
    frames(20);
    EXPECT_EQ(host->getAdCard(), nullptr);
    EXPECT_TRUE(results.empty());
}

TEST_F(DesktopHostTest, AnInterstitialTheGameAsksForByItselfShowsNoCard) {
    // Each case breaks at least one of the conditions for a card: readiness asked first, no delay,
    // and no frame in between.
    struct Case {
        const char* what;
        bool askedFirst;
        float delay;
        int framesBetween;
    };
    for (const Case& c : {Case{"unasked, at once", false, 0, 0}, Case{"unasked, later", false, 1.2f, 0},
                          Case{"asked, but later", true, 1.2f, 0}, Case{"asked a frame before", true, 0, 1}}) {
        SCOPED_TRACE(c.what);
        if (c.askedFirst) {
            EXPECT_TRUE(NuboBridge::hasInterstitialAd());
        }
        frames(c.framesBetween);
        AdsControl::delayFullAds(c.delay, 0);
        // 120 frames are 2 seconds, past the longest delay of 1.2 seconds (72 frames), so a card
        // that was merely postponed would be caught. Checking after each frame also catches one
        // that shows only briefly.
        for (int i = 0; i < 120; ++i) {
            frames(1);
            ASSERT_EQ(host->getAdCard(), nullptr);
        }
    }
}

}  // namespace
