// Play on, or quit the game.
#pragma once

#include "game/ui/Popup.h"

/// Opened by the map's showExitDialog at `Popup::kDialogZOrder`; its parent keeps it.
class ExitGameDialog : public Popup {
public:
    /// The layout: buttons "btn_close", "btn_playon", "btn_quit".
    static constexpr const char* kLayoutFile = "dialog/ExitGameDlg.csb";

    ExitGameDialog();
    /// A new dialog, autoreleased.
    static ExitGameDialog* create();
};
