// The recording host: calls kept as text, answers from tables.
#include "bridges/recording/RecordingHost.h"

#include "game/progress/NuboBridge.h"

#include <cstdio>
#include <utility>

namespace {

// Keeps every game call as a Call in _calls and answers queries from one table per result type.
// Each override first turns its arguments into text with number() or quoted() and passes them to
// record(), so a query is logged even when no answer was set for it. The tables are keyed by
// method name alone, and a name without an entry gives false, 0 or an empty string. Taking the
// texts empties the log but leaves the answers in place.
std::string number(int value) { return std::to_string(value); }

// The shortest form that reads back as the same float: 1.2 rather than 1.20000005.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    // Tries one digit, then two, and so on: for 1.2f, "1" reads back as a different float and
    // "1.2" as the same one, so the loop ends there. Nine digits are enough for any finite float;
    // NaN never equals itself and falls through to the text made above.
    for (int digits = 1; digits <= 9; ++digits) {
        char shorter[32];
        std::snprintf(shorter, sizeof shorter, "%.*g", digits, static_cast<double>(value));
        float back = 0;
        if (std::sscanf(shorter, "%f", &back) == 1 && back == value) return shorter;
    }
    return text;
}

std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* p = text ? text : ""; *p; ++p) {
        // Escaping both characters keeps the closing quote unambiguous: a"b is recorded as "a\"b".
        if (*p == '"' || *p == '\\') out += '\\';
        out += *p;
    }
    return out + "\"";
}

}  // namespace

std::string RecordingHost::Call::text() const {
    std::string out = method;
    for (const std::string& arg : args) out += " " + arg;
    return out;
}

std::vector<std::string> RecordingHost::takeCallTexts() {
    std::vector<std::string> texts;
    texts.reserve(_calls.size());
    for (const Call& call : _calls) texts.push_back(call.text());
    _calls.clear();
    return texts;
}

void RecordingHost::setAdsReady(bool ready) {
    answerBool("hasRewardVideoAds", ready);
    answerBool("hasInterstitial", ready);
}

// The game's handler runs inside this call; nothing is queued for a later frame.
void RecordingHost::deliverRewardedVideo(bool completed, int tag) { NuboBridge::rewardedVideoOnRedward(completed, tag); }

void RecordingHost::record(const char* classPath, const char* method, std::vector<std::string> args) {
    _calls.push_back({classPath, method, std::move(args)});
    // One call is added at a time, so dropping one is enough to hold the limit: the 4097th call
    // pushes out the first.
    if (_calls.size() > kHistoryLimit) _calls.pop_front();
}

void RecordingHost::callStaticVoidMethod(const char* classPath, const char* method) { record(classPath, method); }

int RecordingHost::callStaticIntMethod(const char* classPath, const char* method) {
    record(classPath, method);
    auto it = _ints.find(method);
    return it == _ints.end() ? 0 : it->second;
}

std::string RecordingHost::callStaticStringMethod(const char* classPath, const char* method) {
    record(classPath, method);
    auto it = _strings.find(method);
    return it == _strings.end() ? std::string() : it->second;
}

bool RecordingHost::callStaticBoolMethodBoolean(const char* classPath, const char* method) {
    record(classPath, method);
    auto it = _bools.find(method);
    // Looking up with find() leaves the table unchanged, where operator[] would add an entry for
    // each unknown method.
    return it != _bools.end() && it->second;
}

void RecordingHost::callStaticVoidMethodWithString(const char* classPath, const char* method, const char* text) {
    record(classPath, method, {quoted(text)});
}

void RecordingHost::callStaticVoidMethodWithStringAndInt(const char* classPath, const char* method, const char* text,
                                                         int value) {
    record(classPath, method, {quoted(text), number(value)});
}

void RecordingHost::callStaticVoidMethodWithInt(const char* classPath, const char* method, int value) {
    record(classPath, method, {number(value)});
}

void RecordingHost::callStaticVoidMethodWithFloat(const char* classPath, const char* method, float value) {
    record(classPath, method, {number(value)});
}

void RecordingHost::callStaticVoidMethodWithFloatInt(const char* classPath, const char* method, float value,
                                                     int kind) {
    record(classPath, method, {number(value), number(kind)});
}

void RecordingHost::callStaticVoidMethodWithIntAndInt(const char* classPath, const char* method, int a, int b) {
    record(classPath, method, {number(a), number(b)});
}
