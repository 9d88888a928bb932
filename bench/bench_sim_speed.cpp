// bench-links: game
// The simulator as users run it: gleamora-sim as a whole process over every level of the shipped
// level file with the fixed taps, and the same games in-process through the sim's session with
// the content folders the tool uses. Both in game seconds per wall second.
#include "engine/base/FileUtils.h"
#include "engine/platform/Platform.h"
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "tools/effectview/ReviewContent.h"

#include "bench/BenchGameStore.h"
#include "bench/BenchGoal.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Sum of the "frames" of every line gleamora-sim printed.
long framesIn(const std::string& output) {
    long frames = 0;
    const std::string key = "\"frames\":";
    for (std::size_t at = output.find(key); at != std::string::npos; at = output.find(key, at + 1))
        frames += std::stol(output.substr(at + key.size()));
    return frames;
}

}  // namespace

int main(int argc, char** argv) {
    // Another build's gleamora-sim may be named, to compare: bench_sim_speed OTHER/gleamora-sim
    const std::string sim = argc > 1 ? argv[1] : GLEAMORA_SIM_BINARY;
    const std::string levelsPath = bench::shippedLevelsPath();
    LevelManager catalogue;
    if (!catalogue.loadFromText(bench::readFile(levelsPath), levelsPath) || catalogue.getLevelCount() == 0) {
        std::fprintf(stderr, "bench_sim_speed: no levels in %s\n", levelsPath.c_str());
        return 1;
    }
    const int levels = catalogue.getLevelCount();
    const auto taps = bench::fixedTaps();
    const std::string tapText = bench::tapsText(taps);
    std::printf("%s over the %d levels of %s, %zu fixed taps each\n", sim.c_str(), levels, levelsPath.c_str(),
                taps.size());

    // Whole processes, as a level designer or a test script runs the tool. The levels are played
    // over and over until two seconds of wall time have passed, so a short level file still
    // gives a steady figure.
    long frames = 0;
    double wall = 0;
    int runs = 0;
    while (wall < 2.0 || runs < levels) {
        const int level = runs % levels + 1;
        std::string out;
        const double begin = bench::now();
        const int status = bench::runCapture({sim, "--level", std::to_string(level), "--taps", tapText}, out);
        wall += bench::now() - begin;
        if (status != 0 && status != 3) {
            std::fprintf(stderr, "bench_sim_speed: gleamora-sim --level %d exited with %d\n", level, status);
            return 1;
        }
        frames += framesIn(out);
        ++runs;
    }
    std::printf("  %d processes, %.1f s of game in %.3f s (%.2f ms a process)\n", runs, frames / 60.0, wall,
                1000 * wall / runs);
    bench::report("gleamora-sim, whole process (x real time)", frames / 60.0 / wall, "x", 2000, true);

    // In-process: the same games through the session, with a store of its own.
    // The content as the tool finds it, with the sheets it loads.
    engine::FileUtils::getInstance().setContentRoots(
        engine::platform::builtInContentRoots({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT}));
    engine::FileUtils::getInstance().setSearchPaths({});
    review::loadSheets();
    BenchGameStore store("bench-sim-speed");
    frames = 0;
    wall = 0;
    runs = 0;
    const bool none[3] = {};
    while (wall < 2.0 || runs < levels) {
        const int level = runs % levels + 1;
        const double begin = bench::now();
        Math::seed(1);
        {
            HeadlessDriver session;
            session.start(catalogue, level, none, nullptr);
            frames += session.firstStep().frames;
            for (const auto& [row, column] : taps) {
                const HeadlessDriver::Step step = session.tap(row, column);
                frames += step.frames;
                if (step.stuck) break;
            }
        }
        wall += bench::now() - begin;
        ++runs;
    }
    std::printf("  %d games, %.1f s of game in %.3f s\n", runs, frames / 60.0, wall);
    bench::report("gleamora-sim's session, in-process (x real time)", frames / 60.0 / wall, "x", 4000, true);
    return 0;
}
