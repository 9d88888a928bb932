// Widget touch behaviour: clicks only when released inside, disabled widgets, check boxes,
// transformed and clipped hit tests, and scroll views (offsets, delegate, drags, inertia).
#include "engine/base/FileUtils.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/support/EngineFixture.h"

#include <vector>

namespace {

using namespace engine;
using namespace engine::ui;

// Sends touches at world positions and checks how buttons, check boxes and scroll views answer.
// Touches go straight to the event dispatcher and take effect at once, so frames are stepped just
// where drawing, animation, inertia or queued wheel turns need time. Widgets report through
// callbacks into counters or lists that the cases compare. The scroll view cases build on the same
// fixture, adding a view with content taller than itself and a delegate that records each offset
// it is told of.
class WidgetTouch : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("engine/sheet_f2.plist"));
    }
    void touch(TouchPhase phase, Vec2 at) { director()->getEventDispatcher()->dispatchTouch(phase, at); }
    void tap(Vec2 at) {
        touch(TouchPhase::Began, at);
        touch(TouchPhase::Ended, at);
    }
    // A 16 x 16 button centred on (100, 100).
    Button* makeButton(int* clicks) {
        Button* button = Button::create("white.png");
        button->setPosition(100, 100);
        // The listener keeps the pointer, so the caller's counter must live as long as touches can
        // reach the button.
        button->addClickEventListener([clicks](Ref*) { ++*clicks; });
        scene->addChild(button);
        return button;
    }
};

TEST_F(WidgetTouch, ButtonClicksOnlyWhenTheTouchEndsOnIt) {
    int clicks = 0;
    Button* button = makeButton(&clicks);
    tap({100, 100});
    EXPECT_EQ(clicks, 1);
    tap({108, 108});  // the edge counts
    EXPECT_EQ(clicks, 2);

    touch(TouchPhase::Began, {100, 100});
    EXPECT_TRUE(button->isHighlighted());
    // The button reaches 8 points from its centre, so 50 to the right is well off it. The
    // highlight goes while the touch is still down.
    touch(TouchPhase::Moved, {150, 100});
    EXPECT_FALSE(button->isHighlighted());
    touch(TouchPhase::Ended, {150, 100});
    EXPECT_EQ(clicks, 2);  // released outside

    touch(TouchPhase::Began, {150, 100});  // began outside, ends inside
    touch(TouchPhase::Ended, {100, 100});
    EXPECT_EQ(clicks, 2);

    touch(TouchPhase::Began, {100, 100});  // cancelled
    director()->getEventDispatcher()->cancelAllTouches();
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTouch, ButtonShowsThePressedImageWhileHeldOn) {
    RecordingRenderer recorder;
    director()->setRenderer(&recorder);
    Button* button = Button::create("white.png", "red.png");
    button->setPosition(100, 100);
    scene->addChild(button);
    // Steps a frame and gives the right edge, in texture coordinates, of the first quad drawn,
    // which tells the two images apart within their shared sheet. -1 stands for nothing drawn and
    // matches neither image.
    auto rightEdge = [&] {
        frames(1);
        return recorder.quads().empty() ? -1.f : recorder.quads()[0].quad.vertices[2].texCoord.x;
    };
    EXPECT_EQ(rightEdge(), 48 / 64.f);  // white.png
    touch(TouchPhase::Began, {100, 100});
    EXPECT_EQ(rightEdge(), 8 / 64.f);  // red.png
    // The touch is still held but off the button, so the normal image must return before the
    // release.
    touch(TouchPhase::Moved, {200, 100});
    EXPECT_EQ(rightEdge(), 48 / 64.f);
    touch(TouchPhase::Ended, {200, 100});
}

