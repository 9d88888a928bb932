// SettingDialog: the two switches, support and close.
#include "game/ui/dialogs/SettingDialog.h"

#include "engine/ui/Widget.h"
#include "game/common/NodeHelpers.h"
#include "game/progress/NuboBridge.h"
#include "game/progress/SoundManager.h"

// Wires close and support itself and leaves both sound switches to its SoundSwitches member.
SettingDialog::SettingDialog() {
    initWithMask(true, kMaskColor);
    engine::Node* root = loadLayout(kLayoutFile, LayoutPlay::None);
    if (!root) return;
    addChild(root);
    if (auto* close = dynamic_cast<engine::ui::Widget*>(findNamed(root, "btn_close")))
        close->addClickEventListener([this](engine::Ref*) {
            SoundManager::playEffectSound(SoundEffect::playbtn);
            // Needs the explicit this, because the button variable named close hides the method
            // inside this lambda.
            this->close();
        });
    if (auto* support = dynamic_cast<engine::ui::Widget*>(findNamed(root, "btn_support")))
        support->addClickEventListener([this](engine::Ref*) {
            SoundManager::playEffectSound(SoundEffect::playbtn);
            NuboBridge::rateApp();
            close();
        });
    // The listeners set up here capture the address of _switches, which works because it is a
    // member and lasts as long as the dialog.
    _switches.attach(root);
}

SettingDialog* SettingDialog::create() {
    auto* dialog = new SettingDialog();
    dialog->autorelease();
    return dialog;
}
