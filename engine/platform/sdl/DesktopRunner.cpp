// DesktopRunner: SDL events to engine input, a fixed-step loop, offscreen screenshots.
#include "engine/platform/sdl/DesktopRunner.h"

#include "engine/platform/sdl/internal/DesktopEvents.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/internal/Letterbox.h"
#include "engine/base/internal/WindowSize.h"
#include "engine/platform/sdl/SdlAudioEngine.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/internal/ImageLibrary.h"
#include "engine/platform/sdl/internal/QuietStderr.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/HeadlessRunner.h"

#include "engine/base/FileUtils.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

void setDesktopFrame(const Size& window, int outputWidth, int outputHeight, SdlRenderer& renderer) {
    const Size kDesign(Director::kDesignWidth, Director::kDesignHeight);
    const Rect frame = letterbox(window, kDesign);
    Director* director = Director::getInstance();
    director->setFrameSize(frame.size);
    director->setFrameOrigin(frame.origin);
    renderer.setOutputSize(outputWidth, outputHeight);
    const Rect pixels = letterbox(Size(static_cast<float>(outputWidth), static_cast<float>(outputHeight)), kDesign);
    renderer.setFrame(static_cast<int>(pixels.origin.x), static_cast<int>(pixels.origin.y),
                      static_cast<int>(pixels.size.width), static_cast<int>(pixels.size.height));
}

namespace {

int runScreenshot(Application& app, const RunOptions& options) {
    auto renderer = SdlRenderer::createOffscreen(options.windowWidth, options.windowHeight);
    if (!renderer) return 1;
    Director* director = Director::getInstance();
    setDesktopFrame(Size(static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)),
                    options.windowWidth, options.windowHeight, *renderer);
    director->setRenderer(nullptr);
    int status = 0;
    if (app.applicationDidFinishLaunching()) {
        const float dt = static_cast<float>(director->getAnimationInterval());
        int frames = std::max(1, options.frames);
        // Only the last frame is drawn for real: the ones before change nothing on the picture.
        for (int i = 0; i < frames && !director->isEnded(); ++i) {
            if (i == frames - 1) director->setRenderer(renderer.get());
            director->stepFrame(dt);
        }
        if (!renderer->savePNG(options.screenshot)) status = 1;
    } else {
        status = 1;
    }
    director->reset();
    return status;
}

