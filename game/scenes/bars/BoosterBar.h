// The panel at the bottom of the play scene: the five in-level boosters with their stocks and the
// pause button. A booster with stock is either used at once (the shuffle) or aimed: the board then
// waits in booster mode for the cell to use it on. A booster without stock offers a purchase.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/CheckBox.h"
#include "game/board/BoosterPanel.h"
#include "game/common/BoosterType.h"

#include <functional>

namespace engine {
class LayerColor;
namespace ui {
class Button;
}
}  // namespace engine

class Board;
class BoosterNode;
class Level;

/// The most recently constructed bar is the current one (`_instance`), until it is destroyed.
/// The bar refers to the level and the board without owning them.
///
/// What the bar shows follows the board's state, which the board applies every frame: enabled
/// while the board is idle (every booster usable, none chosen), aiming while it is in booster mode
/// (only the chosen booster usable, the rest dimmed, the chosen one ringed), disabled otherwise.
class BoosterBar : public engine::Layer, public BoosterPanel {
public:
    static constexpr int kBoosterCount = 5;

    /// A bar for `level` (`initWithLevel`), autoreleased.
    static BoosterBar* create(Level* level);

    BoosterBar();
    ~BoosterBar() override;

    /// The current bar; when there is none, a new one (not initialised), autoreleased
    /// (docs/engine.md, "Singletons").
    static BoosterBar* getInstance();

    /// Loads "dialog/BoosterBar.csb" and puts one node per booster, with its saved stock, in
    /// place of the placeholders "Booster1".."Booster5". Always true.
    bool initWithLevel(Level* level);
    /// Hides the dimming and the ring, clears every choice and enables or disables every booster;
    /// enabling also returns the board to idle.
    void setEnabled(bool enabled) override;
    /// A booster with stock was chosen: the shuffle acts at once, the others are aimed.
    void boosterClicked(BoosterType type);
    /// The node of booster `type` (1..5), or null.
    BoosterNode* nodeOf(int type) const;

    int getSelectedBooster() const override { return _selectedBooster; }
    void showBoosterSpent(int type) override;
    /// Taps the button of booster `type` (1..5) as a pointer would (the number keys).
    void tapBooster(int type);
    /// Taps the booster `step` places after the chosen one (+1, -1, round the bar; with none
    /// chosen the first or the last), cancelling the chosen one first (the shoulder buttons).
    void tapNextBooster(int step);
    /// `units` of booster `type` were bought: its node shows them.
    void addStock(BoosterType type, int units);

    Level* _level = nullptr;
    BoosterNode* _boosterNodes[kBoosterCount] = {};  ///< entry i holds booster i + 1
    Board* _board = nullptr;                          ///< set by the play scene
    engine::ui::Button* _pauseButton = nullptr;       ///< "btn_pause"; the play scene wires it
    int _selectedBooster = 0;                         ///< a `BoosterType`: the one chosen last
    engine::LayerColor* _dimLayer = nullptr;          ///< shown while a booster is aimed
    engine::Node* _clickedEffect = nullptr;           ///< the ring over the aimed booster

    /// Opens the purchase dialog for a booster without stock. The play scene installs it; while
    /// it is empty such a tap only leaves the booster unchosen.
    std::function<void(BoosterType)> _openPurchaseDialog;

    static BoosterBar* _instance;

private:
    void onCheckBoxEvent(int index, engine::ui::CheckBox::EventType event);
};
