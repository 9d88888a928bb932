// The keyboard focus on a small fixture: a 3 by 3 grid of buttons, a dialog-like scope in front,
// a scroll view; what the first key does, spatial moves, presses, the pointer taking over, the ring.
#include "engine/ui/Focus.h"

#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using namespace engine;
using engine::ui::Focus;

// Drives the focus through the director's input queue and checks which widget holds it. SetUp
// installs the focus on the fresh director and fills the scene with named buttons, so a case can
// compare plain strings instead of pointers. Key presses, mouse moves and taps are queued and take
// effect when a frame is stepped. Button clicks are collected by name in the order they happen.
// The first navigation key after the focus was hidden merely shows it, so most cases spend one key
// on that before they move or press.
class FocusTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        focus().install();
        // Columns at x 200, 384, 568 and rows at y 400, 678, 956: "b0 0" is the bottom-left.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                grid[row][column] = button(scene, {200.0f + 184 * column, 400.0f + 278 * row},
                                           "b" + std::to_string(row) + " " + std::to_string(column));
    }

    static Focus& focus() { return Focus::getInstance(); }

    // The size is set by hand because the button has no image to take one from. The listener holds
    // its own copy of the name and adds it to clicks, so a case can check both which buttons were
    // pressed and in what order.
    ui::Button* button(Node* parent, Vec2 at, const std::string& name) {
        auto* b = ui::Button::create();
        b->setContentSize({80, 60});
        b->setPosition(at);
        b->setName(name);
        b->addClickEventListener([this, name](Ref*) { clicks.push_back(name); });
        parent->addChild(b);
        return b;
    }

    // Press and release are queued together and handled in the single frame that follows, so one
    // call is one complete key stroke.
    void key(KeyCode code) {
        director()->queueKey(code, true);
        director()->queueKey(code, false);
        frames(1);
    }
    // Gives an empty string when no widget has the focus, so a missing focus shows up as a
    // readable mismatch and not as a null pointer.
    std::string focused() {
        ui::Widget* w = focus().getFocused();
        return w ? w->getName() : "";
    }

    ui::Button* grid[3][3] = {};
    std::vector<std::string> clicks;
};

TEST_F(FocusTest, TheFirstKeyOnlyShowsTheFocusOnTheButtonNearestTheMiddle) {
    EXPECT_FALSE(focus().isShown());
    EXPECT_EQ(focused(), "");
    key(KeyCode::Enter);
    EXPECT_TRUE(focus().isShown());
    // "b1 1" stands at (384, 678), the centre of the grid.
    EXPECT_EQ(focused(), "b1 1");
    EXPECT_TRUE(clicks.empty()) << "the key that shows the focus presses nothing";
}

TEST_F(FocusTest, ArrowsMoveToTheNearestButtonThatWayAndStopAtTheEdge) {
    key(KeyCode::RightArrow);  // shows
    struct Case {
        KeyCode key;
        const char* after;
    };
    // The walk starts on "b1 1". The second RightArrow and the last DownArrow have no button
    // further that way, so the focus stays where it is and does not wrap round.
    for (Case c : {Case{KeyCode::RightArrow, "b1 2"}, Case{KeyCode::RightArrow, "b1 2"}, Case{KeyCode::UpArrow, "b2 2"},
                   Case{KeyCode::LeftArrow, "b2 1"}, Case{KeyCode::LeftArrow, "b2 0"}, Case{KeyCode::DownArrow, "b1 0"},
                   Case{KeyCode::DownArrow, "b0 0"}, Case{KeyCode::DownArrow, "b0 0"}}) {
        key(c.key);
        EXPECT_EQ(focused(), c.after) << "after key " << int(c.key);
    }
}

