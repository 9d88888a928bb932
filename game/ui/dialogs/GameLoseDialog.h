// The loss dialog: the level, which targets were reached (done mark) and which were missed (fail
// mark), and the way to replay or leave.
#pragma once

#include "game/ui/Popup.h"

namespace engine {
namespace ui {
class Button;
}
}  // namespace engine

class TargetNode;
class TargetPanel;

/// Built from the target bar of the level just lost, which the play scene hands it with the
/// level's number. The play scene wires "btn_close", "btn_replay" and the back key.
class GameLoseDialog : public Popup {
public:
    static constexpr const char* kLayoutFile = "dialog/GameLoseDlg.csb";

    /// Builds everything: each target of `targets` (none when null) with the count still missing.
    GameLoseDialog(const TargetPanel* targets, int levelNumber);
    /// A new dialog, autoreleased.
    static GameLoseDialog* create(const TargetPanel* targets, int levelNumber);
    /// The constructor built everything: a later init must not set the layer up again.
    bool init() override { return true; }

    engine::ui::Button* _closeButton = nullptr;   ///< "btn_close"
    engine::ui::Button* _replayButton = nullptr;  ///< "btn_replay"
    engine::Node* _levelLabel = nullptr;          ///< "lbl_level": "Level N"
    TargetNode* _targetNodes[4] = {};
};
