// The music and sound-effect switches of the settings dialog: two buttons, each with an "on" and an
// "off" image laid over it, showing and changing the switches SoundManager keeps.
#pragma once

#include <string>

namespace engine {
class Node;
}

/// Found in a dialog's layout by name; the nodes belong to the layout. The pause dialog keeps the
/// same six nodes as fields of its own and runs them through a SoundSwitches over them; both read
/// SoundManager's switches, so either shows what the other set.
class SoundSwitches {
public:
    /// Looks the six nodes up below `root`: the buttons "Btn_Music" and "Btn_Effect", the images
    /// "Music_on", "Music_off", "EfxSound_on", "EfxSound_off"; then wires both buttons, arranges
    /// the images and shows the switches' state. Missing nodes are left out.
    void attach(engine::Node* root);

    /// Puts each pair of images over its button and hides all four.
    void arrangeItems();
    /// Shows the image of each switch's state, and resumes or pauses the music to match it.
    void updateState();
    /// The click, then the music switch flipped (and stored).
    void onMusicBtnClicked();
    /// The click (still under the old switch, so turning effects off cuts it short), then the
    /// effects switch flipped (and stored).
    void onEffexBtnClicked();

    engine::Node* _musicButton = nullptr;
    engine::Node* _effectButton = nullptr;
    engine::Node* _musicOn = nullptr;
    engine::Node* _musicOff = nullptr;
    engine::Node* _effectOn = nullptr;
    engine::Node* _effectOff = nullptr;
};
