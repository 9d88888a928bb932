// One bot game through the game's headless driver, and runs of many games over worker processes that
// write their games to files the parent reads back.
#include "tools/levels/BotRunner.h"

#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "game/scenes/bars/TargetBar.h"
#include "tools/levels/ToolSetup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Takes the nearest rank: ceil(q * n) counted from 1, then held to 1..n so that q = 0 gives the
// smallest entry. With five wins and q = 0.5 the rank is ceil(2.5) = 3, so the entry at index 2 is
// returned. `winMoves` must already be in ascending order, as `summarize` leaves it; without a win
// the answer is 0.
int BotSummary::winMovesQuantile(double q) const {
    if (winMoves.empty()) return 0;
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(winMoves.size())));
    return winMoves[std::min(winMoves.size(), std::max<std::size_t>(rank, 1)) - 1];
}

namespace {

// Processor time of this process and of the children it has waited for: the lookahead's and the
// planner's copies run in forked processes, and their time is the game's too.
double processSeconds() {
    // Both clocks are running totals, so only the difference between two calls means anything.
    // `valueOnCopy` waits for its child before returning, which puts a copy's time into the next
    // reading.
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    rusage children{};
    ::getrusage(RUSAGE_CHILDREN, &children);
    auto seconds = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6; };
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9 + seconds(children.ru_utime) +
           seconds(children.ru_stime);
}

// A game that keeps refusing the bot's taps would never end; the bot's reading of the board is then
// wrong, and the game counts as stuck.
constexpr int kMaxRefusals = 20;

// These three values also identify a finished game when the parent matches results to jobs.
struct Job {
    int level;
    BotPolicy policy;
    unsigned seed;
};

// The order of the fields is a contract with `parseGame`. The number of taps comes before the
// taps, so the reader knows how many pairs to expect.
std::string gameLine(const BotGame& g) {
    std::ostringstream out;
    out << g.level << ' ' << static_cast<int>(g.policy) << ' ' << g.seed << ' ' << g.won << ' ' << g.failed << ' '
        << g.stuck << ' ' << g.movesUsed << ' ' << g.stars << ' ' << g.seconds << ' ' << g.taps.size();
    for (const auto& [r, c] : g.taps) out << ' ' << r << ' ' << c;
    return out.str();
}

// Taps are appended, so `g` must come in fresh. A line cut short, even in the middle of the taps,
// gives false and leaves `g` partly filled.
bool parseGame(const std::string& line, BotGame& g) {
    std::istringstream in(line);
    int policy = 0;
    std::size_t taps = 0;
    if (!(in >> g.level >> policy >> g.seed >> g.won >> g.failed >> g.stuck >> g.movesUsed >> g.stars >> g.seconds >>
          taps))
        return false;
    g.policy = static_cast<BotPolicy>(policy);
    for (std::size_t i = 0; i < taps; ++i) {
        int r = 0, c = 0;
        if (!(in >> r >> c)) return false;
        g.taps.emplace_back(r, c);
    }
    return true;
}

}  // namespace

BotGame BotRunner::play(LevelManager& catalogue, int number, BotPolicy policy, unsigned seed, int width,
                        bool keepTaps, int depth) {
    BotGame game;
    game.level = number;
    game.policy = policy;
    game.seed = seed;
    const double started = processSeconds();
    // Seeded before the driver starts the level, so that random draws made during the start repeat
    // with the seed too.
    Math::seed(seed);
    HeadlessDriver session;
    const bool bonus[3] = {};
    std::string error;
    // A level that does not start or settle still yields a game, marked stuck, so `run` finds a
    // result for its job.
    if (!session.start(catalogue, number, bonus, &error) || session.firstStep().stuck) {
        game.stuck = true;
        game.seconds = processSeconds() - started;
        return game;
    }
    BotPlayer player(policy, seed, width, depth);
    int refusals = 0;
    while (!session.isEnded()) {
        BotMove move;
        if (!player.choose(session, move)) {
            game.stuck = true;  // at rest, not ended, and no group: the board should have shuffled
            break;
        }
        const HeadlessDriver::Step step = session.tap(move.row, move.column);
        if (step.stuck) {
            game.stuck = true;
            break;
        }
        if (!step.accepted) {
            // Refusals add up over the whole game and an accepted tap does not reset them; the
            // 21st ends it. A refused tap costs no move, but `choose` has already advanced its
            // turn, so the copies of the next try get another seed.
            if (++refusals > kMaxRefusals) {
                game.stuck = true;
                break;
            }
            continue;
        }
        ++game.movesUsed;
        if (keepTaps) game.taps.emplace_back(move.row, move.column);
    }
    const Level& level = *session.level();
    game.failed = level.mFailed;
    // Being stuck overrides a win, even if the targets were met by then.
    game.won = !game.stuck && !level.mFailed && level.isSuccess();
    game.stars = session.targetBar()->_starCount;
    game.seconds = processSeconds() - started;
    return game;
}

