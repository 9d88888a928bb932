// The game's only way to its host application: advertising, level analytics, the rating page, the
// exit prompt, the host's pop-up window and version, and the host's report that a rewarded video
// has ended, which pays the store or the play scene.
#pragma once

#include <functional>
#include <string>

class HostBridge;

/// Rewarded-video tags: given to the host with the request and handed back with the result.
constexpr int kRewardVideoTagStore = 8001;  ///< the store's video panel: 50 gold
constexpr int kRewardVideoTagMoves = 8002;  ///< the out-of-moves dialog: extra moves

/// Level analytics events of sendUMEvent.
constexpr int kLevelEventStarted = 0;  ///< the play scene of the level was built
constexpr int kLevelEventWon = 1;      ///< the win dialog opens
constexpr int kLevelEventLost = 2;     ///< the lose dialog opens

/// Static calls to the host, each one call of one host method. Without a host (or with a host
/// that lacks the class or the method) a call does nothing and a query answers its default, so
/// the game treats ads as not ready. Everything runs on the frame-loop thread.
class NuboBridge {
public:
    /// The host classes, in the host application's package.
    static constexpr const char* kAppActivity = "org/gleamora/host/AppActivity";
    static constexpr const char* kAdsController = "org/gleamora/host/AdsController";
    static constexpr const char* kCPController = "org/gleamora/host/CPController";

    /// Installs the back end every call goes to: not owned, and it must stay alive until it is
    /// replaced or cleared (null: no host). Videos asked of the old host are forgotten.
    static void setHost(HostBridge* host);
    static HostBridge* getHost();

    /// Level analytics: `event` is kLevelEventStarted, kLevelEventWon or kLevelEventLost.
    static void sendUMEvent(int level, int event);
    static void restartApp();

    static bool hasInterstitialAd();
    static bool hasRewardVideoAds();
    static void showInterstitialAd();
    /// The result comes back later through rewardedVideoOnRedward with the same tag, once.
    static void showRewardVideoAds(int tag);
    static void showRewardVideoAds(const char* name, int tag);
    static void delayShowInterstitialAd(float seconds);
    static void delayShowInterstitialAd(float seconds, int kind);
    static void showBanner();
    static void hideBanner();

    static void rateApp();
    /// The host's exit confirmation; the game does not quit by itself.
    static void exitCP();
    static void showPopWindow();
    static std::string getVersion();

    /// The host's report that the rewarded video requested with `tag` has ended, `completed` when
    /// it was watched to the end. Each request is answered once: a report of a tag with no
    /// request still unanswered (a video the game never asked for, a second report of one video)
    /// is dropped. Otherwise tag 8002 goes to `_moveVideoReward` (which decides on the flag), tag
    /// 8001 to `_storeVideoReward` (which pays whatever the flag says); anything else, or a tag
    /// whose receiver is not there, is dropped, and the request counts as answered. Call it on
    /// the frame-loop thread only: the receivers touch scene objects.
    static void rewardedVideoOnRedward(bool completed, int tag);

    /// The receivers of rewarded-video results. The store sets `_storeVideoReward` while it is
    /// open and clears it when it closes; the play scene sets `_moveVideoReward` while its
    /// out-of-moves dialog is open. Empty: that reward has nobody to pay it, and is dropped.
    static std::function<void()> _storeVideoReward;
    static std::function<void(bool completed)> _moveVideoReward;

    NuboBridge() = delete;
};
