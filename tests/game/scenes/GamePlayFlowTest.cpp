// The flow of a level in the play scene: the out-of-moves offer and its purchase, rewarded videos,
// the loss, the win and its saved pass, the next level, and the back key in every situation.
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "game/progress/NuboBridge.h"
#include "game/ui/dialogs/GameLoseDialog.h"
#include "game/ui/dialogs/GamePauseDialog.h"
#include "game/ui/dialogs/GameWinDialog.h"
#include "game/ui/dialogs/OpenLevelDialog.h"
#include "game/ui/dialogs/OutOfMoveDialog.h"
#include "game/ui/dialogs/StoreDialog.h"
#include "tests/game/scenes/PlayFlowSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace flowtest;

namespace {

// Plays small levels in the play scene without a display and checks what follows each step: the
// dialog on top, moves, gold, the GameState flags, host calls and sounds. A test starts a level
// with play() or a driver of its own, makes moves with taps, then works the dialogs through
// press() and back(), while topAs() tells which dialog is uppermost. endlessLevel(1) has a single
// move, so one tap brings up the out-of-moves offer, and wonAtOnce() is won by a tap at (0, 0).
// Tests that care about timing queue the tap themselves and count frames.
bool hasCall(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

}  // namespace

TEST_F(PlayFlowTest, TheOfferBoughtWith25GoldGivesFiveMovesAndComesBackAtTheNextRunOut) {
    play(endlessLevel(1));
    // Exactly the price, so the purchase must succeed at the boundary and leave 0 gold.
    data()->setTotalGold(25);
    tapAnyGroup();
    ASSERT_NE(topAs<OutOfMoveDialog>(), nullptr);
    EXPECT_EQ(OutOfMoveDialog::_instance, top());
    EXPECT_EQ(textOf(OutOfMoveDialog::_instance->_goldLabel), "25");
    EXPECT_TRUE(GameState::_isPaused);

    press("btn_continue");
    EXPECT_EQ(top(), nullptr);
    EXPECT_EQ(data()->getTotalGold(), 0);
    // The level and the target bar keep separate move counts, and the purchase has to raise both.
    EXPECT_EQ(level->mMovesLeft, 5);
    EXPECT_EQ(bar()->_movesLeft, 5);
    EXPECT_FALSE(GameState::_isPaused);
    EXPECT_FALSE(GameState::_isEnded);
    EXPECT_TRUE(tapAnyGroup()) << "play goes on";

    // Uses up the bought moves, to show that the offer is not limited to once per level.
    spendAllMoves();
    EXPECT_NE(topAs<OutOfMoveDialog>(), nullptr) << "the offer comes back every time";
}

TEST_F(PlayFlowTest, With24GoldTheOfferOpensTheStoreOnTopAndShowsTheNewGoldWhenItCloses) {
    Popup* storeParent = nullptr;
    std::function<void()> closeStore;
    // Stands in for the store: it notes the parent and keeps the closing callback instead of
    // showing a dialog. The lambda refers to locals of this test, so it must not be called once
    // the test body has ended.
    StoreHook::_open = [&](Popup* parent, std::function<void()> onClosed) {
        storeParent = parent;
        closeStore = std::move(onClosed);
    };
    play(endlessLevel(1));
    // One below the price of 25, so the button leads to the store and takes neither gold nor the
    // offer away.
    data()->setTotalGold(24);
    tapAnyGroup();
    OutOfMoveDialog* offer = topAs<OutOfMoveDialog>();
    ASSERT_NE(offer, nullptr);
    press("btn_continue");
    EXPECT_EQ(storeParent, offer);
    EXPECT_EQ(top(), offer) << "the offer stays open";
    EXPECT_EQ(data()->getTotalGold(), 24);
    EXPECT_EQ(level->mMovesLeft, 0);

    data()->setTotalGold(74);  // bought in the store
    ASSERT_TRUE(closeStore);
    // Closing the store refreshes the gold label but buys nothing by itself; the moves come only
    // with the second press, which takes 25 from 74 and leaves 49.
    closeStore();
    EXPECT_EQ(textOf(offer->_goldLabel), "74");
    press("btn_continue");
    EXPECT_EQ(level->mMovesLeft, 5);
    EXPECT_EQ(data()->getTotalGold(), 49);
}

TEST_F(PlayFlowTest, TheGameOpensItsStoreOverTheOfferAndTheOfferShowsTheGoldAfterwards) {
    play(endlessLevel(1));
    data()->setTotalGold(10);
    tapAnyGroup();
    OutOfMoveDialog* offer = topAs<OutOfMoveDialog>();
    ASSERT_NE(offer, nullptr);
    // No StoreHook is set in this test, so the game's own StoreDialog opens as a child of the
    // offer, which is still there to return to.
    press("btn_continue");
    StoreDialog* store = topAs<StoreDialog>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getParent(), offer);
    EXPECT_EQ(level->mMovesLeft, 0);
    data()->setTotalGold(60);  // a video watched in the store
    press("btn_close");
    EXPECT_EQ(top(), offer);
    EXPECT_EQ(textOf(offer->_goldLabel), "60");
}

