// The host bridge's calls, one host method each, and the dispatch of rewarded-video results.
#include "game/progress/NuboBridge.h"

#include "game/progress/HostBridge.h"

#include <map>
#include <utility>

namespace {

HostBridge* g_host = nullptr;

// Rewarded videos asked of the host and not yet reported, by tag: a report pays only against one,
// so a video nobody asked for, or a second report of one video, pays nothing.
std::map<int, int> g_unansweredVideos;

void askedForVideo(int tag) {
    if (g_host) ++g_unansweredVideos[tag];
}

bool answersAVideo(int tag) {
    auto it = g_unansweredVideos.find(tag);
    if (it == g_unansweredVideos.end()) return false;
    if (--it->second == 0) g_unansweredVideos.erase(it);
    return true;
}

}  // namespace

std::function<void()> NuboBridge::_storeVideoReward;
std::function<void(bool)> NuboBridge::_moveVideoReward;

void NuboBridge::setHost(HostBridge* host) {
    g_host = host;
    g_unansweredVideos.clear();  // another host cannot report the old one's videos
}

HostBridge* NuboBridge::getHost() { return g_host; }

void NuboBridge::sendUMEvent(int level, int event) {
    if (g_host) g_host->callStaticVoidMethodWithIntAndInt(kAppActivity, "sendLevelLog", level, event);
}

void NuboBridge::restartApp() {
    if (g_host) g_host->callStaticVoidMethod(kAppActivity, "restartApp");
}

bool NuboBridge::hasInterstitialAd() {
    return g_host && g_host->callStaticBoolMethodBoolean(kAdsController, "hasInterstitial");
}

bool NuboBridge::hasRewardVideoAds() {
    return g_host && g_host->callStaticBoolMethodBoolean(kAdsController, "hasRewardVideoAds");
}

void NuboBridge::showInterstitialAd() {
    if (g_host) g_host->callStaticVoidMethod(kAdsController, "showInterstitial");
}

void NuboBridge::showRewardVideoAds(int tag) {
    askedForVideo(tag);
    if (g_host) g_host->callStaticVoidMethodWithInt(kAdsController, "showRewardVideoAds", tag);
}

void NuboBridge::showRewardVideoAds(const char* name, int tag) {
    askedForVideo(tag);
    if (g_host) g_host->callStaticVoidMethodWithStringAndInt(kAdsController, "showRewardVideoAds", name ? name : "", tag);
}

void NuboBridge::delayShowInterstitialAd(float seconds) {
    if (g_host) g_host->callStaticVoidMethodWithFloat(kAdsController, "delayShowInterstitial", seconds);
}

void NuboBridge::delayShowInterstitialAd(float seconds, int kind) {
    if (g_host) g_host->callStaticVoidMethodWithFloatInt(kAdsController, "delayShowInterstitial", seconds, kind);
}

void NuboBridge::showBanner() {
    if (g_host) g_host->callStaticVoidMethod(kAdsController, "showBanner");
}

void NuboBridge::hideBanner() {
    if (g_host) g_host->callStaticVoidMethod(kAdsController, "hideBanner");
}

void NuboBridge::rateApp() {
    if (g_host) g_host->callStaticVoidMethod(kCPController, "rateApp");
}

void NuboBridge::exitCP() {
    if (g_host) g_host->callStaticVoidMethod(kCPController, "exitAlert");
}

void NuboBridge::showPopWindow() {
    if (g_host) g_host->callStaticVoidMethod(kCPController, "showPopWindow");
}

std::string NuboBridge::getVersion() {
    return g_host ? g_host->callStaticStringMethod(kCPController, "ApkVersion") : std::string();
}

void NuboBridge::rewardedVideoOnRedward(bool completed, int tag) {
    if (!answersAVideo(tag)) return;
    // A receiver may clear itself while it pays (the store closing, say): call a copy.
    if (tag == kRewardVideoTagMoves && _moveVideoReward) {
        std::function<void(bool)> receiver = _moveVideoReward;
        receiver(completed);
    } else if (tag == kRewardVideoTagStore && _storeVideoReward) {
        std::function<void()> receiver = _storeVideoReward;
        receiver();
    }
}
