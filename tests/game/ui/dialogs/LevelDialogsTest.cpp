// The dialogs of a level on their own: the target rows, the level-start dialog's stars and bonus
// boosters, the win dialog's two stages, the loss dialog's marks, the booster purchase and the
// pause dialog's switches and keys.
#include "engine/audio/NullAudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/ui/Button.h"
#include "game/board/TargetNode.h"
#include "game/common/BonusBoosterType.h"
#include "game/progress/SoundManager.h"
#include "game/scenes/bars/BoosterBar.h"
#include "game/ui/dialogs/BoosterBuyDialog.h"
#include "game/ui/dialogs/GameLoseDialog.h"
#include "game/ui/dialogs/GamePauseDialog.h"
#include "game/ui/dialogs/GameWinDialog.h"
#include "game/ui/dialogs/OpenLevelDialog.h"
#include "game/ui/widgets/BonusBoosterNode.h"
#include "game/ui/widgets/BoosterNode.h"
#include "tests/game/scenes/PlayFlowSupport.h"

#include <memory>

using namespace flowtest;

namespace {

// Checks the dialogs around a level by reading their nodes, the saved data and the recorded
// sounds. Some dialogs are built straight from a level that levelOf makes and are held in a RefPtr
// without being shown. Others open over a level started with play and are worked by pressing their
// buttons by name or by queued keys. Those need frames to pass before a press, a close or a timed
// stage takes effect, so the frame counts are part of what is tested.
class LevelDialogs : public PlayFlowTest {
protected:
    void TearDown() override {
        PlayFlowTest::TearDown();
        // The switches are static and would carry over into the next test. They are put back here
        // because TearDown also runs after a failed assertion, when the rest of the test body is
        // skipped.
        SoundManager::_effectsOn = true;
        SoundManager::_bgMusicOn = true;
    }
    /// Level 1 of a catalogue of `tiny` alone, built but not played.
    std::unique_ptr<Level> levelOf(const TinyLevel& tiny) {
        // Levels are fetched by index from 0 but numbered from 1, so index 0 is the level the
        // labels and the star data call 1.
        EXPECT_TRUE(catalogue.loadFromText(boardtest::levelFileJson(tiny), "test level"));
        return catalogue.getLevel(0);
    }
    // Counts over the whole recording, so a test takes a reading before and after an action and
    // compares the two.
    int clicks() const {
        int count = 0;
        for (const engine::AudioCall& call : session->audio()->calls())
            count += call.name == "playEffect" && call.file == "playbtn.mp3";
        return count;
    }
};

// isVisible tells a node's own flag alone, so this walks up to the root: a visible star inside a
// hidden parent is not shown.
bool shown(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

}  // namespace

TEST_F(LevelDialogs, TargetRowsAreCentredOnTheBoxAHundredApart) {
    // Row n holds the x positions for n targets: (i - (n - 1) / 2) * 100 for i from 0. With four
    // targets the first is at -1.5 * 100 = -150 and the last at 150.
    const std::vector<std::vector<float>> rows = {{}, {0}, {-50, 50}, {-100, 0, 100}, {-150, -50, 50, 150}};
    for (std::size_t n = 0; n < rows.size(); ++n) {
        SCOPED_TRACE(n);
        TinyLevel tiny;
        tiny.candies = {{1, 1, 2}};
        tiny.targets.clear();
        for (std::size_t i = 0; i < n; ++i) tiny.targets.push_back({static_cast<int>(i + 1), 5});
        std::unique_ptr<Level> level = levelOf(tiny);
        engine::RefPtr<OpenLevelDialog> dialog = OpenLevelDialog::createWithLevel(level.get());
        for (std::size_t i = 0; i < 4; ++i) {
            engine::Node* placeholder = findNamed(dialog.get(), "Target" + std::to_string(i + 1));
            ASSERT_NE(placeholder, nullptr);
            // The placeholders stay hidden whether or not their target exists. They are named from
            // 1, while _targetNodes counts from 0.
            EXPECT_FALSE(placeholder->isVisible()) << i;
            if (i < n) {
                ASSERT_NE(dialog->_targetNodes[i], nullptr);
                EXPECT_FLOAT_EQ(dialog->_targetNodes[i]->getPositionX(), rows[n][i]);
                EXPECT_EQ(dialog->_targetNodes[i]->getParent(), findNamed(dialog.get(), "TargetNodeBox"));
                EXPECT_EQ(dialog->_targetNodes[i]->_count, 5);
            } else {
                // A slot without a target stays null, so code that walks the four slots has to
                // check each one.
                EXPECT_EQ(dialog->_targetNodes[i], nullptr);
            }
        }
    }
}

TEST_F(LevelDialogs, TheStartDialogShowsTheBestStarsSoFar) {
    std::unique_ptr<Level> level = levelOf(endlessLevel(5));
    const struct {
        int best;
        bool visible[3];
    } cases[] = {{0, {false, false, false}}, {2, {true, true, false}}, {3, {true, true, true}}};
    for (const auto& c : cases) {
        // Set before the dialog is created, since the stars are read while it is being built. The
        // key is the level number, not the index.
        data()->setLevelStar(1, c.best);
        engine::RefPtr<OpenLevelDialog> dialog = OpenLevelDialog::createWithLevel(level.get());
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(dialog->_stars[i], nullptr);
            EXPECT_EQ(dialog->_stars[i]->isVisible(), c.visible[i]) << c.best << " star " << i + 1;
        }
        EXPECT_EQ(textOf(dialog->_levelLabel), "level 1");
    }
}