TEST_F(PlayFlowTest, AWatchedVideoGivesFiveMovesAFailedOneNothing) {
    play(endlessLevel(1));
    // Set before the tap, because the tap opens the offer and its video button shows only if the
    // host has a video ready.
    host.setAdsReady(true);
    tapAnyGroup();
    OutOfMoveDialog* offer = topAs<OutOfMoveDialog>();
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(offer->_videoButton, nullptr);
    EXPECT_TRUE(offer->_videoButton->isVisible()) << "the host has a video ready";
    EXPECT_TRUE(hasCall(press("btn_continue_video").host, "showRewardVideoAds 8002"));

    // Each press asks for one video, and one report with the matching tag answers it. This false
    // report uses up the request, so the later true one finds nothing waiting.
    session->reward(kRewardVideoTagMoves, false);
    EXPECT_EQ(top(), offer) << "a video not watched to the end grants nothing";
    EXPECT_EQ(level->mMovesLeft, 0);
    session->reward(kRewardVideoTagStore, true);
    EXPECT_EQ(top(), offer) << "the store's video is not the offer's";
    session->reward(kRewardVideoTagMoves, true);
    EXPECT_EQ(top(), offer) << "the failed video was answered; this report answers nothing";
    EXPECT_EQ(level->mMovesLeft, 0);

    // A new press makes a new request, so the same report that was ignored above now grants the
    // five moves and closes the offer.
    EXPECT_TRUE(hasCall(press("btn_continue_video").host, "showRewardVideoAds 8002"));
    session->reward(kRewardVideoTagMoves, true);
    EXPECT_EQ(top(), nullptr);
    EXPECT_EQ(OutOfMoveDialog::_instance, nullptr);
    EXPECT_EQ(level->mMovesLeft, 5);
    EXPECT_FALSE(GameState::_isPaused);
    EXPECT_FALSE(GameState::_isEnded);
}

TEST_F(PlayFlowTest, WithoutAVideoReadyTheVideoButtonIsHidden) {
    play(endlessLevel(1));
    host.setAdsReady(false);
    tapAnyGroup();
    ASSERT_NE(topAs<OutOfMoveDialog>(), nullptr);
    EXPECT_FALSE(topAs<OutOfMoveDialog>()->_videoButton->isVisible());
}

TEST_F(PlayFlowTest, AVideoEndingAfterTheOfferWasDeclinedGrantsNothing) {
    play(endlessLevel(1));
    tapAnyGroup();
    ASSERT_NE(topAs<OutOfMoveDialog>(), nullptr);
    press("btn_close");
    EXPECT_NE(topAs<GameLoseDialog>(), nullptr) << "declined: the loss";
    EXPECT_EQ(OutOfMoveDialog::_instance, nullptr);
    // The tag matches and the video counts as watched, yet the offer is closed and its _instance
    // is null: the moves stay at 0 and the loss dialog stays on top.
    session->reward(kRewardVideoTagMoves, true);
    EXPECT_NE(topAs<GameLoseDialog>(), nullptr);
    EXPECT_EQ(level->mMovesLeft, 0);
    EXPECT_TRUE(GameState::_isPaused);
}

TEST_F(PlayFlowTest, ATimeBombLossSkipsTheOfferAndShowsTheLossAfterFourTenths) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 100000 + 65}};
    play(tiny);
    // A single tap loses this level through mFailed, not by running out of moves, and that
    // difference is what keeps the offer from appearing.
    const HeadlessDriver::Step step = tap(0, 0);
    EXPECT_TRUE(level->mFailed);
    EXPECT_NE(topAs<GameLoseDialog>(), nullptr);
    const std::vector<std::string>& calls = step.host;
    // The first figure is the level. The second differs by event in these tests: 0 when the scene
    // comes in, 1 for a win, 2 for a loss.
    EXPECT_TRUE(hasCall(calls, "sendLevelLog 1 2"));
    EXPECT_TRUE(hasCall(calls, "delayShowInterstitial 0 0")) << "level 1 asks for its interstitial early";
    EXPECT_TRUE(std::find(step.sounds.begin(), step.sounds.end(), "fail.mp3") != step.sounds.end());
    EXPECT_EQ(OutOfMoveDialog::_instance, nullptr) << "no offer for a level lost for good";
}

