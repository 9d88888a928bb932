// The pause dialog: resume, quit, and the music and sound-effect switches.
#pragma once

#include "game/ui/Popup.h"

namespace engine {
namespace ui {
class Button;
}
}  // namespace engine

class SoundSwitches;

/// Built once per play scene, which keeps it and shows it again at every pause; the scene wires
/// "btn_quit", "btn_resume" and "btn_close". The back key closes it and resumes the game.
class GamePauseDialog : public Popup {
public:
    static constexpr const char* kLayoutFile = "dialog/PauseDlg.csb";

    /// Builds everything and shows the switches as they are.
    GamePauseDialog();
    /// A new dialog, autoreleased.
    static GamePauseDialog* create();

    /// Puts each switch's on and off pictures over its button, all hidden.
    void arrangeItems();
    /// Shows each switch's state; the music is resumed or paused to match its switch.
    void updateState();
    /// The click, then the music switch flips (and is stored).
    void onMusicBtnClicked(engine::Ref* sender);
    /// The click (under the old switch, so switching effects off still clicks), then the effects
    /// switch flips (and is stored).
    void onEffexBtnClicked(engine::Ref* sender);
    /// The back key or Backspace: the click, the dialog closes and the game resumes. No key, back
    /// or other, goes further.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    /// What the back key resumes: the play scene that opens the dialog sets it.
    Callback _onResume;

    engine::ui::Button* _quitButton = nullptr;    ///< "btn_quit"
    engine::ui::Button* _resumeButton = nullptr;  ///< "btn_resume"
    engine::ui::Button* _closeButton = nullptr;   ///< "btn_close"
    engine::ui::Button* _musicButton = nullptr;   ///< "Btn_Music"
    engine::ui::Button* _effectButton = nullptr;  ///< "Btn_Effect"
    engine::Node* _musicOn = nullptr;             ///< "Music_on"
    engine::Node* _effectOn = nullptr;            ///< "EfxSound_on"
    engine::Node* _musicOff = nullptr;            ///< "Music_off"
    engine::Node* _effectOff = nullptr;           ///< "EfxSound_off"

private:
    SoundSwitches switches() const;
};
