// The desktop front end's loop: an SDL2 window (or an offscreen surface for --screenshot, or
// nothing for --headless), the mouse as the one touch, keys, minimise/restore, fixed 60 Hz steps,
// SDL_mixer sound.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/RunOptions.h"
#include "engine/scene/Event.h"

#include <string>

#include <functional>

namespace engine {

class SdlRenderer;

/// What a caller adds to the window's loop: a replay sends its recorded input at its frames, a
/// test pushes SDL events at chosen frames.
struct DesktopHooks {
    std::function<void()> launched;     ///< after the launch, before the first frame
    std::function<void()> beforeFrame;  ///< before each frame is stepped
    std::function<void()> stopped;      ///< the loop has ended; the scenes are still there
    /// While it answers false the player's clicks, wheel, keys and pads are dropped (a replay is
    /// playing); the window's own events (resize, F11, minimise, close) still work.
    std::function<bool()> takesInput;
    /// One frame per pass of the loop, as fast as the machine runs, each one drawn (tests).
    bool unpaced = false;
};

/// Applies the options, launches `app` and runs it until the window closes or the director ends.
/// Returns the process exit status: 0, or 1 when launching, the window or the screenshot failed.
///
/// Window: titled by the application, shown once the game has launched with its first picture
/// ready; options.windowWidth x windowHeight when `sizeGiven`, else
/// the size and full screen kept in `windowStateFile` by the last run, else the largest design
/// shape in 85% of the display's usable height (windowSizeForDisplay); resizable, F11 toggles
/// full screen; the size and full screen are kept on closing unless `sizeGiven`. The 768 x 1356 design is drawn into the largest frame of its proportions that fits
/// the window, centred; the bars beside it show the director's clear colour, so the design never
/// distorts and touches map to the same design points at any window shape. Escape sends the back key
/// (6), Backspace key 7; the arrows, Enter, Space and the number keys pass as keys, and a game
/// controller's d-pad, A, B and shoulders as the arrows, Enter, the back key and the shoulders
/// (desktopKeyNamed). Minimising calls applicationDidEnterBackground, restoring
/// applicationWillEnterForeground.
int runDesktop(Application& app, const RunOptions& options, const DesktopHooks& hooks = DesktopHooks());

/// The engine key the window sends for the key SDL calls `name` ("Right", "Return", "Escape",
/// "Space", "1"), or for the game controller button SDL calls what follows "pad:" ("pad:a",
/// "pad:b", "pad:dpup", "pad:leftshoulder"); KeyCode::None for any other name. Scripts play
/// from the keyboard through it.
KeyCode desktopKeyNamed(const std::string& name);
/// Gives the director and `renderer` the frame of the design's proportions in a window of
/// `window` points drawn on `outputWidth` x `outputHeight` pixels (more on a high-density screen):
/// the director maps touches in points, the renderer draws in pixels, onto the same frame.
void setDesktopFrame(const Size& window, int outputWidth, int outputHeight, SdlRenderer& renderer);

/// The same with the shared flags parsed from the command line first; `contentRoots` are the
/// built-in content trees, searched after every `--content DIR`.
int runDesktop(Application& app, int argc, const char* const* argv, const std::vector<std::string>& contentRoots = {});

}  // namespace engine
