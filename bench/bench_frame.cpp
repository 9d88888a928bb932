// bench-links: game gleamora_sim_session engine_sdl PkgConfig::SDL2
// Frames as the desktop window draws them, with the content loaded (every sprite sheet, the
// board's background): the worst frame of the heaviest turns of the shipped levels at the default
// window size (384 x 678), and frames at rest at full design size (768 x 1356), drawn into a
// window with the renderer the desktop runner picks (accelerated where SDL has one: OpenGL on the
// CPU on a machine without a GPU) and by the SDL software renderer it falls back to. One frame is
// the game's step plus its drawing (and, for the window, its present).
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/board/LevelManager.h"
#include "game/meta/Math.h"
#include "tools/effectview/ReviewContent.h"
#include "tools/sim/SimSession.h"

#include "bench/BenchGameStore.h"
#include "bench/BenchGoal.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;
const bool kAllBonus[3] = {true, true, true};  // a rocket, a bomb and a colour cube on the board

struct Turn {
    int level = 0;
    int tap = 0;  // index into the fixed taps
    std::size_t maxQuads = 0;
};

// Builds the level as gleamora-board shows it: the session's board with the background behind.
void startLevel(SimSession& session, LevelManager& catalogue, int level) {
    Math::seed(1);
    session.start(catalogue, level, kAllBonus, nullptr, false);
    engine::Director* director = engine::Director::getInstance();
    director->setClearColor(engine::Color4B(30, 40, 70, 255));
    if (engine::Sprite* bg = engine::Sprite::create("images/plist/background/img_levelselectscene.png")) {
        bg->setPosition(384, 678);
        bg->setScale(2);
        director->getRunningScene()->addChild(bg, -100);
    }
}

// Passes everything on, and times each whole frame: from the end of one frame's drawing to the
// end of the next (input, update, drawing).
struct FrameClock : engine::Renderer {
    engine::Renderer* inner = nullptr;
    double last = 0;
    std::vector<double> frames;
    void beginFrame(const engine::Color4B& c) override { inner->beginFrame(c); }
    void drawQuad(const engine::Quad& q) override { inner->drawQuad(q); }
    void pushClip(const engine::Rect& r) override { inner->pushClip(r); }
    void popClip() override { inner->popClip(); }
    bool discardsQuads() const override { return inner->discardsQuads(); }
    void endFrame() override {
        inner->endFrame();
        const double t = bench::now();
        frames.push_back(1000 * (t - last));
        last = t;
    }
};

// Counts the quads of the busiest frame; builds them, draws nothing.
struct PeakQuads : engine::Renderer {
    std::size_t peak = 0, now = 0;
    void beginFrame(const engine::Color4B&) override { now = 0; }
    void drawQuad(const engine::Quad&) override { peak = std::max(peak, ++now); }
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
};

// Every frame of each turn drawn into `target` and timed.
void measureTurns(const std::string& name, engine::Renderer& target, int width, int height,
                  const std::vector<Turn>& turns, LevelManager& catalogue,
                  const std::vector<std::pair<int, int>>& taps) {
    engine::Director* director = engine::Director::getInstance();
    std::vector<double> all;
    // Each turn is played twice: the first time makes the textures it shows (start-up work: the
    // runner's renderer decodes the sheets beside the loading and makes them before the first
    // frames), the second is timed.
    for (int pass = 0; pass < 2; ++pass)
    for (const Turn& turn : turns) {
        SimSession session;
        startLevel(session, catalogue, turn.level);
        session.runUntilRest();
        for (int t = 0; t < turn.tap; ++t) session.tap(taps[static_cast<std::size_t>(t)].first, taps[static_cast<std::size_t>(t)].second);
        director->setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
        director->setRenderer(&target);
        FrameClock clock;
        clock.inner = &target;
        clock.last = bench::now();
        director->setRenderer(&clock);
        session.tap(taps[static_cast<std::size_t>(turn.tap)].first, taps[static_cast<std::size_t>(turn.tap)].second);
        director->setRenderer(nullptr);
        if (pass == 0) continue;
        double mean = 0;
        for (double f : clock.frames) mean += f;
        std::printf("  level %d, tap %d (%zu quads at its busiest): %zu frames, mean %.2f ms, worst %.2f ms\n",
                    turn.level, turn.tap + 1, turn.maxQuads, clock.frames.size(),
                    clock.frames.empty() ? 0 : mean / static_cast<double>(clock.frames.size()),
                    bench::quantile(clock.frames, 1.0));
        all.insert(all.end(), clock.frames.begin(), clock.frames.end());
    }
    std::printf("  %zu frames, 99th percentile %.2f ms\n", all.size(), bench::quantile(all, 0.99));
    bench::report(name + "worst frame of the heaviest turns, " + std::to_string(width) + " x " +
                      std::to_string(height) + " (ms)",
                  bench::quantile(all, 1.0), "ms", 1000.0 / 60, false);
}

