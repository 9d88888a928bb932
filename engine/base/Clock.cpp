// The wall clock the game reads, and local calendar helpers.
#include "engine/base/Clock.h"

#include <ctime>

namespace engine {
namespace {

std::optional<std::int64_t>& testingClock() {
    static std::optional<std::int64_t> value;
    return value;
}

}  // namespace

std::int64_t wallClockNow() {
    if (testingClock()) return *testingClock();
    return static_cast<std::int64_t>(std::time(nullptr));
}

void setWallClockForTesting(std::optional<std::int64_t> seconds) { testingClock() = seconds; }

std::int64_t localMidnight(std::int64_t t) {
    std::time_t seconds = static_cast<std::time_t>(t);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;  // let the zone rules say whether midnight of that day was summer time
    return static_cast<std::int64_t>(std::mktime(&local));
}

}  // namespace engine