TEST_F(PlayFlowTest, TheLossDialogComesFourTenthsAfterTheEnd) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 100000 + 65}};
    play(tiny);
    const engine::Vec2 centre = board->_candyLayer->convertToWorldSpace(board->getCellPos(0, 0));
    // Queued by hand instead of through tap(), so that the test can run single frames and see the
    // moment the loss becomes pending.
    engine::Director::getInstance()->queueTap(centre);
    int frames = 0;
    // The limit of 600 frames turns a loss that never comes into a failed assertion instead of an
    // endless loop.
    while (!scene()->isLoseDialogPending() && frames < 600) {
        runFrames(1);
        ++frames;
    }
    ASSERT_TRUE(scene()->isLoseDialogPending());
    int wait = 0;
    while (!topAs<GameLoseDialog>() && wait < 600) {
        runFrames(1);
        ++wait;
    }
    // Counted from the frame in which the loss became pending: 0.1 + 0.3 = 0.4 s, which at 60
    // frames a second is 24 frames.
    EXPECT_EQ(wait, 24) << "0.1 s and 0.3 s";
}

TEST_F(PlayFlowTest, AWinIsSavedBeforeItsDialogShowsAndSetsTheTopLevelFlag) {
    play(wonAtOnce());
    data()->setTotalGold(0);
    const engine::Vec2 centre = board->_candyLayer->convertToWorldSpace(board->getCellPos(0, 0));
    engine::Director::getInstance()->queueTap(centre);
    int frames = 0;
    // Stops at the first frame that has the dialog, so the checks below see what was saved by that
    // moment and not some time later.
    while (!topAs<GameWinDialog>() && frames < 3600) {
        runFrames(1);
        ++frames;
    }
    ASSERT_NE(topAs<GameWinDialog>(), nullptr);
    EXPECT_EQ(data()->getTopLevel(), 2) << "saved when the dialog shows";
    EXPECT_EQ(data()->getLevelStar(1), 3);
    EXPECT_EQ(data()->getLevelMaxScore(1), bar()->_score);
    EXPECT_EQ(data()->getTotalGold(), 3) << "three stars pay 3 gold";
    EXPECT_TRUE(LevelSelectScene::_topLevelSuccesed);
}

TEST_F(PlayFlowTest, AWinOnAnOlderLevelClearsTheTopLevelFlag) {
    // Two increments take the top level from 1 to 3, so winning level 1 again opens nothing new
    // and the top level must stay at 3.
    data()->incTopLevel();
    data()->incTopLevel();  // top level 3: level 1 was won before
    // Set to true first, so the false expected below proves that the win cleared the flag.
    LevelSelectScene::_topLevelSuccesed = true;
    play(wonAtOnce());
    tap(0, 0);
    ASSERT_NE(topAs<GameWinDialog>(), nullptr);
    EXPECT_FALSE(LevelSelectScene::_topLevelSuccesed);
    EXPECT_EQ(data()->getTopLevel(), 3);
}

TEST_F(PlayFlowTest, TheWinLineShowsTheDialogWithItsButtonsAndTheLevelLog) {
    play(wonAtOnce());
    // The step gathers the host calls and sounds of this tap, so the level log and the winning
    // sound are checked against the same win that opened the dialog.
    const HeadlessDriver::Step step = tap(0, 0);
    GameWinDialog* win = topAs<GameWinDialog>();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->hasContent());
    EXPECT_TRUE(win->_buttonsWired);
    EXPECT_NE(win->_nextButton, nullptr);
    EXPECT_TRUE(hasCall(step.host, "sendLevelLog 1 1"));
    EXPECT_TRUE(std::find(step.sounds.begin(), step.sounds.end(), "clear.mp3") != step.sounds.end());
}

// World rectangle of what `node` draws.
engine::Rect worldBounds(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    // Two opposite corners are converted, and the minimum and absolute difference put them in
    // order again if a negative scale swaps them. The result holds for nodes that are not rotated.
    const engine::Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({size.width, size.height});
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: spans 0 to
    // 10 and 10 to 20 fail on 10 < 10.
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() && b.getMinY() < a.getMaxY();
}

