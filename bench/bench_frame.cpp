// bench-links: game engine_sdl PkgConfig::SDL2
// Frames as the desktop window draws them, with the content loaded (every sprite sheet, the
// board's background): the worst frame of the heaviest turns of the shipped levels at the default
// window size (384 x 678), and frames at rest at full design size (768 x 1356), drawn into a
// window with the renderer the desktop runner picks (accelerated where SDL has one: OpenGL on the
// CPU on a machine without a GPU) and by the SDL software renderer it falls back to. One frame is
// the game's step plus its drawing (and, for the window, its present and the picture finished).
#include "engine/base/FileUtils.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "tools/effectview/ReviewContent.h"

#include "bench/BenchGameStore.h"
#include "bench/BenchGoal.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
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
void startLevel(HeadlessDriver& session, LevelManager& catalogue, int level) {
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

// What a run measures and prints, from the command line: `--window` skips the software renderer,
// `--phases` prints the worst frames of each turn split into their parts (and the first, untimed
// time through each turn), `--no-finish` leaves out the wait for the window's drawing to be done,
// `--shots DIR` writes every 60th timed frame of the window there (for comparing pictures),
// `--series FILE` every frame of the heaviest turn (frame, ms, step + draw, present, finish,
// quads, runs).
//
// A window frame ends when its picture is drawn (glFinish): OpenGL on the CPU rasterises on its
// own threads after the present returns, and SDL's offscreen window (an EGL pbuffer) never waits
// for it, so frames drawn back to back pile up until one frame waits for the rasterising of ten
// or twenty at once. A window on a display waits for its picture at every present.
struct Options {
    bool windowOnly = false, phases = false, finish = true;
    std::string shots;   ///< `--shots DIR`: every 60th timed frame of the window written there as PNG
    std::string series;  ///< `--series FILE`: every frame of the heaviest turn, one line each, in parts
};
Options gOptions;
void (*gGlFinish)() = nullptr;

// One frame in parts: the game's step (input, actions, the scheduler) up to the drawing, the
// scene's visit (quads built and batched), the renderer's end of frame (the batches handed to
// SDL, SDL's command queue run into OpenGL, the present), and the wait for the drawing to finish.
// The area a frame's quads cover, in screens (768 x 1356 design points): fully transparent ones
// (they change no pixel), added ones, the rest.
struct Fill {
    double invisible = 0, additive = 0, alpha = 0;
};

struct FramePhases {
    Fill fill;
    double step = 0, draw = 0, present = 0, finish = 0;
    std::size_t texturesMade = 0, quads = 0, runs = 0;  ///< runs: quads of one texture and blend in a row
};

// Passes everything on, and times each whole frame: from the end of one frame's drawing to the
// end of the next (input, update, drawing).
struct FrameClock : engine::Renderer {
    engine::Renderer* inner = nullptr;
    engine::SdlRenderer* sdl = nullptr;  ///< to see textures made mid-turn
    std::string shotPrefix;  ///< where pictures of the frames go, if anywhere
    double last = 0, begun = 0;
    std::size_t texturesBefore = 0;
    std::vector<double> frames;
    std::vector<FramePhases> phases;
    void beginFrame(const engine::Color4B& c) override {
        begun = bench::now();
        texturesBefore = sdl ? sdl->decodedTextureCount() : 0;
        inner->beginFrame(c);
    }
    void drawQuad(const engine::Quad& q) override {
        ++quads;
        const engine::QuadVertex* v = q.vertices;
        // The quad's area in design points (two triangles); the fill the renderer pays for.
        double area = 0;
        for (int i = 0; i < 4; ++i) {
            const engine::Vec2& a = v[i].position;
            const engine::Vec2& b = v[(i + 1) % 4].position;
            area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        area = std::fabs(area) / 2;
        // Only what lies on the screen costs fill: the part of the quad's bounds inside it.
        float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
            y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
        }
        const double bounds = static_cast<double>(x1 - x0) * (y1 - y0);
        const double onScreen = static_cast<double>(std::max(0.f, std::min(x1, 768.f) - std::max(x0, 0.f))) *
                                std::max(0.f, std::min(y1, 1356.f) - std::max(y0, 0.f));
        if (bounds > 0) area *= onScreen / bounds;
        bool clear = q.blend != engine::BlendMode::None;
        for (int i = 0; i < 4; ++i) clear = clear && v[i].color.a == 0;
        if (clear) fill.invisible += area;
        else if (q.blend == engine::BlendMode::Additive) fill.additive += area;
        else fill.alpha += area;
        if (quads == 1 || q.texture != lastTexture || q.blend != lastBlend) ++runs;
        lastTexture = q.texture;
        lastBlend = q.blend;
        inner->drawQuad(q);
    }
    void pushClip(const engine::Rect& r) override { ++runs; inner->pushClip(r); }
    void popClip() override { ++runs; inner->popClip(); }
    bool discardsQuads() const override { return inner->discardsQuads(); }
    std::size_t quads = 0, runs = 0;
    Fill fill;
    const engine::Texture* lastTexture = nullptr;
    engine::BlendMode lastBlend = engine::BlendMode::Alpha;
    void endFrame() override {
        const double drawn = bench::now();
        inner->endFrame();
        const double presented = bench::now();
        if (gOptions.finish && gGlFinish && sdl) gGlFinish();
        if (!shotPrefix.empty() && frames.size() % 60 == 0)
            sdl->savePNG(shotPrefix + std::to_string(frames.size()) + ".png");
        const double t = bench::now();
        FramePhases p;
        p.step = 1000 * (begun - last);
        p.draw = 1000 * (drawn - begun);
        p.present = 1000 * (presented - drawn);
        p.finish = 1000 * (t - presented);
        p.texturesMade = sdl ? sdl->decodedTextureCount() - texturesBefore : 0;
        p.quads = quads;
        p.runs = runs;
        p.fill = fill;
        quads = runs = 0;
        fill = Fill();
        phases.push_back(p);
        frames.push_back(1000 * (t - last));
        last = t;
    }
};

// The worst frames of a turn, each in its parts, and the frame's place in the turn.
void printWorstPhases(const FrameClock& clock, std::size_t count) {
    std::vector<std::size_t> order(clock.phases.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return clock.frames[a] > clock.frames[b]; });
    for (std::size_t k = 0; k < std::min(count, order.size()); ++k) {
        const FramePhases& p = clock.phases[order[k]];
            constexpr double kScreen = 768.0 * 1356.0;
        std::printf("    frame %4zu: %6.2f ms = step %5.2f + draw %5.2f + present %6.2f + finish %6.2f; %zu quads in %zu runs, fill %.1f + %.1f added + %.1f invisible screens%s\n",
                    order[k], clock.frames[order[k]], p.step, p.draw, p.present, p.finish, p.quads, p.runs,
                    p.fill.alpha / kScreen, p.fill.additive / kScreen, p.fill.invisible / kScreen,
                    p.texturesMade ? " (textures made)" : "");
    }
}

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
        HeadlessDriver session;
        startLevel(session, catalogue, turn.level);
        session.runUntilRest();
        for (int t = 0; t < turn.tap; ++t) session.tap(taps[static_cast<std::size_t>(t)].first, taps[static_cast<std::size_t>(t)].second);
        director->setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
        director->setRenderer(&target);
        FrameClock clock;
        clock.inner = &target;
        clock.sdl = dynamic_cast<engine::SdlRenderer*>(&target);
        if (pass == 1 && clock.sdl && !gOptions.shots.empty() && name.rfind("window", 0) == 0)
            clock.shotPrefix = gOptions.shots + "/level" + std::to_string(turn.level) + "-frame";
        clock.last = bench::now();
        director->setRenderer(&clock);
        session.tap(taps[static_cast<std::size_t>(turn.tap)].first, taps[static_cast<std::size_t>(turn.tap)].second);
        director->setRenderer(nullptr);
        if (pass == 0) {
            // The first time through shows what the turn costs before anything was drawn once.
            if (gOptions.phases) {
                std::printf("  level %d, tap %d, the first time: worst %.2f ms\n", turn.level, turn.tap + 1,
                            bench::quantile(clock.frames, 1.0));
                printWorstPhases(clock, 3);
            }
            continue;
        }
        double mean = 0;
        for (double f : clock.frames) mean += f;
        std::printf("  level %d, tap %d (%zu quads at its busiest): %zu frames, mean %.2f ms, worst %.2f ms\n",
                    turn.level, turn.tap + 1, turn.maxQuads, clock.frames.size(),
                    clock.frames.empty() ? 0 : mean / static_cast<double>(clock.frames.size()),
                    bench::quantile(clock.frames, 1.0));
        if (gOptions.phases) printWorstPhases(clock, 5);
        if (!gOptions.series.empty() && clock.sdl && turn.level == turns[0].level) {
            if (FILE* out = std::fopen(gOptions.series.c_str(), "w")) {
                for (std::size_t i = 0; i < clock.phases.size(); ++i)
                    std::fprintf(out, "%zu %.3f %.3f %.3f %.3f %zu %zu\n", i, clock.frames[i], clock.phases[i].step + clock.phases[i].draw,
                                 clock.phases[i].present, clock.phases[i].finish, clock.phases[i].quads, clock.phases[i].runs);
                std::fclose(out);
            }
        }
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
    HeadlessDriver session;
    startLevel(session, catalogue, 1);
    session.runUntilRest();
    director->setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    director->setRenderer(&target);
    director->stepFrame(kFrame);
    std::vector<double> frames;
    for (int i = 0; i < 120; ++i) {
        const double begin = bench::now();
        director->stepFrame(kFrame);
        if (gOptions.finish && gGlFinish) gGlFinish();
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

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--window") gOptions.windowOnly = true;
        else if (arg == "--phases") gOptions.phases = true;
        else if (arg == "--no-finish") gOptions.finish = false;
        else if (arg == "--shots" && i + 1 < argc) gOptions.shots = argv[++i];
        else if (arg == "--series" && i + 1 < argc) gOptions.series = argv[++i];
        else {
            std::fprintf(stderr, "usage: bench_frame [--window] [--phases] [--no-finish] [--shots DIR] [--series FILE]\n");
            return 2;
        }
    }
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
        HeadlessDriver session;
        startLevel(session, catalogue, level);
        session.runUntilRest();
        for (std::size_t t = 0; t < taps.size() && !session.isEnded(); ++t) {
            PeakQuads peak;
            director->setRenderer(&peak);
            const HeadlessDriver::Step step = session.tap(taps[t].first, taps[t].second);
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
                gGlFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
                const std::string name = std::string("window, ") + info.name + ", ";
                if (width == 384) measureTurns(name, renderer, width, height, turns, catalogue, taps);
                else measureRest(name, renderer, width, height, catalogue);
            }
            SDL_DestroyRenderer(sdl);
            SDL_DestroyWindow(window);
            gGlFinish = nullptr;
        }
    }
    if (gOptions.windowOnly) return 0;
    auto small = engine::SdlRenderer::createOffscreen(384, 678);
    auto large = engine::SdlRenderer::createOffscreen(768, 1356);
    if (!small || !large) return 1;
    measureTurns("software renderer, ", *small, 384, 678, turns, catalogue, taps);
    measureRest("software renderer, ", *large, 768, 1356, catalogue);
    return 0;
}
