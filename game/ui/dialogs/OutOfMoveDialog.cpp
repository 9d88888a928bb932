// OutOfMoveDialog: the offer's layout, the gold shown, and the open offer's registration.
#include "game/ui/dialogs/OutOfMoveDialog.h"

#include "engine/ui/Button.h"
#include "game/common/NodeHelpers.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"

OutOfMoveDialog* OutOfMoveDialog::_instance = nullptr;

OutOfMoveDialog::OutOfMoveDialog() {
    _instance = this;
    initWithMask(true, kMaskColor);
    // Once it has closed the offer no longer takes a reward, even while something still holds it.
    _onCloseCallback = [this] {
        if (_instance == this) _instance = nullptr;
    };
    engine::Node* root = loadLayout(kLayoutFile, LayoutPlay::None);
    if (root) {
        addChild(root);
        _continueButton = dynamic_cast<engine::ui::Button*>(findNamed(root, "btn_continue"));
        _closeButton = dynamic_cast<engine::ui::Button*>(findNamed(root, "btn_close"));
        _goldLabel = findNamed(root, "lbl_totalGold");
        _videoButton = dynamic_cast<engine::ui::Button*>(findNamed(root, "btn_continue_video"));
        if (_videoButton) _videoButton->setVisible(NuboBridge::hasRewardVideoAds());
    }
    updateGold();
}

OutOfMoveDialog::~OutOfMoveDialog() {
    if (_instance == this) _instance = nullptr;
}

OutOfMoveDialog* OutOfMoveDialog::create() {
    auto* dialog = new OutOfMoveDialog();
    dialog->autorelease();
    return dialog;
}

void OutOfMoveDialog::updateGold() { setNodeText(_goldLabel, decimal(GameData::getInstance()->getTotalGold())); }
