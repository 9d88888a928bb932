// Runs an application without a window or sound, at fixed 60 Hz steps as fast as it can: the
// runner of tools and of `--headless`.
#pragma once

#include "engine/runtime/Application.h"

namespace engine {

/// Launches `app` with the null renderer, then steps `frames` frames (0: until the director
/// ends). Leaves the director reset (scenes released). Returns 0, or 1 when launching failed.
int runHeadless(Application& app, int frames);

}  // namespace engine