TEST_F(LevelDialogs, TheStartDialogClearsOldChoicesAndPlayStoresTheToggles) {
    std::unique_ptr<Level> level = levelOf(endlessLevel(5));
    data()->setBonusBoosterSelected(BonusBoosterType::BonusColorCube, true);  // a dialog closed unplayed
    // Empties the bomb's stock while the rocket keeps its 3, so one dialog shows both a booster
    // that can be chosen and one that cannot.
    data()->decreaseBonusBooster(BonusBoosterType::BonusBomb, 3);
    engine::RefPtr<OpenLevelDialog> dialog = OpenLevelDialog::createWithLevel(level.get());
    // Creating the dialog is enough to clear the old choice. Otherwise a booster picked earlier
    // would go into this level unasked.
    EXPECT_FALSE(data()->isBonusBoosterSelected(BonusBoosterType::BonusColorCube));
    BonusBoosterNode* rocket = dialog->_bonusBoosterNodes[0];
    BonusBoosterNode* bomb = dialog->_bonusBoosterNodes[1];
    ASSERT_NE(rocket, nullptr);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(rocket->_count, 3);
    EXPECT_EQ(bomb->_count, 0);
    ASSERT_NE(bomb->_button, nullptr);
    EXPECT_FALSE(bomb->_button->isEnabled()) << "no stock: it cannot be chosen";
    EXPECT_FALSE(findNamed(dialog.get(), "BonusBooster1")->isVisible());
    // The hidden placeholder serves as the mark for where the real node goes, so moving it in the
    // layout moves the booster.
    EXPECT_EQ(rocket->getPosition(), findNamed(dialog.get(), "BonusBooster1")->getPosition());
    rocket->onClicked();
    // Writes the state of every toggle into the saved data, including those left off, which is
    // what the three checks below rely on.
    dialog->storeBonusChoices();
    EXPECT_TRUE(data()->isBonusBoosterSelected(BonusBoosterType::BonusRocket));
    EXPECT_FALSE(data()->isBonusBoosterSelected(BonusBoosterType::BonusBomb));
    EXPECT_FALSE(data()->isBonusBoosterSelected(BonusBoosterType::BonusColorCube));
}

