// Music and sound effects with the player's two switches, stored as "bgMusicOn" and
// "soundEffectsOn". Every effect is named by its file name.
#pragma once

#include <cstdint>

enum class MusicKind : int32_t {
    MainScene = 0,  // "music/mainscene.ogg": start and map scenes
    PlayScene = 1,  // "music/playscene.ogg": the play scene
};
constexpr int kMusicKindCount = 2;

/// Index into `SoundManager::szEffectFiles`; each name is its file's name without ".mp3".
enum class SoundEffect : int32_t {
    all_collect, firework3, ribbonpop, awesome, great, shell, bonustime, ice, shuffler, brilliant,
    ice_destroy, silvercups, brooch, item_hammer, sinker, bubble_sfx2, jewel, specialshow,
    button_click2, magicball, stack, button_click, mission, starAchieved1, cage, moveleft,
    starAchieved2, chameleon, nice, starAchieved3, clear, outofmoves, stoneslab, clearribbon,
    panpare, timebomb_explode, coin, playbtn, timebomb_ticking, common_congrat, playscene_star,
    tnt_bomb, createbonus, play_star1, treasurechest, electric, play_star2, water2, fail,
    play_star3, wrong, firerocket, popdown, firework1, popup, firework2, rainbowshow,
    sound_die_candy_6x6,
};
constexpr int kSoundEffectCount = 58;
static_assert(static_cast<int>(SoundEffect::sound_die_candy_6x6) == kSoundEffectCount - 1);

/// Plays through the engine's audio player and keeps the switches in the engine's store.
class SoundManager {
public:
    static bool _bgMusicOn;
    static bool _effectsOn;
    static const char* const szMusicFiles[kMusicKindCount];
    /// Effect files, found through the "music" search path.
    static const char* const szEffectFiles[kSoundEffectCount];

    /// Reads both switches (default on) and sets both volumes to 0.7.
    static void readSettings();
    /// Writes both switches and flushes.
    static void saveSettings();
    /// Both tunes, then the 58 effects in table order.
    static void preloadSounds();

    /// Starts the tune looping; with music switched off it is paused at once, so that switching
    /// music on later resumes it.
    static void playBgMusic(MusicKind kind);
    static void pauseBgMusic();
    /// Resumes only while music is switched on.
    static void resumeBgMusic();
    static void setBgMusicVolume(float volume);

    /// The effect's file name; "" outside the table.
    static const char* getEffectFileName(SoundEffect effect);
    /// Plays the effect once while effects are on; numbers outside 0..57 play nothing.
    static void playEffectSound(SoundEffect effect);

    /// Flip a switch, apply it at once (pause / resume the music, stop playing effects), and
    /// store both switches.
    static void toggleBgMusicOn();
    static void toggleEffectsOn();

    SoundManager() = delete;
};
