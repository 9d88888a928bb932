// The dialogs around the map over a save of their own: the daily calendar and its streak across
// midnights, the store's daily limits and its video reward, the settings' switches.
#include "bridges/recording/RecordingHost.h"
#include "engine/base/Clock.h"
#include "engine/base/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/progress/SoundManager.h"
#include "game/ui/dialogs/BonusNode.h"
#include "game/ui/dialogs/DailyBonusDialog.h"
#include "game/ui/dialogs/ExitGameDialog.h"
#include "game/ui/dialogs/MessageBoxDialog.h"
#include "game/ui/dialogs/RateDialog.h"
#include "game/ui/dialogs/SettingDialog.h"
#include "game/ui/dialogs/StoreDialog.h"
#include "tests/engine/support/EnvVar.h"
#include "tests/engine/support/TempDir.h"
#include "tests/game/ui/DialogFixture.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace {

/// The process's time zone, as POSIX rules, for one scope.
class LocalZone {
public:
    // The C library reads TZ again at tzset(), so the variable has to be set before the call.
    // Local times computed while the object lives follow these rules.
    explicit LocalZone(const char* rules) : _tz(std::in_place, "TZ", rules) { ::tzset(); }
    ~LocalZone() {
        // The variable is put back by hand, before tzset(). A plain member would be destroyed
        // after this body, and tzset() would then read the test's zone once more; the optional is
        // there to allow the early reset.
        _tz.reset();
        ::tzset();
    }

private:
    std::optional<testsupport::EnvVar> _tz;
};

/// A Thursday afternoon; days are counted from its local midnight.
const std::int64_t kNoon = engine::localMidnight(1797965347) + 12 * 3600;

// Gives each test a save file in its own directory, a wall clock that stands at kNoon until
// setClock moves it, and a host that records calls. Tests act through taps or direct calls on a
// dialog, then compare its widgets with GameData and the host's record. Running frames moves
// animations and timers but not this clock.
class MetaDialogs : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        engine::UserDefault::open(_dir.file("save.db"));
        // GameData is a singleton that outlives a test. Dropping it makes the next data() call
        // build one over the save just opened, so no data() call may come between these two lines.
        GameData::destroyInstance();
        setClock(kNoon);
        NuboBridge::setHost(&host);
    }
    void TearDown() override {
        // The bridge holds a pointer to the fixture's own host, so it is cleared before that
        // member is destroyed.
        NuboBridge::setHost(nullptr);
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::setWallClockForTesting(std::nullopt);
        // These switches are static and survive the fixture; a test that turned one off would
        // otherwise silence the next one.
        SoundManager::_bgMusicOn = SoundManager::_effectsOn = true;
        DialogFixture::TearDown();
    }
    static void setClock(std::int64_t t) { engine::setWallClockForTesting(t); }
    static GameData* data() { return GameData::getInstance(); }
    // Unchecked cast: the node must exist and be a Text, as with the Widget in enabled() below.
    static std::string textOf(engine::Node* node) { return static_cast<engine::ui::Text*>(node)->getString(); }
    static bool enabled(engine::Node* node) { return static_cast<engine::ui::Widget*>(node)->isEnabled(); }

    DailyBonusDialog* openDaily() {
        DailyBonusDialog* dialog = DailyBonusDialog::create();
        showAndSettle(dialog);
        return dialog;
    }
    StoreDialog* openStore() {
        StoreDialog* store = StoreDialog::create();
        showAndSettle(store);
        return store;
    }
    // Taps a node already in hand, where tapOn looks one up by name. The centre is taken in the
    // node's own space, so a 100 by 40 button is hit at (50, 20), then converted to world space;
    // one frame delivers the tap. A null node fails the test but leaves this helper only, and the
    // caller goes on.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        director()->queueTap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
        frames(1);
    }
    // The panels are numbered from 1 and the kinds from 0: kind 0 is "panel1", kind 1 is "panel2".
    // Both contain parts of the same names, such as "btn" and "lbl_num", so the search starts
    // inside the panel and not at the store.
    static engine::Node* panelPart(StoreDialog* store, int kind, const char* name) {
        return findNamed(findNamed(store, "panel" + std::to_string(kind + 1)), name);
    }

    testsupport::TempDir _dir;
    RecordingHost host;
};

