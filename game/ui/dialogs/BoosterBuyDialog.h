// The booster purchase: three units of one in-level booster for gold, opened by the booster bar
// when the player taps a booster without stock.
#pragma once

#include "game/common/BoosterType.h"
#include "game/ui/Popup.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

/// Gold for one purchase of three units, by `BoosterType` (0: none).
constexpr int kBoosterPrices[kBoosterTypeCount] = {0, 35, 50, 70, 70, 90};
/// Units one purchase adds.
constexpr int kBoosterUnitsPerPurchase = 3;

/// Opens over an idle board and blocks its touches as every popup does; it does not pause the
/// game. Without enough gold the buy button opens the store on top of it (StoreHook), and this
/// dialog stays open; the purchased booster is not chosen by itself.
class BoosterBuyDialog : public Popup {
public:
    static constexpr const char* kLayoutFile = "dialog/BoosterBuyDlg.csb";

    /// Builds everything for the hammer; `initWithType` sets the booster.
    BoosterBuyDialog();
    /// A new dialog, autoreleased.
    static BoosterBuyDialog* create();

    /// Shows booster `type` (1..5): its icon, its name, what it does and "Buy       <price>".
    void initWithType(BoosterType type);
    /// Buys three of the booster when the gold suffices and closes; else opens the store.
    void DoBuy();
    /// Shows the saved gold total.
    void updateGold();

    engine::ui::Button* _closeButton = nullptr;  ///< "btn_close"
    engine::ui::Button* _buyButton = nullptr;    ///< "btn_buy"
    engine::Node* _goldLabel = nullptr;          ///< "lbl_totalGold"
    engine::Node* _boosterSprite = nullptr;      ///< "booter_sprite" (so spelled in the layout)
    engine::Node* _priceLabel = nullptr;         ///< "lbl_needGold"
    engine::Node* _hintLabel1 = nullptr;         ///< "lbl_hint1": the booster's name
    engine::Node* _hintLabel2 = nullptr;         ///< "lbl_hint2": what it does
    int _boosterType = 1;                        ///< a `BoosterType`
    /// Told of every purchase (the booster, the units bought), so the opener can show the new
    /// stock; the play scene sets it to its booster bar's.
    std::function<void(BoosterType, int)> _onBought;
};
