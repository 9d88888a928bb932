// The level map over the shipped layout (10, 12, 11 and 12 buttons: 45 levels a cycle): heights in
// the endless strip, the reachable end and its lock, renumbering while scrolling, the coin bonus,
// locked buttons, the daily countdown and the marker's glide.
#include "bridges/recording/RecordingHost.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/progress/SoundManager.h"
#include "game/scenes/AppDelegate.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/map/BgSegment.h"
#include "game/scenes/map/LevelButton.h"
#include "game/scenes/map/LevelSelectScene.h"
#include "game/ui/dialogs/CoinBonusDialog.h"
#include "game/ui/dialogs/DailyBonusDialog.h"
#include "game/ui/dialogs/OpenLevelDialog.h"
#include "game/ui/dialogs/RateDialog.h"
#include "game/ui/dialogs/StoreDialog.h"
#include "tests/game/support/GameServicesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {


// Tests tell the cloud from the ordinary lock by comparing frame pointers. The sprite sheets must
// be in the cache first, which SetUp sees to.
engine::SpriteFrame* comingSoon() {
    return engine::SpriteFrameCache::getInstance().getSpriteFrameByName("images/background/cloud_comingsoon.png");
}

/// A catalogue of `count` one-move levels; the map only counts them.
std::string levelFile(int count) {
    std::string levels;
    // The comma goes before every entry but the first, so the list has no trailing comma and a
    // count of 0 gives a valid empty array.
    for (int i = 0; i < count; ++i) levels += std::string(i ? "," : "") + R"({"Height":3,"Width":3,"movecount":1})";
    return R"({"levels":[)" + levels + "]}";
}

// Each test opens a real map on the director, steps it frame by frame and reads its fields
// directly. Game state lives in singletons that outlast a scene, so reopening the map within a
// test keeps the player's progress.
class LevelMap : public gametest::GameServicesFixture {
protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        AppDelegate::loadPlistFiles();
        // This flag is static and outlasts a scene. Left set by an earlier test, it would start
        // the marker's glide in a map that expects it at rest.
        LevelSelectScene::_topLevelSuccesed = false;
    }
    void TearDown() override {
        GameServicesFixture::TearDown();
    }

    /// The map with `levels` levels and the player's highest unlocked level at `top`.
    LevelSelectScene* open(int levels, int top) {
        // The catalogue and the top level are set before the scene is created, since the map lays
        // out its buttons and lock from both.
        LevelManager::getInstance()->loadFromText(levelFile(levels), "test levels");
        // The top level is only ever raised: a save already above `top` keeps its value, so a test
        // opening several maps must go upwards.
        GameData* data = GameData::getInstance();
        while (data->getTopLevel() < top) data->incTopLevel();
        director()->runWithScene(LevelSelectScene::createScene());
        // The director needs a frame to bring the new scene up before the map is used.
        frames(1);
        return LevelSelectScene::getInstance();
    }

    /// The levels of the level-start dialogs open on the map, in the order they were opened.
    static std::vector<int> openedLevels(LevelSelectScene* map) {
        std::vector<int> levels;
        for (engine::Node* child : map->getChildren())
            if (auto* dialog = dynamic_cast<OpenLevelDialog*>(child))
                levels.push_back(dialog->_level ? dialog->_level->mLevelNumber : 0);
        return levels;
    }

    /// The button showing `level` among the four segments, or null.
    static LevelButton* buttonOf(LevelSelectScene* map, int level) {
        for (int s = 0; s < map->_segments.count(); ++s) {
            BgSegment* segment = map->_segments[s];
            // A segment shows consecutive levels, so button b stands for _firstLevel + b. The
            // button's own getLevel is not asked, which lets tests check it against this sum.
            // Buttons past the last level are found too, though they are hidden.
            for (int b = 0; b < segment->_buttons.count(); ++b)
                if (segment->_firstLevel + b == level) return segment->_buttons[b];
        }
        // The four segments cover one cycle of 45 levels, so a level scrolled far away has no
        // button until the map moves to it.
        return nullptr;
    }

    /// The dialogs of class T open on the map.
    template <class T>
    static std::vector<T*> dialogsOn(LevelSelectScene* map) {
        std::vector<T*> found;
        // Only direct children are searched, and the result follows their order in the child list.
        for (engine::Node* child : map->getChildren())
            if (auto* dialog = dynamic_cast<T*>(child)) found.push_back(dialog);
        return found;
    }
    /// Taps the middle of the widget called `name` below `root`.
    void tapOn(engine::Node* root, const std::string& name) {
        engine::Node* node = findNamed(root, name);
        // A failed assertion leaves only this helper; the calling test carries on and may fail
        // again further down.
        ASSERT_NE(node, nullptr) << name;
        const engine::Size size = node->getContentSize();
        // The tap goes through the director in world coordinates, so it reaches whatever widget
        // lies there. It is only queued, and the frame after it delivers it.
        director()->queueTap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
        frames(1);
    }

};

