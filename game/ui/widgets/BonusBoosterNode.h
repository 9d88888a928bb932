// One bonus booster on the level-start dialog: its icon, the stock, and a tick once the player
// has chosen it for this start. Without stock it shows an empty slot and cannot be touched.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

class BonusBoosterNode : public engine::Node {
public:
    /// Loads "dialog/BonusBoosterNode.csb" as its child and looks up its five parts; a click on
    /// "btn" plays "playbtn.mp3" and switches the choice.
    BonusBoosterNode();
    ENGINE_CREATE_FUNC(BonusBoosterNode)

    /// Shows the icon, and the count or the tick; a stock of 0 or less becomes 0, shows the
    /// empty slot and disables the button.
    void updateState();
    /// Switches `_selected` and shows it.
    void onClicked();

    /// The level-start dialog sets `_type` and `_count`, then calls `updateState()`, and reads
    /// `_selected` when the level is started.
    int _type = 0;  ///< a `BonusBoosterType`, 1..3
    int _count = 0;
    bool _selected = false;
    // Children of the loaded layout, not owned separately.
    engine::Sprite* _icon = nullptr;         ///< "centerCandy"
    engine::Node* _countLabel = nullptr;     ///< "lbl_count"
    engine::Node* _countBack = nullptr;      ///< "lblCountBack"
    engine::ui::Button* _button = nullptr;   ///< "btn"
    engine::Node* _tickIcon = nullptr;       ///< "icon_tick"
};