TEST_F(FocusTest, ABentPathPrefersTheButtonStraightAhead) {
    // From the middle: one a long way right on the same row, one nearer but well up and right.
    grid[1][2]->setPosition({700, 690});
    // Seen from "b1 1" at (384, 678), this button is 136 right and 222 up, about 260 away, while
    // "b1 2" is 316 right and 12 up. Plain distance would choose this one, so the case fails if
    // the sideways offset is not weighted more.
    grid[2][2]->setPosition({520, 900});
    key(KeyCode::RightArrow);
    key(KeyCode::RightArrow);
    EXPECT_EQ(focused(), "b1 2");
}

TEST_F(FocusTest, EnterAndSpaceTapTheFocusedButtonAsThePointerWould) {
    // This Space just shows the focus on "b1 1". Enter then presses that button, and after the
    // move up the second Space presses "b2 1", hence two clicks from three pressing keys.
    key(KeyCode::Space);
    key(KeyCode::Enter);
    key(KeyCode::UpArrow);
    key(KeyCode::Space);
    EXPECT_EQ(clicks, (std::vector<std::string>{"b1 1", "b2 1"}));
    EXPECT_TRUE(focus().isShown()) << "its own taps do not hide it";
}

TEST_F(FocusTest, DisabledAndHiddenButtonsAreSkipped) {
    // With the middle disabled and "b1 0" hidden, "b1 2" is 184 from the middle, and "b0 1" and
    // "b2 1" are 278.
    grid[1][1]->setEnabled(false);
    grid[1][0]->setVisible(false);
    key(KeyCode::LeftArrow);
    EXPECT_EQ(focused(), "b1 2") << "the nearest to the middle that may be pressed";
    grid[1][1]->setEnabled(true);
    key(KeyCode::LeftArrow);
    EXPECT_EQ(focused(), "b1 1");
    // From "b1 1", both "b0 0" and "b2 0" are 184 left and 278 off the row. The grid is filled
    // from row 0, so "b0 0" was added first and wins the tie.
    key(KeyCode::LeftArrow);
    EXPECT_EQ(focused(), "b0 0") << "the hidden b1 0 is passed over (of two as near, the first drawn)";
}