TEST_F(MetaDialogs, AFirstRunCollectsDayOneAndWaitsForMidnight) {
    DailyBonusDialog* dialog = openDaily();
    EXPECT_TRUE(enabled(dialog->_btnCollect));
    EXPECT_EQ(dialog->_nodes[0]->_state, BonusNode::kToday);
    EXPECT_EQ(dialog->_nodes[0]->_rewardCount, 5);
    EXPECT_EQ(dialog->_nodes[1]->_state, BonusNode::kLater);
    const int gold = data()->getTotalGold();
    tapOn(dialog, "btn_collect");
    EXPECT_EQ(data()->getTotalGold(), gold + 5);
    EXPECT_EQ(data()->getSequenceDayCount(), 1);
    // The stamp is the midnight of the day collected, not the moment of the tap, so comparing days
    // does not depend on the hour.
    EXPECT_EQ(data()->getLastDailyRewardTime(), engine::localMidnight(kNoon));
    frames(30);  // the redraw after 0.4 s
    EXPECT_FALSE(enabled(dialog->_btnCollect));
    EXPECT_EQ(dialog->_nodes[0]->_state, BonusNode::kCollected);
    EXPECT_FALSE(dialog->_nodes[0]->_bonusCandy->isVisible());  // a collected day shows no reward
    // kToday marks the next day to collect, even while it is not yet due: the second node has it
    // although the button is disabled until midnight.
    EXPECT_EQ(dialog->_nodes[1]->_state, BonusNode::kToday);
    // The three texts joined without separators give the whole time, so the colons are part of the
    // labels. From noon to midnight is 43200 s, and the 30 frames take nothing off it because the
    // clock stands still.
    EXPECT_EQ(textOf(dialog->_lblHour) + textOf(dialog->_lblMinute) + textOf(dialog->_lblSecond), "12:00:00");
}

TEST_F(MetaDialogs, ADueBonusSaysItIsReadyInsteadOfCountingZeros) {
    DailyBonusDialog* dialog = openDaily();
    ASSERT_NE(dialog->_lblNext, nullptr);
    EXPECT_EQ(textOf(dialog->_lblNext), DailyBonusDialog::kReadyCaption);
    for (engine::Node* label : {dialog->_lblHour, dialog->_lblMinute, dialog->_lblSecond})
        EXPECT_FALSE(label->isVisible());
    tapOn(dialog, "btn_collect");
    frames(30);
    EXPECT_EQ(textOf(dialog->_lblNext), DailyBonusDialog::kCountdownCaption);
    for (engine::Node* label : {dialog->_lblHour, dialog->_lblMinute, dialog->_lblSecond})
        EXPECT_TRUE(label->isVisible());
}

