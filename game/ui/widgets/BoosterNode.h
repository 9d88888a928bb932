// One in-level booster on the booster bar: its icon, the stock left, and a plus sign when none is
// left (a tap then offers to buy more). Its check box is what the player taps.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
namespace ui {
class CheckBox;
}
}  // namespace engine

class BoosterBar;

class BoosterNode : public engine::Node {
public:
    /// Loads "dialog/BoosterNode.csb" as its child; "chkBox" is looked up in it and "centerCandy",
    /// "lbl_count" and "icon_plus" inside the check box. A missing part is simply not shown.
    BoosterNode();
    ENGINE_CREATE_FUNC(BoosterNode)

    /// Shows the icon of `_type` and the count, or the plus sign when `_count` is below 1.
    void updateState();

    /// Users set `_type` and `_count` directly and then call `updateState()`.
    int _type = 0;   ///< a `BoosterType`
    int _count = 0;  ///< the stock shown
    // Children of the loaded layout, not owned separately.
    engine::Sprite* _icon = nullptr;             ///< "centerCandy"
    engine::Node* _countLabel = nullptr;         ///< "lbl_count"
    engine::ui::CheckBox* _checkBox = nullptr;   ///< "chkBox"
    engine::Node* _plusIcon = nullptr;           ///< "icon_plus"
    BoosterBar* _bar = nullptr;                  ///< the bar it sits on, not owned

private:
    // The icons differ in size (a rocket is a board piece, the hammer a 96-point item); each is
    // fitted into the box the layout's icon takes.
    float _iconBox = 0;
};
