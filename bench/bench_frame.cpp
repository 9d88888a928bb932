// bench-links: game gleamora_sim_session engine_sdl
// Frames as the desktop window draws them, with the content loaded (every sprite sheet, the
// board's background): the worst frame of the heaviest turns of the shipped levels at the default
// window size (384 x 678), and frames at rest at full design size (768 x 1356), drawn by the SDL
// software renderer offscreen (the renderer of a machine without a GPU). One frame is the game's
// step plus its drawing; a window's present comes on top of it.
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
void startLevel(SimSession& session, const LevelManager& catalogue, int level) {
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

}  // namespace

int main() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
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

    // The heaviest turns again, now drawn: every frame of the turn timed.
    auto small = engine::SdlRenderer::createOffscreen(384, 678);
    auto large = engine::SdlRenderer::createOffscreen(768, 1356);
    if (!small || !large) return 1;
    std::vector<double> turnFrames;
    for (const Turn& turn : turns) {
        SimSession session;
        startLevel(session, catalogue, turn.level);
        session.runUntilRest();
        for (int t = 0; t < turn.tap; ++t) session.tap(taps[t].first, taps[t].second);
        director->setFrameSize(engine::Size(384, 678));
        director->setRenderer(small.get());
        director->stepFrame(kFrame);  // decodes the sheets: start-up work, not a frame's
        FrameClock clock;
        clock.inner = small.get();
        clock.last = bench::now();
        director->setRenderer(&clock);
        session.tap(taps[static_cast<std::size_t>(turn.tap)].first, taps[static_cast<std::size_t>(turn.tap)].second);
        double mean = 0;
        const std::vector<double>& frames = clock.frames;
        for (double f : frames) mean += f;
        std::printf("  level %d, tap %d (%zu quads at its busiest): %zu frames, mean %.2f ms, worst %.2f ms\n",
                    turn.level, turn.tap + 1, turn.maxQuads, frames.size(), frames.empty() ? 0 : mean / static_cast<double>(frames.size()),
                    bench::quantile(frames, 1.0));
        turnFrames.insert(turnFrames.end(), frames.begin(), frames.end());
        director->setRenderer(nullptr);
    }
    std::printf("heaviest turns at 384 x 678: %zu frames, 99th percentile %.2f ms\n", turnFrames.size(),
                bench::quantile(turnFrames, 0.99));
    bench::report("worst frame of the heaviest turns, 384 x 678 (ms)", bench::quantile(turnFrames, 1.0), "ms",
                  1000.0 / 60, false);

    // At rest, full size: the first level settled, 120 frames drawn.
    {
        SimSession session;
        startLevel(session, catalogue, 1);
        session.runUntilRest();
        director->setFrameSize(engine::Size(768, 1356));
        director->setRenderer(large.get());
        director->stepFrame(kFrame);
        std::vector<double> frames;
        for (int i = 0; i < 120; ++i) {
            const double begin = bench::now();
            director->stepFrame(kFrame);
            frames.push_back(1000 * (bench::now() - begin));
        }
        double mean = 0;
        for (double f : frames) mean += f;
        std::printf("at rest at 768 x 1356: %zu frames, mean %.2f ms\n", frames.size(), mean / static_cast<double>(frames.size()));
        bench::report("worst frame at rest, 768 x 1356 (ms)", bench::quantile(frames, 1.0), "ms", 1000.0 / 60, false);
        director->setRenderer(nullptr);
    }
    return 0;
}