TEST_F(LevelMap, TheLayoutHoldsFortyFiveLevelsACycle) {
    LevelSelectScene* map = open(100, 1);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->_segments.count(), 4);
    EXPECT_EQ(map->_levelsPerCycle, 45);
    // 10 + 12 + 11 + 12 = 45, so the segments at both ends are checked against the total.
    EXPECT_EQ(map->_segments[0]->buttonCount(), 10);
    EXPECT_EQ(map->_segments[3]->buttonCount(), 12);
}

TEST_F(LevelMap, LevelsCloseAndOpenACycleOnTheLastAndFirstButtons) {
    LevelSelectScene* map = open(100, 1);
    ASSERT_NE(map, nullptr);
    const BgSegment* first = map->_segments[0];
    const BgSegment* fourth = map->_segments[3];
    // A node's position lies 50 points below the button's centre, and getOffsetForLevel answers
    // with the centre.
    const float firstCentre = first->_buttons[0]->_node->getPositionY() + 50;
    const float lastCentre = fourth->_buttons[11]->_node->getPositionY() + 50;

    // Values no level could give, so the checks below prove that both out parameters were written.
    int pos = -1;
    float x = -1;
    const float y45 = map->getOffsetForLevel(45, &pos, &x);
    EXPECT_EQ(pos, 3);
    EXPECT_FLOAT_EQ(x, fourth->_buttons[11]->_node->getPositionX());
    // Level 45 is the fourth segment's last button, so it lies below the cycle's top by the space
    // left above that button in its segment.
    EXPECT_FLOAT_EQ(y45, map->_cycleHeight - (fourth->height() - lastCentre));

    const float y46 = map->getOffsetForLevel(46, &pos, &x);
    EXPECT_EQ(pos, 0);
    EXPECT_FLOAT_EQ(x, first->_buttons[0]->_node->getPositionX());
    // Level 46 repeats level 1's button one whole cycle higher: same segment, same x, and
    // _cycleHeight added to y.
    EXPECT_FLOAT_EQ(y46, map->_cycleHeight + firstCentre);
    // Both out parameters may be left out when only the height is wanted.
    EXPECT_FLOAT_EQ(map->getOffsetForLevel(1), firstCentre);
}

TEST_F(LevelMap, AFirstPlayerSeesTheLockAboveLevelTwentyAndTheBottomOfTheMap) {
    LevelSelectScene* map = open(100, 1);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->_mapLock->isVisible());
    // Levels open in blocks of 20, so a player at level 1 can reach level 20. The height is
    // rounded down to a whole point, and the lock and the strip's end are both measured from it.
    const float h = std::floor(map->getOffsetForLevel(20) + map->_baseHeight);
    EXPECT_FLOAT_EQ(map->_scrollView->getContainer()->getContentSize().height, h + 678);
    EXPECT_FLOAT_EQ(map->_mapLock->getPositionY(), h + map->_mapLock->getContentSize().height);
    // Offset 0 is the bottom of the map; scrolling up makes the offset negative.
    EXPECT_FLOAT_EQ(map->_scrollView->getContentOffset().y, 0);
    auto* lock = dynamic_cast<engine::Sprite*>(map->_mapLock);
    ASSERT_NE(lock, nullptr);
    EXPECT_NE(lock->getSpriteFrame(), comingSoon());
}

