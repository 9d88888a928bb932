// How close to an end time counts as reached, shared by actions, timers and transitions.
#pragma once

namespace engine {

/// Frames that reach an action's end within this many seconds finish it, so sums of 1/60 s steps
/// that round just below a duration still end in the frame a player would expect. Timers and
/// transitions end by the same rule.
constexpr float kActionTimeEpsilon = 1e-5f;

}  // namespace engine