// Once the win dialog's content is in, nothing of it but its mask lies over the target bar's
// score and level capsules behind it ("Level Clear!" was the effect's, and went with it).
TEST_F(PlayFlowTest, TheWinDialogLeavesTheScoreBarBehindItClear) {
    play(wonAtOnce());
    tap(0, 0);
    GameWinDialog* win = topAs<GameWinDialog>();
    ASSERT_NE(win, nullptr);
    runFrames(120);  // the stars are revealed and the dialog is at rest
    ASSERT_TRUE(win->hasContent());
    std::vector<engine::Rect> capsules;
    for (const char* name : {"target_panel_bottom_left", "target_panel_bottom_right"})
        if (engine::Node* capsule = findNamed(bar(), name)) capsules.push_back(worldBounds(capsule));
    // A capsule that is not found is skipped above; without this check the loop below could pass
    // with nothing to compare against.
    ASSERT_EQ(capsules.size(), 2u);
    // Walks the dialog's tree breadth first, with the vector as its own queue. The loop goes by
    // index because push_back may move the elements while it runs. The mask and hidden children
    // are not added, so whatever hangs below them is left out too.
    std::vector<engine::Node*> nodes{win};
    for (size_t i = 0; i < nodes.size(); ++i)
        for (engine::Node* child : nodes[i]->getChildren())
            if (child != win->_mask && child->isVisible()) nodes.push_back(child);
    for (engine::Node* node : nodes) {
        // What draws: sprites, texts and widgets (groups only hold them).
        const bool draws = dynamic_cast<engine::Sprite*>(node) || dynamic_cast<engine::Label*>(node) ||
                           dynamic_cast<engine::ui::Widget*>(node);
        // Pure groups and nodes without width draw nothing that could cover the bar.
        if (!draws || node->getContentSize().width <= 0) continue;
        for (const engine::Rect& capsule : capsules)
            EXPECT_FALSE(overlap(worldBounds(node), capsule)) << node->getName() << " lies over the score bar";
    }
}

// "btn_next" goes to the next level's start dialog, except on the last two levels, which lead to
// the map.
TEST_F(PlayFlowTest, NextLeadsToTheNextLevelsStartDialogOrFromTheLastLevelsToTheMap) {
    const struct {
        int level;
        bool map;
    } cases[] = {{1, false}, {2, true}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const std::string one = boardtest::levelFileJson(wonAtOnce());
        // Cuts out the text between the first '[' and the last ']', which is the one level's
        // entry, to paste it three times into a new list. With the brackets at 10 and 50, the body
        // starts at 11 and is 50 - 10 - 1 = 39 characters long. The three entries are identical,
        // so level numbers cannot come from their text.
        const std::string body = one.substr(one.find('[') + 1, one.rfind(']') - one.find('[') - 1);
        ASSERT_TRUE(catalogue.loadFromText("{\"levels\":[" + body + "," + body + "," + body + "]}", "three levels"));
        session = std::make_unique<HeadlessDriver>();
        const bool none[3] = {};
        ASSERT_TRUE(session->start(catalogue, c.level, none, nullptr));
        // The new driver has its own board and level; the fixture's pointers must follow it, or
        // later helpers would work on the previous session.
        board = session->board();
        level = session->level();
        tap(0, 0);
        ASSERT_NE(topAs<GameWinDialog>(), nullptr);
        // Forced to true whatever the win left in it, so that the false expected on the way to the
        // map must come from pressing the button.
        LevelSelectScene::_topLevelSuccesed = true;
        press("btn_next");
        if (c.map) {
            EXPECT_TRUE(onTheMap());
            EXPECT_FALSE(LevelSelectScene::_topLevelSuccesed);
        } else {
            OpenLevelDialog* next = topAs<OpenLevelDialog>();
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->_level->mLevelNumber, 2);
            // The catalogue's current level has to move on together with the dialog, so both are
            // compared with 2.
            EXPECT_EQ(catalogue.getCurrentLevel()->mLevelNumber, 2);
            EXPECT_TRUE(GameState::_isPaused);
        }
        startNextCase();
    }
}

