// The JNI back end: each entry is one of the ten static calls.
#include "bridges/jni/JniHost.h"

#include "bridges/jni/StaticCalls.h"

// Passes every HostBridge call on to the function of the same name in namespace jnihost, with the
// arguments unchanged, and hands back what it returns. The object keeps no state; the lookup, the
// clearing of exceptions and the default answers all happen there, anew for each call. The
// jnihost:: qualifier is needed in each body: an unqualified name would find the member itself and
// recurse without end.
void JniHost::callStaticVoidMethod(const char* classPath, const char* method) {
    jnihost::callStaticVoidMethod(classPath, method);
}

int JniHost::callStaticIntMethod(const char* classPath, const char* method) {
    return jnihost::callStaticIntMethod(classPath, method);
}

// An empty result can mean an empty answer, a null one, a missing method or one that threw; the
// caller cannot tell which.
std::string JniHost::callStaticStringMethod(const char* classPath, const char* method) {
    return jnihost::callStaticStringMethod(classPath, method);
}

bool JniHost::callStaticBoolMethodBoolean(const char* classPath, const char* method) {
    return jnihost::callStaticBoolMethodBoolean(classPath, method);
}

void JniHost::callStaticVoidMethodWithString(const char* classPath, const char* method, const char* text) {
    jnihost::callStaticVoidMethodWithString(classPath, method, text);
}

void JniHost::callStaticVoidMethodWithStringAndInt(const char* classPath, const char* method, const char* text,
                                                   int value) {
    jnihost::callStaticVoidMethodWithStringAndInt(classPath, method, text, value);
}

void JniHost::callStaticVoidMethodWithInt(const char* classPath, const char* method, int value) {
    jnihost::callStaticVoidMethodWithInt(classPath, method, value);
}

void JniHost::callStaticVoidMethodWithFloat(const char* classPath, const char* method, float value) {
    jnihost::callStaticVoidMethodWithFloat(classPath, method, value);
}

void JniHost::callStaticVoidMethodWithFloatInt(const char* classPath, const char* method, float value, int kind) {
    jnihost::callStaticVoidMethodWithFloatInt(classPath, method, value, kind);
}

void JniHost::callStaticVoidMethodWithIntAndInt(const char* classPath, const char* method, int a, int b) {
    jnihost::callStaticVoidMethodWithIntAndInt(classPath, method, a, b);
}
