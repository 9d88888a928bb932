// bench-links: game
// Start-up costs: parsing a full 1500-level file and building every level, and reading saved
// progress from a store that holds every coin-bonus key.
#include "engine/base/UserDefault.h"
#include "game/board/LevelManager.h"
#include "game/progress/GameData.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A file of 1500 full-size levels with covers, cages, obstacles and four targets each.
std::string generatedLevelFile() {
    std::string text = "{\"levels\": [\n";
    for (int n = 0; n < kMaxLevel; ++n) {
        // The comma goes before every level but the first, since JSON allows none after the last;
        // rows and cells do the same.
        text += n ? ",\n" : "";
        text += "{\"Height\": 10, \"Width\": 9, \"movecount\": " + std::to_string(20 + n % 15) +
                ", \"color\": 31, \"cells\": [";
        for (int r = 0; r < kMaxRows; ++r) {
            text += r ? ",[" : "[";
            for (int c = 0; c < kMaxColumns; ++c)
                text += (c ? "," : "") + std::to_string((r * 9 + c + n) % 17 == 0 ? 1 : 0);
            text += "]";
        }
        text += "], \"candies\": [";
        for (int r = 0; r < kMaxRows; ++r) {
            text += r ? ",[" : "[";
            for (int c = 0; c < kMaxColumns; ++c) {
                // Every seventh cell takes one value per level, from 13001 to 13006; of the rest,
                // every fifth row takes 111. In level n = 0, row 0 holds 13001 at columns 0 and 7
                // and 111 elsewhere. Adding n shifts both patterns from level to level.
                int v = (r * 9 + c + n) % 7 == 0 ? 13000 + (n % 6) + 1 : ((r + n) % 5 == 0 ? 111 : 0);
                text += (c ? "," : "") + std::to_string(v);
            }
            text += "]";
        }
        text += "], \"scores\": [1000, 2000, 3000], \"targets\": [{\"target\": 1, \"count\": 10}, "
                "{\"target\": 111, \"count\": 5}, {\"target\": 127, \"count\": 0}, "
                "{\"target\": 145, \"count\": 2}], \"mLevelCandySource\": 53, \"mWaterHeight\": 4}";
    }
    return text + "\n]}\n";
}

void BM_ParseAndBuildAllLevels(benchmark::State& state) {
    // Built once outside the loop, so generating the text is not timed.
    const std::string text = generatedLevelFile();
    for (auto _ : state) {
        // A new catalogue each pass, so parsing starts from nothing; its destruction is timed too.
        LevelManager catalogue;
        catalogue.loadFromText(text);
        // Summing a field of every level gives DoNotOptimize a result that depends on them all.
        long long moves = 0;
        for (int i = 0; i < catalogue.getLevelCount(); ++i) moves += catalogue.getLevel(i)->mMovesLeft;
        benchmark::DoNotOptimize(moves);
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseAndBuildAllLevels)->Unit(benchmark::kMillisecond);

void BM_GameDataOnAFullStore(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "gleamora-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own buffer.
    if (!::mkdtemp(&folder[0])) {
        state.SkipWithError("no temporary folder");
        return;
    }
    auto& store = engine::UserDefault::open(folder + "/save.db");
    for (int level = 1; level <= kMaxLevel; ++level)
        store.setBoolForKey("CoinBonus" + std::to_string(level), level % 20 == 0);
    for (auto _ : state) {
        GameData data(&store);
        // A key stored as true above, as 1500 is a multiple of 20.
        benchmark::DoNotOptimize(data.isCoinBonusTaken(1500));
    }
    // The store goes before its folder does; `store` must not be used after this.
    engine::UserDefault::destroyInstance();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GameDataOnAFullStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
