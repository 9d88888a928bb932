// The one-time bonus of 20 gold the map pays when a level whose number is a multiple of 20 is
// first chosen.
#pragma once

#include "game/ui/Popup.h"

class Level;

namespace engine {
class Node;
}

/// Shown by the map at `Popup::kDialogZOrder`, which installs both buttons' handlers (each leads
/// on to the chosen level's start dialog) and the level; its parent keeps it.
class CoinBonusDialog : public Popup {
public:
    /// The layout: buttons "btn_close" and "btn_get".
    static constexpr const char* kLayoutFile = "dialog/CoinBonusDlg.csb";

    CoinBonusDialog();
    /// A new dialog, autoreleased.
    static CoinBonusDialog* create();

    engine::Node* _btnClose = nullptr;
    engine::Node* _btnGet = nullptr;
    /// The level the map opens after this dialog; not owned.
    Level* _level = nullptr;
};