// First the mask and the level-completed burst (1 s), then 0.4 s later the content; the stars
// appear 0, 0.5 and 1.0 s after that, and the reward only for three stars.
TEST_F(LevelDialogs, TheWinDialogShowsItsContentAfterTheBurstAndRevealsTheStarsInTurn) {
    const struct {
        int stars;
        bool reward;
    } cases[] = {{3, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        play(endlessLevel(5));
        scene()->pauseGame(false);
        // Sets the stars by hand in place of a played win, and before the dialog is created from
        // the level.
        level->mStar = c.stars;
        GameWinDialog* win = GameWinDialog::createWithLevel(level);
        scene()->showPopup(win);
        ASSERT_NE(win->_effect, nullptr);
        // The burst takes 60 frames and the pause of 0.4 s another 24, so the content is due on
        // frame 84. Here 83 have passed, and the single frame below brings it.
        runFrames(60 + 23);
        EXPECT_FALSE(win->hasContent()) << "the burst and 0.4 s";
        EXPECT_EQ(win->_nextButton, nullptr);
        runFrames(1);
        ASSERT_TRUE(win->hasContent());
        EXPECT_EQ(win->_effect, nullptr) << "the burst is gone";
        ASSERT_NE(win->_nextButton, nullptr);
        ASSERT_NE(win->_closeButton, nullptr);
        EXPECT_EQ(win->_rewardNode->isVisible(), c.reward);
        EXPECT_EQ(textOf(win->_levelLabel), "level 1");
        EXPECT_EQ(textOf(win->_scoreLabel), std::to_string(bar()->_score));
        // The first star comes with the content and needs just a moment. Each further 30 frames
        // are 0.5 s, so the checks fall shortly after the second and third stars are due.
        runFrames(2);
        EXPECT_TRUE(shown(win->_stars[0]));
        EXPECT_FALSE(shown(win->_stars[1]));
        runFrames(30);
        EXPECT_EQ(shown(win->_stars[1]), c.stars >= 2);
        EXPECT_FALSE(shown(win->_stars[2]));
        runFrames(30);
        EXPECT_EQ(shown(win->_stars[2]), c.stars >= 3);
        // Gives the last star's animation time to end, since a star is compared with its
        // background at its final scale.
        runFrames(60);
        EXPECT_FLOAT_EQ(win->_stars[0]->getScale(), findNamed(win, "star_back_1")->getScale()) << "at rest in its place";
        startNextCase();
    }
}

TEST_F(LevelDialogs, TheLossDialogMarksReachedTargetsDoneAndMissedOnesFailed) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {2, 3, 4}};
    // The single move removes the two 1s, which fulfils the first target exactly. The second asks
    // for three 3s, the board has one and no move is left, so one dialog shows both marks.
    tiny.targets = {{1, 2}, {3, 3}};
    tiny.moves = 1;
    play(tiny);
    tap(0, 0);
    press("btn_close");  // the offer declined
    GameLoseDialog* lose = topAs<GameLoseDialog>();
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(textOf(lose->_levelLabel), "Level 1");
    TargetNode* reds = lose->_targetNodes[0];
    TargetNode* blues = lose->_targetNodes[1];
    ASSERT_NE(reds, nullptr);
    ASSERT_NE(blues, nullptr);
    EXPECT_TRUE(reds->_doneMark->isVisible());
    EXPECT_FALSE(reds->_failMark->isVisible());
    EXPECT_TRUE(blues->_failMark->isVisible());
    EXPECT_FALSE(blues->_doneMark->isVisible());
    EXPECT_FALSE(blues->_countLabel->isVisible());
    // None were collected, so the number is still the full 3 although its label gives way to the
    // mark.
    EXPECT_EQ(blues->_count, 3);
}

