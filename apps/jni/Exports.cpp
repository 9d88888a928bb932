// The library's native methods: the rewarded-video callback of AdsController and the entries
// with which the host's AppActivity starts, steps and stops the game.
#include "apps/jni/JniGame.h"
#include "bridges/jni/StaticCalls.h"

#include <jni.h>

#include <string>

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    jnihost::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    jnihost::stopGame();
    jnihost::setJavaVM(nullptr);
}

/// AdsController.rewardedVideoOnRedward(boolean completed, int tag): the end of a rewarded video.
JNIEXPORT void JNICALL Java_org_gleamora_host_AdsController_rewardedVideoOnRedward(JNIEnv*, jclass,
                                                                                   jboolean completed, jint tag) {
    jnihost::reportRewardedVideo(completed == JNI_TRUE, static_cast<int>(tag));
}

/// AppActivity.nativeStart(String[] contentRoots, String savePath, int seed) -> boolean.
JNIEXPORT jboolean JNICALL Java_org_gleamora_host_AppActivity_nativeStart(JNIEnv* env, jclass, jobjectArray roots,
                                                                          jstring savePath, jint seed) {
    jnihost::StartOptions options;
    const jsize count = roots ? env->GetArrayLength(roots) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto root = static_cast<jstring>(env->GetObjectArrayElement(roots, i));
        if (root) {
            options.contentRoots.push_back(jnihost::toUtf8(env, root));
            env->DeleteLocalRef(root);
        }
    }
    options.savePath = jnihost::toUtf8(env, savePath);
    options.seed = static_cast<unsigned int>(seed);
    return jnihost::startGame(options) ? JNI_TRUE : JNI_FALSE;
}

/// AppActivity.nativeStep(int frames).
JNIEXPORT void JNICALL Java_org_gleamora_host_AppActivity_nativeStep(JNIEnv*, jclass, jint frames) {
    jnihost::stepGame(static_cast<int>(frames));
}

/// AppActivity.nativeStop().
JNIEXPORT void JNICALL Java_org_gleamora_host_AppActivity_nativeStop(JNIEnv*, jclass) { jnihost::stopGame(); }

}  // extern "C"
