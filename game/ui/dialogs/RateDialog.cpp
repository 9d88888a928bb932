// RateDialog: rate (the map never asks again), later, close.
#include "game/ui/dialogs/RateDialog.h"

#include "engine/ui/Widget.h"
#include "game/common/NodeHelpers.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"

// Wires the three buttons once, in the constructor: two simply close, while the rate button also
// asks the host to open rating and records the answer in GameData.
RateDialog::RateDialog() {
    initWithMask(true, kMaskColor);
    engine::Node* root = loadLayout(kLayoutFile, LayoutPlay::Loop);
    if (!root) return;
    addChild(root);
    for (const char* name : {"btn_close", "btn_no"})
        if (auto* button = dynamic_cast<engine::ui::Widget*>(findNamed(root, name)))
            button->addClickEventListener([this](engine::Ref*) { close(); });
    // The answer is recorded on the tap itself; nothing here waits for or checks a result from
    // rateApp().
    if (auto* rate = dynamic_cast<engine::ui::Widget*>(findNamed(root, "btn_rate")))
        rate->addClickEventListener([this](engine::Ref*) {
            NuboBridge::rateApp();
            GameData::getInstance()->clickRateOk();
            close();
        });
}

RateDialog* RateDialog::create() {
    auto* dialog = new RateDialog();
    dialog->autorelease();
    return dialog;
}
