// bench-links: engine
// Save writes as the game makes them during play: 10,000 committed writes to a save file on the
// real file system (gold, stars and scores of many levels, booster stocks), with a flush after
// every hundred as a level pass asks for one. Every write's own time counts: its 99.9th
// percentile and its worst must stay far below a frame.
#include "engine/core/UserDefault.h"

#include "bench/BenchGoal.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main() {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/gleamora-bench-save-XXXXXX";
    if (!::mkdtemp(&dir[0])) return 1;
    engine::UserDefault& store = engine::UserDefault::open(dir + "/save.db");

    constexpr int kWrites = 10000;
    std::vector<double> writes, flushes;
    writes.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) {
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