// Past 2038-01-19 a 32-bit stamp wraps below 0, and on a clock reset to 1970 midnight is 0 or
// below: at either, the day's bonus is paid once, the store's videos run out, and both hold
// after the game is started again on the same save.
TEST_F(MetaDialogs, TheDailyBonusAndTheStoreCountOnceADayPast2038AndIn1970) {
    struct Case {
        const char* name;
        const char* zone;
        std::int64_t noon;
    };
    // The first noon is above 2147483647 and would wrap to -2079628096 in 32 signed bits. The
    // second is 22704 past 2 to the 32nd, while its midnight, 4294944000, is still below it. In
    // CET-1 the local midnight of 1 January 1970 is -3600, so neither 0 nor a negative stamp may
    // be read as "never collected".
    const Case cases[] = {
        {"2040-03-14, UTC", "UTC0", 2215339200},
        {"2106-02-08, past 32 unsigned bits too", "UTC0", 4294990000},
        {"1970-01-01 noon, UTC: midnight is 0", "UTC0", 12 * 3600},
        {"1970-01-01 noon, east of Greenwich: midnight is below 0", "CET-1", 11 * 3600},
        {"1970-01-02 noon, west of Greenwich", "EST5", 86400 + 17 * 3600},
    };
    host.setAdsReady(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before anything asks for a local midnight, and undone at the end of each pass.
        LocalZone zone(c.zone);
        setClock(c.noon);
        // The file is named after the case's noon, and the noons differ, so each case starts on an
        // empty save and can reopen the same one later.
        engine::UserDefault::open(_dir.file(std::to_string(c.noon) + ".db"));
        GameData::destroyInstance();
        int paid = 0;
        // Opens the dialog 25 times within one day and counts how often the button can be used.
        // The clock goes from noon to 24 minutes past it, and the restart after the 13th opening
        // leaves 12 more that must rely on what the save holds.
        for (int tries = 0; tries < 25; ++tries) {
            DailyBonusDialog* dialog = openDaily();
            if (enabled(dialog->_btnCollect)) {
                tapOn(dialog, "btn_collect");
                ++paid;
            }
            // Long enough for the redraw 0.4 s after a collect to run while the dialog is still
            // open.
            frames(30);
            dialog->close();
            frames(30);
            setClock(c.noon + tries * 60);
            if (tries == 12) {  // the game started again
                GameData::destroyInstance();
                engine::UserDefault::open(_dir.file(std::to_string(c.noon) + ".db"));
            }
        }
        EXPECT_EQ(paid, 1);
        EXPECT_EQ(data()->getLastDailyRewardTime(), engine::localMidnight(c.noon));

        StoreDialog* store = openStore();
        // No video is delivered in this test: asking for one is what uses up the day's count, so
        // five taps take it from 5 to 0.
        for (int i = 0; i < 5; ++i) tapNode(panelPart(store, 1, "btn"));
        store->close();
        frames(30);
        GameData::destroyInstance();
        engine::UserDefault::open(_dir.file(std::to_string(c.noon) + ".db"));
        EXPECT_EQ(data()->getTodayAvailableAds(1), 0) << "the day's five videos are used";
        store = openStore();
        EXPECT_FALSE(enabled(panelPart(store, 1, "btn")));
        store->close();
        frames(30);

        // None of the zones above has summer time, so midnight plus 86400 is the next midnight and
        // the extra 60 puts the clock at 00:01.
        setClock(engine::localMidnight(c.noon) + 86400 + 60);  // the next day
        EXPECT_EQ(data()->getTodayAvailableAds(1), 5);
        DailyBonusDialog* dialog = openDaily();
        EXPECT_TRUE(enabled(dialog->_btnCollect)) << "due again the next day";
        dialog->close();
        frames(30);
    }
}

TEST_F(MetaDialogs, ASecondTapBeforeTheRedrawCollectsNothing) {
    DailyBonusDialog* dialog = openDaily();
    const int gold = data()->getTotalGold();
    const int hammers = data()->getBoosterCount(BoosterType::Hammer);
    tapOn(dialog, "btn_collect");
    // The tap itself disables the button. If that waited for the redraw, the second tap would
    // collect day 2 on the same date.
    EXPECT_FALSE(enabled(dialog->_btnCollect));  // at once, not only after the redraw
    tapOn(dialog, "btn_collect");  // a double tap, well inside the 0.4 s before the redraw
    frames(30);
    EXPECT_EQ(data()->getTotalGold(), gold + 5);
    EXPECT_EQ(data()->getBoosterCount(BoosterType::Hammer), hammers);  // day 2 not paid as well
    EXPECT_EQ(data()->getSequenceDayCount(), 1);
    EXPECT_EQ(dialog->_nodes[1]->_state, BonusNode::kToday);
}

TEST_F(MetaDialogs, ACollectAtOneMinuteToMidnightIsDueAgainAtMidnight) {
    const std::int64_t midnight = engine::localMidnight(kNoon) + 86400;
    setClock(midnight - 60);
    DailyBonusDialog* dialog = openDaily();
    tapOn(dialog, "btn_collect");
    frames(30);
    EXPECT_FALSE(enabled(dialog->_btnCollect));
    EXPECT_EQ(textOf(dialog->_lblHour) + textOf(dialog->_lblMinute) + textOf(dialog->_lblSecond), "00:01:00");
    setClock(midnight + 1);
    // One frame is enough: the open dialog compares the clock with the stamp as it runs, so a
    // player who leaves it open over midnight can collect without opening it again.
    frames(1);
    EXPECT_TRUE(enabled(dialog->_btnCollect));
    EXPECT_EQ(dialog->_nodes[1]->_state, BonusNode::kToday);
}

