// Sound switches and playback over the engine's audio player.
#include "game/progress/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/UserDefault.h"

namespace {
// Starting level for music and effects alike. No volume is ever saved, so a level set through
// setBgMusicVolume lasts only until readSettings runs again.
constexpr float kDefaultVolume = 0.7f;
// Renaming either key orphans the stored choice: the next launch would find nothing under the new
// name and read the switch as on.
const char* const kMusicKey = "bgMusicOn";
const char* const kEffectsKey = "soundEffectsOn";

engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }
}  // namespace

// Both switches hold these values until readSettings runs, so a tune started earlier would ignore
// a stored "off".
bool SoundManager::_bgMusicOn = true;
bool SoundManager::_effectsOn = true;

const char* const SoundManager::szMusicFiles[kMusicKindCount] = {"music/mainscene.ogg",
                                                                 "music/playscene.ogg"};

// Indexed by the numeric value of SoundEffect, so the order must match the enum exactly: coin is
// 36 and picks "coin.mp3". The static_assert in the header checks only the enum's length; a
// missing name here would still compile, shift the later effects and leave a null pointer at the
// end. The file of tnt_bomb has a space in its name, not an underscore.
const char* const SoundManager::szEffectFiles[kSoundEffectCount] = {
    "all_collect.mp3",      "firework3.mp3",        "ribbonpop.mp3",      "awesome.mp3",
    "great.mp3",            "shell.mp3",            "bonustime.mp3",      "ice.mp3",
    "shuffler.mp3",         "brilliant.mp3",        "ice_destroy.mp3",    "silvercups.mp3",
    "brooch.mp3",           "item_hammer.mp3",      "sinker.mp3",         "bubble_sfx2.mp3",
    "jewel.mp3",            "specialshow.mp3",      "button_click2.mp3",  "magicball.mp3",
    "stack.mp3",            "button_click.mp3",     "mission.mp3",        "starAchieved1.mp3",
    "cage.mp3",             "moveleft.mp3",         "starAchieved2.mp3",  "chameleon.mp3",
    "nice.mp3",             "starAchieved3.mp3",    "clear.mp3",          "outofmoves.mp3",
    "stoneslab.mp3",        "clearribbon.mp3",      "panpare.mp3",        "timebomb_explode.mp3",
    "coin.mp3",             "playbtn.mp3",          "timebomb_ticking.mp3", "common_congrat.mp3",
    "playscene_star.mp3",   "tnt bomb.mp3",         "createbonus.mp3",    "play_star1.mp3",
    "treasurechest.mp3",    "electric.mp3",         "play_star2.mp3",     "water2.mp3",
    "fail.mp3",             "play_star3.mp3",       "wrong.mp3",          "firerocket.mp3",
    "popdown.mp3",          "firework1.mp3",        "popup.mp3",          "firework2.mp3",
    "rainbowshow.mp3",      "sound_die_candy_6x6.mp3",
};

void SoundManager::readSettings() {
    auto& store = engine::UserDefault::getInstance();
    _bgMusicOn = store.getBoolForKey(kMusicKey, true);
    _effectsOn = store.getBoolForKey(kEffectsKey, true);
    audio().setBackgroundMusicVolume(kDefaultVolume);
    audio().setEffectsVolume(kDefaultVolume);
}

void SoundManager::saveSettings() {
    auto& store = engine::UserDefault::getInstance();
    store.setBoolForKey(kMusicKey, _bgMusicOn);
    store.setBoolForKey(kEffectsKey, _effectsOn);
    store.flush();
}

void SoundManager::preloadSounds() {
    for (const char* file : szMusicFiles) audio().preloadBackgroundMusic(file);
    for (const char* file : szEffectFiles) audio().preloadEffect(file);
}

void SoundManager::playBgMusic(MusicKind kind) {
    int index = static_cast<int>(kind);
    // A value cast from a number outside the enum would otherwise read past the table; whatever is
    // playing is left alone.
    if (index < 0 || index >= kMusicKindCount) return;
    audio().playBackgroundMusic(szMusicFiles[index], true);
    // The tune is started even when music is off, because toggleBgMusicOn only resumes and needs a
    // loaded tune to act on.
    if (!_bgMusicOn) audio().pauseBackgroundMusic();
}

void SoundManager::pauseBgMusic() { audio().pauseBackgroundMusic(); }

void SoundManager::resumeBgMusic() {
    // The app calls this on every return to the foreground; without the check, music the player
    // switched off would start again.
    if (_bgMusicOn) audio().resumeBackgroundMusic();
}

void SoundManager::setBgMusicVolume(float volume) { audio().setBackgroundMusicVolume(volume); }

const char* SoundManager::getEffectFileName(SoundEffect effect) {
    int index = static_cast<int>(effect);
    return index >= 0 && index < kSoundEffectCount ? szEffectFiles[index] : "";
}

void SoundManager::playEffectSound(SoundEffect effect) {
    int index = static_cast<int>(effect);
    // The switch affects new effects only here; those already sounding are stopped by
    // toggleEffectsOn.
    if (!_effectsOn || index < 0 || index >= kSoundEffectCount) return;
    audio().playEffect(szEffectFiles[index], false, 1.0f, 0.0f, 1.0f);
}

void SoundManager::toggleBgMusicOn() {
    _bgMusicOn = !_bgMusicOn;
    // Tests the value just flipped, so true means the player has switched music on.
    if (_bgMusicOn)
        audio().resumeBackgroundMusic();
    else
        audio().pauseBackgroundMusic();
    saveSettings();
}

void SoundManager::toggleEffectsOn() {
    _effectsOn = !_effectsOn;
    // Switching back on restarts nothing: stopped effects are gone, and only later playEffectSound
    // calls are heard.
    if (!_effectsOn) audio().stopAllEffects();
    saveSettings();
}
