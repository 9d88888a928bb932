// The two sound switches of a dialog.
#include "game/ui/dialogs/SoundSwitches.h"

#include "engine/ui/Widget.h"
#include "game/common/NodeHelpers.h"
#include "game/progress/SoundManager.h"

namespace {

// Drives two on/off switches whose state is held in SoundManager, not here. A click flips the flag
// there and then updateState() redraws both pairs of images from the flags. Absent nodes are
// tolerated throughout.
void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void placeOver(engine::Node* image, const engine::Node* button) {
    if (image && button) image->setPosition(button->getPosition());
}

}  // namespace

void SoundSwitches::attach(engine::Node* root) {
    _musicButton = findNamed(root, "Btn_Music");
    _effectButton = findNamed(root, "Btn_Effect");
    _musicOn = findNamed(root, "Music_on");
    _musicOff = findNamed(root, "Music_off");
    _effectOn = findNamed(root, "EfxSound_on");
    _effectOff = findNamed(root, "EfxSound_off");
    // The listener captures this object's address, so it must neither move nor be destroyed while
    // the button can still be clicked.
    if (auto* music = dynamic_cast<engine::ui::Widget*>(_musicButton))
        music->addClickEventListener([this](engine::Ref*) { onMusicBtnClicked(); });
    if (auto* effects = dynamic_cast<engine::ui::Widget*>(_effectButton))
        effects->addClickEventListener([this](engine::Ref*) { onEffexBtnClicked(); });
    arrangeItems();
    updateState();
}

void SoundSwitches::arrangeItems() {
    placeOver(_musicOn, _musicButton);
    placeOver(_musicOff, _musicButton);
    placeOver(_effectOn, _effectButton);
    placeOver(_effectOff, _effectButton);
    // Leaves no image visible, so a call to updateState() has to follow.
    for (engine::Node* image : {_musicOn, _musicOff, _effectOn, _effectOff}) show(image, false);
}

void SoundSwitches::updateState() {
    show(_musicOn, SoundManager::_bgMusicOn);
    show(_musicOff, !SoundManager::_bgMusicOn);
    // Runs on every refresh, so a click on the effects switch also repeats the resume or pause
    // call for the music.
    if (SoundManager::_bgMusicOn)
        SoundManager::resumeBgMusic();
    else
        SoundManager::pauseBgMusic();
    show(_effectOn, SoundManager::_effectsOn);
    show(_effectOff, !SoundManager::_effectsOn);
}

void SoundSwitches::onMusicBtnClicked() {
    SoundManager::playEffectSound(SoundEffect::playbtn);
    // The flag has to flip before updateState(), which reads it to choose the image and to resume
    // or pause.
    SoundManager::toggleBgMusicOn();
    updateState();
}

void SoundSwitches::onEffexBtnClicked() {
    SoundManager::playEffectSound(SoundEffect::playbtn);
    SoundManager::toggleEffectsOn();
    updateState();
}
