// BoosterBuyDialog: the booster shown, its price, and the purchase or the way to the store.
#include "game/ui/dialogs/BoosterBuyDialog.h"

#include "engine/ui/Button.h"
#include "game/common/NodeHelpers.h"
#include "game/progress/GameData.h"
#include "game/progress/SoundManager.h"
#include "game/ui/dialogs/StoreHook.h"

#include <cstdio>

// Builds the popup from its layout, wires the two buttons and shows the saved gold. `initWithType`
// then fills in the icon, price and texts for one booster, and its `_boosterType` is what `DoBuy`
// later charges for. A purchase reports to `_onBought` and closes the dialog, while too little
// gold leads to the store and leaves it open.
BoosterBuyDialog::BoosterBuyDialog() {
    initWithMask(true, kMaskColor);
    engine::Node* root = loadLayout(kLayoutFile, LayoutPlay::Loop);
    if (root) {
        addChild(root);
        _closeButton = dynamic_cast<engine::ui::Button*>(findNamed(root, "btn_close"));
        _buyButton = dynamic_cast<engine::ui::Button*>(findNamed(root, "btn_buy"));
        _goldLabel = findNamed(root, "lbl_totalGold");
        _boosterSprite = findNamed(root, "booter_sprite");
        _priceLabel = findNamed(root, "lbl_needGold");
        _hintLabel1 = findNamed(root, "lbl_hint1");
        _hintLabel2 = findNamed(root, "lbl_hint2");
        // The cast yields null when the layout lacks the button or it has another type; its
        // listener is then skipped.
        if (_closeButton)
            _closeButton->addClickEventListener([this](engine::Ref*) {
                SoundManager::playEffectSound(SoundEffect::playbtn);
                close();
            });
        if (_buyButton)
            _buyButton->addClickEventListener([this](engine::Ref*) {
                SoundManager::playEffectSound(SoundEffect::playbtn);
                DoBuy();
            });
    }
    updateGold();
}

BoosterBuyDialog* BoosterBuyDialog::create() {
    auto* dialog = new BoosterBuyDialog();
    dialog->autorelease();
    return dialog;
}

void BoosterBuyDialog::initWithType(BoosterType type) {
    const int index = static_cast<int>(type);
    // Type 0 and values past the tables are ignored, leaving the previous booster in place, so
    // `_boosterType` stays a valid index for `DoBuy`.
    if (index < 1 || index >= kBoosterTypeCount) return;
    _boosterType = index;
    setNodeImage(_boosterSprite, szBoosterSprteNames[index]);
    char price[32];
    // The caption takes 10 characters before the number, so even the longest int fits the 32
    // bytes.
    std::snprintf(price, sizeof price, "Buy       %d", kBoosterPrices[index]);
    setNodeText(_priceLabel, price);
    setNodeText(_hintLabel1, szBoosterHindLabel1[index]);
    setNodeText(_hintLabel2, szBoosterHindLabel2[index]);
}

void BoosterBuyDialog::DoBuy() {
    if (isClosing()) return;  // a second tap during the slide out buys nothing twice
    GameData* data = GameData::getInstance();
    const int price = kBoosterPrices[_boosterType];
    // Gold equal to the price is enough: 35 gold buys booster 1 and leaves 0.
    if (data->getTotalGold() < price) {
        // Nothing is bought on this path. The callback only redraws the gold label, so the player
        // has to tap buy again.
        StoreHook::open(this, [this] { updateGold(); });
        return;
    }
    const auto type = static_cast<BoosterType>(_boosterType);
    {
        GameData::Batch bought(*data);  // the gold spent and the boosters got together, or neither
        data->setTotalGold(data->getTotalGold() - price);
        data->addBooster(type, kBoosterUnitsPerPurchase);
    }
    // Called once the batch's scope has ended, so the listener runs outside it, and before the
    // dialog starts to close.
    if (_onBought) _onBought(type, kBoosterUnitsPerPurchase);
    close();
}

void BoosterBuyDialog::updateGold() { setNodeText(_goldLabel, decimal(GameData::getInstance()->getTotalGold())); }