TEST_F(WidgetTouch, TouchEventsArriveInOrder) {
    int clicks = 0;
    Button* button = makeButton(&clicks);
    std::vector<Widget::TouchEventType> events;
    button->addTouchEventListener([&](Ref*, Widget::TouchEventType t) { events.push_back(t); });
    touch(TouchPhase::Began, {100, 100});
    touch(TouchPhase::Moved, {101, 100});
    touch(TouchPhase::Ended, {101, 100});
    touch(TouchPhase::Began, {100, 100});
    // The same release that gives ENDED on the button gives CANCELED off it. No MOVED comes
    // between, as this touch had no move phase.
    touch(TouchPhase::Ended, {300, 100});
    using T = Widget::TouchEventType;
    EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::MOVED, T::ENDED, T::BEGAN, T::CANCELED}));
}

TEST_F(WidgetTouch, DisabledInvisibleAndPausedButtonsIgnoreTouches) {
    int clicks = 0;
    Button* button = makeButton(&clicks);
    // Each switch is put back before the next is tried, so every tap that is ignored has one
    // cause. The last tap shows that the button itself still works.
    button->setEnabled(false);
    tap({100, 100});
    EXPECT_EQ(clicks, 0);
    button->setEnabled(true);
    button->setVisible(false);
    tap({100, 100});
    EXPECT_EQ(clicks, 0);
    button->setVisible(true);
    button->setTouchEnabled(false);
    tap({100, 100});
    EXPECT_EQ(clicks, 0);
    button->setTouchEnabled(true);
    tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouch, ButtonsSwallowTheirTouches) {
    int front = 0, back = 0;
    Button* under = Button::create("white.png");
    under->setPosition(100, 100);
    under->addClickEventListener([&](Ref*) { ++back; });
    scene->addChild(under, 0);
    Button* over = Button::create("white.png");
    over->setPosition(100, 100);
    over->addClickEventListener([&](Ref*) { ++front; });
    scene->addChild(over, 1);
    tap({100, 100});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    // Without swallowing, one tap reaches both buttons: front goes from 1 to 2 and back from 0 to
    // 1.
    over->setSwallowTouches(false);
    tap({100, 100});
    EXPECT_EQ(front, 2);
    EXPECT_EQ(back, 1);
}

TEST_F(WidgetTouch, HitTestsUseTheTransformedBounds) {
    int clicks = 0;
    Node* parent = Node::create();
    parent->setPosition(200, 200);
    parent->setScale(2);
    parent->setRotation(90);
    scene->addChild(parent);
    Button* button = Button::create("red.png");  // 8 x 8
    button->setPosition(20, 0);                   // world: 20 * 2 turned clockwise -> (200, 160)
    button->addClickEventListener([&](Ref*) { ++clicks; });
    parent->addChild(button);
    // The button would be here if the parent's scale and rotation were left out: 200 + 20.
    tap({220, 200});
    EXPECT_EQ(clicks, 0);
    tap({200, 160});
    EXPECT_EQ(clicks, 1);
    tap({207, 153});  // inside the 16 x 16 world square around it
    EXPECT_EQ(clicks, 2);
    // The scaled square reaches 8 from its centre at (200, 160), so 9 to the right just misses.
    tap({209, 160});
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTouch, CheckBoxTogglesOnEachClickAndReports) {
    CheckBox* box = CheckBox::create("white.png", "red.png");
    box->setPosition(50, 50);
    scene->addChild(box);
    std::vector<CheckBox::EventType> events;
    // The list is compared at the end of the case, so it also shows that the outside release, the
    // disabled tap and setSelected() added nothing.
    box->addEventListener([&](Ref*, CheckBox::EventType e) { events.push_back(e); });
    tap({50, 50});
    EXPECT_TRUE(box->isSelected());
    tap({50, 50});
    EXPECT_FALSE(box->isSelected());
    touch(TouchPhase::Began, {50, 50});
    touch(TouchPhase::Ended, {90, 50});  // released outside: no toggle
    EXPECT_FALSE(box->isSelected());
    box->setEnabled(false);
    tap({50, 50});
    EXPECT_FALSE(box->isSelected());
    box->setSelected(true);  // set in code: no event
    using E = CheckBox::EventType;
    EXPECT_EQ(events, (std::vector<E>{E::SELECTED, E::UNSELECTED}));
}