TEST_F(PlayFlowTest, ReplayOpensTheStartDialogOfAFreshCopyWhosePlayStartsANewScene) {
    play(endlessLevel(1));
    tapAnyGroup();
    press("btn_close");  // the offer declined
    ASSERT_NE(topAs<GameLoseDialog>(), nullptr);
    // This pointer and the next serve only for comparing addresses; they are not followed after
    // the replay, when the old scene and level may be gone.
    GamePlayScene* before = scene();
    Level* played = level;
    press("btn_replay");
    OpenLevelDialog* start = topAs<OpenLevelDialog>();
    ASSERT_NE(start, nullptr);
    EXPECT_NE(start->_level, played) << "the catalogue's fresh copy";
    // The played level had used up its only move, so a count of 1 shows that the dialog holds an
    // unplayed copy.
    EXPECT_EQ(start->_level->mMovesLeft, 1);
    press("btn_play");
    EXPECT_NE(scene(), before);
    EXPECT_EQ(scene(), GamePlayScene::_instance);
    EXPECT_EQ(session->level()->mMovesLeft, 1);
    EXPECT_FALSE(GameState::_isPaused);
    EXPECT_EQ(top(), nullptr);
}

TEST_F(PlayFlowTest, TheStartDialogsCloseShownFromTheLevelLeadsToTheMap) {
    play(endlessLevel(1));
    tapAnyGroup();
    press("btn_close");
    press("btn_replay");
    ASSERT_NE(topAs<OpenLevelDialog>(), nullptr);
    // The close button leaves for the map, unlike the back key on the same dialog, which only
    // closes it.
    press("btn_close");
    EXPECT_TRUE(onTheMap());
}

// The back key, situation by situation.
TEST_F(PlayFlowTest, TheBackKeyOnTheRunningGamePausesWithTheDialogAndOnTheDialogResumes) {
    play(endlessLevel(5));
    back();
    GamePauseDialog* pause = topAs<GamePauseDialog>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(GameState::_isPaused);
    back();
    EXPECT_EQ(top(), nullptr);
    EXPECT_FALSE(GameState::_isPaused);
    back();
    // Comparing with the earlier pointer works because the pause dialog is kept after closing and
    // shown again, not built anew.
    EXPECT_EQ(top(), pause) << "the same pause dialog again";
}

TEST_F(PlayFlowTest, TheBackKeyOnAPausedGameWithoutADialogResumesIt) {
    play(endlessLevel(5));
    // With false the game pauses without opening the pause dialog, so the back key finds no dialog
    // to close and has to resume the game itself.
    scene()->pauseGame(false);
    back();
    EXPECT_FALSE(GameState::_isPaused);
    EXPECT_EQ(top(), nullptr);
}

TEST_F(PlayFlowTest, TheBackKeyOnTheOfferLeadsToTheLoss) {
    play(endlessLevel(1));
    tapAnyGroup();
    ASSERT_NE(topAs<OutOfMoveDialog>(), nullptr);
    // The back key counts as declining the offer, with the same outcome as its close button.
    back();
    EXPECT_NE(topAs<GameLoseDialog>(), nullptr);
}

TEST_F(PlayFlowTest, TheBackKeyOnTheLossOrTheWinLeadsToTheMap) {
    play(endlessLevel(1));
    tapAnyGroup();
    back();
    ASSERT_NE(topAs<GameLoseDialog>(), nullptr);
    back();
    EXPECT_TRUE(onTheMap());
    // The first half ended on the map, so the fixture is made ready again before a second level is
    // played.
    startNextCase();

    play(wonAtOnce());
    tap(0, 0);
    ASSERT_NE(topAs<GameWinDialog>(), nullptr);
    back();
    EXPECT_TRUE(onTheMap());
}

TEST_F(PlayFlowTest, TheBackKeyOnAStartDialogShownFromTheLevelOnlyClosesIt) {
    play(endlessLevel(1));
    tapAnyGroup();
    back();
    press("btn_replay");
    ASSERT_NE(topAs<OpenLevelDialog>(), nullptr);
    back();
    // This leaves an ended game that is paused with no dialog over it. Another press of the back
    // key would resume it and bring its result up again.
    EXPECT_EQ(top(), nullptr);
    EXPECT_FALSE(onTheMap());
    EXPECT_TRUE(GameState::_isPaused);
}

TEST_F(PlayFlowTest, ThePauseButtonPausesAndQuitLeadsToTheMap) {
    play(endlessLevel(5));
    bool found = false;
    session->pauseButton(&found);
    // Checked once, so that a missing pause button is reported as such and not as a missing
    // dialog.
    ASSERT_TRUE(found);
    ASSERT_NE(topAs<GamePauseDialog>(), nullptr);
    press("btn_resume");
    EXPECT_FALSE(GameState::_isPaused);
    session->pauseButton();
    // Closing the pause dialog resumes the game just as its resume button does.
    press("btn_close");
    EXPECT_FALSE(GameState::_isPaused);
    session->pauseButton();
    press("btn_quit");
    EXPECT_TRUE(onTheMap());
}