TEST_F(LevelDialogs, APurchaseWithoutEnoughGoldOpensTheStoreThenBuysWithTheNewGold) {
    Popup* storeParent = nullptr;
    std::function<void()> closeStore;
    // Takes the place of the store: it keeps the parent and the closing call-back, so the test
    // decides when the store closes and how much gold there is by then.
    StoreHook::_open = [&](Popup* parent, std::function<void()> onClosed) {
        storeParent = parent;
        closeStore = std::move(onClosed);
    };
    play(endlessLevel(5));
    // One short of the hammer's price of 35, the closest case that must be sent to the store.
    data()->setTotalGold(34);
    scene()->_boosterBar->_openPurchaseDialog(BoosterType::Hammer);  // as a booster without stock does
    BoosterBuyDialog* buy = topAs<BoosterBuyDialog>();
    ASSERT_NE(buy, nullptr);
    runFrames(60);
    EXPECT_EQ(textOf(buy->_goldLabel), "34");
    press("btn_buy");
    EXPECT_EQ(storeParent, buy);
    EXPECT_EQ(top(), buy) << "the purchase stays open";
    EXPECT_EQ(data()->getTotalGold(), 34);

    // The gold has to change before the call-back runs, because that is when the dialog reads it
    // again for its label.
    data()->setTotalGold(40);
    closeStore();
    EXPECT_EQ(textOf(buy->_goldLabel), "40");
    const int shown = scene()->_boosterBar->nodeOf(1)->_count;
    press("btn_buy");
    // 40 - 35 = 5. The first press took nothing, so the price is paid once although the button was
    // pressed twice.
    EXPECT_EQ(data()->getTotalGold(), 5);
    EXPECT_EQ(data()->getBoosterCount(BoosterType::Hammer), 6);
    // A purchase adds three, and the bar must show them at once without being rebuilt.
    EXPECT_EQ(scene()->_boosterBar->nodeOf(1)->_count, shown + 3);
    EXPECT_EQ(top(), nullptr);
    EXPECT_EQ(scene()->_boosterBar->_selectedBooster, 0) << "not chosen by itself";
}

TEST_F(LevelDialogs, TheColourCubeForExactlyItsPriceLeavesNoGold) {
    play(endlessLevel(5));
    // Exactly the price of 90: equal gold must be enough, so the press buys and does not lead to
    // the store.
    data()->setTotalGold(90);
    scene()->_boosterBar->_openPurchaseDialog(BoosterType::ColorCube);  // as a booster without stock does
    BoosterBuyDialog* buy = topAs<BoosterBuyDialog>();
    ASSERT_NE(buy, nullptr);
    runFrames(60);
    press("btn_buy");
    EXPECT_EQ(data()->getTotalGold(), 0);
    EXPECT_EQ(data()->getBoosterCount(BoosterType::ColorCube), 6);
    EXPECT_EQ(scene()->_boosterBar->nodeOf(5)->_count, 6);
}

TEST_F(LevelDialogs, ThePurchaseShowsTheBoostersPriceNameAndUse) {
    std::unique_ptr<Level> level = levelOf(endlessLevel(5));
    const struct {
        BoosterType type;
        const char* price;
        const char* name;
    } cases[] = {{BoosterType::Hammer, "Buy       35", "Hammer"},
                 {BoosterType::Shuffler, "Buy       50", "Shuffler"},
                 {BoosterType::RowRocket, "Buy       70", "Fire rocket row"},
                 {BoosterType::ColumnRocket, "Buy       70", "Fire rocket column"},
                 {BoosterType::ColorCube, "Buy       90", "Crystal Cube"}};
    for (const auto& c : cases) {
        // The type is given after creation, and the labels get their texts from that second step.
        engine::RefPtr<BoosterBuyDialog> buy = BoosterBuyDialog::create();
        buy->initWithType(c.type);
        EXPECT_EQ(buy->_boosterType, static_cast<int>(c.type));
        EXPECT_EQ(textOf(buy->_priceLabel), c.price);
        EXPECT_EQ(textOf(buy->_hintLabel1), c.name);
    }
    engine::RefPtr<BoosterBuyDialog> shuffle = BoosterBuyDialog::create();
    shuffle->initWithType(BoosterType::Shuffler);
    EXPECT_EQ(textOf(shuffle->_hintLabel2), "Shuffling all jewels on the board!");
}

TEST_F(LevelDialogs, ThePauseDialogsEffectsSwitchClicksWhenTurnedOffButNotWhenTurnedOn) {
    play(endlessLevel(5));
    session->back();
    GamePauseDialog* pause = topAs<GamePauseDialog>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->_effectOn->isVisible());
    EXPECT_FALSE(pause->_effectOff->isVisible());
    EXPECT_EQ(pause->_effectOn->getPosition(), pause->_effectButton->getPosition());

    const std::vector<std::string> click = {"playbtn.mp3"};
    // Holds as long as the click is requested before the switch flips. Turning off then still
    // sounds, and turning on asks for its click while effects are off, so nothing is heard.
    EXPECT_EQ(press("Btn_Effect").sounds, click) << "the tap that turns them off still clicks";
    EXPECT_FALSE(SoundManager::_effectsOn);
    EXPECT_TRUE(pause->_effectOff->isVisible());
    EXPECT_TRUE(press("Btn_Effect").sounds.empty()) << "turned on without a click";
    EXPECT_TRUE(SoundManager::_effectsOn);

    press("Btn_Music");
    EXPECT_FALSE(SoundManager::_bgMusicOn);
    EXPECT_TRUE(pause->_musicOff->isVisible());
    EXPECT_FALSE(pause->_musicOn->isVisible());
    press("Btn_Music");
    EXPECT_TRUE(SoundManager::_bgMusicOn);
}