// Reads the offset back from the view during the call, so it also checks that the view has moved
// before it tells its delegate.
struct RecordingDelegate : ScrollViewDelegate {
    std::vector<Vec2> offsets;
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
};

// The view covers world (100, 100) to (300, 400) and its content is 1000 tall, so offsets run from
// -700 (top of the content in sight) to 0 (bottom). The delegate is a member, so it is still there
// when TearDown resets the director.
class ScrollViewTest : public WidgetTouch {
protected:
    void SetUp() override {
        WidgetTouch::SetUp();
        view = ScrollView::create({200, 300});
        view->setPosition(100, 100);
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->setContentSize({200, 1000});
        view->setDelegate(&delegate);
        scene->addChild(view);
    }
    ScrollView* view = nullptr;
    RecordingDelegate delegate;
};

TEST_F(ScrollViewTest, OffsetsWithAndWithoutAnimationTellTheDelegate) {
    // View height less content height: 300 - 1000 = -700.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -700));
    view->setContentOffset({0, -100});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
    EXPECT_EQ(view->getContainer()->getPosition(), Vec2(0, -100));
    ASSERT_EQ(delegate.offsets.size(), 1u);

    view->setContentOffset({0, -400}, true);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));  // starts moving on the next frame
    // Three frames are 0.05 s, a third of the animation, so the offset must lie strictly between
    // start and target.
    frames(3);
    EXPECT_LT(view->getContentOffset().y, -100);
    EXPECT_GT(view->getContentOffset().y, -400);
    // Thirteen frames in all make about 0.22 s, past the end of the animation, so the target must
    // be met exactly.
    frames(10);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
    size_t calls = delegate.offsets.size();
    // 0.15 s at 60 frames a second is 9 frames, added to the one call from the jump without
    // animation.
    EXPECT_GE(calls, 1u + 9u);  // once per frame of the 0.15 s animation
    frames(5);
    EXPECT_EQ(delegate.offsets.size(), calls);  // still: nobody is told
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer) {
    Node* child = Node::create();
    view->addChild(child);
    // A child's position is therefore in container space and moves along when the view scrolls.
    EXPECT_EQ(child->getParent(), view->getContainer());
    EXPECT_EQ(view->getChildrenCount(), 1u);
}

TEST_F(ScrollViewTest, DraggingScrollsAndInertiaCarriesOn) {
    view->setContentOffset({0, -300});
    // Drops the call made by the jump above, so the count at the end covers the drag and what
    // follows it.
    delegate.offsets.clear();
    touch(TouchPhase::Began, {200, 200});
    touch(TouchPhase::Moved, {200, 205});  // within the drag threshold: nothing yet
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
    touch(TouchPhase::Moved, {200, 230});
    EXPECT_TRUE(view->isDragging());
    EXPECT_NEAR(view->getContentOffset().y, -300 + 22, 1e-3);  // 30 minus the 8-point threshold
    frames(1);
    touch(TouchPhase::Moved, {200, 260});
    frames(1);
    touch(TouchPhase::Ended, {200, 260});
    float released = view->getContentOffset().y;
    // The threshold is taken off once for the whole drag: 60 - 8 = 52, which gives -248.
    EXPECT_NEAR(released, -300 + 52, 1e-3);
    frames(5);
    EXPECT_GT(view->getContentOffset().y, released);  // still moving up
    // Ten seconds, time enough for the motion to die out. The exact resting place is left open; it
    // just has to be within the bounds.
    frames(600);
    EXPECT_FALSE(view->isScrolling());
    float y = view->getContentOffset().y;
    EXPECT_LE(y, 0);
    EXPECT_GE(y, -700);
    // The two moves that scrolled cannot account for more than 10 calls, so the inertia must
    // report its steps too.
    EXPECT_GT(delegate.offsets.size(), 10u);
}