void setWindowIcon(SDL_Window* window, const std::string& name) {
    if (name.empty()) return;
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    const ImageFunctions* img = path.empty() ? nullptr : ImageLibrary::get();
    SDL_Surface* icon = img ? img->Load(path.c_str()) : nullptr;
    if (!icon) {
        log("no window icon: %s", name.c_str());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

void updateViewSize(SDL_Window* window, SDL_Renderer* sdl, SdlRenderer& renderer) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetRendererOutputSize(sdl, &pw, &ph);
    setDesktopFrame(Size(static_cast<float>(w), static_cast<float>(h)), pw, ph, renderer);
}

// Without a window manager nobody may report the size a full-screen switch gave the window, and
// the picture stays blank until the next resize: report it ourselves, so that SDL's renderer (which
// watches these events) and our frame both take the new size.
void announceSize(SDL_Window* window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = SDL_GetWindowID(window);
    SDL_GetWindowSize(window, &e.window.data1, &e.window.data2);
    SDL_PushEvent(&e);
}

// Without a display SDL falls back on a stand-in that shows nothing ("offscreen"), and the game
// would run unseen until killed: that, or no video at all, is no display. A stand-in asked for by
// name (SDL_VIDEODRIVER) is kept.
bool openDisplay() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    int failed = 0;
    {
        QuietStderr quiet;  // Wayland's client library says why it cannot connect, at length
        failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    const char* driver = failed ? nullptr : SDL_GetCurrentVideoDriver();
    const bool standIn = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (!failed && !(standIn && !(asked && *asked))) return true;
    log("no display found (%s): run the game in a desktop session, or with --headless or --screenshot",
        failed ? SDL_GetError() : "neither DISPLAY nor WAYLAND_DISPLAY leads to one");
    if (!failed) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

/// The window's size and full screen at the start: `--size` (in a window), else the last run's,
/// else the largest design shape in most of the display's usable height.
WindowMemory firstPlacement(const RunOptions& options) {
    WindowMemory placement{options.windowWidth, options.windowHeight, false};
    if (options.sizeGiven) return placement;
    SDL_Rect usable{};
    const bool display = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    std::ifstream in(options.windowStateFile);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (std::optional<WindowMemory> last = readWindowMemory(text)) {
        placement = *last;
        if (display) {  // a smaller display than last time: it still fits
            placement.width = std::min(placement.width, usable.w);
            placement.height = std::min(placement.height, usable.h);
        }
        return placement;
    }
    if (!display) return placement;
    if (std::optional<Size> size =
            windowSizeForDisplay(usable.w, usable.h, Size(Director::kDesignWidth, Director::kDesignHeight))) {
        placement.width = static_cast<int>(size->width);
        placement.height = static_cast<int>(size->height);
    }
    return placement;
}

void rememberPlacement(const std::string& file, const WindowMemory& placement) {
    if (file.empty()) return;
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    std::ofstream out(file, std::ios::trunc);
    out << windowMemoryText(placement);
    if (!out) log("cannot keep the window's size in %s", file.c_str());
}

// Input of the player, as opposed to the window's own events.
bool isPlayerInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return e.key.keysym.sym != SDLK_F11;
        default: return false;
    }
}

int runWindow(Application& app, const RunOptions& options, const DesktopHooks& hooks) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // Pads already plugged in arrive as added devices in the first events; without the subsystem
    // the game is played with the mouse and keyboard alone.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) log("no gamepads: %s", SDL_GetError());
    WindowMemory placement = firstPlacement(options);
    SDL_Window* window = SDL_CreateWindow(app.getTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          placement.width, placement.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window) {
        log("no window: %s", SDL_GetError());
        return 1;
    }
    if (placement.fullscreen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        log("no renderer: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        return 1;
    }
    int status = 0;
    {
        SdlRenderer renderer(sdl, placement.width, placement.height);
        // A still scene keeps its last picture: no fill, no present, only the step and the visit.
        renderer.setSkipsUnchangedFrames(true);
        // Idle animations at 15 pictures a second; the step still runs at 60.
        renderer.setIdleDrawInterval(4);
        updateViewSize(window, sdl, renderer);
        Director* director = Director::getInstance();
        director->setRenderer(&renderer);
        if (!app.applicationDidFinishLaunching()) status = 1;
        else if (hooks.launched) hooks.launched();
        setWindowIcon(window, app.getIconFile());
        // Shown once the game has loaded, and drawn at once: the window never stands empty while
        // the sheets and the first scene load. A picture drawn while it is hidden makes the first
        // scene's textures (waiting for their pixels), so the first one it shows costs a frame.
        if (status == 0) {
            director->drawScene();
            SDL_ShowWindow(window);
            renderer.redrawNextFrame();
        }
        const double dt = director->getAnimationInterval();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        double accumulator = dt;  // the first step is due now
        DesktopState state;
        state.quit = status != 0;
        while (!state.quit && !director->isEnded()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                // A move of the mouse may light a group: it wakes the window from its idle rate too.
                if (isPlayerInput(e) || e.type == SDL_MOUSEMOTION) renderer.noteActivity();
                if (hooks.takesInput && !hooks.takesInput() && isPlayerInput(e)) continue;
                switch (handleDesktopEvent(e, app, state)) {
                    case DesktopAction::Resized:
                        updateViewSize(window, sdl, renderer);
                        // Only a window's own size is kept: full screen's is the display's.
                        if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN))
                            SDL_GetWindowSize(window, &placement.width, &placement.height);
                        break;
                    case DesktopAction::ToggleFullscreen:
                        placement.fullscreen = !placement.fullscreen;
                        SDL_SetWindowFullscreen(window, placement.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                        announceSize(window);
                        renderer.redrawNextFrame();
                        break;
                    case DesktopAction::Foreground:
                        last = SDL_GetPerformanceCounter();  // away is not game time
                        renderer.redrawNextFrame();
                        break;
                    case DesktopAction::Redraw: renderer.redrawNextFrame(); break;
                    case DesktopAction::None: break;
                }
            }
            Uint64 now = SDL_GetPerformanceCounter();
            accumulator += std::min(0.25, static_cast<double>(now - last) / frequency);
            last = now;
            if (state.background || !director->isAnimating()) {
                accumulator = 0;
                SDL_Delay(16);
                continue;
            }
            int steps = 0;
            while (accumulator >= dt) {
                accumulator -= dt;
                ++steps;
            }
            if (hooks.unpaced) steps = 1;
            if (steps == 0) {
                // Asleep until the next step is due: a skipped frame has no present to wait in,
                // and waking every millisecond would cost more than the step.
                SDL_Delay(std::max<Uint32>(1, static_cast<Uint32>((dt - accumulator) * 1000)));
                continue;
            }
            // Every step runs the game; only the last one of a catch-up burst is drawn.
            for (int i = 0; i < steps && !director->isEnded(); ++i) {
                director->setRenderer(i == steps - 1 ? &renderer : nullptr);
                if (hooks.beforeFrame) hooks.beforeFrame();
                director->stepFrame(static_cast<float>(dt));
            }
        }
        if (hooks.stopped) hooks.stopped();
        director->reset();
    }
    if (!options.sizeGiven) rememberPlacement(options.windowStateFile, placement);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    return status;
}

}  // namespace

