// The desktop's stand-in for an ad: a card on top of the game that says what it stands for and
// counts down; for a rewarded video the end of the count means watched and Escape skips it.
#pragma once

#include "game/ui/Popup.h"

#include <functional>

namespace engine {
class Label;
}

/// A modal popup (dimmed screen, every touch and key kept from the game). Shown on the running
/// scene above every dialog. `onResult` is called exactly once: true when the countdown ran out
/// and the card closed, false when the back key (Escape) or Backspace skipped it, or when the card
/// left the screen with its scene before it was done.
class AdCard : public Popup {
public:
    using Result = std::function<void(bool completed)>;
    /// What the card stands for: a rewarded video, or an interstitial ad (no reward either way).
    enum class Kind { RewardVideo, Interstitial };

    /// Seconds the stand-in "plays": a rewarded video before it counts as watched.
    static constexpr int kSeconds = 5;
    static constexpr int kInterstitialSeconds = 3;
    /// Above every dialog (16) and message box of the game.
    static constexpr int kZOrder = 1000;

    /// Autoreleased; nothing is shown until `show`.
    static AdCard* create(Result onResult, Kind kind = Kind::RewardVideo);

    /// The countdown's seconds still to go (kSeconds .. 0).
    int getSecondsLeft() const { return _secondsLeft; }

    void onEnter() override;
    void onExit() override;

private:
    AdCard(Result onResult, Kind kind);
    void tick();
    void report(bool completed);

    Result _onResult;
    engine::Label* _countdown = nullptr;
    int _secondsLeft;
    bool _completed = false;
    bool _reported = false;
};
