// The host bridge's game side through the recording host: each operation reaches its host class
// and method with its arguments, queries answer what the host says (false without a host), and
// rewarded-video results reach the store or the play scene only while they are there, once for each
// video the game asked for.
#include "bridges/none/NoneHost.h"
#include "bridges/recording/RecordingHost.h"
#include "game/progress/AdsControl.h"
#include "game/progress/NuboBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class NuboBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { NuboBridge::setHost(&host); }
    void TearDown() override {
        NuboBridge::setHost(nullptr);
        NuboBridge::_storeVideoReward = nullptr;
        NuboBridge::_moveVideoReward = nullptr;
    }
    RecordingHost host;
};

// A headless run plays thousands of levels against one host: its history keeps the latest calls.
TEST_F(NuboBridgeTest, TheRecordingHostKeepsTheLatestCalls) {
    const int levels = static_cast<int>(RecordingHost::kHistoryLimit) * 2;
    for (int level = 1; level <= levels; ++level) NuboBridge::sendUMEvent(level, 0);
    const std::vector<RecordingHost::Call> calls = host.calls();
    ASSERT_EQ(calls.size(), RecordingHost::kHistoryLimit);
    EXPECT_EQ(calls.front().text(), "sendLevelLog " + std::to_string(levels - calls.size() + 1) + " 0");
    EXPECT_EQ(calls.back().text(), "sendLevelLog " + std::to_string(levels) + " 0");
}

TEST_F(NuboBridgeTest, EveryOperationIsOneCallOfItsHostMethod) {
    struct Case {
        std::function<void()> call;
        const char* classPath;
        const char* text;
    };
    const std::string activity = NuboBridge::kAppActivity, ads = NuboBridge::kAdsController,
                      cp = NuboBridge::kCPController;
    const Case cases[] = {
        {[] { NuboBridge::sendUMEvent(3, kLevelEventStarted); }, NuboBridge::kAppActivity, "sendLevelLog 3 0"},
        {[] { NuboBridge::sendUMEvent(12, kLevelEventLost); }, NuboBridge::kAppActivity, "sendLevelLog 12 2"},
        {[] { NuboBridge::restartApp(); }, NuboBridge::kAppActivity, "restartApp"},
        {[] { NuboBridge::hasInterstitialAd(); }, NuboBridge::kAdsController, "hasInterstitial"},
        {[] { NuboBridge::hasRewardVideoAds(); }, NuboBridge::kAdsController, "hasRewardVideoAds"},
        {[] { NuboBridge::showInterstitialAd(); }, NuboBridge::kAdsController, "showInterstitial"},
        {[] { NuboBridge::showRewardVideoAds(8001); }, NuboBridge::kAdsController, "showRewardVideoAds 8001"},
        {[] { NuboBridge::showRewardVideoAds("bonus \"x\"", 8002); }, NuboBridge::kAdsController,
         "showRewardVideoAds \"bonus \\\"x\\\"\" 8002"},
        {[] { NuboBridge::delayShowInterstitialAd(0.5f); }, NuboBridge::kAdsController, "delayShowInterstitial 0.5"},
        {[] { NuboBridge::delayShowInterstitialAd(1.2f, 0); }, NuboBridge::kAdsController,
         "delayShowInterstitial 1.2 0"},
        {[] { AdsControl::delayFullAds(0, 0); }, NuboBridge::kAdsController, "delayShowInterstitial 0 0"},
        {[] { AdsControl::delayFullAds(1.7f, 3); }, NuboBridge::kAdsController, "delayShowInterstitial 1.7 3"},
        {[] { NuboBridge::showBanner(); }, NuboBridge::kAdsController, "showBanner"},
        {[] { NuboBridge::hideBanner(); }, NuboBridge::kAdsController, "hideBanner"},
        {[] { NuboBridge::rateApp(); }, NuboBridge::kCPController, "rateApp"},
        {[] { NuboBridge::exitCP(); }, NuboBridge::kCPController, "exitAlert"},
        {[] { NuboBridge::showPopWindow(); }, NuboBridge::kCPController, "showPopWindow"},
        {[] { NuboBridge::getVersion(); }, NuboBridge::kCPController, "ApkVersion"},
    };
    for (const Case& c : cases) {
        host.clearCalls();
        c.call();
        ASSERT_EQ(host.calls().size(), 1u) << c.text;
        EXPECT_EQ(host.calls()[0].classPath, c.classPath) << c.text;
        EXPECT_EQ(host.calls()[0].text(), c.text);
    }
    EXPECT_EQ(activity, "org/gleamora/host/AppActivity");
    EXPECT_EQ(ads, "org/gleamora/host/AdsController");
    EXPECT_EQ(cp, "org/gleamora/host/CPController");
}

TEST_F(NuboBridgeTest, QueriesAnswerWhatTheHostSays) {
    EXPECT_FALSE(NuboBridge::hasRewardVideoAds());
    EXPECT_FALSE(NuboBridge::hasInterstitialAd());
    EXPECT_EQ(NuboBridge::getVersion(), "");
    host.answerBool("hasRewardVideoAds", true);
    EXPECT_TRUE(NuboBridge::hasRewardVideoAds());
    EXPECT_FALSE(NuboBridge::hasInterstitialAd());
    host.setAdsReady(true);
    EXPECT_TRUE(NuboBridge::hasInterstitialAd());
    host.answerString("ApkVersion", "2.4.1");
    EXPECT_EQ(NuboBridge::getVersion(), "2.4.1");
    host.setAdsReady(false);
    EXPECT_FALSE(NuboBridge::hasRewardVideoAds());
}

