// The bridge's back end inside libgleamora.so: every call goes to the Java host's static methods.
#pragma once

#include "game/progress/HostBridge.h"

// Lets the game reach the Java host through the HostBridge interface, with one override for each
// shape of arguments and result. The class has no fields, so its instances are interchangeable.
// What they share is the virtual machine remembered by jnihost: until setJavaVM has run, each call
// is skipped or answers its default.
class JniHost : public HostBridge {
public:
    void callStaticVoidMethod(const char* classPath, const char* method) override;
    // 0 is also the answer when the host method is missing or throws.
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
};
