// The desktop host: the stand-in services and the hand-over of rewarded-video results.
#include "bridges/desktop/DesktopHost.h"

#include "bridges/desktop/AdCard.h"
#include "bridges/desktop/ExitPrompt.h"
#include "bridges/desktop/PageOpener.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "game/progress/NuboBridge.h"
#include "game/ui/dialogs/MessageBoxDialog.h"

#include <cstring>
#include <utility>

namespace {

// Compares the characters, not the addresses, because the names arrive as plain C strings; neither
// may be null.
bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

bool isClass(const char* classPath, const char* name) { return is(classPath, name); }

}  // namespace

// An empty confirmQuit is replaced by askToQuit, so _confirmQuit can be called without a test. The
// courier is the scheduler's target for delayed results, and the host keeps its reference to it
// until the destructor.
DesktopHost::DesktopHost(std::string analyticsPath, std::function<bool()> confirmQuit)
    : _analytics(std::move(analyticsPath)),
      _confirmQuit(confirmQuit ? std::move(confirmQuit) : std::function<bool()>(askToQuit)),
      _openPage(openInBrowser),
      _page(homePage()),
      _courier(new Courier()) {}

DesktopHost::~DesktopHost() {
    // The card reports as it goes, so it goes first; what it reports is dropped with the courier.
    if (_card) _card->removeFromParent();
    // Removing the card may just have scheduled a delivery whose callback holds this host, so the
    // unscheduling has to come after the removal and before the courier is released.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(_courier);
    _courier->release();
}

// Picks the service by class and then by method; a pair that matches nothing is ignored without a
// message.
void DesktopHost::callStaticVoidMethod(const char* classPath, const char* method) {
    if (isClass(classPath, NuboBridge::kAdsController)) {
        if (is(method, "showInterstitial")) showInterstitial();
        else if (is(method, "showBanner") || is(method, "hideBanner")) adsNotOnDesktop("banner ads");
    } else if (isClass(classPath, NuboBridge::kCPController)) {
        if (is(method, "exitAlert")) {
            if (_confirmQuit()) engine::Director::getInstance()->end();
        } else if (is(method, "rateApp")) {
            openHomePage();
        } else if (is(method, "showPopWindow")) {
            engine::log("desktop host: the game asks for the host's pop-up window; the desktop has none");
        }
    } else if (isClass(classPath, NuboBridge::kAppActivity) && is(method, "restartApp")) {
        engine::logOnce("desktop:restartApp", "desktop host: restarting the application is not available");
    }
}

int DesktopHost::callStaticIntMethod(const char*, const char*) { return 0; }

std::string DesktopHost::callStaticStringMethod(const char* classPath, const char* method) {
    if (isClass(classPath, NuboBridge::kCPController) && is(method, "ApkVersion")) return GLEAMORA_VERSION;
    return {};
}

// Both kinds of ad are ready exactly while no card is up, since one card serves for both.
bool DesktopHost::callStaticBoolMethodBoolean(const char* classPath, const char* method) {
    const bool ready = isClass(classPath, NuboBridge::kAdsController) &&
                       (is(method, "hasRewardVideoAds") || is(method, "hasInterstitial")) && !_card;
    // Asking has a side effect: a yes for an interstitial notes the frame, and showInterstitial
    // later needs that note to show a card. A no leaves the earlier note as it was.
    if (ready && is(method, "hasInterstitial")) _interstitialOfferedFrame = currentFrame();
    return ready;
}

void DesktopHost::callStaticVoidMethodWithString(const char*, const char*, const char*) {}

// The string is ignored; the number is the tag that goes back to the game with the result.
void DesktopHost::callStaticVoidMethodWithStringAndInt(const char* classPath, const char* method, const char*,
                                                       int value) {
    if (isClass(classPath, NuboBridge::kAdsController) && is(method, "showRewardVideoAds")) showRewardVideo(value);
}

void DesktopHost::callStaticVoidMethodWithInt(const char* classPath, const char* method, int value) {
    if (isClass(classPath, NuboBridge::kAdsController) && is(method, "showRewardVideoAds")) showRewardVideo(value);
}

void DesktopHost::callStaticVoidMethodWithFloat(const char* classPath, const char* method, float seconds) {
    if (isClass(classPath, NuboBridge::kAdsController) && is(method, "delayShowInterstitial"))
        showInterstitialAfter(seconds);
}

void DesktopHost::callStaticVoidMethodWithFloatInt(const char* classPath, const char* method, float seconds, int) {
    if (isClass(classPath, NuboBridge::kAdsController) && is(method, "delayShowInterstitial"))
        showInterstitialAfter(seconds);
}

// The first number is the level and the second the event code. The same pair goes to
// _levelLogFields, when one is set, for the extra members of the line.
void DesktopHost::callStaticVoidMethodWithIntAndInt(const char* classPath, const char* method, int a, int b) {
    if (isClass(classPath, NuboBridge::kAppActivity) && is(method, "sendLevelLog"))
        _analytics.append(a, b, engine::wallClockNow(), _levelLogFields ? _levelLogFields(a, b) : std::string());
}