// A save whose top level is the largest 32-bit number: the star total counts the levels that exist
// (it used to count towards 2147483647 and wrap), and the map opens at once.
TEST_F(LevelMap, TheStarTotalOfAHugeTopLevelCountsOnlyTheLevelsThatExist) {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    store.setIntegerForKey("toplevel", std::numeric_limits<std::int32_t>::max());
    // Stars repeat 1, 2, 3, 0, so 25 groups of 6 make 150. Level 7 would have 3 anyway, so its
    // clamped value leaves the total unchanged.
    for (int level = 1; level <= 100; ++level) store.setIntegerForKey("star" + std::to_string(level), level % 4);
    store.setIntegerForKey("star101", 3);   // past the catalogue's end
    store.setIntegerForKey("star7", 1000);  // clamped to 3
    // The next getInstance builds GameData afresh from the store; the old object would still hold
    // the values from before these writes.
    GameData::destroyInstance();
    const auto started = std::chrono::steady_clock::now();
    LevelSelectScene* map = open(100, 1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_NE(map, nullptr);
    // The stored top level is cut to 1500, not to the 100 levels loaded, so the star total needs
    // its own limit.
    EXPECT_EQ(GameData::getInstance()->getTopLevel(), 1500);
    int expected = 0;
    for (int level = 1; level <= 100; ++level) expected += level == 7 ? 3 : level % 4;
    EXPECT_EQ(GameData::getInstance()->getTotalStar(), expected);
    // Walking one by one up to the stored number would overrun this limit, while a normal opening
    // stays far below it.
    EXPECT_LT(seconds, 5.0);
}

TEST_F(LevelMap, TheLastBlockShowsTheComingSoonCloud) {
    // Level 95 is in the block from 81 to 100, which is also the end of the catalogue, so no
    // further block can open above it.
    LevelSelectScene* map = open(100, 95);
    ASSERT_NE(map, nullptr);
    auto* lock = dynamic_cast<engine::Sprite*>(map->_mapLock);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isVisible());
    const float h = std::floor(map->getOffsetForLevel(100) + map->_baseHeight);
    EXPECT_FLOAT_EQ(map->_scrollView->getContainer()->getContentSize().height, h + 678);
    EXPECT_EQ(lock->getSpriteFrame(), comingSoon());
}

TEST_F(LevelMap, ButtonsAreLockedHiddenOrUnlockedWithTheirStars) {
    LevelSelectScene* map = open(30, 3);
    ASSERT_NE(map, nullptr);
    // The stars are set after the map was built, so its buttons need the refresh below to show
    // them.
    GameData::getInstance()->setLevelStar(2, 2);
    map->refresh(true);

    LevelButton* two = buttonOf(map, 2);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->_button->isEnabled());
    EXPECT_EQ(two->getLevel(), 2);
    // Two stars of three: the third shows dimmed.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(two->_stars[i]->isVisible()) << i;
        // An unearned star stays visible but takes another colour and opacity, so visibility alone
        // does not tell how many were won.
        EXPECT_EQ(two->_stars[i]->getColor(), i < 2 ? engine::Color3B::WHITE : LevelButton::kUnearnedStar) << i;
        EXPECT_EQ(two->_stars[i]->getOpacity(), i < 2 ? 255 : LevelButton::kUnearnedStarOpacity) << i;
    }
    // The top level, not won yet, shows no stars at all.
    LevelButton* three = buttonOf(map, 3);
    ASSERT_NE(three, nullptr);
    for (engine::Node* star : three->_stars) EXPECT_FALSE(star->isVisible());

    LevelButton* locked = buttonOf(map, 4);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->_node->isVisible());
    // A locked level keeps its place on the map but cannot be tapped and hides its number.
    EXPECT_FALSE(locked->_button->isEnabled());
    EXPECT_FALSE(locked->_label->isVisible());

    LevelButton* beyond = buttonOf(map, 31);
    ASSERT_NE(beyond, nullptr);
    // With 30 levels the 45 buttons of a cycle reach past the end. Those left over are hidden
    // whole, not shown as locked.
    EXPECT_FALSE(beyond->_node->isVisible());
}

