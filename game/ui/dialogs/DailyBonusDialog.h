// The daily bonus: a calendar of twenty days, gold on odd days and boosters on even ones, one
// collect per calendar day; missing a whole day starts the streak again at day 1.
#pragma once

#include "game/ui/Popup.h"

#include <cstdint>
#include <string>

class BonusNode;

namespace engine {
class Node;
}

/// Built anew at every opening (the map's "btn_dailyBonus", or the map by itself once), shown at
/// `Popup::kDialogZOrder`; its parent keeps it. The streak and the time of the last collect are
/// saved progress; the dialog holds copies.
class DailyBonusDialog : public Popup {
public:
    static constexpr int kDays = 20;
    /// The layout: "btn_collect", "btn_close", "lbl_time_hour", "lbl_time_minute",
    /// "lbl_time_second", and "FileNode1", the centre of day 1.
    static constexpr const char* kLayoutFile = "dialog/DailyBonusDlg.csb";
    /// Day n's reward: kRewardTypes[n - 1] (0 gold, else a BoosterType) and kRewardCounts[n - 1].
    static const int kRewardTypes[kDays];
    static const int kRewardCounts[kDays];

    DailyBonusDialog();
    /// A new dialog, autoreleased.
    static DailyBonusDialog* create();

    /// Disables the collect button and redraws the twenty days from the saved streak.
    void refresh();
    /// Collects today's reward: the button goes off at once, the streak moves on, today's
    /// midnight is stored as the reward time, the reward is paid and the map refreshed.
    void onCollectBtnClicked();
    /// The countdown to the next collect, and the collect button enabled once it is due.
    void update(float dt) override;
    /// Seconds since the next collect became due after one at `lastRewardTime` (a local
    /// midnight): above 0 it is due, else minus the time left. Due 24 hours after that midnight,
    /// and never on its own calendar day. The map's countdown reads the same.
    static std::int64_t secondsSinceDue(std::int64_t lastRewardTime);
    /// A countdown as its three labels show it: "HH:", "MM:" and "SS", two digits at least.
    struct Countdown {
        std::string hour, minute, second;
    };
    /// The countdown of `secondsLeft` (0 or more), as this dialog and the map both show it.
    static Countdown countdownTexts(std::int64_t secondsLeft);

    /// Run once a reward is paid; the map that opens the dialog refreshes its totals from it.
    Callback _onRewardPaid;

    BonusNode* _nodes[kDays] = {};
    engine::Node* _btnCollect = nullptr;
    engine::Node* _btnClose = nullptr;
    engine::Node* _lblHour = nullptr;
    engine::Node* _lblMinute = nullptr;
    engine::Node* _lblSecond = nullptr;
    /// "lbl_next", the countdown's caption (optional): while the bonus is due it says so and
    /// the three labels, which would read 00:00:00, are hidden.
    engine::Node* _lblNext = nullptr;
    static constexpr const char* kCountdownCaption = "Next bonus in";
    static constexpr const char* kReadyCaption = "Your bonus is ready!";
    std::int64_t _lastDailyRewardTime = 0;

private:
    float _nextCaptionX = 0;
    void setCollectEnabled(bool enabled);
};
