// Playing many games of many levels with the bot: one game from its seed, and whole runs spread over
// worker processes (the game keeps its state in process-wide singletons, so one game a process).
#pragma once

#include "tools/levels/BotPolicy.h"

#include <string>
#include <utility>
#include <vector>

class LevelManager;

/// How one game went.
struct BotGame {
    int level = 0;
    BotPolicy policy = BotPolicy::Greedy;
    unsigned seed = 0;
    bool won = false;
    bool failed = false;  ///< lost before the moves ran out (a time bomb, or no shuffle possible)
    bool stuck = false;   ///< a step never came to rest: a fault of the level or the game
    int movesUsed = 0;    ///< accepted taps
    int stars = 0;
    double seconds = 0;   ///< processor time the game took
    std::vector<std::pair<int, int>> taps;  ///< kept only when asked for
};

/// One level's games under one policy, summed up.
struct BotSummary {
    int level = 0;
    BotPolicy policy = BotPolicy::Greedy;
    int games = 0;
    int wins = 0;
    int failed = 0;
    int stuck = 0;
    int moveCount = 0;       ///< the level's move budget
    std::vector<int> winMoves;  ///< moves used on each win, sorted
    int stars[4] = {};       ///< games that ended with 0..3 stars
    long turns = 0;
    double seconds = 0;

    double winRate() const { return games ? static_cast<double>(wins) / games : 0; }
    /// The q-quantile (0..1) of the moves used on a win, nearest rank; 0 without a win.
    int winMovesQuantile(double q) const;
    double turnsPerSecond() const { return seconds > 0 ? turns / seconds : 0; }
};

struct BotRunOptions {
    std::vector<int> levels;
    std::vector<BotPolicy> policies;
    int games = 50;
    unsigned seed = 1;  ///< game g of every level plays with seed + g
    int jobs = 2;
    int width = 4;      ///< taps the lookahead and the planner try a turn
    int depth = BotPlayer::kPlanDepth;  ///< turns the planner plays on after each tap it tries
    bool keepTaps = false;
};

class BotRunner {
public:
    /// Plays one game of level `number` with `seed`; the process's game singletons and save store
    /// must be set up.
    static BotGame play(LevelManager& catalogue, int number, BotPolicy policy, unsigned seed, int width,
                        bool keepTaps, int depth = BotPlayer::kPlanDepth);

    /// Plays every game of the run in `jobs` worker processes and returns every game, in the order
    /// level, policy, game. False with a message when a worker could not be started or died.
    static bool run(LevelManager& catalogue, const BotRunOptions& options, std::vector<BotGame>& games,
                    std::string* error);

    /// Per level and policy, in the order of `options`.
    static std::vector<BotSummary> summarize(LevelManager& catalogue, const BotRunOptions& options,
                                             const std::vector<BotGame>& games);
};