TEST_F(LevelDialogs, OnThePauseDialogOnlyTheBackKeyDoesSomething) {
    play(endlessLevel(5));
    session->back();
    GamePauseDialog* pause = topAs<GamePauseDialog>();
    ASSERT_NE(pause, nullptr);
    engine::Director::getInstance()->queueKey(engine::KeyCode::Enter, true);
    engine::Director::getInstance()->queueKey(engine::KeyCode::Enter, false);
    // Half a second, twice the length of a slide out, so a dialog that had begun to close would be
    // gone by now.
    runFrames(30);
    EXPECT_EQ(top(), pause);
    EXPECT_TRUE(GameState::_isPaused);
    // Read just before the key, so the check at the end sees the clicks of this close alone.
    const int before = clicks();
    engine::Director::getInstance()->queueKey(engine::KeyCode::Backspace, true);
    engine::Director::getInstance()->queueKey(engine::KeyCode::Backspace, false);
    runFrames(30);
    EXPECT_EQ(top(), nullptr);
    EXPECT_FALSE(GameState::_isPaused);
    EXPECT_EQ(clicks(), before + 1);
}

// From the map: the play button stores the toggles and a new play scene for the catalogue's
// current level replaces the running scene through the fade.
TEST_F(LevelDialogs, PlayStartsTheCurrentLevelWithTheChosenBonusBoosters) {
    // Uses the shared catalogue and not the fixture's own, because the new play scene takes its
    // level from there.
    LevelManager* shared = LevelManager::getInstance();
    ASSERT_TRUE(shared->loadFromText(boardtest::levelFileJson(endlessLevel(5)), "test level"));
    // Selects by level number, counted from 1, and has to come before getCurrentLevel is asked
    // below.
    ASSERT_TRUE(shared->setCurrentLevel(1));
    engine::Scene* map = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(map);
    OpenLevelDialog* dialog = OpenLevelDialog::createWithLevel(shared->getCurrentLevel().get());
    dialog->_onPlay = &GamePlayScene::startLevel;  // as the map wires it
    dialog->show(map, Popup::kDialogZOrder);
    runFrames(60);
    dialog->_bonusBoosterNodes[1]->onClicked();  // the bomb
    // The middle of the button in its own coordinates, turned into a screen point, so the tap goes
    // through real input handling and not straight to the call-back.
    const engine::Size size = dialog->_playButton->getContentSize();
    engine::Director::getInstance()->queueTap(dialog->_playButton->convertToWorldSpace({size.width / 2, size.height / 2}));
    runFrames(1);
    EXPECT_TRUE(dialog->isClosing());
    // The toggles are stored in the same frame as the tap. The new scene's board uses them, so
    // they have to be in place before that scene is built.
    EXPECT_TRUE(data()->isBonusBoosterSelected(BonusBoosterType::BonusBomb));
    EXPECT_FALSE(data()->isBonusBoosterSelected(BonusBoosterType::BonusRocket));
    // About 1.17 s, enough for the fade to end and for the play scene to become the running one.
    runFrames(70);
    GamePlayScene* play = GamePlayScene::_instance;
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getParent(), engine::Director::getInstance()->getRunningScene());
    EXPECT_EQ(play->_level->mLevelNumber, 1);
    // Down from 3: the booster is paid for when the board uses it, not when it is ticked in the
    // dialog.
    EXPECT_EQ(data()->getBonusBoosterCount(BonusBoosterType::BonusBomb), 2) << "the board placed the bomb";
}
