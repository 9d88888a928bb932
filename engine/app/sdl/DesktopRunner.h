// The desktop front end's loop: an SDL2 window (or an offscreen surface for --screenshot, or
// nothing for --headless), the mouse as the one touch, keys, minimise/restore, fixed 60 Hz steps,
// SDL_mixer sound.
#pragma once

#include "engine/app/Application.h"
#include "engine/app/RunOptions.h"

namespace engine {

/// Applies the options, launches `app` and runs it until the window closes or the director ends.
/// Returns the process exit status: 0, or 1 when launching, the window or the screenshot failed.
///
/// Window: titled by the application, options.windowWidth x windowHeight, resizable, F11 toggles
/// full screen; the 768 x 1356 design is stretched onto it (exact fit). Escape sends the back key
/// (6), Backspace key 7. Minimising calls applicationDidEnterBackground, restoring
/// applicationWillEnterForeground.
int runDesktop(Application& app, const RunOptions& options);

/// The same with the shared flags parsed from the command line first.
int runDesktop(Application& app, int argc, const char* const* argv);

}  // namespace engine
