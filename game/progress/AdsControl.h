// The one front the game's scenes and dialogs use for full-screen ads shown after a delay.
#pragma once

class AdsControl {
public:
    /// Asks the host for an interstitial after `seconds`; the game passes kind 0.
    static void delayFullAds(float seconds, int kind);

    AdsControl() = delete;
};
