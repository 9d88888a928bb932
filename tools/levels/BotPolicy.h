// The play-testing bot's choice of tap: the taps the board would accept now, and three ways to pick
// one (at random, greedy for the targets, and a one-turn lookahead on copies of the game).
#pragma once

#include <random>
#include <string>
#include <vector>

class HeadlessDriver;

enum class BotPolicy { Random, Greedy, Lookahead };

/// "random", "greedy", "lookahead"; false for any other name.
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

class BotPlayer {
public:
    /// `seed` seeds the bot's own choices (the random policy) and the refill of the lookahead's
    /// copies; it never touches the game's random source, so a game replays from its seed and taps.
    BotPlayer(BotPolicy policy, unsigned seed, int width = 4) : _policy(policy), _random(seed), _seed(seed), _width(width) {}

    /// The tap to play next; false when the board offers none.
    bool choose(HeadlessDriver& session, BotMove& move);

private:
    bool lookahead(HeadlessDriver& session, std::vector<BotMove>& moves, BotMove& move);

    BotPolicy _policy;
    std::mt19937 _random;
    unsigned _seed;
    int _width;
    int _turn = 0;
};
