// bench-links: game
// The board headless: the any-group test on a full board, one whole turn, and the simulator's
// speed as a multiple of real time.
#include "engine/base/UserDefault.h"
#include "game/board/Board.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"

#include "bench/BenchGameStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// A level of `rows` by `cols` (a full 10 by 9 board by default). `pattern` gives each cell's candy
// value; moves and colours as given.
template <class Pattern>
std::string fullLevel(Pattern pattern, int moves, int colorMask, int rows = 10, int cols = 9) {
    std::ostringstream out;
    auto grid = [&](bool candies) {
        out << "[";
        for (int r = 0; r < 10; ++r) {
            out << (r ? "," : "") << "[";
            for (int c = 0; c < 9; ++c) out << (c ? "," : "") << (candies ? pattern(r, c) : 0);
            out << "]";
        }
        out << "]";
    };
    out << "{\"levels\":[{\"Height\":" << rows << ",\"Width\":" << cols << ",\"movecount\":" << moves << ",\"color\":" << colorMask
        << ",\"cells\":";
    grid(false);
    out << ",\"candies\":";
    grid(true);
    out << ",\"scores\":[1000,2000,3000],\"targets\":[{\"target\":1,\"count\":100000},"
           "{\"target\":0,\"count\":0},{\"target\":0,\"count\":0},{\"target\":0,\"count\":0}],"
           "\"mLevelCandySource\":0,\"mWaterHeight\":-1}]}";
    return out.str();
}

// The first cell, row-major, whose group may explode (or none).
bool findGroup(Board* board, int& row, int& column) {
    List<CandySprite*> group(90);
    for (int r = 0; r < board->_rows; ++r)
        for (int c = 0; c < board->_cols; ++c) {
            Cell* cell = board->_cells[r][c];
            if (!cell->_candy || cell->_isWired || !cell->_candy->isExplodable()) continue;
            group.clear();
            group.add(cell->_candy);
            std::memset(CheckPath, 0, sizeof CheckPath);
            CheckPath[r][c] = 1;
            board->findSamePath(r, c, group);
            if (group.count() >= 2 && board->canBeExplode(group)) {
                row = r;
                column = c;
                return true;
            }
        }
    return false;
}

void BM_CanExplodeCandies_NoGroup(benchmark::State& state) {
    BenchGameStore store("bench-board");
    LevelManager catalogue;
    // Six colours in a pattern where no two neighbours match: every cell is searched in vain.
    catalogue.loadFromText(fullLevel([](int r, int c) { return (3 * r + c) % 6 + 1; }, 10, 63));
    HeadlessDriver session;
    const bool none[3] = {};
    session.start(catalogue, 1, none, nullptr, false);
    Board* board = session.board();
    for (auto _ : state) benchmark::DoNotOptimize(board->canExplodeCandies());
    if (board->canExplodeCandies()) state.SkipWithError("the pattern has a group");
}
BENCHMARK(BM_CanExplodeCandies_NoGroup);

void BM_CanExplodeCandies_Typical(benchmark::State& state) {
    BenchGameStore store("bench-board");
    LevelManager catalogue;
    catalogue.loadFromText(fullLevel([](int, int) { return 0; }, 10, 31));  // random, five colours
    Math::seed(1);
    HeadlessDriver session;
    const bool none[3] = {};
    session.start(catalogue, 1, none, nullptr, false);
    Board* board = session.board();
    for (auto _ : state) benchmark::DoNotOptimize(board->canExplodeCandies());
}
BENCHMARK(BM_CanExplodeCandies_Typical);

// One tap on a group of a full random board, through every frame until the board is at rest.
void BM_WholeTurn(benchmark::State& state) {
    BenchGameStore store("bench-board");
    LevelManager catalogue;
    catalogue.loadFromText(fullLevel([](int, int) { return 0; }, 1000000, 31));
    Math::seed(1);
    HeadlessDriver session;
    const bool none[3] = {};
    session.start(catalogue, 1, none, nullptr);
    long frames = 0;
    for (auto _ : state) {
        int row = 0, column = 0;
        if (!findGroup(session.board(), row, column)) {
            state.SkipWithError("no group left to tap");
            break;
        }
        frames += session.tap(row, column).frames;
    }
    state.counters["frames_per_turn"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeTurn)->Unit(benchmark::kMicrosecond);

// A level of random jewels played through (forty taps on groups): game time over wall time. An 8
// by 8 board is typical of the game's levels; 10 by 9 is the largest.
void BM_SimulatorSpeed(benchmark::State& state) {
    BenchGameStore store("bench-board");
    LevelManager catalogue;
    const int rows = static_cast<int>(state.range(0)), cols = static_cast<int>(state.range(1));
    catalogue.loadFromText(fullLevel([](int, int) { return 0; }, 40, 31, rows, cols));
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        Math::seed(1);
        HeadlessDriver session;
        const bool none[3] = {};
        session.start(catalogue, 1, none, nullptr);
        long frames = session.firstStep().frames;
        int row = 0, column = 0;
        while (!session.isEnded() && findGroup(session.board(), row, column)) frames += session.tap(row, column).frames;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        gameSeconds += frames * HeadlessDriver::kFrameTime;
    }
    state.counters["times_real_time"] = gameSeconds / wallSeconds;
    state.counters["game_seconds"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SimulatorSpeed)->Args({8, 8})->Args({10, 9})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
