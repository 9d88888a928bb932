// Natives of the JVM round-trip test's own class (org.gleamora.test.HostRoundTrip), never bound by
// a real host: they make the game call the bridge as its scenes will, stand in for the store's
// reward until the store exists, and read the gold back from the save.
#include "game/meta/AdsControl.h"
#include "game/meta/GameData.h"
#include "game/meta/NuboBridge.h"
#include "host/jni/JniGame.h"
#include "host/jni/StaticCalls.h"

#include <jni.h>

#include <atomic>
#include <sstream>
#include <string>

namespace {

std::atomic<int> g_rewardsOffFrameLoop{0};

// "op arg arg" as the test writes it, run through the bridge; the answer of a query as text.
std::string callBridge(const std::string& line) {
    std::istringstream in(line);
    std::string op;
    in >> op;
    int a = 0, b = 0;
    float f = 0;
    if (op == "sendUMEvent" && in >> a >> b) NuboBridge::sendUMEvent(a, b);
    else if (op == "restartApp") NuboBridge::restartApp();
    else if (op == "hasInterstitialAd") return NuboBridge::hasInterstitialAd() ? "true" : "false";
    else if (op == "hasRewardVideoAds") return NuboBridge::hasRewardVideoAds() ? "true" : "false";
    else if (op == "showInterstitialAd") NuboBridge::showInterstitialAd();
    else if (op == "showRewardVideoAds" && in >> a) NuboBridge::showRewardVideoAds(a);
    else if (op == "showNamedRewardVideoAds") {
        std::string name;
        if (in >> name >> a) NuboBridge::showRewardVideoAds(name.c_str(), a);
    } else if (op == "delayShowInterstitialAd" && in >> f) NuboBridge::delayShowInterstitialAd(f);
    else if (op == "delayFullAds" && in >> f >> a) AdsControl::delayFullAds(f, a);
    else if (op == "showBanner") NuboBridge::showBanner();
    else if (op == "hideBanner") NuboBridge::hideBanner();
    else if (op == "rateApp") NuboBridge::rateApp();
    else if (op == "exitCP") NuboBridge::exitCP();
    else if (op == "showPopWindow") NuboBridge::showPopWindow();
    else if (op == "getVersion") return NuboBridge::getVersion();
    else if (op == "missing") {
        // Lookups that fail, class or method, with every answer's default.
        std::string out;
        for (const char* cls : {NuboBridge::kCPController, "org/gleamora/host/NoSuchController"}) {
            out += std::to_string(jnihost::callStaticIntMethod(cls, "noSuchCount")) + ",";
            out += "\"" + jnihost::callStaticStringMethod(cls, "noSuchText") + "\",";
            out += jnihost::callStaticBoolMethodBoolean(cls, "noSuchQuery") ? "true," : "false,";
            jnihost::callStaticVoidMethod(cls, "noSuchCall");
            jnihost::callStaticVoidMethodWithString(cls, "noSuchCall", "x");
            jnihost::callStaticVoidMethodWithStringAndInt(cls, "noSuchCall", "x", 1);
            jnihost::callStaticVoidMethodWithInt(cls, "noSuchCall", 1);
            jnihost::callStaticVoidMethodWithFloat(cls, "noSuchCall", 1);
            jnihost::callStaticVoidMethodWithFloatInt(cls, "noSuchCall", 1, 1);
            jnihost::callStaticVoidMethodWithIntAndInt(cls, "noSuchCall", 1, 1);
        }
        // A method that is there but with another signature is missing too.
        out += jnihost::callStaticBoolMethodBoolean(NuboBridge::kCPController, "ApkVersion") ? "true" : "false";
        return out;
    } else return "unknown op: " + line;
    return "";
}

}  // namespace

extern "C" {

/// HostRoundTrip.callBridge(String line) -> String; "repeat N line" runs the line N times in this
/// one native call (local references must not pile up).
JNIEXPORT jstring JNICALL Java_org_gleamora_test_HostRoundTrip_callBridge(JNIEnv* env, jclass, jstring text) {
    std::string line;
    if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
        line = chars;
        env->ReleaseStringUTFChars(text, chars);
    }
    std::string result;
    int times = 1;
    if (line.rfind("repeat ", 0) == 0) {
        std::istringstream in(line.substr(7));
        in >> times;
        std::getline(in >> std::ws, line);
    }
    for (int i = 0; i < times; ++i) result = callBridge(line);
    return env->NewStringUTF(result.c_str());
}

/// HostRoundTrip.setStoreRewardHook(boolean open): an open store's reward (50 gold) or none.
JNIEXPORT void JNICALL Java_org_gleamora_test_HostRoundTrip_setStoreRewardHook(JNIEnv*, jclass, jboolean open) {
    if (open != JNI_TRUE) {
        NuboBridge::_storeVideoReward = nullptr;
        return;
    }
    NuboBridge::_storeVideoReward = [] {
        if (!jnihost::onFrameLoop()) ++g_rewardsOffFrameLoop;
        GameData* data = GameData::getInstance();
        data->setTotalGold(data->getTotalGold() + 50);
    };
}

/// HostRoundTrip.totalGold() -> int: the gold in the save.
JNIEXPORT jint JNICALL Java_org_gleamora_test_HostRoundTrip_totalGold(JNIEnv*, jclass) {
    return jnihost::isGameRunning() ? GameData::getInstance()->getTotalGold() : -1;
}

/// HostRoundTrip.rewardsOffFrameLoop() -> int: store rewards paid on a thread other than the
/// frame loop's (there must be none).
JNIEXPORT jint JNICALL Java_org_gleamora_test_HostRoundTrip_rewardsOffFrameLoop(JNIEnv*, jclass) {
    return g_rewardsOffFrameLoop;
}

}  // extern "C"
