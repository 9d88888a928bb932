// The host of tests and of gleamora-sim: it records the calls the game makes (the latest ones), in
// order and with their arguments, answers queries as it is told, and hands the game a rewarded-video result when
// it is told to.
#pragma once

#include "game/progress/HostBridge.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

class RecordingHost : public HostBridge {
public:
    /// One call the game made.
    struct Call {
        std::string classPath;
        std::string method;
        /// Each argument as text: ints and floats as numbers ("1.2"), text in double quotes.
        std::vector<std::string> args;
        /// "method arg arg", e.g. "sendLevelLog 3 0" or "showBanner".
        std::string text() const;
    };

    /// A headless run plays thousands of levels in one process, so only the latest calls are
    /// kept: at most this many, oldest first.
    static constexpr std::size_t kHistoryLimit = 4096;

    /// The calls kept since the last clearCalls() or takeCallTexts(), oldest first.
    std::vector<Call> calls() const { return {_calls.begin(), _calls.end()}; }
    /// The calls as text, in order, and forgets them (the calls of one step of the simulator).
    std::vector<std::string> takeCallTexts();
    void clearCalls() { _calls.clear(); }

    /// What a query of `method` answers from now on (any class); unanswered queries give false,
    /// 0 and "".
    void answerBool(const std::string& method, bool value) { _bools[method] = value; }
    void answerInt(const std::string& method, int value) { _ints[method] = value; }
    void answerString(const std::string& method, const std::string& value) { _strings[method] = value; }
    /// Both ad queries, "hasRewardVideoAds" and "hasInterstitial", answer `ready`.
    void setAdsReady(bool ready);

    /// Hands the game the host's report that the video of `tag` ended, as a real host does on
    /// the frame-loop thread. Not recorded: it is the host's call, not the game's.
    void deliverRewardedVideo(bool completed, int tag);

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
    void record(const char* classPath, const char* method, std::vector<std::string> args = {});

    std::deque<Call> _calls;
    std::map<std::string, bool> _bools;
    std::map<std::string, int> _ints;
    std::map<std::string, std::string> _strings;
};
