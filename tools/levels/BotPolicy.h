// The play-testing bot's choice of tap: the taps the board would accept now, and four ways to pick
// one (at random, greedy for the targets, a one-turn lookahead and a planner that plays each tap a
// few turns on, both on copies of the game).
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

class HeadlessDriver;

enum class BotPolicy { Random, Greedy, Lookahead, Plan };

/// "random", "greedy", "lookahead", "plan"; false for any other name.
bool parseBotPolicy(const std::string& name, BotPolicy& policy);
const char* botPolicyName(BotPolicy policy);

/// One tap the board accepts now: a group of two or more, or a lone special piece.
struct BotMove {
    int row = 0;
    int column = 0;
    int size = 0;         ///< pieces in the group
    double progress = 0;  ///< what the tap does for the targets now, as far as the board shows it

    /// Greedy order: more progress first, then the larger group, then the upper-left tap.
    bool betterThan(const BotMove& other) const;
};

/// Every accepted tap on the board at rest, one per group, in row-major order of the groups.
std::vector<BotMove> legalMoves(HeadlessDriver& session);

/// How good the game stands for the bot: a win is worth most, a loss least, and in between the share
/// of every target cleared, drops brought down and special pieces waiting on the board.
double judgePosition(HeadlessDriver& session);

/// Game time each frame of a copy advances: where a tap leads does not depend on how finely it is
/// stepped, so the copies take four frames at a time.
constexpr float kBotCopyFrameTime = 4.0f / 60;

/// How far the game stands from its targets, as the planner reads it: per target, the pieces it still
/// needs plus the hits those pieces on the board still need before they count (a block's layers, a
/// closed shell, a full carafe, a whole diamond, a fan's dark leaves) and each wanted drop's distance
/// to its exit, the nearest first; 0 for a target that is done.
std::vector<double> targetWork(HeadlessDriver& session);

/// The planner's value of the game as it stands: a win above all (sooner is better), a loss below
/// all, and otherwise the share of every target's work done since `workAtStart` (0..100 each), the
/// special pieces waiting on the board, less the danger of a time bomb about to go off. A loss keeps
/// its share too, so that the planner still prefers the nearer miss when every line loses.
double planValue(HeadlessDriver& session, const std::vector<double>& workAtStart);

/// Plays each move of `tried` (indices into the caller's moves) in a forked copy of the whole process,
/// so that `judge(i)` sees the game exactly as it stands and whatever it plays there never reaches the
/// real game, and returns the index whose copy judged best (the first on a tie; a copy that could not
/// be made or died counts below every answer); 0 when `tried` is empty.
int bestOnCopies(const std::vector<int>& tried, const std::function<double(int)>& judge);

class BotPlayer {
public:
    /// `seed` seeds the bot's own choices (the random policy) and the refill of the lookahead's
    /// copies; it never touches the game's random source, so a game replays from its seed and taps.
    /// `width` is the number of taps the lookahead and the planner try a turn; `depth` the turns the
    /// planner plays on after each of them.
    BotPlayer(BotPolicy policy, unsigned seed, int width = 4, int depth = kPlanDepth)
        : _policy(policy), _random(seed), _seed(seed), _width(width), _depth(depth) {}

    static constexpr int kPlanDepth = 3;

    /// The tap to play next; false when the board offers none.
    bool choose(HeadlessDriver& session, BotMove& move);

private:
    bool lookahead(HeadlessDriver& session, std::vector<BotMove>& moves, BotMove& move);
    bool plan(HeadlessDriver& session, std::vector<BotMove>& moves, BotMove& move);

    BotPolicy _policy;
    std::mt19937 _random;
    unsigned _seed;
    int _width;
    int _depth;
    int _turn = 0;
    /// The planner's measure of what each target needed when the game began (`PlanProgress`).
    std::vector<double> _workAtStart;
};
