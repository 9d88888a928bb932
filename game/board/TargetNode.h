// The widget that shows one level target: its icon, the count still to clear, and a done or a
// fail mark. Used by the target bar, the level dialogs and the board's first-target display.
#pragma once

#include "engine/scene/Node.h"
#include "game/common/CandyAndTargetID.h"

namespace engine {
class Sprite;
}

class TargetNode : public engine::Node {
public:
    /// Loads "dialog/TargetNode.csb" as its child and looks up the four named children (any
    /// of them may be missing; then that part is simply not shown).
    TargetNode();
    ENGINE_CREATE_FUNC(TargetNode)

    /// Shows `_targetId`'s image, and the fail mark, the done mark (count below 1) or the count.
    void updateState();
    /// Stores `count` and shows it as `updateState` does.
    void setCount(int count);

    /// Users set these directly and then call `updateState()`.
    CandyAndTargetID _targetId = 0;
    int _count = 0;
    // Children of the loaded layout, not owned separately.
    engine::Sprite* _icon = nullptr;       ///< "centerCandy"
    engine::Node* _countLabel = nullptr;   ///< "lbl_count"
    engine::Node* _doneMark = nullptr;     ///< "mark_done"
    engine::Node* _failMark = nullptr;     ///< "mark_fail"
    bool _failed = false;

    /// The longer side of every target icon's painted part, in the node's points: a dish, a block
    /// and a diamond show at one size whatever their art fills of its frame.
    static constexpr float kIconExtent = 52;

private:
    void fitIcon();
    void fitCount();

    engine::Node* _badge = nullptr;  ///< "count_badge", the plate behind the count
    engine::Vec2 _iconPosition;       ///< where the layout centres the icon
    float _countScale = 1;            ///< the count's scale in the layout, for short counts
};
