// The desktop game's host: there is no ad network, rating page or host pop-up on a desktop, so
// each service has an honest stand-in. A rewarded video is a countdown card over the game that
// says what it stands for; level analytics go to a JSON-lines file; the exit prompt is a real
// confirmation; the rest is said once on stderr.
#pragma once

#include "bridges/desktop/AnalyticsLog.h"
#include "engine/base/Ref.h"
#include "game/progress/HostBridge.h"

#include <functional>
#include <string>
#include <vector>

class AdCard;

/// The host's classes as the desktop answers them:
///
/// - AppActivity: "sendLevelLog" appends {"time","level","event","code"} to the analytics file;
///   "restartApp" is not available (said once).
/// - AdsController: "hasRewardVideoAds" is true while no card is showing; "showRewardVideoAds"
///   shows the card (AdCard) on the running scene, and its result is handed to the game
///   at the start of the next frame; a request while a card shows, or with no scene, is reported
///   as not completed. "hasInterstitial" is true while no card is showing. An interstitial the
///   player chose (the store's free-coins panel asks "hasInterstitial" and, in the same frame,
///   for an interstitial at once) is a shorter card of its own kind that pays nothing and reports
///   nothing; one the game asks for by itself ("showInterstitial" or "delayShowInterstitial"
///   without that question just before: after a win or a loss) is answered at once as not shown,
///   and so is one asked for while a card shows.
///   "showBanner" and "hideBanner" are said once each.
/// - CPController: "exitAlert" asks to quit (the confirmation function) and ends the director on
///   yes; "rateApp" (the settings' Support button, the rating request) opens the project's page
///   in the browser and says so on stderr, or says what it would have opened; "showPopWindow"
///   is said on stderr each time; "ApkVersion" is the project's version from the build.
///
/// Methods the host does not have are skipped, as on a phone whose host lacks them.
class DesktopHost : public HostBridge {
public:
    /// `analyticsPath`: where the level events go ("" keeps none). `confirmQuit`: the exit
    /// prompt; true quits.
    explicit DesktopHost(std::string analyticsPath = AnalyticsLog::defaultPath(),
                         std::function<bool()> confirmQuit = nullptr);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// What opens a page in the browser (`openInBrowser`; tests put their own): true when opened,
    /// else false with the reason; and the page (the build's fixed `homePage()`).
    using PageOpener = std::function<bool(const std::string& url, std::string* why)>;
    void setPageOpener(PageOpener opener, std::string page = homePage()) {
        _openPage = std::move(opener);
        _page = std::move(page);
    }
    /// The project's page (GLEAMORA_HOMEPAGE of the build; empty when none was set).
    static std::string homePage();

    /// The card on the screen, or null.
    AdCard* getAdCard() const { return _card.get(); }
    const AnalyticsLog& analytics() const { return _analytics; }
    AnalyticsLog& analytics() { return _analytics; }
    /// Asked for more of each level event's line (JSON members: the record of a level played),
    /// with the event's level and code; empty for none.
    void setLevelLogFields(std::function<std::string(int level, int code)> fields) { _levelLogFields = std::move(fields); }

    void callStaticVoidMethod(const char* classPath, const char* method) override;
    int callStaticIntMethod(const char* classPath, const char* method) override;
    std::string callStaticStringMethod(const char* classPath, const char* method) override;
    bool callStaticBoolMethodBoolean(const char* classPath, const char* method) override;
    void callStaticVoidMethodWithString(const char* classPath, const char* method, const char* text) override;
    void callStaticVoidMethodWithStringAndInt(const char* classPath, const char* method, const char* text,
                                              int value) override;
    void callStaticVoidMethodWithInt(const char* classPath, const char* method, int value) override;
    void callStaticVoidMethodWithFloat(const char* classPath, const char* method, float value) override;
    void callStaticVoidMethodWithFloatInt(const char* classPath, const char* method, float value, int kind) override;
    void callStaticVoidMethodWithIntAndInt(const char* classPath, const char* method, int a, int b) override;

private:
    struct Result {
        bool completed;
        int tag;
    };
    /// What the results' delivery is scheduled on: it outlives every scene.
    class Courier : public engine::Ref {};

    void showRewardVideo(int tag);
    void showInterstitial();
    void showInterstitialAfter(float seconds);
    /// The frame number as the interstitial's question and request compare them (never 0).
    static unsigned long currentFrame();
    /// True when "hasInterstitial" answered true in this frame: the request is the player's
    /// choice. Consumes the question either way.
    bool takeInterstitialChoice();
    void deliverNextFrame(bool completed, int tag);
    void deliverPending();
    void adsNotOnDesktop(const char* what);
    void openHomePage();
    void showPageNote(const std::string& message);

    AnalyticsLog _analytics;
    std::function<std::string(int level, int code)> _levelLogFields;
    std::function<bool()> _confirmQuit;
    PageOpener _openPage;
    std::string _page;
    engine::RefPtr<AdCard> _card;
    std::vector<Result> _pending;
    Courier* _courier;
    /// `currentFrame()` when "hasInterstitial" last answered true and no request has used it, or 0.
    unsigned long _interstitialOfferedFrame = 0;
};