// The day the clocks go back has 25 hours: 24 hours after its midnight it is still that day.
TEST_F(MetaDialogs, OnTheDayTheClocksGoBackTheLastHourPaysOnce) {
    // One hour east of Greenwich, with summer time from the last Sunday of March to the last
    // Sunday of October at 3:00. It must be in force before the dialog works out a midnight.
    LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const std::int64_t midnight = 1792879200;  // Sunday 25 October 2026, 00:00 summer time
    data()->setLastDailyRewardTime(midnight - 86400);  // collected on Saturday
    // 24 h 10 min after Sunday's midnight, which makes 87000 s. A rule of 86400 s a day would
    // already call this Monday, and after the collect would find the bonus due once more.
    setClock(midnight + 24 * 3600 + 10 * 60);     // 23:10 winter time, still Sunday
    DailyBonusDialog* dialog = openDaily();
    EXPECT_TRUE(enabled(dialog->_btnCollect));
    const int gold = data()->getTotalGold();
    tapOn(dialog, "btn_collect");
    frames(30);
    EXPECT_EQ(data()->getLastDailyRewardTime(), midnight);
    EXPECT_FALSE(enabled(dialog->_btnCollect));  // not again before Monday
    // Sunday lasts 25 h and 24 h 10 min of it are gone, so 50 minutes remain.
    EXPECT_EQ(textOf(dialog->_lblHour) + textOf(dialog->_lblMinute) + textOf(dialog->_lblSecond), "00:50:00");
    tapOn(dialog, "btn_collect");
    frames(30);
    EXPECT_EQ(data()->getTotalGold(), gold + 5);
    EXPECT_EQ(data()->getSequenceDayCount(), 1);
    setClock(midnight + 25 * 3600 + 1);  // Monday 00:00:01
    frames(1);
    EXPECT_TRUE(enabled(dialog->_btnCollect));
}

// The dialog and the map show the same countdown; hours are not capped at two digits.
TEST(DailyBonusCountdown, ShowsHoursMinutesAndSecondsInTwoDigitsAtLeast) {
    // The function is static and needs no dialog, hence no fixture. 86399 is the last second
    // before a full day; 100 hours and 61 seconds shows that the hours grow to three digits where
    // minutes and seconds roll over at 60.
    const struct {
        std::int64_t secondsLeft;
        const char* shown;
    } cases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {3600, "01:00:00"}, {86399, "23:59:59"},
                 {100 * 3600 + 61, "100:01:01"}};
    for (const auto& c : cases) {
        const DailyBonusDialog::Countdown left = DailyBonusDialog::countdownTexts(c.secondsLeft);
        EXPECT_EQ(left.hour + left.minute + left.second, c.shown) << c.secondsLeft;
    }
}

TEST_F(MetaDialogs, AStreakCollectedOnThe25HourDayHoldsToTheEndOfTheNextDay) {
    LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const std::int64_t sunday = 1792879200;  // 25 October 2026, the clocks go back at 3:00
    for (int i = 0; i < 3; ++i) data()->increaseSequenceDay();
    data()->setLastDailyRewardTime(sunday);
    // 48 h 30 min after the stamp, yet only the next calendar day, so a limit of 48 hours would
    // end the streak too early. Monday ends 49 hours after Sunday's midnight, and one second later
    // the streak is gone.
    setClock(sunday + 25 * 3600 + 23 * 3600 + 30 * 60);  // Monday 23:30
    DailyBonusDialog* dialog = openDaily();
    EXPECT_EQ(data()->getSequenceDayCount(), 3);
    // The node index equals the number of days collected: after three, index 3, the fourth day, is
    // next.
    EXPECT_EQ(dialog->_nodes[3]->_state, BonusNode::kToday);
    dialog->close();
    frames(20);
    setClock(sunday + 49 * 3600 + 1);  // Tuesday 00:00:01: Monday was missed
    openDaily();
    EXPECT_EQ(data()->getSequenceDayCount(), 0);
}