std::string DesktopHost::homePage() { return GLEAMORA_HOMEPAGE; }

void DesktopHost::openHomePage() {
    const std::string& url = _page;
    if (url.empty()) {
        engine::log("desktop host: the game asks for its page (a phone would open its store page); this build "
                    "names none (configure with -DGLEAMORA_HOMEPAGE=URL), so nothing is opened");
        showPageNote("This copy of the game has no web page to open.");
        return;
    }
    std::string why;
    // On success the browser is the answer and the game shows nothing more; on failure the reason
    // goes to the log and the player gets the address to open by hand.
    if (_openPage(url, &why)) {
        engine::log("desktop host: opening %s in the browser", url.c_str());
        return;
    }
    engine::log("desktop host: the game's page is %s (%s)", url.c_str(), why.c_str());
    showPageNote("Open " + url + " in your browser.");
}

// The player pressed a button that leads to the page: say in the game what became of it, over the
// dialog that closes as it asks.
void DesktopHost::showPageNote(const std::string& message) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    MessageBoxDialog* box = MessageBoxDialog::create();
    box->setTitle("Gleamora");
    box->setMessage(message.c_str());
    box->show(scene, Popup::kDialogZOrder + 1);
}

// The key contains what, so each kind of ad is logged once rather than once for all kinds
// together.
void DesktopHost::adsNotOnDesktop(const char* what) {
    engine::logOnce(std::string("desktop:") + what, "desktop host: there are no %s on the desktop; the game's requests for them are ignored",
                    what);
}

// Each request gets one result, carrying its own tag. With a card already up or no scene running
// it is a false on a later frame; otherwise it is whatever the card reports when it leaves the
// screen.
void DesktopHost::showRewardVideo(int tag) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (_card || !scene) {
        engine::log("desktop host: %s; the reward video %d counts as not watched",
                    _card ? "a reward video is already showing" : "no scene to show a reward video on", tag);
        deliverNextFrame(false, tag);
        return;
    }
    _card = AdCard::create([this, tag](bool completed) {
        // Cleared as the card reports, so _card never outlives the card's time on screen and the
        // next request finds the place free.
        _card = nullptr;
        deliverNextFrame(completed, tag);
    });
    _card->show(scene, AdCard::kZOrder);
}

// The added one keeps the first frame, with a total of 0, apart from the 0 that stands for no
// offer in _interstitialOfferedFrame.
unsigned long DesktopHost::currentFrame() { return engine::Director::getInstance()->getTotalFrames() + 1; }

// True only in the frame of the offer, and only once, as the exchange clears the note whatever the
// outcome. An offer at a total of 120 frames stores 121: the first call in that frame matches, a
// second finds 0, and a call one frame later compares 121 with 122.
bool DesktopHost::takeInterstitialChoice() {
    return std::exchange(_interstitialOfferedFrame, 0) == currentFrame();
}

// A delayed request shows no card, but it still uses up the offer, so a later showInterstitial in
// the same frame cannot claim it.
void DesktopHost::showInterstitialAfter(float seconds) {
    // Only an ad shown at once can be the one just offered; a delayed one is the game's own.
    if (seconds <= 0) showInterstitial();
    else takeInterstitialChoice();
}

// The offer is taken before the card and scene are looked at, so it is spent even when no card can
// be shown. The card's result is dropped, because an interstitial gives no reward.
void DesktopHost::showInterstitial() {
    if (!takeInterstitialChoice()) {
        engine::logOnce("desktop:interstitial",
                        "desktop host: the game asks for interstitials by itself (after a level, say); the desktop "
                        "shows an advertisement card only when the player chose one");
        return;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (_card || !scene) return;  // one card at a time; an ad nobody can see is no ad
    _card = AdCard::create([this](bool) { _card = nullptr; }, AdCard::Kind::Interstitial);
    _card->show(scene, AdCard::kZOrder);
}

void DesktopHost::deliverNextFrame(bool completed, int tag) {
    // Handed over from the scheduler, at a safe point of a later frame: never from inside the
    // card's own removal or the game's call that asked for the video.
    _pending.push_back({completed, tag});
    // Results that arrive before the delivery runs gather in _pending and go out together, in the
    // order they came.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(
        _courier, [this](float) { deliverPending(); }, false);
}

// Unscheduling comes first, so that a result queued by the game while it handles this one can
// schedule a new delivery that is not cancelled here. The list is swapped out for the same reason:
// such a result lands in the fresh _pending and leaves the loop's own list untouched.
void DesktopHost::deliverPending() {
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(_courier);
    for (const Result& r : std::exchange(_pending, {})) NuboBridge::rewardedVideoOnRedward(r.completed, r.tag);
}
