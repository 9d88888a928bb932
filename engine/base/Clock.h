// The wall clock the game reads (daily bonus, advertising counters, rating timing), and local
// calendar helpers. Nothing else in the game may read the time of day, so tests can set it.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

/// Whole seconds since the epoch: the system clock, or the time set for testing.
std::int64_t wallClockNow();

/// Makes wallClockNow() return `seconds` until called again; std::nullopt goes back to the
/// system clock.
void setWallClockForTesting(std::optional<std::int64_t> seconds);

/// The start of the local calendar day that holds `t`: `t` broken into local time (the TZ rules of
/// the process), hour, minute and second set to zero, converted back to seconds.
std::int64_t localMidnight(std::int64_t t);

}  // namespace engine
