// The settings: the music and sound switches, and a support button that opens the rating page.
#pragma once

#include "game/ui/Popup.h"
#include "game/ui/dialogs/SoundSwitches.h"

/// Opened by the map's "btn_setting", at `Popup::kDialogZOrder`; its parent keeps it.
class SettingDialog : public Popup {
public:
    /// The layout: buttons "btn_close", "btn_support", "Btn_Music", "Btn_Effect"; images
    /// "Music_on", "Music_off", "EfxSound_on", "EfxSound_off".
    static constexpr const char* kLayoutFile = "dialog/SettingDlg.csb";

    SettingDialog();
    /// A new dialog, autoreleased.
    static SettingDialog* create();

    void arrangeItems() { _switches.arrangeItems(); }
    void updateState() { _switches.updateState(); }
    void onMusicBtnClicked(engine::Ref*) { _switches.onMusicBtnClicked(); }
    void onEffexBtnClicked(engine::Ref*) { _switches.onEffexBtnClicked(); }

    SoundSwitches _switches;
};
