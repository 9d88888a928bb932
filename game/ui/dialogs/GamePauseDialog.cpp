// GamePauseDialog: the two sound switches and the back key that resumes the game.
#include "game/ui/dialogs/GamePauseDialog.h"

#include "engine/scene/Event.h"
#include "engine/ui/Button.h"
#include "game/common/NodeHelpers.h"
#include "game/progress/SoundManager.h"
#include "game/ui/dialogs/SoundSwitches.h"

// Looks up the pause layout's buttons and images by name, then hands the six switch nodes to a
// short-lived SoundSwitches whenever the switches must be placed, shown or flipped. The on/off
// state itself stays in SoundManager, so nothing is cached here. Quit, resume and close are just
// looked up, with no handler attached in this code.
GamePauseDialog::GamePauseDialog() {
    initWithMask(true, kMaskColor);
    engine::Node* root = loadLayout(kLayoutFile, LayoutPlay::None);
    if (root) {
        addChild(root);
        _quitButton = dynamic_cast<engine::ui::Button*>(findNamed(root, "btn_quit"));
        _resumeButton = dynamic_cast<engine::ui::Button*>(findNamed(root, "btn_resume"));
        _closeButton = dynamic_cast<engine::ui::Button*>(findNamed(root, "btn_close"));
        _musicButton = dynamic_cast<engine::ui::Button*>(findNamed(root, "Btn_Music"));
        _effectButton = dynamic_cast<engine::ui::Button*>(findNamed(root, "Btn_Effect"));
        _musicOn = findNamed(root, "Music_on");
        _effectOn = findNamed(root, "EfxSound_on");
        _musicOff = findNamed(root, "Music_off");
        _effectOff = findNamed(root, "EfxSound_off");
        // Each button is wired when found, so a layout lacking one switch still gets the other.
        if (_effectButton)
            _effectButton->addClickEventListener([this](engine::Ref* sender) { onEffexBtnClicked(sender); });
        if (_musicButton)
            _musicButton->addClickEventListener([this](engine::Ref* sender) { onMusicBtnClicked(sender); });
    }
    // Arranging hides all four images, so it has to come before updateState(), which shows the
    // right one of each pair.
    arrangeItems();
    updateState();
}

GamePauseDialog* GamePauseDialog::create() {
    auto* dialog = new GamePauseDialog();
    dialog->autorelease();
    return dialog;
}

// The settings dialog's switches, over this dialog's own six nodes.
SoundSwitches GamePauseDialog::switches() const {
    // A fresh copy of the pointers for one call. SoundSwitches::attach() would not fit here: its
    // listeners capture the SoundSwitches object, and this one is gone after the call, which is
    // why the constructor's listeners capture the dialog.
    SoundSwitches switches;
    switches._musicButton = _musicButton;
    switches._effectButton = _effectButton;
    switches._musicOn = _musicOn;
    switches._musicOff = _musicOff;
    switches._effectOn = _effectOn;
    switches._effectOff = _effectOff;
    return switches;
}

void GamePauseDialog::arrangeItems() { switches().arrangeItems(); }

void GamePauseDialog::updateState() { switches().updateState(); }

void GamePauseDialog::onMusicBtnClicked(engine::Ref*) { switches().onMusicBtnClicked(); }

void GamePauseDialog::onEffexBtnClicked(engine::Ref*) { switches().onEffexBtnClicked(); }

void GamePauseDialog::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    if (key == engine::KeyCode::Back || key == engine::KeyCode::Backspace) {
        SoundManager::playEffectSound(SoundEffect::playbtn);
        close();
        // Runs after close(), and an unset callback is skipped.
        if (_onResume) _onResume();
    }
    event->stopPropagation();
}
