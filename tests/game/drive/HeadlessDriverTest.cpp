// The headless driver: the two ways a rest is held, and where it looks for a widget by name.
#include "engine/ui/Button.h"
#include "game/board/Board.h"
#include "game/drive/HeadlessDriver.h"
#include "game/scenes/GamePlayScene.h"
#include "game/ui/dialogs/GamePauseDialog.h"
#include "tests/game/scenes/PlayFlowSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using flowtest::PlayFlowTest;
using RestHold = HeadlessDriver::RestHold;

/// Frames at the end of `waiting` (one entry per frame) in which it held, in a row.
int trailingRun(const std::vector<bool>& waiting) {
    int run = 0;
    for (auto it = waiting.rbegin(); it != waiting.rend() && *it; ++it) ++run;
    return run;
}

}  // namespace

// gleamora-sim's hold: the board's update must run six frames in its waiting state after the frame
// that brought it there, so a tap's step ends on the seventh frame with the board idle; a step
// sent while the game already rests runs no frame. The script driver's hold: six frames of the
// game waiting in a row, counted afresh at every step, the frame that brought it there included.
TEST_F(PlayFlowTest, EachRestHoldCountsItsOwnFrames) {
    struct Case {
        RestHold hold;
        int idleFramesAtTheEnd;  ///< frames of the tap's step that ended with the board waiting
        int framesOfAStepAtRest;
    };
    for (const Case& c : {Case{RestHold::Board, 7, 0}, Case{RestHold::Game, 6, 6}}) {
        startNextCase();
        hold = c.hold;
        play(flowtest::endlessLevel(5));
        ASSERT_TRUE(session->isAtRest());
        EXPECT_EQ(session->runUntilRest().frames, c.framesOfAStepAtRest);

        std::vector<bool> waiting;
        const HeadlessDriver::Step step = session->tapUntil(0, 0, [&] {
            waiting.push_back(board->waitsForPlayer());
            return false;  // never enough: the step runs to rest
        });
        waiting.push_back(board->waitsForPlayer());  // the frame that came to rest is not asked
        ASSERT_TRUE(step.accepted) << "the two reds at the top left make a group";
        ASSERT_EQ(static_cast<int>(waiting.size()), step.frames);
        EXPECT_GT(step.frames, c.idleFramesAtTheEnd) << "the group explodes and the board settles first";
        EXPECT_EQ(trailingRun(waiting), c.idleFramesAtTheEnd);
    }
}

// A simulator's press looks only in the top-most dialog; a script's press looks at the whole
// screen, the dialogs first.
TEST_F(PlayFlowTest, PressLooksInTheTopDialogAScriptOnTheWholeScreen) {
    play(flowtest::endlessLevel(5));
    session->pauseButton();
    auto* pause = topAs<GamePauseDialog>();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(HeadlessDriver::visibleInTree(scene()->_pauseButton)) << "the bar's button shows under the dialog";

    EXPECT_EQ(HeadlessDriver::widgetOfTopDialog("btn_pause"), nullptr);
    EXPECT_EQ(HeadlessDriver::widgetOnScreen("btn_pause"), scene()->_pauseButton);
    engine::Node* resume = HeadlessDriver::widgetOfTopDialog("btn_resume");
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(HeadlessDriver::widgetOnScreen("btn_resume"), resume);
    EXPECT_EQ(HeadlessDriver::widgetOnScreen("no_such_widget"), nullptr);

    bool found = true;
    const HeadlessDriver::Step step = session->press("btn_pause", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(step.frames, 0) << "nothing was tapped and the paused game already rests";
    EXPECT_EQ(top(), pause);
}
