// The out-of-moves offer: five more moves for 25 gold, or for watching a rewarded video.
#pragma once

#include "game/ui/Popup.h"

namespace engine {
namespace ui {
class Button;
}
}  // namespace engine

/// Built anew every time the moves run out; the play scene wires its buttons and the back key.
/// `_instance` is the offer that is open: set by the constructor, cleared once that offer has
/// closed. A rewarded video pays only while it is set, so a video that ends after the offer was
/// declined grants nothing.
class OutOfMoveDialog : public Popup {
public:
    static constexpr const char* kLayoutFile = "dialog/OutOfMoveDlg.csb";

    /// Builds everything; the video button is visible only when the host has a video ready now.
    OutOfMoveDialog();
    ~OutOfMoveDialog() override;
    /// A new offer, autoreleased.
    static OutOfMoveDialog* create();

    /// Shows the saved gold total.
    void updateGold();

    engine::ui::Button* _continueButton = nullptr;  ///< "btn_continue": 5 moves for 25 gold
    engine::ui::Button* _closeButton = nullptr;     ///< "btn_close": declines
    engine::Node* _goldLabel = nullptr;             ///< "lbl_totalGold"
    engine::ui::Button* _videoButton = nullptr;     ///< "btn_continue_video": 5 moves for a video

    static OutOfMoveDialog* _instance;
};
