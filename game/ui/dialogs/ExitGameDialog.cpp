// ExitGameDialog: play on closes it, quit ends the application.
#include "game/ui/dialogs/ExitGameDialog.h"

#include "engine/runtime/Director.h"
#include "engine/ui/Widget.h"
#include "game/common/NodeHelpers.h"
#include "game/progress/SoundManager.h"

// Loads the layout and wires its buttons by name: the close and play on buttons share one handler
// that closes the popup, while quit ends the application through the director. Without the layout
// no button is wired.
ExitGameDialog::ExitGameDialog() {
    initWithMask(true, kMaskColor);
    engine::Node* root = loadLayout(kLayoutFile, LayoutPlay::None);
    if (!root) return;
    addChild(root);
    // Each button is looked up on its own, so one missing from the layout does not stop the others
    // from working.
    for (const char* name : {"btn_close", "btn_playon"})
        if (auto* button = dynamic_cast<engine::ui::Widget*>(findNamed(root, name)))
            button->addClickEventListener([this](engine::Ref*) {
                SoundManager::playEffectSound(SoundEffect::playbtn);
                close();
            });
    if (auto* quit = dynamic_cast<engine::ui::Widget*>(findNamed(root, "btn_quit")))
        quit->addClickEventListener([](engine::Ref*) {
            SoundManager::playEffectSound(SoundEffect::playbtn);
            engine::Director::getInstance()->end();
        });
}

ExitGameDialog* ExitGameDialog::create() {
    auto* dialog = new ExitGameDialog();
    dialog->autorelease();
    return dialog;
}
