// The message box: its layout's widgets, the two texts its caller sets, and its two buttons that
// both close it without a sound.
#include "engine/layout/CSLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/dialogs/MessageBoxDialog.h"
#include "tests/game/ui/DialogFixture.h"

namespace {

using MessageBoxDialogTest = dialogtest::DialogFixture;

// The box is built but not shown here, so its widgets must be there as soon as create() returns. A
// dynamic_cast gives null both for a missing widget and for one of another type, so either fails,
// and the static_casts to Text in the next test rest on this.
TEST_F(MessageBoxDialogTest, TheLayoutHasEveryWidgetTheBoxUses) {
    MessageBoxDialog* box = MessageBoxDialog::create();
    ASSERT_NE(dynamic_cast<engine::ui::Text*>(box->_titleLabel), nullptr);
    ASSERT_NE(dynamic_cast<engine::ui::Text*>(box->_messageLabel), nullptr);
    for (const char* name : {"btn_ok", "btn_close"})
        EXPECT_NE(dynamic_cast<engine::ui::Button*>(findNamed(box, name)), nullptr) << name;
    EXPECT_TRUE(box->_mask->isVisible());
    EXPECT_EQ(box->_mask->getOpacity(), 180);
}

TEST_F(MessageBoxDialogTest, ShowsExactlyTheTwoTextsItsCallerSets) {
    struct Texts {
        const char* title;
        const char* message;
    };
    for (Texts t : {Texts{"Info", "Today you can not click on ads to get diamonds."},
                    Texts{"Info", "You have get today's free gold coins."}, Texts{"Ads Info", "Ads not ready!"}}) {
        MessageBoxDialog* box = MessageBoxDialog::create();
        box->setTitle(t.title);
        box->setMessage(t.message);
        showAndSettle(box);
        EXPECT_EQ(static_cast<engine::ui::Text*>(box->_titleLabel)->getString(), t.title);
        auto* message = static_cast<engine::ui::Text*>(box->_messageLabel);
        EXPECT_EQ(message->getString(), t.message);
        // Compares the two widths alone; where the text sits in the panel is not looked at.
        EXPECT_LE(message->getContentSize().width, findNamed(box, "panel")->getContentSize().width)
            << "the message stays inside the panel: " << t.message;
        box->close();
        EXPECT_TRUE(closedAfterSlideOut(box));
    }
}

TEST_F(MessageBoxDialogTest, OkAndCloseBothCloseTheBoxWithoutASound) {
    for (const char* button : {"btn_ok", "btn_close"}) {
        SCOPED_TRACE(button);
        // As the store does: the box on a dialog, at the message box's drawing order.
        auto* store = new Popup;
        // A plain Popup with a mask plays the store's part. autorelease() gives up the reference
        // that new returned, so the scene is what keeps it alive once shown.
        store->initWithMask(true, Popup::kMaskColor);
        store->autorelease();
        showAndSettle(store);
        MessageBoxDialog* box = MessageBoxDialog::create();
        box->setTitle("Ads Info");
        box->setMessage("Ads not ready!");
        showAndSettle(box, store, Popup::kMessageBoxZOrder);
        // Cleared after both are shown, so the count of 0 below covers the tap and the slide-out
        // and not the sounds of opening.
        audio->clearCalls();

        tapOn(box, button);
        EXPECT_TRUE(box->isClosing());
        EXPECT_TRUE(closedAfterSlideOut(box));
        EXPECT_EQ(store->getParent(), scene) << "the dialog below stays open";
        EXPECT_EQ(audio->countCalls("playEffect"), 0);
        // The lower dialog goes too, so the second button starts on a scene without the first
        // pass's popup.
        store->close();
        frames(20);
    }
}

TEST_F(MessageBoxDialogTest, WithoutItsLayoutTheBoxStillClosesOnTheBackKey) {
    engine::FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
    // A layout cached by an earlier test would be found in spite of the new content root, so the
    // cache is emptied first. It is emptied again after create() so that nothing loaded under this
    // root reaches a later test.
    engine::layout::CSLoader::purgeCache();
    MessageBoxDialog* box = MessageBoxDialog::create();
    engine::layout::CSLoader::purgeCache();
    EXPECT_EQ(box->_titleLabel, nullptr);
    box->setTitle("Info");  // nothing to show it on: ignored
    showAndSettle(box);
    director()->queueKey(engine::KeyCode::Back, false);
    frames(1);
    EXPECT_TRUE(closedAfterSlideOut(box));
}

}  // namespace