TEST_F(ScrollViewTest, DraggedPastTheEndItBouncesBack) {
    view->setContentOffset({0, 0});
    touch(TouchPhase::Began, {200, 200});
    // The finger goes 108 up, less 8 for the threshold, and half of the remaining 100 leaves the
    // offset at 50.
    touch(TouchPhase::Moved, {200, 308});  // 100 past the threshold, half of it taken past the end
    EXPECT_NEAR(view->getContentOffset().y, 50, 1e-3);
    touch(TouchPhase::Ended, {200, 308});
    frames(60);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, WithoutBounceItNeverLeavesItsBounds) {
    view->setBounceable(false);
    // Offsets set in code are held to the bounds as well, not just those from a drag.
    view->setContentOffset({0, 50});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    touch(TouchPhase::Began, {200, 200});
    touch(TouchPhase::Moved, {200, 300});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // The finger goes from 300 down to 100, and the offset follows by the full 200. Neither the
    // travel lost at the bound nor the threshold, passed in the move before, is counted again.
    touch(TouchPhase::Moved, {200, 100});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
    touch(TouchPhase::Ended, {200, 100});
    frames(120);
    EXPECT_GE(view->getContentOffset().y, -700);
    EXPECT_LE(view->getContentOffset().y, 0);
}

TEST_F(ScrollViewTest, ButtonsInsideClickOnTapsAndGiveDragsToTheView) {
    int clicks = 0;
    Button* button = Button::create("white.png");
    button->setPosition(100, 400);  // container space; the view starts at the container's bottom
    button->addClickEventListener([&](Ref*) { ++clicks; });
    view->addChild(button);
    // World y is the view's 100 plus the container's 400 less 300; x is 100 + 100.
    view->setContentOffset({0, -300});  // the button is now at world (200, 200)
    tap({200, 200});
    EXPECT_EQ(clicks, 1);
    touch(TouchPhase::Began, {200, 200});
    touch(TouchPhase::Moved, {200, 240});
    // The content followed the finger by 40 - 8 = 32, so the button is now centred near y 232 and
    // the release falls about on its edge. There is still no click, because the touch became a
    // drag.
    touch(TouchPhase::Ended, {200, 240});
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(view->getContentOffset().y, -300 + 32, 1e-3);
}

TEST_F(ScrollViewTest, ClippedWidgetsCannotBeTouchedOutsideTheView) {
    int clicks = 0;
    Button* button = Button::create("white.png");
    button->setPosition(100, 500);  // container y 500 -> world 600, above the view's top (400)
    button->addClickEventListener([&](Ref*) { ++clicks; });
    view->addChild(button);
    tap({200, 600});
    EXPECT_EQ(clicks, 0);
    // The same tap now counts, so it was the clipping that blocked it and not the position.
    view->setClippingToBounds(false);
    tap({200, 600});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, TheWheelOverTheViewScrollsItWithinItsBoundsAndTurnsAddUp) {
    view->setContentOffset({0, -300});
    frames(1);
    director()->queueScroll({200, 200}, 1);  // away from the player: what lies above comes into view
    frames(12);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300 - ScrollView::kWheelStep));
    // Both turns are queued before a frame runs and must add up: one step below -300, plus two
    // steps, is one step above it.
    director()->queueScroll({200, 200}, -1);
    director()->queueScroll({200, 200}, -1);
    frames(12);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300 + ScrollView::kWheelStep));
    director()->queueScroll({200, 200}, -5);  // far past the start: stops at it
    frames(12);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // The view's left edge is at x 100. A positive turn would lower the offset from 0, so an
    // offset that stays at 0 shows the turn was not taken.
    director()->queueScroll({50, 200}, 1);  // beside the view: not for it
    frames(12);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

}  // namespace
