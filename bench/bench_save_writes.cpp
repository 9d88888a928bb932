// bench-links: engine
// Save writes as the game makes them during play: 10,000 committed writes to a save file on the
// real file system (gold, stars and scores of many levels, booster stocks), with a flush after
// every hundred as a level pass asks for one. Every write's own time counts: its 99.9th
// percentile and its worst must stay far below a frame.
#include "engine/base/UserDefault.h"

#include "bench/BenchGoal.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The game's writes to `store`: every write's own time (ms), and every flush's.
void playWrites(engine::UserDefault& store, int count, std::vector<double>& writes, std::vector<double>& flushes) {
    for (int i = 0; i < count; ++i) {
        const int level = i % 1500 + 1;
        const double begin = bench::now();
        switch (i % 4) {
            case 0: store.setIntegerForKey("TotalGold", i); break;
            case 1: store.setIntegerForKey("star" + std::to_string(level), i % 4); break;
            case 2: store.setIntegerForKey("score" + std::to_string(level), i * 10); break;
            default: store.setBoolForKey("CoinBonus" + std::to_string(level), i % 8 == 3); break;
        }
        writes.push_back(1000 * (bench::now() - begin));
        if (i % 100 == 99) {
            const double flushBegin = bench::now();
            store.flush();
            flushes.push_back(1000 * (bench::now() - flushBegin));
        }
    }
}

}  // namespace

int main() {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/gleamora-bench-save-XXXXXX";
    if (!::mkdtemp(&dir[0])) return 1;
    constexpr int kWrites = 10000;

    // The same writes into a store kept in memory: no file at all, so what is left of its worst
    // cases is the machine's (a busy machine takes the processor away now and then).
    std::vector<double> writes, flushes;
    playWrites(engine::UserDefault::open(engine::UserDefault::kInMemory), kWrites, writes, flushes);
    std::printf("the same writes in memory (the machine's floor): 99.9th percentile %.3f ms, worst %.3f ms\n",
                bench::quantile(writes, 0.999), bench::quantile(writes, 1.0));
    writes.clear();
    flushes.clear();

    engine::UserDefault& store = engine::UserDefault::open(dir + "/save.db");
    writes.reserve(kWrites);
    playWrites(store, kWrites, writes, flushes);
    double total = 0;
    for (double w : writes) total += w;
    std::printf("save writes: %d on %s, mean %.3f ms; flush (at a level pass) median %.2f ms, max %.2f ms\n", kWrites,
                dir.c_str(), total / kWrites, bench::quantile(flushes, 0.5), bench::quantile(flushes, 1.0));
    bench::report("save write, 99.9th percentile (ms)", bench::quantile(writes, 0.999), "ms", 1.0, false);
    bench::report("save write, worst of 10,000 (ms)", bench::quantile(writes, 1.0), "ms", 2.0, false);
    engine::UserDefault::destroyInstance();
    std::filesystem::remove_all(dir);
    return 0;
}
