// WebRunner: the page's frames as fixed steps, IndexedDB under the save folder, the tab's visibility.
#include "engine/platform/web/WebRunner.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/DesktopRunner.h"
#include "engine/platform/sdl/SdlAudioEngine.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/internal/DesktopEvents.h"
#include "engine/runtime/Director.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

// The page's side. The save folder is an IndexedDB file system: read into memory once before the
// first frame, written back whenever asked. Copies never overlap: one asked for while another runs
// starts when it ends, so the last state always reaches the database.
EM_JS(void, gleamora_mount_storage, (const char* folder), {
    const path = UTF8ToString(folder);
    const g = Module.gleamora = Module.gleamora || {};
    g.storageReady = false;
    g.mainAt = performance.now();
    g.saves = 0;
    g.frameMs = [];
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    let running = false, again = false, warned = false;
    g.save = () => {
        if (!g.storageReady) return;
        if (running) { again = true; return; }
        running = true;
        FS.syncfs(false, (error) => {
            running = false;
            // Said once: a browser that refuses IndexedDB (a private window may) refuses every copy.
            if (error && !warned) console.warn('gleamora: the save could not be copied to IndexedDB (' + error +
                                               '); progress lasts only while the page is open');
            warned = warned || !!error;
            if (!error) g.saves++;
            if (again) { again = false; g.save(); }
        });
    };
    FS.syncfs(true, (error) => {
        if (error) console.warn('gleamora: no saved game could be read from IndexedDB (' + error + '); starting afresh');
        g.storageReady = true;
        g.storageReadyAt = performance.now();
        // The first frame at once, not at the next animation frame.
        Module._gleamora_first_frame();
    });
    // The tab hidden or the page left: the copy is started while the page still runs.
    document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') g.save(); });
    window.addEventListener('pagehide', () => g.save());
});

EM_JS(int, gleamora_storage_ready, (), { return Module.gleamora && Module.gleamora.storageReady ? 1 : 0; });

EM_JS(void, gleamora_save_storage, (), { if (Module.gleamora && Module.gleamora.save) Module.gleamora.save(); });

EM_JS(void, gleamora_note_frame, (double ms, int first), {
    const g = Module.gleamora;
    if (first) {
        g.firstFrameAt = performance.now();
        if (Module.onFirstFrame) Module.onFirstFrame();
    }
    g.frames = (g.frames || 0) + 1;
    g.frameMs.push(ms);
    if (g.frameMs.length > 120) g.frameMs.shift();
});

// library.js: brings in what SDL's page code calls.
extern "C" void gleamora_sdl_needs();

// The game could not start: the page says why instead of loading for ever.
EM_JS(void, gleamora_report_failure, (const char* why), {
    const text = UTF8ToString(why);
    Module.gleamora.failed = text;
    if (Module.onFailure) Module.onFailure(text);
});

