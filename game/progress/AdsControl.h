// The one front the game's scenes and dialogs use for full-screen ads shown after a delay.
#pragma once

class AdsControl {
public:
    /// Levels up to this number ask for their interstitial early (before the result dialog is built).
    static constexpr int kEarlyAdsLastLevel = 4;

    /// Asks the host for an interstitial after `seconds`; the game passes kind 0.
    static void delayFullAds(float seconds, int kind);

    AdsControl() = delete;
};