TEST_F(FocusTest, AScopeInFrontKeepsTheFocusAmongItsOwnButtonsAndGivesItBackWhenItGoes) {
    key(KeyCode::DownArrow);
    key(KeyCode::DownArrow);
    ASSERT_EQ(focused(), "b0 1");
    auto* dialog = Layer::create();
    // "ok" is 84 left of x 384 and "cancel" 116 right of it, both at the same height, so "ok" is
    // the nearer to the middle.
    button(dialog, {300, 200}, "ok");
    button(dialog, {500, 200}, "cancel");
    scene->addChild(dialog, 10);
    focus().addScope(dialog);
    // No key is pressed here: stepping a frame is enough for the focus to move into the new scope.
    frames(1);
    EXPECT_EQ(focused(), "ok") << "of the dialog's own buttons, the one nearest the middle";
    // The first RightArrow goes from "ok" to "cancel". UpArrow and the second RightArrow find
    // nothing more in the dialog, although grid buttons lie above it, so the focus must stay.
    for (KeyCode k : {KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::RightArrow}) {
        key(k);
        EXPECT_EQ(focused(), "cancel") << "nothing behind the dialog is reached";
    }
    key(KeyCode::LeftArrow);
    key(KeyCode::Enter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok"}));
    focus().removeScope(dialog);
    dialog->removeFromParent();
    frames(1);
    EXPECT_EQ(focused(), "b0 1") << "back on the button it had before the dialog";
}

TEST_F(FocusTest, ThePointerHidesTheFocusAndTheNextKeyShowsItWhereItWas) {
    key(KeyCode::UpArrow);
    key(KeyCode::UpArrow);
    ASSERT_EQ(focused(), "b2 1");
    // The pointer moves to a spot with no button, so hiding depends on the movement itself and not
    // on what lies under it.
    director()->queueMouseMove({10, 10});
    frames(1);
    EXPECT_FALSE(focus().isShown());
    key(KeyCode::DownArrow);
    EXPECT_EQ(focused(), "b2 1") << "shown again, not moved";
    director()->queueTap({10, 10});  // a touch on nothing hides it as well
    frames(1);
    EXPECT_FALSE(focus().isShown());
}

TEST_F(FocusTest, AScopeThatTakesItsKeysGetsThemAndTheFocusStaysHidden) {
    auto* board = Layer::create();
    scene->addChild(board);
    // The second argument makes the scope keep its keys: they go to the listener below instead of
    // showing or moving the focus.
    focus().addScope(scene, true);
    std::vector<int> heard;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&heard](KeyCode k, Event*) { heard.push_back(int(k)); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, board);
    key(KeyCode::LeftArrow);
    key(KeyCode::Enter);
    EXPECT_EQ(heard, (std::vector<int>{int(KeyCode::LeftArrow), int(KeyCode::Enter)}));
    EXPECT_FALSE(focus().isShown());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusTest, OtherKeysPassUntouched) {
    std::vector<int> heard;
    auto* keys = EventListenerKeyboard::create();
    // Listening for releases shows that the focus takes both halves of its key: the release of
    // RightArrow must not arrive here either.
    keys->onKeyReleased = [&heard](KeyCode k, Event*) { heard.push_back(int(k)); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    key(KeyCode::Back);
    key(KeyCode::Digit3);
    key(KeyCode::RightArrow);  // taken by the focus
    EXPECT_EQ(heard, (std::vector<int>{int(KeyCode::Back), int(KeyCode::Digit3)}));
}

TEST_F(FocusTest, TheRingIsDrawnOverEverythingOnlyWhileTheFocusShows) {
    NullRenderer* renderer = director()->getNullRenderer();
    // Counting has to be on before the first frame, since that frame gives the baseline the later
    // counts are compared with.
    renderer->setCountsQuads(true);
    frames(1);
    const std::size_t without = renderer->quadsThisFrame();  // buttons without images draw nothing
    key(KeyCode::UpArrow);
    EXPECT_GT(renderer->quadsThisFrame(), without);
    director()->queueMouseMove({10, 10});
    frames(1);
    EXPECT_EQ(renderer->quadsThisFrame(), without);
}

TEST_F(FocusTest, AScrollViewScrollsToShowTheFocusedButton) {
    // The grid goes first, so that the two buttons in the scroll view are the only ones the focus
    // can choose from.
    for (auto& row : grid)
        for (ui::Button* b : row) b->removeFromParent();
    auto* scroll = ui::ScrollView::create(Size(768, 400));
    scroll->setDirection(ui::ScrollView::Direction::VERTICAL);
    scroll->setContentSize(Size(768, 2000));
    scroll->setPosition({0, 478});
    scene->addChild(scroll);
    button(scroll, {384, 200}, "low");
    button(scroll, {384, 1500}, "high");  // far above the view
    // At offset 0 the view shows container heights 0 to 400, world 478 to 878. "low" is then at
    // world y 678 and in sight, while "high" is at 1978, far outside.
    scroll->setContentOffset({0, 0});
    key(KeyCode::UpArrow);
    ASSERT_EQ(focused(), "low");
    key(KeyCode::UpArrow);
    EXPECT_EQ(focused(), "high");
    // Both rectangles are taken in world space after the key's frame, so they compare directly
    // whatever offset the scroll chose. The whole height of the button must fit, not just its
    // centre.
    const Rect shown = Focus::worldBounds(scroll->getContainer()->getChildByName("high"));
    const Rect view = scroll->getViewRectInWorld();
    EXPECT_GE(shown.getMinY(), view.getMinY());
    EXPECT_LE(shown.getMaxY(), view.getMaxY());
    key(KeyCode::Enter);
    EXPECT_EQ(clicks, (std::vector<std::string>{"high"}));
}

}  // namespace
