// CoinBonusDialog: its layout and its two buttons, for the map to wire.
#include "game/ui/dialogs/CoinBonusDialog.h"

#include "game/common/NodeHelpers.h"

CoinBonusDialog::CoinBonusDialog() {
    initWithMask(true, kMaskColor);
    engine::Node* root = loadLayout(kLayoutFile, LayoutPlay::None);
    if (!root) return;
    addChild(root);
    _btnClose = findNamed(root, "btn_close");
    _btnGet = findNamed(root, "btn_get");
}

CoinBonusDialog* CoinBonusDialog::create() {
    auto* dialog = new CoinBonusDialog();
    dialog->autorelease();
    return dialog;
}