namespace engine {

namespace {

// The store's file is inside the IndexedDB folder: each commit is copied out.
void saveAfterCommit(const std::string&) { gleamora_save_storage(); }

struct WebLoop {
    Application* app = nullptr;
    RunOptions options;
    std::function<void()> whenEnded;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    SdlAudioEngine* audio = nullptr;  // owned by AudioEngine; null when sound could not open
    DesktopState state;
    bool launched = false, drawn = false, failed = false;
    double last = 0, accumulator = 0;
};

void updateViewSize(WebLoop& loop) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(loop.window, &w, &h);
    SDL_GetRendererOutputSize(loop.sdl, &pw, &ph);
    setDesktopFrame(Size(static_cast<float>(w), static_cast<float>(h)), pw, ph, *loop.renderer);
    loop.renderer->redrawNextFrame();
}

bool launch(WebLoop& loop) {
    applyRunOptions(loop.options);
    UserDefault::setCommitListener(&saveAfterCommit);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        log("no canvas to draw on: %s", SDL_GetError());
        gleamora_report_failure("The game found no canvas to draw on.");
        return false;
    }
    if (std::unique_ptr<SdlAudioEngine> audio = SdlAudioEngine::open()) {
        // Decoding every effect at launch would hold back the first frame by about 0.2 s: the
        // frames decode them one at a time instead (frame), or a sound when first played.
        audio->setPreloadDeferred(true);
        loop.audio = audio.get();
        AudioEngine::setInstance(std::move(audio));
    }
    // The page's style sizes the canvas; SDL then follows that size (and the pixel ratio).
    loop.window = SDL_CreateWindow(loop.app->getTitle().c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   loop.options.windowWidth, loop.options.windowHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    loop.sdl = loop.window ? SDL_CreateRenderer(loop.window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    // Without WebGL, SDL's own renderer draws the same picture into the canvas's 2D context.
    if (loop.window && !loop.sdl) loop.sdl = SDL_CreateRenderer(loop.window, -1, SDL_RENDERER_SOFTWARE);
    if (!loop.sdl) {
        log("nothing to draw with on the canvas: %s", SDL_GetError());
        gleamora_report_failure("The game cannot draw on this page's canvas: the browser's console says why.");
        return false;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(loop.window, &w, &h);
    loop.renderer = std::make_unique<SdlRenderer>(loop.sdl, w, h);
    loop.renderer->setSkipsUnchangedFrames(true);
    updateViewSize(loop);
    Director::getInstance()->setRenderer(loop.renderer.get());
    if (!loop.app->applicationDidFinishLaunching()) {
        log("the game could not start");
        gleamora_report_failure("The game could not start: the browser's console says why.");
        return false;
    }
    loop.last = emscripten_get_now();
    return true;
}

void handleEvents(WebLoop& loop) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A hidden tab is what a minimised window is on the desktop, a shown one a restored one.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_HIDDEN)
            e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SHOWN)
            e.window.event = SDL_WINDOWEVENT_RESTORED;
        switch (handleDesktopEvent(e, *loop.app, loop.state)) {
            case DesktopAction::Resized: updateViewSize(loop); break;
            case DesktopAction::Foreground:
                loop.last = emscripten_get_now();  // away is not game time
                loop.renderer->redrawNextFrame();
                break;
            case DesktopAction::Redraw: loop.renderer->redrawNextFrame(); break;
            case DesktopAction::ToggleFullscreen:  // the browser's own full screen (F11) is the page's
            case DesktopAction::None: break;
        }
    }
    // A page cannot be closed from inside: what would quit goes on.
    loop.state.quit = false;
}

void frame(void* arg) {
    WebLoop& loop = *static_cast<WebLoop*>(arg);
    if (loop.failed) return;
    const double began = emscripten_get_now();
    if (!loop.launched) {
        if (!gleamora_storage_ready()) return;
        loop.launched = true;
        if (!launch(loop)) {
            loop.failed = true;
            emscripten_cancel_main_loop();
            return;
        }
    }
    handleEvents(loop);
    Director* director = Director::getInstance();
    const double dt = director->getAnimationInterval();
    const double now = emscripten_get_now();
    loop.accumulator += std::min(0.25, (now - loop.last) / 1000.0);
    loop.last = now;
    if (loop.state.background || !director->isAnimating()) {
        loop.accumulator = 0;
        return;
    }
    int steps = 0;
    while (loop.accumulator >= dt) {
        loop.accumulator -= dt;
        ++steps;
    }
    // The first frame is drawn at once, not a step later.
    if (!loop.drawn) steps = std::max(steps, 1);
    for (int i = 0; i < steps; ++i) {
        director->setRenderer(i == steps - 1 ? loop.renderer.get() : nullptr);
        director->stepFrame(static_cast<float>(dt));
        if (director->isEnded() && loop.whenEnded) loop.whenEnded();
    }
    if (steps > 0) {
        gleamora_note_frame(emscripten_get_now() - began, loop.drawn ? 0 : 1);
        loop.drawn = true;
    }
    // A sound still to decode, in a frame with time to spare (about a quarter of one).
    if (loop.audio && emscripten_get_now() - began < 4) loop.audio->preloadNextWaiting();
}

WebLoop g_loop;  // lives as long as the page

}  // namespace

void runWeb(Application& app, const RunOptions& options, std::function<void()> whenEnded) {
    // The platform's data folder is inside the IndexedDB file system.
    gleamora_sdl_needs();
    setenv("XDG_DATA_HOME", "/data", 1);
    const std::string folder = platform::userDataFolder();
    gleamora_mount_storage(folder.c_str());
    g_loop.app = &app;
    g_loop.options = options;
    g_loop.whenEnded = std::move(whenEnded);
    // The browser's animation frames; this call does not return (the page's event loop goes on).
    emscripten_set_main_loop_arg(&frame, &g_loop, 0, 1);
}

}  // namespace engine

// Called by the page once the storage is loaded: the first frame, without waiting for the next
// animation frame.
extern "C" EMSCRIPTEN_KEEPALIVE void gleamora_first_frame() { engine::frame(&engine::g_loop); }