TEST_F(LevelMap, ScrollingUpRenumbersSegmentsAndScrollingBackStopsAtLevelOne) {
    LevelSelectScene* map = open(300, 300);
    ASSERT_NE(map, nullptr);
    // Drags in steps of 100 points, as a finger would, up to each level and back down.
    auto scrollTo = [&](float target) {
        // The container moves down as the view moves up, so the height scrolled is the negated
        // offset.
        float y = -map->_scrollView->getContentOffset().y;
        while (std::abs(y - target) > 1) {
            // Each step is at most 100 points, so 250 points take 100, 100 and 50. A single jump
            // could pass several segments without the steps in between that renumber them.
            y += std::clamp(target - y, -100.0f, 100.0f);
            map->_scrollView->setContentOffset(engine::Vec2(0, -y));
        }
    };
    // Two climbs and then two descents, so segments have to be moved in both directions.
    for (int level : {150, 230, 60, 1}) {
        // This puts the level 452 points above the view's bottom edge. For the lowest levels the
        // sum would be negative, and the limit of 0 keeps the map at its bottom.
        scrollTo(std::max(0.0f, map->getOffsetForLevel(level) + map->_baseHeight - 452));
        LevelButton* button = buttonOf(map, level);
        ASSERT_NE(button, nullptr) << level;
        EXPECT_EQ(button->getLevel(), level);
        // The button stands where the strip says the level is.
        const engine::Vec2 inView = button->_node->getParent()->convertToWorldSpace(button->_node->getPosition());
        const engine::Vec2 inStrip = map->_scrollView->getContainer()->convertToNodeSpace(inView);
        EXPECT_NEAR(inStrip.y + 50, map->getOffsetForLevel(level) + map->_baseHeight, 0.5f) << level;
    }
    // Back at the bottom the lowest segment is the one that starts at level 1.
    scrollTo(0);
    EXPECT_EQ(map->_segments[0]->_firstLevel, 1);
}

TEST_F(LevelMap, TheCoinBonusOfATwentiethLevelIsPaidOnce) {
    LevelSelectScene* map = open(60, 45);
    ASSERT_NE(map, nullptr);
    GameData* data = GameData::getInstance();
    const int gold = data->getTotalGold();
    // Level 40 must be in one of the four segments before it has a button to select.
    map->gotoLevel(40);
    LevelButton* forty = buttonOf(map, 40);
    ASSERT_NE(forty, nullptr);
    map->onSelectLevel(forty->_button);
    // The gold is paid on selection, before the player touches the bonus dialog, so closing the
    // game at that point would not lose it from GameData.
    EXPECT_EQ(data->getTotalGold(), gold + 20);
    const auto coinDialogs = dialogsOn<CoinBonusDialog>(map);
    ASSERT_EQ(coinDialogs.size(), 1u);
    // The level-start dialog waits until the bonus has been taken, so the two never lie over each
    // other.
    EXPECT_TRUE(openedLevels(map).empty());
    frames(60);  // dropped in: the map's labels show the new gold
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(map->_lblGold)->getString(), std::to_string(gold + 20));
    tapOn(coinDialogs[0], "btn_get");
    EXPECT_EQ(openedLevels(map), std::vector<int>{40});
    frames(30);
    EXPECT_TRUE(dialogsOn<CoinBonusDialog>(map).empty());
    dialogsOn<OpenLevelDialog>(map)[0]->close();  // the level-start dialog closed without playing
    frames(30);

    map->onSelectLevel(forty->_button);
    // The bonus is remembered as paid, so the second selection goes straight to the level-start
    // dialog.
    EXPECT_EQ(data->getTotalGold(), gold + 20);
    EXPECT_TRUE(dialogsOn<CoinBonusDialog>(map).empty());
    EXPECT_EQ(openedLevels(map), std::vector<int>{40});
    EXPECT_EQ(LevelManager::getInstance()->getCurrentLevel()->mLevelNumber, 40);
}

// The store pays while it is open; the map's gold behind it is right as soon as the store closes,
// for the ad paid at once and for the video paid when it ends.
TEST_F(LevelMap, TheGoldOnTheMapIsRightWhenTheStoreCloses) {
    struct Case {
        const char* panel;
        bool video;
        int paid;
    };
    for (const Case& c : {Case{"panel1", false, 10}, Case{"panel2", true, 50}}) {
        SCOPED_TRACE(c.panel);
        RecordingHost host;
        host.setAdsReady(true);
        NuboBridge::setHost(&host);
        GameData* data = GameData::getInstance();
        data->setShowedDailyBonusDlg(true);
        LevelSelectScene* map = open(30, 1);
        ASSERT_NE(map, nullptr);
        // Read again in each round, because the 10 paid in the first case is still in GameData
        // when the second starts.
        const int gold = data->getTotalGold();
        tapOn(map->_settingBar, "btn_plus");
        frames(60);
        const auto stores = dialogsOn<StoreDialog>(map);
        ASSERT_EQ(stores.size(), 1u);
        tapOn(findNamed(stores[0], c.panel), "btn");
        // Stands in for the host reporting that the video was watched to its end. The tag says
        // that the store asked for it.
        if (c.video) NuboBridge::rewardedVideoOnRedward(true, StoreDialog::kVideoTag);
        frames(1);
        // The payment is in GameData while the store is still open; the map's label is checked
        // only after closing.
        EXPECT_EQ(data->getTotalGold(), gold + c.paid);
        tapOn(stores[0], "btn_close");
        frames(30);
        EXPECT_TRUE(dialogsOn<StoreDialog>(map).empty());
        EXPECT_EQ(dynamic_cast<engine::ui::Text*>(map->_lblGold)->getString(), std::to_string(gold + c.paid));
        // The order matters: the scene goes while the host still exists, and then the bridge lets
        // go of the host before this round's local object is destroyed.
        director()->reset();
        NuboBridge::setHost(nullptr);
    }
}