TEST_F(MetaDialogs, AStreakLapsesOnlyAfterAWholeDayMissedAndOnlyWhenTheDialogIsBuilt) {
    data()->increaseSequenceDay();
    data()->increaseSequenceDay();  // two days collected, the last one today
    data()->setLastDailyRewardTime(engine::localMidnight(kNoon));
    // 23:00 on the day after the last collect, 35 hours past the moment the streak was at noon.
    setClock(kNoon + 86400 + 11 * 3600);  // late on the next day: the streak holds
    openDaily()->close();
    frames(20);
    EXPECT_EQ(data()->getSequenceDayCount(), 2);
    setClock(kNoon + 2 * 86400);  // the day after that: missed
    // Reading the count changes nothing. The reset to 0 is made when a dialog is created, so code
    // that reads the count before that still gets the old streak.
    EXPECT_EQ(data()->getSequenceDayCount(), 2);  // nobody looked yet
    DailyBonusDialog* dialog = openDaily();
    EXPECT_EQ(data()->getSequenceDayCount(), 0);
    EXPECT_EQ(dialog->_nodes[0]->_state, BonusNode::kToday);
}

TEST_F(MetaDialogs, DayTwentyPaysTwoColourCubesAndTheCalendarStartsAgain) {
    // The save has a count of 19 but no collect time, and opening the dialog does not treat that
    // as a lapsed streak. Index 19, the twentieth day, is then the one to collect.
    for (int i = 0; i < 19; ++i) data()->increaseSequenceDay();
    DailyBonusDialog* dialog = openDaily();
    EXPECT_EQ(dialog->_nodes[19]->_state, BonusNode::kToday);
    EXPECT_TRUE(dialog->_nodes[19]->_bonusCountBack->isVisible());
    EXPECT_FALSE(dialog->_nodes[1]->_bonusCountBack->isVisible());  // a count of one has no badge
    const int cubes = data()->getBoosterCount(BoosterType::ColorCube);
    tapOn(dialog, "btn_collect");
    EXPECT_EQ(data()->getBoosterCount(BoosterType::ColorCube), cubes + 2);
    frames(30);
    // The twentieth collect takes the count back to 0 instead of 20, so the first node is next,
    // but the button stays disabled because today is already paid.
    EXPECT_EQ(data()->getSequenceDayCount(), 0);
    EXPECT_EQ(dialog->_nodes[0]->_state, BonusNode::kToday);
    EXPECT_FALSE(enabled(dialog->_btnCollect));
}

TEST_F(MetaDialogs, FiveInterstitialsADayThenTheButtonRestsUntilMidnight) {
    host.setAdsReady(true);
    StoreDialog* store = openStore();
    EXPECT_EQ(textOf(panelPart(store, 0, "lbl_num")), "5");
    EXPECT_EQ(textOf(panelPart(store, 1, "lbl_num")), "5");
    const int gold = data()->getTotalGold();
    // Unlike a video, this kind pays on the tap itself, 10 gold each, with no report from the
    // host: five taps make the 50 below.
    for (int i = 0; i < 5; ++i) tapNode(panelPart(store, 0, "btn"));
    EXPECT_EQ(data()->getTotalGold(), gold + 50);
    EXPECT_EQ(textOf(panelPart(store, 0, "lbl_num")), "0");
    EXPECT_FALSE(enabled(panelPart(store, 0, "btn")));
    // Calls the handler directly, since a tap would not get past the disabled button. The limit
    // must hold in the handler as well, and the gold stays as it was.
    store->onOfferClicked(0);  // a click that still arrives says why
    frames(60);
    EXPECT_EQ(data()->getTotalGold(), gold + 50);
    store->close();
    frames(20);

    // 09:00 on the same date. The count belongs to the day, so an earlier hour does not bring the
    // clicks back.
    setClock(kNoon - 3 * 3600);  // the clock set back within the day: still none
    EXPECT_EQ(data()->getTodayAvailableAds(0), 0);
    setClock(engine::localMidnight(kNoon) + 86400 + 5);  // the next day: five again
    store = openStore();
    EXPECT_EQ(textOf(panelPart(store, 0, "lbl_num")), "5");
    EXPECT_TRUE(enabled(panelPart(store, 0, "btn")));
}

TEST_F(MetaDialogs, TheDayAfterTheClocksGoForwardTheStoreOffersFiveAgain) {
    LocalZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // The two midnights are 82800 s apart. Dividing that by 86400 gives 0 whole days, so a count
    // of days made that way would keep Monday on Sunday's used-up limit.
    const std::int64_t sunday = 1774738800, monday = 1774821600;  // 29 March 2026 has 23 hours
    host.setAdsReady(true);
    setClock(sunday + 20 * 3600);
    // Records the five uses straight in GameData, with no store open and no gold paid.
    for (int i = 0; i < 5; ++i) data()->setTodayAdsClick(0);
    EXPECT_EQ(data()->getTodayAvailableAds(0), 0);
    setClock(monday + 3600);
    StoreDialog* store = openStore();
    EXPECT_EQ(textOf(panelPart(store, 0, "lbl_num")), "5");
    EXPECT_TRUE(enabled(panelPart(store, 0, "btn")));
}

