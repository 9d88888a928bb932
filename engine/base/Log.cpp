// Diagnostics to stderr.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_set>

namespace engine {
namespace {

// Formats printf-style messages and writes them to stderr a line at a time. Both log and logOnce
// end in writeLine; logOnce first checks its key against a process-wide set guarded by this mutex.
// The mutex and the set are created on first use, so logging also works during static
// initialisation.
std::mutex& onceMutex() {
    static std::mutex m;
    return m;
}

std::unordered_set<std::string>& seenKeys() {
    static std::unordered_set<std::string> keys;
    return keys;
}

void writeLine(const char* format, va_list args) {
    // One fprintf per line so lines from the audio thread and the main thread do not interleave.
    char buffer[512];
    // The first vsnprintf uses up args, so the second pass for long messages needs its own copy.
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    // n excludes the terminating zero: 511 characters still fit the buffer, 512 need the larger
    // string.
    if (n >= static_cast<int>(sizeof buffer)) {
        std::string big(static_cast<std::size_t>(n) + 1, '\0');
        std::vsnprintf(&big[0], big.size(), format, again);
        std::fprintf(stderr, "%s\n", big.c_str());
    } else if (n >= 0) {
        std::fprintf(stderr, "%s\n", buffer);
    }
    va_end(again);
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(format, args);
    va_end(args);
}

bool logOnce(const std::string& key, const char* format, ...) {
    {
        std::lock_guard<std::mutex> lock(onceMutex());
        // Insert tests and marks the key in one step, so of two threads with the same key only one
        // prints. The key alone counts: another text under a used key is dropped.
        if (!seenKeys().insert(key).second) return false;
    }
    va_list args;
    va_start(args, format);
    writeLine(format, args);
    va_end(args);
    return true;
}

void resetLogOnceForTesting() {
    std::lock_guard<std::mutex> lock(onceMutex());
    seenKeys().clear();
}

}  // namespace engine
