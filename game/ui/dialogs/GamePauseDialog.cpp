// GamePauseDialog: the two sound switches and the back key that resumes the game.
#include "game/ui/dialogs/GamePauseDialog.h"

#include "engine/scene/Event.h"
#include "engine/ui/Button.h"
#include "game/common/NodeHelpers.h"
#include "game/progress/SoundManager.h"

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
        if (_effectButton)
            _effectButton->addClickEventListener([this](engine::Ref* sender) { onEffexBtnClicked(sender); });
        if (_musicButton)
            _musicButton->addClickEventListener([this](engine::Ref* sender) { onMusicBtnClicked(sender); });
    }
    arrangeItems();
    updateState();
}

GamePauseDialog* GamePauseDialog::create() {
    auto* dialog = new GamePauseDialog();
    dialog->autorelease();
    return dialog;
}

void GamePauseDialog::arrangeItems() {
    auto place = [](engine::Node* picture, const engine::Node* button) {
        if (!picture) return;
        if (button) picture->setPosition(button->getPosition());
        picture->setVisible(false);
    };
    place(_musicOn, _musicButton);
    place(_musicOff, _musicButton);
    place(_effectOn, _effectButton);
    place(_effectOff, _effectButton);
}

void GamePauseDialog::updateState() {
    auto show = [](engine::Node* node, bool visible) {
        if (node) node->setVisible(visible);
    };
    show(_musicOn, SoundManager::_bgMusicOn);
    show(_musicOff, !SoundManager::_bgMusicOn);
    if (SoundManager::_bgMusicOn)
        SoundManager::resumeBgMusic();
    else
        SoundManager::pauseBgMusic();
    show(_effectOn, SoundManager::_effectsOn);
    show(_effectOff, !SoundManager::_effectsOn);
}

void GamePauseDialog::onMusicBtnClicked(engine::Ref*) {
    SoundManager::playEffectSound(SoundEffect::playbtn);
    SoundManager::toggleBgMusicOn();
    updateState();
}

void GamePauseDialog::onEffexBtnClicked(engine::Ref*) {
    SoundManager::playEffectSound(SoundEffect::playbtn);
    SoundManager::toggleEffectsOn();
    updateState();
}

void GamePauseDialog::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    if (key == engine::KeyCode::Back || key == engine::KeyCode::Backspace) {
        SoundManager::playEffectSound(SoundEffect::playbtn);
        close();
        if (_onResume) _onResume();
    }
    event->stopPropagation();
}