TEST_F(MetaDialogs, AVideoPaysOnlyWhenItEndsWhileTheStoreIsOpen) {
    host.setAdsReady(true);
    StoreDialog* store = openStore();
    const int gold = data()->getTotalGold();
    tapNode(panelPart(store, 1, "btn"));
    EXPECT_EQ(textOf(panelPart(store, 1, "lbl_num")), "4");  // counted when asked for
    EXPECT_EQ(host.takeCallTexts().back(), "showRewardVideoAds 8001");
    EXPECT_EQ(data()->getTotalGold(), gold);
    host.deliverRewardedVideo(true, 8001);
    EXPECT_EQ(data()->getTotalGold(), gold + 50);
    EXPECT_EQ(textOf(store->_lblTotalGold), std::to_string(gold + 50));
    // One request pays once: the first report used it up, so the second finds nothing to pay for.
    host.deliverRewardedVideo(true, 8001);  // the ad network reports the same video again
    EXPECT_EQ(data()->getTotalGold(), gold + 50);

    // Leaves a request pending while the store goes away. The static _instance must be null by
    // then, because the report that follows is delivered with no dialog left to receive it.
    store->onOfferClicked(1);
    store->close();
    frames(30);  // gone
    EXPECT_EQ(StoreDialog::_instance, nullptr);
    host.deliverRewardedVideo(true, 8001);
    EXPECT_EQ(data()->getTotalGold(), gold + 50);
}

// A faulty host reports videos with the store's tag while the store is open and no video was asked
// for: nothing is paid, and the day's count is what the player's own requests left.
TEST_F(MetaDialogs, AVideoTheStoreNeverAskedForPaysNothing) {
    host.setAdsReady(true);
    StoreDialog* store = openStore();
    const int gold = data()->getTotalGold();
    // Alternates both values of the host's flag, and neither may pay gold or touch the day's
    // count.
    for (int i = 0; i < 100; ++i) host.deliverRewardedVideo(i % 2 == 0, 8001);
    EXPECT_EQ(data()->getTotalGold(), gold);
    EXPECT_EQ(data()->getTodayAvailableAds(1), 5);
    // All five videos are asked for before one is reported, so the store has to count its pending
    // requests; a single yes-or-no mark would pay 50 here instead of 250. Of the 100 reports that
    // follow, five pay.
    for (int i = 0; i < 5; ++i) tapNode(panelPart(store, 1, "btn"));
    EXPECT_EQ(data()->getTodayAvailableAds(1), 0);
    EXPECT_FALSE(enabled(panelPart(store, 1, "btn")));
    for (int i = 0; i < 100; ++i) host.deliverRewardedVideo(true, 8001);
    EXPECT_EQ(data()->getTotalGold(), gold + 5 * 50) << "five videos asked for, five paid";
}

TEST_F(MetaDialogs, WithoutAdsBothPanelsSaySoAndKeepTheirCounts) {
    // setAdsReady is not called, so the host has no ads. The handler must find that out before it
    // counts the click, or the day's five would shrink for nothing.
    StoreDialog* store = openStore();
    for (int kind : {0, 1}) {
        store->onOfferClicked(kind);
        EXPECT_EQ(data()->getTodayAvailableAds(kind), 5);
    }
    // Each refused click adds a box of its own as a direct child of the store, so two clicks leave
    // two.
    int boxes = 0;
    for (engine::Node* child : store->getChildren())
        if (auto* box = dynamic_cast<MessageBoxDialog*>(child)) {
            ++boxes;
            EXPECT_EQ(textOf(box->_messageLabel), "Ads not ready!");
        }
    EXPECT_EQ(boxes, 2);
}

