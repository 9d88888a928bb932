// The dialogs around the map over a save of their own: the daily calendar and its streak across
// midnights, the store's daily limits and its video reward, the settings' switches.
#include "engine/core/Clock.h"
#include "engine/core/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/meta/GameData.h"
#include "game/meta/NuboBridge.h"
#include "game/meta/SoundManager.h"
#include "game/meta/dialogs/BonusNode.h"
#include "game/meta/dialogs/DailyBonusDialog.h"
#include "game/meta/dialogs/MessageBoxDialog.h"
#include "game/meta/dialogs/SettingDialog.h"
#include "game/meta/dialogs/StoreDialog.h"
#include "host/recording/RecordingHost.h"
#include "tests/engine/support/TempDir.h"
#include "tests/game/flow/popup/DialogFixture.h"

#include <cstdint>
#include <string>

namespace {

/// A Thursday afternoon; days are counted from its local midnight.
const std::int64_t kNoon = engine::localMidnight(1797965347) + 12 * 3600;

// Each test runs on its own save file, a clock that stands still until the test moves it, and a
// host that records calls and can be told how ads behave.
class MetaDialogs : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        engine::UserDefault::open(_dir.file("save.db"));
        // Dropping the singleton makes the next getInstance() build its data over the save just
        // opened instead of keeping values from an earlier test.
        GameData::destroyInstance();
        setClock(kNoon);
        NuboBridge::setHost(&host);
    }
    void TearDown() override {
        NuboBridge::setHost(nullptr);
        // The game data goes before the store it is kept in, and after that the clock returns to
        // real time. The sound flags are static, so they are put back by hand for the tests that
        // follow.
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::setWallClockForTesting(std::nullopt);
        SoundManager::_bgMusicOn = SoundManager::_effectsOn = true;
        DialogFixture::TearDown();
    }
    static void setClock(std::int64_t t) { engine::setWallClockForTesting(t); }
    static GameData* data() { return GameData::getInstance(); }
    // The cast is unchecked: the node must really be a Text, and for enabled() a Widget.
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
    // The tap is queued at the node's centre in world space and needs a frame to be delivered, so
    // it takes the same path as a player's touch. A null node ends only this helper, not the test
    // that called it.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        director()->queueTap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
        frames(1);
    }
    // Kinds count from 0 but the panels' names from 1, so kind 0 is found under "panel1".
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
    // What is stored is the midnight that began the day, not the moment of the collect, so days
    // can be compared whatever the hour.
    EXPECT_EQ(data()->getLastDailyRewardTime(), engine::localMidnight(kNoon));
    frames(30);  // the redraw after 0.4 s
    EXPECT_FALSE(enabled(dialog->_btnCollect));
    EXPECT_EQ(dialog->_nodes[0]->_state, BonusNode::kCollected);
    EXPECT_FALSE(dialog->_nodes[0]->_bonusCandy->isVisible());  // a collected day shows no reward
    EXPECT_EQ(dialog->_nodes[1]->_state, BonusNode::kToday);
    // The test clock does not move while frames run, so from noon exactly twelve hours remain.
    EXPECT_EQ(textOf(dialog->_lblHour) + textOf(dialog->_lblMinute) + textOf(dialog->_lblSecond), "12:00:00");
}

TEST_F(MetaDialogs, ACollectAtOneMinuteToMidnightIsDueAgainAtMidnight) {
    const std::int64_t midnight = engine::localMidnight(kNoon) + 86400;
    setClock(midnight - 60);
    DailyBonusDialog* dialog = openDaily();
    tapOn(dialog, "btn_collect");
    frames(30);
    EXPECT_FALSE(enabled(dialog->_btnCollect));
    EXPECT_EQ(textOf(dialog->_lblHour) + textOf(dialog->_lblMinute) + textOf(dialog->_lblSecond), "00:01:00");
    // The dialog stays open across midnight, and a single frame is enough for it to notice the new
    // day and enable the button without being rebuilt.
    setClock(midnight + 1);
    frames(1);
    EXPECT_TRUE(enabled(dialog->_btnCollect));
    EXPECT_EQ(dialog->_nodes[1]->_state, BonusNode::kToday);
}

TEST_F(MetaDialogs, AStreakLapsesOnlyAfterAWholeDayMissedAndOnlyWhenTheDialogIsBuilt) {
    // The count and the time of the last reward are separate values, so the test sets both to
    // describe a streak that reached today.
    data()->increaseSequenceDay();
    data()->increaseSequenceDay();  // two days collected, the last one today
    data()->setLastDailyRewardTime(engine::localMidnight(kNoon));
    // Noon plus 24 and 11 hours is 23:00 on the next day. That day is not over, so building the
    // dialog keeps the count at 2.
    setClock(kNoon + 86400 + 11 * 3600);  // late on the next day: the streak holds
    openDaily()->close();
    frames(20);
    EXPECT_EQ(data()->getSequenceDayCount(), 2);
    setClock(kNoon + 2 * 86400);  // the day after that: missed
    EXPECT_EQ(data()->getSequenceDayCount(), 2);  // nobody looked yet
    DailyBonusDialog* dialog = openDaily();
    // Building the dialog is what clears the lapsed streak; reading the count alone, as above,
    // still gave 2.
    EXPECT_EQ(data()->getSequenceDayCount(), 0);
    EXPECT_EQ(dialog->_nodes[0]->_state, BonusNode::kToday);
}

