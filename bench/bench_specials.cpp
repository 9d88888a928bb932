// bench-links: game
// The heaviest turn there is, headless: two colour cubes tapped together on a full 10 by 9 board
// clear every piece in a wave, then the board refills and settles. Reports the frames of the turn
// and the time per frame (mean, 99th and 99.9th percentiles, worst).
#include "engine/base/UserDefault.h"
#include "engine/runtime/Director.h"
#include "game/board/Board.h"
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "tools/effectview/ReviewContent.h"

#include "bench/BenchGameStore.h"
#include "bench/BenchLevels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {


// `withArt` loads the content and the game's sheets first, so every piece, effect and label draws
// real frames into the null renderer as in the game; without it the nodes have no images (as
// gleamora-sim runs today).
void BM_TwoColourCubesOnAFullBoard(benchmark::State& state, bool withArt) {
    if (withArt) review::loadContent();
    BenchGameStore store("bench-specials");
    LevelManager catalogue;
    if (!catalogue.loadFromText(bench::fullBoardLevel(50, {{4, 4, 42}, {4, 5, 43}}), "bench level")) {
        state.SkipWithError("the bench level does not load");
        return;
    }
    const bool none[3] = {};
    long frames = 0;
    double total = 0, worst = 0;
    std::vector<double> times;  // every frame of every turn, for the percentiles
    for (auto _ : state) {
        state.PauseTiming();
        Math::seed(7);
        HeadlessDriver session;
        std::string error;
        if (!session.start(catalogue, 1, none, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Board* board = session.board();
        engine::Director* director = engine::Director::getInstance();
        director->queueTap(board->_candyLayer->convertToWorldSpace(board->getCellPos(4, 4)));
        state.ResumeTiming();

        // The tap is dispatched in the first frame; the turn ends when the board is idle again.
        int turnFrames = 0;
        bool left = false;
        while (turnFrames < 60 * 60) {
            const auto begin = std::chrono::steady_clock::now();
            director->stepFrame(HeadlessDriver::kFrameTime);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            ++turnFrames;
            total += ms;
            worst = std::max(worst, ms);
            times.push_back(ms);
            if (board->getState() != Idle) left = true;
            if (left && board->getState() == Idle && board->isStill()) break;
        }
        frames += turnFrames;
        if (!left) {
            state.SkipWithError("the tap was not taken");
            return;
        }
    }
    state.counters["frames_per_turn"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["worst_frame_ms"] = worst;
    // The worst frame of a run on a busy machine may be a preemption; the percentiles show the rest.
    std::sort(times.begin(), times.end());
    auto percentile = [&](double p) {
        return times.empty() ? 0.0 : times[std::min(times.size() - 1, static_cast<size_t>(p * times.size()))];
    };
    state.counters["p99_frame_ms"] = percentile(0.99);
    state.counters["p999_frame_ms"] = percentile(0.999);
}
BENCHMARK_CAPTURE(BM_TwoColourCubesOnAFullBoard, no_art, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TwoColourCubesOnAFullBoard, with_art, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