TEST_F(MetaDialogs, TheSettingsShowAndStoreTheSwitches) {
    // Set before the dialog is created, so the test sees it take its first picture from the
    // current switches and not from a fixed default.
    SoundManager::_bgMusicOn = false;
    SettingDialog* settings = SettingDialog::create();
    showAndSettle(settings);
    EXPECT_TRUE(settings->_switches._musicOff->isVisible());
    EXPECT_FALSE(settings->_switches._musicOn->isVisible());
    tapOn(settings, "Btn_Music");
    EXPECT_TRUE(SoundManager::_bgMusicOn);
    EXPECT_TRUE(settings->_switches._musicOn->isVisible());
    tapOn(settings, "Btn_Effect");
    EXPECT_FALSE(SoundManager::_effectsOn);
    EXPECT_TRUE(settings->_switches._effectOff->isVisible());
    // The default passed is the opposite of the value expected, so a key that was never written
    // fails too.
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("soundEffectsOn", true));
    EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("bgMusicOn", false));
}

TEST_F(MetaDialogs, ADailyLimitUsedUpSaysSoInAnInfoBox) {
    host.setAdsReady(true);
    // Used up before the store opens, so the button has to be disabled from the start and not by a
    // tap.
    for (int i = 0; i < 5; ++i) data()->setTodayAdsClick(1);
    StoreDialog* store = openStore();
    EXPECT_FALSE(enabled(panelPart(store, 1, "btn")));
    store->onOfferClicked(1);  // a click that still arrives
    MessageBoxDialog* box = nullptr;
    for (engine::Node* child : store->getChildren())
        if (auto* found = dynamic_cast<MessageBoxDialog*>(child)) box = found;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), Popup::kMessageBoxZOrder);
    EXPECT_EQ(textOf(box->_titleLabel), "Info");
    EXPECT_EQ(textOf(box->_messageLabel), "Today you can not click on ads to get diamonds.");
    EXPECT_EQ(data()->getTodayAvailableAds(1), 0);
    // The host may have received other calls; what must be absent is the request for a video.
    for (const std::string& call : host.takeCallTexts()) EXPECT_NE(call, "showRewardVideoAds 8001");
}

// Each button of the settings, rating and exit dialogs: its click sound, what it asks of the host,
// and whether it closes the dialog or ends the game.
TEST_F(MetaDialogs, TheMenuDialogsButtonsSoundCloseAndCallTheHostAsTheyShould) {
    // The dialog comes from a function, so each is created when its turn comes and not while the
    // table is built.
    struct Case {
        std::function<Popup*()> make;
        const char* button;
        bool clicks;
        const char* hostCall;  // or null
        bool ends;
    };
    // The case that ends the game has to stay last, since the loop returns after it; a new case
    // goes above it.
    const Case cases[] = {
        {[] { return SettingDialog::create(); }, "btn_close", true, nullptr, false},
        {[] { return SettingDialog::create(); }, "btn_support", true, "rateApp", false},
        {[] { return RateDialog::create(); }, "btn_close", false, nullptr, false},
        {[] { return RateDialog::create(); }, "btn_no", false, nullptr, false},
        {[] { return RateDialog::create(); }, "btn_rate", false, "rateApp", false},
        {[] { return ExitGameDialog::create(); }, "btn_close", true, nullptr, false},
        {[] { return ExitGameDialog::create(); }, "btn_playon", true, nullptr, false},
        {[] { return ExitGameDialog::create(); }, "btn_quit", true, nullptr, true},
    };
    for (const Case& c : cases) {
        Popup* dialog = c.make();
        // typeid on the dereferenced pointer names the actual dialog class, not Popup, which tells
        // apart the three "btn_close" cases.
        SCOPED_TRACE(std::string(typeid(*dialog).name()) + " " + c.button);
        showAndSettle(dialog);
        // Both records are emptied once the dialog is shown, so what follows comes from the tap.
        audio->clearCalls();
        host.clearCalls();
        tapOn(dialog, c.button);
        EXPECT_EQ(audio->countCalls("playEffect"), c.clicks ? 1u : 0u);
        const std::vector<std::string> calls = host.takeCallTexts();
        // Compares the whole list, so an extra call to the host fails just as a missing one does.
        EXPECT_EQ(calls, c.hostCall ? std::vector<std::string>{c.hostCall} : std::vector<std::string>{});
        if (c.ends) {
            EXPECT_TRUE(director()->isEnded());
            return;  // the last case: nothing runs after the end
        }
        EXPECT_TRUE(closedAfterSlideOut(dialog));
    }
}

}  // namespace
