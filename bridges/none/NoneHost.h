// The host of tests and tools that want no host at all: it has none of the host's classes, so
// every query answers false (or 0, or "") and every call does nothing.
#pragma once

#include "game/progress/HostBridge.h"

class NoneHost : public HostBridge {
public:
    void callStaticVoidMethod(const char*, const char*) override {}
    int callStaticIntMethod(const char*, const char*) override { return 0; }
    std::string callStaticStringMethod(const char*, const char*) override { return {}; }
    bool callStaticBoolMethodBoolean(const char*, const char*) override { return false; }
    void callStaticVoidMethodWithString(const char*, const char*, const char*) override {}
    void callStaticVoidMethodWithStringAndInt(const char*, const char*, const char*, int) override {}
    void callStaticVoidMethodWithInt(const char*, const char*, int) override {}
    void callStaticVoidMethodWithFloat(const char*, const char*, float) override {}
    void callStaticVoidMethodWithFloatInt(const char*, const char*, float, int) override {}
    void callStaticVoidMethodWithIntAndInt(const char*, const char*, int, int) override {}
};
