// Natives of the JVM round-trip test's own class (org.gleamora.test.HostRoundTrip), never bound by
// a real host: they open a level's play scene and the store and tap the store's video panel as a
// player would, make the game call the bridge as its other scenes will, and read the gold back
// from the save.
#include "apps/jni/JniGame.h"
#include "bridges/jni/StaticCalls.h"
#include "engine/base/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/LevelManager.h"
#include "game/common/NodeHelpers.h"
#include "game/progress/AdsControl.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/scenes/GamePlayScene.h"
#include "game/ui/Popup.h"
#include "game/ui/dialogs/StoreDialog.h"

#include <jni.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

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

/// HostRoundTrip.playLevel(int level) -> boolean: the game's play scene for that level of the
/// game's level file replaces the running scene, as the level-start dialog's play button will.
JNIEXPORT jboolean JNICALL Java_org_gleamora_test_HostRoundTrip_playLevel(JNIEnv*, jclass, jint level) {
    if (!jnihost::isGameRunning() || !LevelManager::getInstance()->setCurrentLevel(level)) return JNI_FALSE;
    engine::Scene* scene = GamePlayScene::createScene();
    if (!scene) return JNI_FALSE;
    engine::Director::getInstance()->replaceScene(scene);
    return JNI_TRUE;
}

/// HostRoundTrip.openStore() -> boolean: the store opens on the running scene, as the map's
/// "btn_plus" opens it.
JNIEXPORT jboolean JNICALL Java_org_gleamora_test_HostRoundTrip_openStore(JNIEnv*, jclass) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!jnihost::isGameRunning() || !scene || StoreDialog::_instance) return JNI_FALSE;
    StoreDialog::create()->show(scene, Popup::kDialogZOrder);
    return JNI_TRUE;
}

/// HostRoundTrip.tapStoreVideo() -> boolean: a tap on the centre of the store's video panel
/// button, taken by the next frame.
JNIEXPORT jboolean JNICALL Java_org_gleamora_test_HostRoundTrip_tapStoreVideo(JNIEnv*, jclass) {
    StoreDialog* store = StoreDialog::_instance;
    engine::Node* panel = store ? findNamed(store->_root, "panel2") : nullptr;
    engine::Node* button = panel ? findNamed(panel, "btn") : nullptr;
    if (!button) return JNI_FALSE;
    const engine::Size size = button->getContentSize();
    engine::Director::getInstance()->queueTap(button->convertToWorldSpace({size.width / 2, size.height / 2}));
    return JNI_TRUE;
}

/// HostRoundTrip.closeStore(): the store slides out and is gone some frames later.
JNIEXPORT void JNICALL Java_org_gleamora_test_HostRoundTrip_closeStore(JNIEnv*, jclass) {
    if (StoreDialog::_instance) StoreDialog::_instance->close();
}

/// HostRoundTrip.storeOpen() -> boolean.
JNIEXPORT jboolean JNICALL Java_org_gleamora_test_HostRoundTrip_storeOpen(JNIEnv*, jclass) {
    return StoreDialog::_instance ? JNI_TRUE : JNI_FALSE;
}

/// HostRoundTrip.totalGold() -> int: the gold in the save; -1 while the game is not running.
JNIEXPORT jint JNICALL Java_org_gleamora_test_HostRoundTrip_totalGold(JNIEnv*, jclass) {
    return jnihost::isGameRunning() ? GameData::getInstance()->getTotalGold() : -1;
}

/// HostRoundTrip.videoRewardsLeftToday() -> int: the store's rewarded videos left today.
JNIEXPORT jint JNICALL Java_org_gleamora_test_HostRoundTrip_videoRewardsLeftToday(JNIEnv*, jclass) {
    return jnihost::isGameRunning() ? GameData::getInstance()->getTodayAvailableAds(1) : -1;
}

/// HostRoundTrip.savePathBytes() -> String: the bytes of the open save's path in hex, as the
/// file system got them; "missing" when no file is there under that name.
JNIEXPORT jstring JNICALL Java_org_gleamora_test_HostRoundTrip_savePathBytes(JNIEnv* env, jclass) {
    const std::string& path = engine::UserDefault::getInstance().getPath();
    std::error_code error;
    std::string hex = std::filesystem::exists(path, error) ? "" : "missing";
    for (unsigned char c : path) {
        if (hex == "missing") break;
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", c);
        hex += pair;
    }
    return env->NewStringUTF(hex.c_str());
}

/// HostRoundTrip.pendingReports() -> int: video reports waiting for the next frame.
JNIEXPORT jint JNICALL Java_org_gleamora_test_HostRoundTrip_pendingReports(JNIEnv*, jclass) {
    return static_cast<jint>(jnihost::pendingReportCount());
}

}  // extern "C"
