// The rating request the map shows on entry to a player of more than twenty levels, once a week
// until the player rates.
#pragma once

#include "game/ui/Popup.h"

/// Shown by the map at `Popup::kDialogZOrder`; its parent keeps it. No button plays a sound.
class RateDialog : public Popup {
public:
    /// The layout: buttons "btn_close", "btn_rate", "btn_no"; its timeline loops on the root.
    static constexpr const char* kLayoutFile = "dialog/RateDlg.csb";

    RateDialog();
    /// A new dialog, autoreleased.
    static RateDialog* create();
};