// The first level settled, 120 frames drawn into `target`.
void measureRest(const std::string& name, engine::Renderer& target, int width, int height,
                 LevelManager& catalogue) {
    engine::Director* director = engine::Director::getInstance();
    SimSession session;
    startLevel(session, catalogue, 1);
    session.runUntilRest();
    director->setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    director->setRenderer(&target);
    director->stepFrame(kFrame);
    std::vector<double> frames;
    for (int i = 0; i < 120; ++i) {
        const double begin = bench::now();
        director->stepFrame(kFrame);
        frames.push_back(1000 * (bench::now() - begin));
    }
    double mean = 0;
    for (double f : frames) mean += f;
    std::printf("  at rest: %zu frames, mean %.2f ms\n", frames.size(), mean / static_cast<double>(frames.size()));
    bench::report(name + "worst frame at rest, " + std::to_string(width) + " x " + std::to_string(height) + " (ms)",
                  bench::quantile(frames, 1.0), "ms", 1000.0 / 60, false);
    director->setRenderer(nullptr);
}

}  // namespace

int main() {
    // A window without a display: SDL's offscreen video driver (EGL), unless one is chosen.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::FileUtils::getInstance().setSearchPaths({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
    review::loadSheets();
    const std::string levelsPath = bench::shippedLevelsPath();
    LevelManager catalogue;
    if (!catalogue.loadFromText(bench::readFile(levelsPath), levelsPath) || catalogue.getLevelCount() == 0) return 1;
    BenchGameStore store("bench-frame");
    const auto taps = bench::fixedTaps();
    engine::Director* director = engine::Director::getInstance();

    // Which turns draw the most: every level with the fixed taps, quads counted, nothing drawn.
    std::vector<Turn> turns;
    for (int level = 1; level <= catalogue.getLevelCount(); ++level) {
        SimSession session;
        startLevel(session, catalogue, level);
        session.runUntilRest();
        for (std::size_t t = 0; t < taps.size() && !session.isEnded(); ++t) {
            PeakQuads peak;
            director->setRenderer(&peak);
            const SimSession::Step step = session.tap(taps[t].first, taps[t].second);
            if (step.accepted) turns.push_back({level, static_cast<int>(t), peak.peak});
            if (step.stuck) break;
        }
        director->setRenderer(nullptr);
    }
    std::sort(turns.begin(), turns.end(), [](const Turn& a, const Turn& b) { return a.maxQuads > b.maxQuads; });
    if (turns.size() > 5) turns.resize(5);

    std::printf("the %zu heaviest turns of %d levels (all three bonus boosters, the fixed taps)\n", turns.size(),
                catalogue.getLevelCount());
    // The game's own part of those frames: the same turns into the null renderer.
    measureTurns("nothing drawn (the game's step alone), ", *director->getNullRenderer(), 384, 678, turns, catalogue,
                 taps);

    // The window as the desktop runner makes it (its accelerated renderer when SDL has one; here
    // a hidden window of SDL's offscreen video driver, drawn by OpenGL on the CPU when Mesa is
    // there), and the SDL software renderer the runner falls back to.
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        for (const auto& [width, height] : {std::pair<int, int>{384, 678}, {768, 1356}}) {
            SDL_Window* window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_HIDDEN);
            SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
            SDL_RendererInfo info{};
            if (!sdl || SDL_GetRendererInfo(sdl, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) {
                std::printf("no accelerated renderer for a window here (%s): the window figures are skipped\n",
                            SDL_GetError());
                if (sdl) SDL_DestroyRenderer(sdl);
                if (window) SDL_DestroyWindow(window);
                break;
            }
            {
                engine::SdlRenderer renderer(sdl, width, height);
                const std::string name = std::string("window, ") + info.name + ", ";
                if (width == 384) measureTurns(name, renderer, width, height, turns, catalogue, taps);
                else measureRest(name, renderer, width, height, catalogue);
            }
            SDL_DestroyRenderer(sdl);
            SDL_DestroyWindow(window);
        }
    }
    auto small = engine::SdlRenderer::createOffscreen(384, 678);
    auto large = engine::SdlRenderer::createOffscreen(768, 1356);
    if (!small || !large) return 1;
    measureTurns("software renderer, ", *small, 384, 678, turns, catalogue, taps);
    measureRest("software renderer, ", *large, 768, 1356, catalogue);
    return 0;
}