TEST_F(PlayFlowTest, TheSceneLogsTheStartAndShowsTheBannerWhenItComesIn) {
    play(endlessLevel(5));
    // The first step holds the calls made while the scene came in, before any tap.
    const std::vector<std::string>& calls = session->firstStep().host;
    EXPECT_TRUE(hasCall(calls, "sendLevelLog 1 0"));
    EXPECT_TRUE(hasCall(calls, "showBanner"));
}

TEST_F(PlayFlowTest, ABoosterWithoutStockOpensItsPurchaseOnTheScene) {
    // Adding the negative of the current count empties the stock whatever it was: 3 + (-3) = 0.
    data()->addBooster(BoosterType::Hammer, -data()->getBoosterCount(BoosterType::Hammer));
    play(endlessLevel(5));
    session->useBooster(static_cast<int>(BoosterType::Hammer), 0, 0);
    Popup* purchase = top();
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(HeadlessDriver::topDialogName(), "BoosterBuyDialog");
    // The purchase hangs directly on the scene, and the game keeps running behind it, unlike the
    // pause dialog and the offer.
    EXPECT_EQ(purchase->getParent(), scene());
    EXPECT_FALSE(GameState::_isPaused) << "the purchase does not pause the game";
}

// A start dialog closed with the back key leaves the ended game paused; the back key then resumes
// it and its result comes again, but a win is saved (and paid) once.
TEST_F(PlayFlowTest, AResultThatComesAgainIsNotSavedTwice) {
    const std::string one = boardtest::levelFileJson(wonAtOnce());
    const std::string body = one.substr(one.find('[') + 1, one.rfind(']') - one.find('[') - 1);
    // Three levels are needed because the next button opens a start dialog only when the level is
    // not one of the last two; with three, level 1 qualifies.
    ASSERT_TRUE(catalogue.loadFromText("{\"levels\":[" + body + "," + body + "," + body + "]}", "three levels"));
    session = std::make_unique<HeadlessDriver>();
    const bool none[3] = {};
    ASSERT_TRUE(session->start(catalogue, 1, none, nullptr));
    board = session->board();
    level = session->level();
    data()->setTotalGold(0);
    tap(0, 0);
    ASSERT_NE(topAs<GameWinDialog>(), nullptr);
    EXPECT_EQ(data()->getTotalGold(), 3);
    press("btn_next");
    ASSERT_NE(topAs<OpenLevelDialog>(), nullptr);
    // The first back key closes the start dialog and leaves the game paused; the second resumes
    // the ended game, whose win dialog then returns.
    back();
    EXPECT_EQ(top(), nullptr);
    EXPECT_TRUE(GameState::_isPaused);
    back();
    EXPECT_NE(topAs<GameWinDialog>(), nullptr) << "the result again";
    // Paying the three stars a second time would make it 6.
    EXPECT_EQ(data()->getTotalGold(), 3) << "paid once";
    EXPECT_EQ(data()->getTopLevel(), 2);
}

TEST_F(PlayFlowTest, TheBackKeyWhileTheLossIsOnItsWayChangesNothing) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 100000 + 65}};
    play(tiny);
    const engine::Vec2 centre = board->_candyLayer->convertToWorldSpace(board->getCellPos(0, 0));
    engine::Director::getInstance()->queueTap(centre);
    // Stops in the short gap between the end of the level and its dialog, when the loss is pending
    // and nothing is on top yet.
    for (int i = 0; i < 600 && !scene()->isLoseDialogPending(); ++i) runFrames(1);
    ASSERT_TRUE(scene()->isLoseDialogPending());
    // Press and release are queued directly so that they fall inside the 24 frames of waiting.
    engine::Director::getInstance()->queueKey(engine::KeyCode::Back, true);
    engine::Director::getInstance()->queueKey(engine::KeyCode::Back, false);
    // Runs far beyond the 24 frames, so a second lose dialog set off by the key would have had
    // time to appear.
    runFrames(120);
    EXPECT_EQ(HeadlessDriver::openDialogs().size(), 1u) << "one lose dialog";
    EXPECT_NE(topAs<GameLoseDialog>(), nullptr);
    EXPECT_TRUE(GameState::_isPaused);
}
