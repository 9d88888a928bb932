// The settable wall clock and local midnight across zones and summer-time changes.
#include "engine/base/Clock.h"
#include "tests/engine/support/EnvVar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Checks that the wall clock can be fixed for tests and then released, and that local midnight is
// right in several time zones.
TEST(Clock, TestingValueReplacesTheSystemClockUntilCleared) {
    engine::setWallClockForTesting(1797965347);
    EXPECT_EQ(engine::wallClockNow(), 1797965347);
    engine::setWallClockForTesting(std::nullopt);
    std::int64_t system = static_cast<std::int64_t>(std::time(nullptr));
    // The second may tick over between the two reads, so a difference of one is allowed.
    EXPECT_LE(std::abs(engine::wallClockNow() - system), 1);
}

// Zones as POSIX rules, so no time-zone database is needed.
TEST(Clock, LocalMidnightIsTheStartOfTheLocalCalendarDay) {
    struct Case { const char* tz; std::int64_t t; std::int64_t midnight; const char* what; };
    // POSIX offsets count westward, so CET-1 is one hour ahead of UTC. On the spring-forward day,
    // 14:00 is only 13 hours after midnight; on the fall-back day, 20:00 is 21 hours after it.
    // Subtracting the local time of day would therefore miss by an hour.
    const Case cases[] = {
        {"UTC0", 1797965347, 1797897600, "18:49:07 UTC"},
        {"UTC0", 1797897600, 1797897600, "exactly midnight"},
        {"UTC0", 1797897599, 1797897600 - 86400, "one second before midnight"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1768433400, 1768431600, "00:30 in winter, UTC still yesterday"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1782943199, 1782856800, "23:59:59 in summer"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1774785600, 1774738800, "spring-forward day: midnight in winter time"},
        {"EST5EDT,M3.2.0,M11.1.0", 1793581200, 1793505600, "fall-back day: midnight in summer time"},
        {"<+0530>-5:30", 1797965347, 1797964200, "00:19 next day at +05:30: midnight is 18:30 UTC"},
    };
    for (const auto& c : cases) {
        testsupport::EnvVar tz("TZ", c.tz);
        ::tzset();
        EXPECT_EQ(engine::localMidnight(c.t), c.midnight) << c.tz << ": " << c.what;
    }
    ::tzset();
}

}  // namespace
