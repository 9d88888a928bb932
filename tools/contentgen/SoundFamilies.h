// The three loudness families of the sound effects and their targets: the board's pops and blasts,
// the fanfares (praise, stars, results), and the interface's clicks, a fixed 8 dB below the
// board so a click never rings as loud as a bomb. The generator normalises every effect to its
// family's target; the content test measures how far each one ended up from it.
#pragma once

#include <string>

namespace contentgen {

enum class SoundFamily { Board, Fanfare, Interface };

/// Target loudness of a family, as `maxMomentaryLoudness` measures it (LUFS).
inline double familyTarget(SoundFamily family) {
    constexpr double kBoard = -15.0;
    constexpr double kInterfaceBelowBoard = 8.0;
    switch (family) {
    case SoundFamily::Board: return kBoard;
    case SoundFamily::Fanfare: return -16.0;
    case SoundFamily::Interface: return kBoard - kInterfaceBelowBoard;
    }
    return kBoard;
}

/// The family of an effect by its file name ("jewel.mp3"); everything not listed is the board's.
inline SoundFamily soundFamily(const std::string& file) {
    static const char* const interface[] = {"button_click.mp3", "button_click2.mp3", "playbtn.mp3", "popup.mp3",
                                            "popdown.mp3",      "coin.mp3",          "wrong.mp3",   "timebomb_ticking.mp3"};
    static const char* const fanfare[] = {"all_collect.mp3",    "awesome.mp3",        "great.mp3",
                                          "brilliant.mp3",      "nice.mp3",           "bonustime.mp3",
                                          "mission.mp3",        "starAchieved1.mp3",  "starAchieved2.mp3",
                                          "starAchieved3.mp3",  "clear.mp3",          "outofmoves.mp3",
                                          "panpare.mp3",        "common_congrat.mp3", "playscene_star.mp3",
                                          "play_star1.mp3",     "play_star2.mp3",     "play_star3.mp3",
                                          "fail.mp3",           "treasurechest.mp3",  "moveleft.mp3"};
    for (const char* name : interface)
        if (file == name) return SoundFamily::Interface;
    for (const char* name : fanfare)
        if (file == name) return SoundFamily::Fanfare;
    return SoundFamily::Board;
}

}  // namespace contentgen