bool BotRunner::run(LevelManager& catalogue, const BotRunOptions& options, std::vector<BotGame>& games,
                    std::string* error) {
    std::vector<Job> jobs;
    // Each level and policy gets the same run of seeds, so policies meet the same starts: seed 100
    // with three games gives 100, 101 and 102 for each pair.
    for (int level : options.levels)
        for (BotPolicy policy : options.policies)
            for (int g = 0; g < options.games; ++g) jobs.push_back({level, policy, options.seed + static_cast<unsigned>(g)});
    // No more workers than jobs, yet at least one even when there are no jobs.
    const int workers = std::max(1, std::min<int>(options.jobs, static_cast<int>(jobs.size())));
    // Built before the fork, so parent and workers agree on the names; the process id keeps runs
    // going on side by side apart.
    const std::string base = (std::filesystem::temp_directory_path() /
                              ("gleamora-bot-" + std::to_string(::getpid()) + "-"))
                                 .string();
    std::vector<pid_t> children;
    // Output still buffered here would be inherited by each worker and printed again when it
    // flushes.
    std::fflush(nullptr);
    for (int w = 0; w < workers; ++w) {
        const pid_t child = ::fork();
        if (child < 0) {
            if (error) *error = "cannot start a worker process";
            for (pid_t c : children) ::waitpid(c, nullptr, 0);
            return false;
        }
        if (child == 0) {
            int code = 0;
            {
                // The enclosing block matters: `_exit` runs no destructors, so the store, the
                // silencer and the file must go out of scope before it. The file's last buffered
                // games are written at that point.
                ToolStore store("bot");
                QuietStderr quiet;
                std::ofstream out(base + std::to_string(w));
                // Every worker takes every workers-th game, so long and short levels spread evenly.
                for (std::size_t i = static_cast<std::size_t>(w); i < jobs.size(); i += static_cast<std::size_t>(workers)) {
                    // With 3 workers and 8 jobs, worker 1 plays jobs 1, 4 and 7.
                    const Job& job = jobs[i];
                    out << gameLine(play(catalogue, job.level, job.policy, job.seed, options.width, options.keepTaps,
                                         options.depth))
                        << '\n';
                }
                if (!out) code = 1;
            }
            std::fflush(nullptr);
            ::_exit(code);
        }
        children.push_back(child);
    }
    bool ok = true;
    // All workers are waited for before any file is read, so the files are complete. A failed
    // worker makes the result false, but the games it did write are still collected.
    for (pid_t c : children) {
        int status = 0;
        ::waitpid(c, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    }
    std::map<std::tuple<int, int, unsigned>, BotGame> byKey;
    for (int w = 0; w < workers; ++w) {
        const std::string path = base + std::to_string(w);
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            BotGame g;
            if (parseGame(line, g)) byKey[{g.level, static_cast<int>(g.policy), g.seed}] = g;
        }
        std::error_code ignored;
        // The overload with an error code does not throw when the file is missing.
        std::filesystem::remove(path, ignored);
    }
    games.clear();
    // Results return in job order, whichever worker played them. A job without a result is
    // skipped, so `games` can be shorter than the job list when the answer is false.
    for (const Job& job : jobs) {
        auto it = byKey.find({job.level, static_cast<int>(job.policy), job.seed});
        if (it == byKey.end()) {
            ok = false;
            continue;
        }
        games.push_back(it->second);
    }
    if (!ok && error) *error = "a worker process died or lost games";
    return ok;
}

std::vector<BotSummary> BotRunner::summarize(LevelManager& catalogue, const BotRunOptions& options,
                                             const std::vector<BotGame>& games) {
    std::vector<BotSummary> summaries;
    for (int level : options.levels)
        for (BotPolicy policy : options.policies) {
            BotSummary s;
            s.level = level;
            s.policy = policy;
            // Level numbers count from 1 here, while `getLevel` is given an index from 0.
            if (std::unique_ptr<Level> l = catalogue.getLevel(level - 1)) s.moveCount = l->mMoveCount;
            for (const BotGame& g : games) {
                if (g.level != level || g.policy != policy) continue;
                ++s.games;
                s.wins += g.won ? 1 : 0;
                s.failed += g.failed ? 1 : 0;
                s.stuck += g.stuck ? 1 : 0;
                if (g.won) s.winMoves.push_back(g.movesUsed);
                ++s.stars[std::clamp(g.stars, 0, 3)];
                // Turns and seconds cover lost and stuck games too, whereas `winMoves` holds wins
                // alone.
                s.turns += g.movesUsed;
                s.seconds += g.seconds;
            }
            // `winMovesQuantile` picks by rank and relies on this order.
            std::sort(s.winMoves.begin(), s.winMoves.end());
            summaries.push_back(s);
        }
    return summaries;
}
