// The host application as the game sees it: static methods of the host's classes, called by class
// path and method name, one entry per signature. The front end installs a back end (none,
// recording, desktop, or JNI) through NuboBridge::setHost; the game never knows which.
#pragma once

#include <string>

/// What every host back end provides. A back end that lacks a class or a method skips the call
/// and returns the default (0, "", false), exactly as a host whose lookup fails. Every call comes
/// from the frame-loop thread and returns without waiting for the user.
///
/// `classPath` is a host class in slash form ("org/gleamora/host/AdsController"), `method` the
/// static method's name; the signature is the one the entry is named after.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    /// "()V"
    virtual void callStaticVoidMethod(const char* classPath, const char* method) = 0;
    /// "()I"; 0 when missing.
    virtual int callStaticIntMethod(const char* classPath, const char* method) = 0;
    /// "()Ljava/lang/String;"; "" when missing.
    virtual std::string callStaticStringMethod(const char* classPath, const char* method) = 0;
    /// "()Z"; true only when the host answered true.
    virtual bool callStaticBoolMethodBoolean(const char* classPath, const char* method) = 0;
    /// "(Ljava/lang/String;)V"
    virtual void callStaticVoidMethodWithString(const char* classPath, const char* method, const char* text) = 0;
    /// "(Ljava/lang/String;I)V"
    virtual void callStaticVoidMethodWithStringAndInt(const char* classPath, const char* method, const char* text,
                                                      int value) = 0;
    /// "(I)V"
    virtual void callStaticVoidMethodWithInt(const char* classPath, const char* method, int value) = 0;
    /// "(F)V"
    virtual void callStaticVoidMethodWithFloat(const char* classPath, const char* method, float value) = 0;
    /// "(FI)V"
    virtual void callStaticVoidMethodWithFloatInt(const char* classPath, const char* method, float value,
                                                  int kind) = 0;
    /// "(II)V"
    virtual void callStaticVoidMethodWithIntAndInt(const char* classPath, const char* method, int a, int b) = 0;
};