KeyCode desktopKeyNamed(const std::string& name) {
    const std::string pad = "pad:";
    if (name.compare(0, pad.size(), pad) == 0) {
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str() + pad.size());
        return button == SDL_CONTROLLER_BUTTON_INVALID ? KeyCode::None : keyCodeOfPadButton(button);
    }
    const SDL_Keycode sym = SDL_GetKeyFromName(name.c_str());
    return sym == SDLK_UNKNOWN ? KeyCode::None : keyCodeOfSdlKey(sym);
}

int runDesktop(Application& app, const RunOptions& options, const DesktopHooks& hooks) {
    applyRunOptions(options);
    // A screenshot is drawn offscreen, so it needs no window with or without --headless.
    if (!options.screenshot.empty()) return runScreenshot(app, options);
    if (options.headless) return runHeadless(app, options.frames);

#ifdef __GLIBC__
    // A sheet's decoded pixels (megabytes, freed once they are a texture) would otherwise raise
    // glibc's threshold for giving large blocks a mapping of their own, and every later sheet and
    // the renderer's own buffers would stay in the heap after they are freed: about 25 MB of the
    // window's resident size. With the threshold fixed, each large block goes back when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    SDL_Init(0);
    if (!openDisplay()) {
        SDL_Quit();
        return 1;
    }
    // Without a device, open() has said so in one line; the game runs silent.
    if (std::unique_ptr<SdlAudioEngine> audio = SdlAudioEngine::open()) AudioEngine::setInstance(std::move(audio));
    int status = runWindow(app, options, hooks);
    AudioEngine::setInstance(nullptr);
    SDL_Quit();
    return status;
}

int runDesktop(Application& app, int argc, const char* const* argv, const std::vector<std::string>& contentRoots) {
    RunOptions options;
    options.contentRoots = contentRoots;
    int exitStatus = parseRunOptions(argc, argv, options, nullptr, app.getTitle());
    if (exitStatus >= 0) return exitStatus;
    return runDesktop(app, options);
}

}  // namespace engine