// The tapped level's number goes with the level-start dialog to the play scene: a catalogue
// whose current level has moved on meanwhile does not change which level is played.
TEST_F(LevelMap, TheTappedLevelIsTheOnePlayed) {
    LevelSelectScene* map = open(60, 5);
    ASSERT_NE(map, nullptr);
    LevelButton* two = buttonOf(map, 2);
    ASSERT_NE(two, nullptr);
    map->onSelectLevel(two->_button);
    const auto starts = dialogsOn<OpenLevelDialog>(map);
    ASSERT_EQ(starts.size(), 1u);
    frames(60);  // dropped in
    LevelManager* catalogue = LevelManager::getInstance();
    const std::shared_ptr<Level> shown = catalogue->getCurrentLevel();  // the dialog still shows it
    // Moves the catalogue on to level 3 while the dialog for level 2 is open, so the two disagree
    // when play is tapped.
    ASSERT_TRUE(catalogue->setCurrentLevel(3));
    tapOn(starts[0], "btn_play");
    // Long enough for the dialog to close and the play scene to take over.
    frames(70);
    GamePlayScene* play = GamePlayScene::_instance;
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getParent(), director()->getRunningScene());
    EXPECT_EQ(play->_level->mLevelNumber, 2);
    ASSERT_TRUE(catalogue->getCurrentLevel());
    // Starting to play sets the catalogue back to the level played, so a replay does not pick up
    // level 3.
    EXPECT_EQ(catalogue->getCurrentLevel()->mLevelNumber, 2) << "a fresh copy for a replay";
}

TEST_F(LevelMap, TheCountdownRunsToTheNextMidnightAndThenHides) {
    // Built from local midnight, so the clock reads 12:34:56 in whatever time zone the test runs.
    // That leaves 86400 - 45296 = 41104 seconds, which is 11:25:04.
    const std::int64_t noon = engine::localMidnight(1797965347) + 12 * 3600 + 34 * 60 + 56;
    engine::setWallClockForTesting(noon);
    // A reward dated today means that the next one falls due at the coming midnight.
    GameData::getInstance()->setLastDailyRewardTime(engine::localMidnight(noon));
    LevelSelectScene* map = open(30, 1);
    ASSERT_NE(map, nullptr);
    auto text = [](engine::Node* n) { return dynamic_cast<engine::ui::Text*>(n)->getString(); };
    frames(1);
    EXPECT_TRUE(map->_lblHour->isVisible());
    // The three labels joined give the colons too, so the separators are part of the labels' own
    // texts.
    EXPECT_EQ(text(map->_lblHour) + text(map->_lblMinute) + text(map->_lblSecond), "11:25:04");
    // One second past the next midnight, when the bonus is due and there is nothing left to count.
    engine::setWallClockForTesting(engine::localMidnight(noon) + 86400 + 1);
    frames(1);
    EXPECT_FALSE(map->_lblHour->isVisible());
}

TEST_F(LevelMap, TheDailyDialogOpensByItselfOnlyOnce) {
    engine::setWallClockForTesting(1797965347);
    // Top level 6 is the lowest at which the dialog opens by itself; the test below covers 5.
    LevelSelectScene* map = open(30, 6);
    EXPECT_EQ(dialogsOn<DailyBonusDialog>(map).size(), 1u);
    // The mark is kept in GameData and not in the scene, which is why a second map also knows of
    // it.
    EXPECT_TRUE(GameData::getInstance()->isShowedDailyBonusDlg());
    director()->replaceScene(LevelSelectScene::createScene());
    frames(2);
    EXPECT_TRUE(dialogsOn<DailyBonusDialog>(LevelSelectScene::getInstance()).empty());
}

