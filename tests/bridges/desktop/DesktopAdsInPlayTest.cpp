// The desktop host in a real level: the interstitials the game asks for by itself after a win or
// a loss bring up no card, early (levels 1 to 4) or late (5 on); the ones the player chose do.
#include "bridges/desktop/AdCard.h"
#include "bridges/desktop/DesktopHost.h"
#include "game/progress/AdsControl.h"
#include "game/ui/dialogs/GameLoseDialog.h"
#include "game/ui/dialogs/GameWinDialog.h"
#include "game/ui/dialogs/OutOfMoveDialog.h"
#include "tests/game/scenes/PlayFlowSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace flowtest;

namespace {

/// The desktop host, counting the interstitials the game asked for.
class CountingDesktopHost : public DesktopHost {
public:
    using DesktopHost::DesktopHost;
    void callStaticVoidMethodWithFloatInt(const char* classPath, const char* method, float seconds,
                                          int kind) override {
        if (std::string(method) == "delayShowInterstitial") ++interstitialsAsked;
        DesktopHost::callStaticVoidMethodWithFloatInt(classPath, method, seconds, kind);
    }
    int interstitialsAsked = 0;
};

/// A catalogue of `count` copies of one tiny level.
std::string levelsOf(const TinyLevel& tiny, int count) {
    const std::string one = boardtest::levelFileJson(tiny);
    const std::string body = one.substr(one.find('[') + 1, one.rfind(']') - one.find('[') - 1);
    std::string levels;
    for (int i = 0; i < count; ++i) levels += (i ? "," : "") + body;
    return "{\"levels\":[" + levels + "]}";
}

class DesktopAdsInPlay : public PlayFlowTest {
protected:
    void TearDown() override {
        NuboBridge::setHost(nullptr);
        desktop.reset();
        PlayFlowTest::TearDown();
    }
    /// Plays level `number` of five copies of `tiny` under the desktop host.
    void playUnderDesktopHost(const TinyLevel& tiny, int number) {
        ASSERT_TRUE(catalogue.loadFromText(levelsOf(tiny, 5), "test levels"));
        newDriver();
        desktop = std::make_unique<CountingDesktopHost>(dir.file("events.jsonl"), [] { return false; });
        NuboBridge::setHost(desktop.get());
        const bool none[3] = {};
        std::string error;
        ASSERT_TRUE(session->start(catalogue, number, none, &error)) << error;
        board = session->board();
        level = session->level();
    }
    /// Runs `seconds` of frames; false at the first frame that shows a card.
    bool noCardFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            runFrames(1);
            if (desktop->getAdCard()) return false;
        }
        return true;
    }

    std::unique_ptr<CountingDesktopHost> desktop;
};

TEST_F(DesktopAdsInPlay, AWinShowsNoCard) {
    for (int number : {1, 5}) {
        SCOPED_TRACE(number);
        playUnderDesktopHost(wonAtOnce(), number);
        session->sendTapOnCell(0, 0);
        for (int i = 0; i < 3600 && !topAs<GameWinDialog>(); ++i) {
            runFrames(1);
            ASSERT_EQ(desktop->getAdCard(), nullptr);
        }
        ASSERT_NE(topAs<GameWinDialog>(), nullptr);
        EXPECT_TRUE(noCardFor(6));
        EXPECT_EQ(desktop->interstitialsAsked, 1) << "the game did ask";
        EXPECT_NE(topAs<GameWinDialog>(), nullptr);
        startNextCase();
    }
}

TEST_F(DesktopAdsInPlay, ADeclinedOfferAndItsLossShowNoCard) {
    for (int number : {1, 5}) {
        SCOPED_TRACE(number);
        playUnderDesktopHost(endlessLevel(1), number);
        ASSERT_TRUE(tapAnyGroup());
        ASSERT_NE(topAs<OutOfMoveDialog>(), nullptr);
        press("btn_close");
        EXPECT_TRUE(noCardFor(4));
        EXPECT_NE(topAs<GameLoseDialog>(), nullptr);
        EXPECT_EQ(desktop->interstitialsAsked, 1) << "the game did ask";
        startNextCase();
    }
}

// The store's free-coins panel asks whether an interstitial is ready and then for one at once:
// that one the player chose, and it is a card.
TEST_F(DesktopAdsInPlay, TheInterstitialThePlayerChoseIsACard) {
    playUnderDesktopHost(endlessLevel(5), 1);
    ASSERT_TRUE(NuboBridge::hasInterstitialAd());
    AdsControl::delayFullAds(0, 0);
    EXPECT_NE(desktop->getAdCard(), nullptr);
}

}  // namespace
