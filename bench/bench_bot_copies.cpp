// bench-links: engine
// The planning and lookahead bots as the level report runs them: gleamora-bot as a whole process
// with two worker processes, one game on every shipped level, in games per wall second, with the
// share of the processor time the system took (forking the copies, and the pages they write).
#include "bench/BenchGoal.h"

#include <cstdio>
#include <string>
#include <sys/resource.h>

namespace {

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Games per wall second of `policy`; false when the bot failed.
bool measure(const std::string& bot, const std::string& policy, double goal) {
    rusage before{};
    ::getrusage(RUSAGE_CHILDREN, &before);
    std::string out;
    const double begin = bench::now();
    // One game a level on seeds neither the report nor the level tuning plays.
    const int status = bench::runCapture(
        {bot, "--policy", policy, "--games", "1", "--seed", "600000", "--jobs", "2"}, out);
    const double wall = bench::now() - begin;
    rusage after{};
    ::getrusage(RUSAGE_CHILDREN, &after);
    if (status != 0 && status != 3) {
        std::fprintf(stderr, "bench_bot_copies: gleamora-bot --policy %s exited with %d\n", policy.c_str(), status);
        return false;
    }
    int games = 0;
    for (std::size_t at = out.find("level "); at != std::string::npos; at = out.find("\nlevel ", at + 1)) ++games;
    const double user = seconds(after.ru_utime) - seconds(before.ru_utime);
    const double system = seconds(after.ru_stime) - seconds(before.ru_stime);
    std::printf("  %s: %d games in %.2f s, processor %.2f s user + %.2f s system (%.0f%% system)\n", policy.c_str(),
                games, wall, user, system, user + system > 0 ? 100 * system / (user + system) : 0.0);
    bench::report("gleamora-bot " + policy + ", two workers (games/s)", games / wall, "/s", goal, true);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Another build's gleamora-bot may be named, to compare: bench_bot_copies OTHER/gleamora-bot
    const std::string bot = argc > 1 ? argv[1] : GLEAMORA_BOT_BINARY;
    std::printf("%s over every shipped level, one game each\n", bot.c_str());
    // The report plays 200 greedy games a level and about 3000 plan games, and must end within ten
    // minutes on two cores: 12 plan games a second leave it half of that.
    return measure(bot, "plan", 12) && measure(bot, "lookahead", 20) ? 0 : 1;
}
