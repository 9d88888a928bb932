// bench-links: engine
// The save store: one committed write (target under 0.1 ms), one read from memory, a flush,
// and opening a full save.
#include "engine/base/UserDefault.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

/// A store in a fresh temporary folder, removed afterwards.
class TempStore {
public:
    TempStore() {
        const char* tmp = std::getenv("TMPDIR");
        _dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/gleamora-bench-XXXXXX";
        if (!::mkdtemp(&_dir[0])) std::abort();
        engine::UserDefault::open(_dir + "/save.db");
    }
    ~TempStore() {
        engine::UserDefault::destroyInstance();
        std::filesystem::remove_all(_dir);
    }
    engine::UserDefault& store() { return engine::UserDefault::getInstance(); }

private:
    std::string _dir;
};

void BM_StoreWriteInteger(benchmark::State& state) {
    TempStore temp;
    auto& store = temp.store();
    std::int32_t gold = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.setIntegerForKey("TotalGold", ++gold));
}
BENCHMARK(BM_StoreWriteInteger);

// Many distinct keys, as a level pass writes stars and scores of different levels.
void BM_StoreWriteManyKeys(benchmark::State& state) {
    TempStore temp;
    auto& store = temp.store();
    int level = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.setIntegerForKey("score" + std::to_string(level % 1500), level));
        ++level;
    }
}
BENCHMARK(BM_StoreWriteManyKeys);

void BM_StoreReadInteger(benchmark::State& state) {
    TempStore temp;
    auto& store = temp.store();
    for (int i = 1; i <= 1500; ++i) store.setBoolForKey("CoinBonus" + std::to_string(i), i % 20 == 0);
    store.setIntegerForKey("TotalGold", 250);
    const std::string key = "TotalGold";
    for (auto _ : state) benchmark::DoNotOptimize(store.getIntegerForKey(key, 0));
}
BENCHMARK(BM_StoreReadInteger);

void BM_StoreWriteAndFlush(benchmark::State& state) {
    TempStore temp;
    auto& store = temp.store();
    std::int32_t n = 0;
    for (auto _ : state) {
        store.setIntegerForKey("toplevel", ++n);
        benchmark::DoNotOptimize(store.flush());
    }
}
BENCHMARK(BM_StoreWriteAndFlush);

// Opening a save of a player far into the game: about 3,000 keys loaded into memory.
void BM_StoreOpenFullSave(benchmark::State& state) {
    TempStore temp;
    std::string path = temp.store().getPath();
    for (int level = 1; level <= 1500; ++level) {
        temp.store().setIntegerForKey("star" + std::to_string(level), 3);
        temp.store().setIntegerForKey("score" + std::to_string(level), level * 1000);
    }
    for (auto _ : state) benchmark::DoNotOptimize(&engine::UserDefault::open(path));
}
BENCHMARK(BM_StoreOpenFullSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
