// DesktopRunner: SDL events to engine input, a fixed-step loop, offscreen screenshots.
#include "engine/platform/sdl/DesktopRunner.h"

#include "engine/platform/sdl/internal/DesktopEvents.h"

#include "engine/runtime/HeadlessRunner.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/sdl/SdlAudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/base/internal/Letterbox.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/internal/ImageLibrary.h"
#include "engine/platform/sdl/SdlRenderer.h"

#include "engine/base/FileUtils.h"

#include <SDL.h>

#include <algorithm>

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

int runWindow(Application& app, const RunOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("no window: %s", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_Window* window = SDL_CreateWindow(app.getTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.windowWidth, options.windowHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log("no window: %s", SDL_GetError());
        return 1;
    }
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        log("no renderer: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        return 1;
    }
    int status = 0;
    {
        SdlRenderer renderer(sdl, options.windowWidth, options.windowHeight);
        // A still scene keeps its last picture: no fill, no present, only the step and the visit.
        renderer.setSkipsUnchangedFrames(true);
        updateViewSize(window, sdl, renderer);
        Director* director = Director::getInstance();
        director->setRenderer(&renderer);
        if (!app.applicationDidFinishLaunching()) status = 1;
        setWindowIcon(window, app.getIconFile());
        const double dt = director->getAnimationInterval();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        double accumulator = 0;
        DesktopState state;
        state.quit = status != 0;
        bool fullscreen = false;
        while (!state.quit && !director->isEnded()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (handleDesktopEvent(e, app, state)) {
                    case DesktopAction::Resized: updateViewSize(window, sdl, renderer); break;
                    case DesktopAction::ToggleFullscreen:
                        fullscreen = !fullscreen;
                        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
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
            if (steps == 0) {
                // Asleep until the next step is due: a skipped frame has no present to wait in,
                // and waking every millisecond would cost more than the step.
                SDL_Delay(std::max<Uint32>(1, static_cast<Uint32>((dt - accumulator) * 1000)));
                continue;
            }
            // Every step runs the game; only the last one of a catch-up burst is drawn.
            for (int i = 0; i < steps && !director->isEnded(); ++i) {
                director->setRenderer(i == steps - 1 ? &renderer : nullptr);
                director->stepFrame(static_cast<float>(dt));
            }
        }
        director->reset();
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    return status;
}

}  // namespace

int runDesktop(Application& app, const RunOptions& options) {
    applyRunOptions(options);
    // A screenshot is drawn offscreen, so it needs no window with or without --headless.
    if (!options.screenshot.empty()) return runScreenshot(app, options);
    if (options.headless) return runHeadless(app, options.frames);

    SDL_Init(0);
    // Without a device, open() has said so in one line; the game runs silent.
    if (std::unique_ptr<SdlAudioEngine> audio = SdlAudioEngine::open()) AudioEngine::setInstance(std::move(audio));
    int status = runWindow(app, options);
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