TEST_F(LevelMap, AtTopLevelFiveTheDailyDialogWaitsForItsButton) {
    engine::setWallClockForTesting(1797965347);  // the first bonus is due
    LevelSelectScene* map = open(30, 5);
    EXPECT_TRUE(dialogsOn<DailyBonusDialog>(map).empty());
    // The mark stays unset, so the automatic opening is still to come once the player reaches
    // level 6.
    EXPECT_FALSE(GameData::getInstance()->isShowedDailyBonusDlg());
}

TEST_F(LevelMap, TheBackKeyAsksTheHostAndLeavingTheMapCopiesTheSwitches) {
    RecordingHost host;
    NuboBridge::setHost(&host);
    GameData::getInstance()->setShowedDailyBonusDlg(true);
    LevelSelectScene* map = open(30, 1);
    ASSERT_NE(map, nullptr);
    frames(1);
    // Taking the calls also empties the record, so each check below sees only what happened since
    // the last one.
    EXPECT_EQ(host.takeCallTexts(), std::vector<std::string>{"hideBanner"});  // on entering
    for (engine::KeyCode key : {engine::KeyCode::Back, engine::KeyCode::Backspace}) {
        // A press and a release together must ask the host once, not twice.
        director()->queueKey(key, true);
        director()->queueKey(key, false);
        frames(1);
        EXPECT_EQ(host.takeCallTexts(), std::vector<std::string>{"exitAlert"});
    }
    // Changed while the map is up and put back once it is gone, so the stored value shows what was
    // copied at the moment of leaving.
    SoundManager::_effectsOn = false;
    director()->reset();  // the map goes
    SoundManager::_effectsOn = true;
    EXPECT_EQ(LevelSelectScene::getInstance(), nullptr);
    // Each default is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("MusicOn", false));
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("SoundEffectOn", true));
    NuboBridge::setHost(nullptr);
}

TEST_F(LevelMap, TheMarkerGlidesToANewTopLevel) {
    // Set before the map opens, because the map decides as it starts whether the marker begins at
    // the level below.
    LevelSelectScene::_topLevelSuccesed = true;
    LevelSelectScene* map = open(30, 5);
    ASSERT_NE(map, nullptr);
    float x4 = 0, x5 = 0;
    const float y4 = map->getOffsetForLevel(4, nullptr, &x4) + map->_baseHeight;
    const float y5 = map->getOffsetForLevel(5, nullptr, &x5) + map->_baseHeight;
    // The marker must have left level 4 by no more than a thirtieth of the way, which rules out
    // one placed straight on level 5.
    EXPECT_NEAR(map->_topMarker->getPositionY(), y4, (y5 - y4) / 30);  // one frame of the glide has run
    frames(95);
    EXPECT_FLOAT_EQ(map->_topMarker->getPositionX(), x5);
    EXPECT_FLOAT_EQ(map->_topMarker->getPositionY(), y5);
    // The map clears the flag, so the glide is not repeated the next time a map opens.
    EXPECT_FALSE(LevelSelectScene::_topLevelSuccesed);
}

TEST_F(LevelMap, TheMarkerStandsOnTheTopLevelNotOnTheLockedOneAboveIt) {
    // Level 32 stands straight above level 31 in the third segment: a pin hovering over 31 would
    // point at 32.
    for (int top : {1, 31}) {
        // The lower top level comes first, since open cannot bring it down again.
        LevelSelectScene* map = open(45, top);
        ASSERT_NE(map, nullptr);
        engine::Node* pin = findNamed(map->_topMarker, "pin");
        ASSERT_NE(pin, nullptr);
        auto worldBox = [](engine::Node* node) {
            const engine::Size size = node->getContentSize();
            const engine::Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({size.width, size.height});
            // Taking the smaller corner and absolute sizes keeps the box valid even if the
            // conversion swaps the two corners.
            return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
        };
        LevelButton* current = buttonOf(map, top);
        LevelButton* next = buttonOf(map, top + 1);
        ASSERT_NE(current, nullptr);
        ASSERT_NE(next, nullptr);
        for (int frame = 0; frame < 60; frame += 5) {  // one bob of the pin
            // The pin points with the middle of its bottom edge, so that point is tested rather
            // than the pin's whole box.
            const engine::Vec2 tip = pin->convertToWorldSpace({pin->getContentSize().width / 2, 0});
            EXPECT_TRUE(worldBox(current->_button).containsPoint(tip)) << "top " << top << ", frame " << frame;
            // Being inside the right button is not enough: the tip must stay out of the one above
            // at every height of the bob.
            EXPECT_FALSE(worldBox(next->_button).containsPoint(tip)) << "top " << top << ", frame " << frame;
            frames(5);
        }
    }
}