TEST_F(NuboBridgeTest, WithoutAHostOrWithTheNoneHostQueriesAreFalseAndCallsDoNothing) {
    NoneHost none;
    for (HostBridge* h : {static_cast<HostBridge*>(nullptr), static_cast<HostBridge*>(&none)}) {
        NuboBridge::setHost(h);
        EXPECT_FALSE(NuboBridge::hasRewardVideoAds());
        EXPECT_FALSE(NuboBridge::hasInterstitialAd());
        EXPECT_EQ(NuboBridge::getVersion(), "");
        NuboBridge::showRewardVideoAds(8001);
        NuboBridge::showRewardVideoAds(nullptr, 8001);
        AdsControl::delayFullAds(0, 0);
        NuboBridge::sendUMEvent(1, kLevelEventWon);
        NuboBridge::exitCP();
    }
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(NuboBridgeTest, RewardedVideoResultsGoToTheirReceiverOnly) {
    std::vector<std::string> paid;
    struct Case {
        bool storeOpen, movesOpen, completed;
        int tag;
        const char* expected;  // what was paid, "" for nothing
    };
    const Case cases[] = {
        {true, false, true, 8001, "store"},
        {true, false, false, 8001, "store"},  // the store pays whatever the flag says
        {false, false, true, 8001, ""},       // the store was closed
        {false, true, true, 8001, ""},
        {false, true, true, 8002, "moves true"},
        {false, true, false, 8002, "moves false"},  // the play scene decides on the flag
        {true, false, true, 8002, ""},
        {true, true, true, 8003, ""},
        {true, true, true, 0, ""},
        {true, true, false, -8001, ""},
    };
    for (const Case& c : cases) {
        paid.clear();
        NuboBridge::_storeVideoReward = c.storeOpen ? std::function<void()>([&] { paid.push_back("store"); })
                                                    : std::function<void()>();
        NuboBridge::_moveVideoReward =
            c.movesOpen ? std::function<void(bool)>([&](bool ok) { paid.push_back(ok ? "moves true" : "moves false"); })
                        : std::function<void(bool)>();
        NuboBridge::showRewardVideoAds(c.tag);
        host.clearCalls();
        host.deliverRewardedVideo(c.completed, c.tag);
        const std::string got = paid.empty() ? "" : paid[0];
        EXPECT_EQ(got, c.expected) << "tag " << c.tag << " completed " << c.completed << " store " << c.storeOpen
                                   << " moves " << c.movesOpen;
        EXPECT_LE(paid.size(), 1u);
    }
    EXPECT_TRUE(host.calls().empty()) << "the host's report is not a call of the game";
}

// The store asks for one video; the ad network reports it twice, then reports a video nobody asked
// for. One request, one payment.
TEST_F(NuboBridgeTest, EachVideoAskedForIsPaidOnceAndOnlyThose) {
    int gold = 0, moves = 0;
    NuboBridge::_storeVideoReward = [&] { gold += 50; };
    NuboBridge::_moveVideoReward = [&](bool) { ++moves; };
    struct Step {
        const char* what;  // "ask" or "report"
        int tag;
        int goldAfter, movesAfter;
    };
    const Step steps[] = {
        {"report", 8001, 0, 0},  // nobody asked
        {"report", 8002, 0, 0},
        {"ask", 8001, 0, 0},    {"report", 8001, 50, 0}, {"report", 8001, 50, 0},  // reported twice
        {"ask", 8002, 50, 0},   {"report", 8001, 50, 0},  // another tag's request pays no store
        {"report", 8002, 50, 1}, {"report", 8002, 50, 1},
        {"ask", 8001, 50, 1},   {"ask", 8001, 50, 1},    {"report", 8001, 100, 1},
        {"report", 8001, 150, 1}, {"report", 8001, 150, 1},  // two asked, two paid, no third
    };
    for (const Step& step : steps) {
        if (std::string(step.what) == "ask")
            NuboBridge::showRewardVideoAds(step.tag);
        else
            host.deliverRewardedVideo(true, step.tag);
        EXPECT_EQ(gold, step.goldAfter) << step.what << " " << step.tag;
        EXPECT_EQ(moves, step.movesAfter) << step.what << " " << step.tag;
    }

    // A report that finds no receiver still answers its request: the store closed before the video
    // ended, and a report repeated once it is open again pays nothing.
    NuboBridge::showRewardVideoAds(8001);
    NuboBridge::_storeVideoReward = nullptr;
    host.deliverRewardedVideo(true, 8001);
    NuboBridge::_storeVideoReward = [&] { gold += 50; };
    host.deliverRewardedVideo(true, 8001);
    EXPECT_EQ(gold, 150);

    // A new host cannot answer the old one's requests.
    NuboBridge::showRewardVideoAds(8001);
    RecordingHost other;
    NuboBridge::setHost(&other);
    other.deliverRewardedVideo(true, 8001);
    EXPECT_EQ(gold, 150);
    // Without a host nothing is shown, so nothing is asked.
    NuboBridge::setHost(nullptr);
    NuboBridge::showRewardVideoAds(8001);
    NuboBridge::rewardedVideoOnRedward(true, 8001);
    EXPECT_EQ(gold, 150);
}

TEST_F(NuboBridgeTest, AReceiverMayClearItselfWhilePaying) {
    NuboBridge::showRewardVideoAds(kRewardVideoTagStore);
    NuboBridge::showRewardVideoAds(kRewardVideoTagStore);
    int gold = 0;
    NuboBridge::_storeVideoReward = [&] {
        NuboBridge::_storeVideoReward = nullptr;  // the store closes as it pays
        gold += 50;
    };
    NuboBridge::rewardedVideoOnRedward(true, kRewardVideoTagStore);
    NuboBridge::rewardedVideoOnRedward(true, kRewardVideoTagStore);
    EXPECT_EQ(gold, 50);
}

}  // namespace
