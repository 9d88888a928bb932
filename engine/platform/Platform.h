// What a platform provides the engine, in one list: the loop, input, the renderer, audio, paths,
// the clock and the libraries it loads. A new platform (the browser) implements each part in a
// folder beside sdl/ and names it here.
#pragma once

#include <string>
#include <vector>

/// Each part, with the interface it implements and where each platform implements it.
///
/// The loop       Launches an engine::Application, then calls Director::stepFrame(dt) with a fixed
///                step until the director ends (engine/runtime/Application.h, Director.h).
///                Headless: runHeadless (engine/runtime/HeadlessRunner.h). SDL: runDesktop
///                (sdl/DesktopRunner.h), 60 Hz, with the letterboxed frame and the screenshot flag.
///                Browser: runWeb (web/WebRunner.h), the page's animation frames at the same steps.
/// Input          Queues what the player does as design points at the start of the next frame:
///                Director::queueTouch / queueKey (back = 6) / queueScroll, and the application's
///                background and foreground calls. SDL: sdl/internal/DesktopEvents.h; the browser
///                the same, and a hidden tab as the background (web/WebRunner.cpp).
/// The renderer   engine::Renderer (engine/render/Renderer.h) draws textured quads and decodes
///                textures. Headless: the director's NullRenderer. SDL: SdlRenderer, in a window
///                or offscreen.
/// Audio          engine::AudioEngine (engine/audio/AudioEngine.h). Headless: NullAudioEngine.
///                SDL: SdlAudioEngine over SDL_mixer (the browser's too, on Web Audio).
/// Paths          Where the player's data and state live and where an installed program finds its
///                content: the functions below. Linux (the desktop, the JNI library on the desktop JVM,
///                every tool): linux/Paths.cpp; the browser too, with the data folder in IndexedDB
///                (web/WebRunner.cpp).
/// The clock      Whole seconds of the wall clock (engine/base/Clock.h, the C library's time on
///                every platform so far); the frame step is the loop's.
/// Libraries      Shared libraries loaded the first time they are needed, so start-up does not
///                map them: SDL: sdl/internal/RuntimeLibrary.h (SDL_image, SDL_mixer). The browser
///                links them instead (web/StaticLibraries.cpp).
namespace engine::platform {

/// The per-user data folder, "$XDG_DATA_HOME/gleamora/" (an unset, empty or relative
/// XDG_DATA_HOME means "$HOME/.local/share"), created if missing. Ends with '/'.
std::string userDataFolder();

/// The per-user state folder (logs that may be lost, unlike progress), "$XDG_STATE_HOME/gleamora/"
/// (without an absolute XDG_STATE_HOME, "$HOME/.local/state/gleamora/"); "" when neither is set.
/// Not created: whoever writes there first creates it. Ends with '/'.
std::string userStateFolder();

/// Where the game keeps its progress: $GLEAMORA_SAVE when set and not empty, else
/// userDataFolder() + "save.db". UserDefault opens it when nothing else was opened first.
std::string defaultSavePath();

/// Where a front end finds its own content: the installed tree beside the program
/// ("../share/gleamora/content" from the executable's folder) when it exists, else
/// `buildTrees` (the source and build folders the program was built from).
std::vector<std::string> builtInContentRoots(const std::vector<std::string>& buildTrees);

}  // namespace engine::platform