TEST_F(LevelMap, PageKeysAndTheWheelMoveTheMapAsADragWould) {
    GameData::getInstance()->setShowedDailyBonusDlg(true);  // no daily or rating dialog over the map
    GameData::getInstance()->clickRateOk();
    LevelSelectScene* map = open(300, 300);
    ASSERT_NE(map, nullptr);
    // The map opens near the player's level 300, so it is moved to the bottom for the distances
    // below to start from zero.
    map->_scrollView->setContentOffset(engine::Vec2(0, 0));
    frames(1);
    director()->queueKey(engine::KeyCode::PageUp, true);
    director()->queueKey(engine::KeyCode::PageUp, false);
    frames(30);
    // One page is 1000 points, and a press with its release moves the map by one page only.
    EXPECT_FLOAT_EQ(map->_scrollView->getContentOffset().y, -1000);
    director()->queueScroll({384, 678}, 2);
    frames(30);
    EXPECT_FLOAT_EQ(map->_scrollView->getContentOffset().y, -1000 - 2 * engine::ui::ScrollView::kWheelStep);
    for (int i = 0; i < 20; ++i) {  // far back down: the map stops at its bottom, with level 1 below
        // The release alone moves the map. Twenty pages down are far more than was scrolled up, so
        // the limit at the bottom is reached.
        director()->queueKey(engine::KeyCode::PageDown, false);
        frames(20);
    }
    EXPECT_FLOAT_EQ(map->_scrollView->getContentOffset().y, 0);
    EXPECT_EQ(map->_segments[0]->_firstLevel, 1);
}

TEST_F(LevelMap, AnOpenDialogKeepsTheWheelAndPageKeysFromTheMap) {
    engine::setWallClockForTesting(1797965347);
    LevelSelectScene* map = open(300, 300);  // opens the daily bonus by itself
    // Top level 300 is past the level from which the daily bonus opens unasked, so the dialog is
    // there without a tap.
    ASSERT_EQ(dialogsOn<DailyBonusDialog>(map).size(), 1u);
    frames(60);
    // Read once the dialog has settled, so any later change can only come from the wheel or the
    // key.
    const float before = map->_scrollView->getContentOffset().y;
    director()->queueScroll({384, 678}, 2);
    // A release is enough to turn a page on a map without a dialog, so this input would have moved
    // it.
    director()->queueKey(engine::KeyCode::PageUp, false);
    frames(30);
    EXPECT_FLOAT_EQ(map->_scrollView->getContentOffset().y, before);
}

TEST_F(LevelMap, ThePlayerOfMoreThanTwentyLevelsIsAskedToRateOnceAWeekUntilRating) {
    engine::setWallClockForTesting(1797965347);
    // With the daily bonus marked as shown, the rating dialog is the one that opens over the map.
    GameData::getInstance()->setShowedDailyBonusDlg(true);
    LevelSelectScene* map = open(100, 21);
    ASSERT_EQ(dialogsOn<RateDialog>(map).size(), 1u);
    frames(60);
    tapOn(dialogsOn<RateDialog>(map)[0], "btn_no");
    frames(30);
    // Declining does not count as rated, so the question may come back later.
    EXPECT_FALSE(GameData::getInstance()->isRateClickOk());
    director()->replaceScene(LevelSelectScene::createScene());
    frames(3);
    EXPECT_TRUE(dialogsOn<RateDialog>(LevelSelectScene::getInstance()).empty());  // asked this week already
    // Exactly seven days after the first question, since the clock has stood still until here: a
    // full week is enough, without a second more.
    engine::setWallClockForTesting(1797965347 + 7 * 86400);
    director()->replaceScene(LevelSelectScene::createScene());
    frames(3);
    ASSERT_EQ(dialogsOn<RateDialog>(LevelSelectScene::getInstance()).size(), 1u);
    frames(60);
    tapOn(dialogsOn<RateDialog>(LevelSelectScene::getInstance())[0], "btn_rate");
    // Accepting is recorded in GameData, and it is this record that ends the weekly question.
    EXPECT_TRUE(GameData::getInstance()->isRateClickOk());
}

}  // namespace
