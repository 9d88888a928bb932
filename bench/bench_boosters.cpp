// bench-links: game
// The heaviest booster, headless with the game's content and sheets loaded: the colour cube booster
// on a colour cube in the middle of a full 10 by 9 board, which clears the whole board in a wave,
// then the board refills and settles. The button and the cell are tapped as a player does. Reports
// the frames of the use and the time per frame (mean, 99th and 99.9th percentiles, worst), and the
// heaviest frame of the use by its median over the runs; a frame must stay under 2 ms.
#include "engine/runtime/Director.h"
#include "engine/ui/CheckBox.h"
#include "game/board/Board.h"
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "game/progress/GameData.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/bars/BoosterBar.h"
#include "game/ui/widgets/BoosterNode.h"
#include "tools/effectview/ReviewContent.h"

#include "bench/BenchGameStore.h"
#include "bench/BenchLevels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {


void BM_ColourCubeBoosterOnAColourCube(benchmark::State& state) {
    review::loadContent();
    BenchGameStore store("bench-boosters");
    LevelManager catalogue;
    if (!catalogue.loadFromText(bench::fullBoardLevel(30, {{4, 4, 44}}), "bench level")) {
        state.SkipWithError("the bench level does not load");
        return;
    }
    const bool none[3] = {};
    long frames = 0;
    double total = 0, worst = 0;
    std::vector<double> times;
    // The same use runs the same frames every time (same seed): the time of frame k across the runs
    // tells the cost of that frame from the preemptions of a busy machine.
    std::vector<std::vector<double>> byFrame;
    std::size_t frameOfUse = 0;
    engine::Director* director = engine::Director::getInstance();
    auto timedFrame = [&]() {
        const auto begin = std::chrono::steady_clock::now();
        director->stepFrame(HeadlessDriver::kFrameTime);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        total += ms;
        worst = std::max(worst, ms);
        times.push_back(ms);
        if (byFrame.size() <= frameOfUse) byFrame.resize(frameOfUse + 1);
        byFrame[frameOfUse++].push_back(ms);
        ++frames;
    };
    for (auto _ : state) {
        state.PauseTiming();
        Math::seed(7);
        // Every use spends one from the saved stock; each run starts with one in stock.
        GameData* data = GameData::getInstance();
        data->addBooster(BoosterType::ColorCube, 1 - data->getBoosterCount(BoosterType::ColorCube));
        HeadlessDriver session;
        std::string error;
        if (!session.start(catalogue, 1, none, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Board* board = session.board();
        engine::ui::CheckBox* button = session.playScene()->_boosterBar->nodeOf(5)->_checkBox;
        const engine::Size size = button->getContentSize();
        frameOfUse = 0;
        state.ResumeTiming();

        director->queueTap(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        timedFrame();
        if (board->getState() != BoosterMode) {
            state.SkipWithError("the colour cube booster was not chosen");
            return;
        }
        director->queueTap(board->_candyLayer->convertToWorldSpace(board->getCellPos(4, 4)));
        timedFrame();
        if (board->getState() != Exploding) {
            state.SkipWithError("the colour cube booster was not used");
            return;
        }
        for (int i = 0; i < 60 * 60 && !(board->getState() == Idle && board->isStill()); ++i) timedFrame();
    }
    state.counters["frames_per_use"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["worst_frame_ms"] = worst;
    std::sort(times.begin(), times.end());
    auto percentile = [&](double p) {
        return times.empty() ? 0.0 : times[std::min(times.size() - 1, static_cast<size_t>(p * times.size()))];
    };
    state.counters["p99_frame_ms"] = percentile(0.99);
    state.counters["p999_frame_ms"] = percentile(0.999);
    double heaviest = 0;
    int heaviestFrame = -1;
    for (std::size_t k = 0; k < byFrame.size(); ++k) {
        std::vector<double>& samples = byFrame[k];
        std::sort(samples.begin(), samples.end());
        const double median = samples[samples.size() / 2];
        if (median > heaviest) {
            heaviest = median;
            heaviestFrame = static_cast<int>(k);
        }
    }
    state.counters["heaviest_frame_median_ms"] = heaviest;
    state.counters["heaviest_frame"] = heaviestFrame;
}
BENCHMARK(BM_ColourCubeBoosterOnAColourCube)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