TEST_F(MetaDialogs, DayTwentyPaysTwoColourCubesAndTheCalendarStartsAgain) {
    // Nineteen days collected make the twentieth due, which is index 19 in `_nodes`.
    for (int i = 0; i < 19; ++i) data()->increaseSequenceDay();
    DailyBonusDialog* dialog = openDaily();
    EXPECT_EQ(dialog->_nodes[19]->_state, BonusNode::kToday);
    EXPECT_TRUE(dialog->_nodes[19]->_bonusCountBack->isVisible());
    EXPECT_FALSE(dialog->_nodes[1]->_bonusCountBack->isVisible());  // a count of one has no badge
    const int cubes = data()->getBoosterCount(BoosterType::ColorCube);
    tapOn(dialog, "btn_collect");
    EXPECT_EQ(data()->getBoosterCount(BoosterType::ColorCube), cubes + 2);
    frames(30);
    // The twentieth collect brings the count back to 0, so day one is shown as next, yet the
    // button stays off because today's reward is already taken.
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
    // Each tap pays 10 gold at once and uses up one of the day's five, so five taps bring 50 and
    // leave the button disabled.
    for (int i = 0; i < 5; ++i) tapNode(panelPart(store, 0, "btn"));
    EXPECT_EQ(data()->getTotalGold(), gold + 50);
    EXPECT_EQ(textOf(panelPart(store, 0, "lbl_num")), "0");
    EXPECT_FALSE(enabled(panelPart(store, 0, "btn")));
    // Calling the handler directly goes past the disabled button, so this checks that the handler
    // itself refuses to pay once the count is 0.
    store->onOfferClicked(0);  // a click that still arrives says why
    frames(60);
    EXPECT_EQ(data()->getTotalGold(), gold + 50);
    store->close();
    frames(20);

    setClock(kNoon - 3 * 3600);  // the clock set back within the day: still none
    EXPECT_EQ(data()->getTodayAvailableAds(0), 0);
    setClock(engine::localMidnight(kNoon) + 86400 + 5);  // the next day: five again
    store = openStore();
    EXPECT_EQ(textOf(panelPart(store, 0, "lbl_num")), "5");
    EXPECT_TRUE(enabled(panelPart(store, 0, "btn")));
}

TEST_F(MetaDialogs, AVideoPaysOnlyWhenItEndsWhileTheStoreIsOpen) {
    host.setAdsReady(true);
    StoreDialog* store = openStore();
    const int gold = data()->getTotalGold();
    // The two halves of a video are checked apart: asking lowers the count, while the gold arrives
    // only when the host reports the end with the same code, 8001.
    tapNode(panelPart(store, 1, "btn"));
    EXPECT_EQ(textOf(panelPart(store, 1, "lbl_num")), "4");  // counted when asked for
    EXPECT_EQ(host.takeCallTexts().back(), "showRewardVideoAds 8001");
    EXPECT_EQ(data()->getTotalGold(), gold);
    host.deliverRewardedVideo(true, 8001);
    EXPECT_EQ(data()->getTotalGold(), gold + 50);
    EXPECT_EQ(textOf(store->_lblTotalGold), std::to_string(gold + 50));

    // This second video is asked for just before the store closes. When its result arrives
    // `_instance` is null, and no gold is added.
    store->onOfferClicked(1);
    store->close();
    frames(30);  // gone
    EXPECT_EQ(StoreDialog::_instance, nullptr);
    host.deliverRewardedVideo(true, 8001);
    EXPECT_EQ(data()->getTotalGold(), gold + 50);
}

TEST_F(MetaDialogs, WithoutAdsBothPanelsSaySoAndKeepTheirCounts) {
    // The host is not told that ads are ready here, so each click must open a message box and
    // leave the day's count at 5.
    StoreDialog* store = openStore();
    for (int kind : {0, 1}) {
        store->onOfferClicked(kind);
        EXPECT_EQ(data()->getTodayAvailableAds(kind), 5);
    }
    // The boxes are added as children of the store, so the two clicks leave two of them among its
    // other children.
    int boxes = 0;
    for (engine::Node* child : store->getChildren())
        if (auto* box = dynamic_cast<MessageBoxDialog*>(child)) {
            ++boxes;
            EXPECT_EQ(textOf(box->_messageLabel), "Ads not ready!");
        }
    EXPECT_EQ(boxes, 2);
}

TEST_F(MetaDialogs, TheSettingsShowAndStoreTheSwitches) {
    // The flag is changed before the dialog is created, so the switch must take its first look
    // from the flag and not from a default.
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
    // Each default passed here is the opposite of the expected value, so a key that was not saved
    // would fail the check.
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("soundEffectsOn", true));
    EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("bgMusicOn", false));
}

}  // namespace
