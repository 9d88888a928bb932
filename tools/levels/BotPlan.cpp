// The planning bot: every tap worth a try is played a few turns on in a forked copy of the game, with
// the copies' refills drawn from a seed of the bot's own, and judged by how far every target has come,
// partial progress included (layers broken, leaves lit, drops on their way down).
#include "tools/levels/BotPolicy.h"

#include "game/board/Board.h"
#include "game/board/Level.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "game/pieces/Cell.h"
#include "game/pieces/DishCandySprite.h"
#include "game/pieces/FanCandySprite.h"
#include "game/pieces/TimebombCandySprite.h"
#include "game/scenes/bars/TargetBar.h"

#include <algorithm>
#include <cstdlib>

namespace {

// What a special piece waiting on the board is worth next to the targets' shares (0..100 each).
constexpr double kSpecialValue = 5;
// A time bomb this many moves from going off, or nearer, weighs on the position.
constexpr int kBombDangerMoves = 3;
constexpr double kBombDanger = 15;
// A win is worth more with every move left.
constexpr double kWin = 1e6, kWinPerMoveLeft = 100;

template <int Leaves>
int darkLeaves(const CandySprite* piece) {
    const auto* fan = static_cast<const FanCandySprite<Leaves>*>(piece);
    int dark = 0;
    for (bool lit : fan->_leafLit) dark += lit ? 0 : 1;
    return dark;
}

// The hits a piece on the board still needs after the next one before it counts: 0 for a piece that
// counts at its next hit.
int hitsBeyondNext(const CandySprite* piece) {
    const int id = piece->_type;
    if (isBlock(id)) return id - CandyID::Block1;
    if (id == CandyID::ShellClosed || id == CandyID::CarafeFull || id == CandyID::Diamond2) return 1;
    if (id == CandyID::FanFour) return darkLeaves<4>(piece) - 1;
    if (id == CandyID::FanFive) return darkLeaves<5>(piece) - 1;
    return 0;
}

// Rows and columns from a drop to the nearest drop exit; a board without exits keeps its drops.
int distanceToExit(const Board& board, const Cell* at) {
    int best = -1;
    for (int r = 0; r < board._rows; ++r)
        for (int c = 0; c < board._cols; ++c) {
            const Cell* cell = board._cells[r][c];
            if (cell->_isHole || !cell->_isDropExit) continue;
            const int d = std::abs(r - at->_row) + std::abs(c - at->_col);
            if (best < 0 || d < best) best = d;
        }
    return std::max(best, 0);
}

}  // namespace

std::vector<double> targetWork(HeadlessDriver& session) {
    const Level& level = *session.level();
    const Board& board = *session.board();
    std::vector<double> work;
    for (int i = 0; i < level.mTargetCount; ++i) {
        const int target = level.mTargets[i].target;
        const int left = std::max(0, session.targetBar()->_remainingCounts[i]);
        if (left == 0) {
            work.push_back(0);
            continue;
        }
        // The extra work of each piece that would count, the cheapest first: the target needs only
        // `left` of them.
        std::vector<int> extra;
        for (int r = 0; r < board._rows; ++r)
            for (int c = 0; c < board._cols; ++c) {
                const Cell* cell = board._cells[r][c];
                const CandySprite* piece = cell->_candy;
                if (cell->_isHole || !isAlive(piece) || piece->_cell != cell) continue;
                // A whole diamond becomes the cracked one, which counts toward any diamond target.
                if (!candyMatchesTarget(piece->_type, target) && !(isDiamond(piece->_type) && isDiamond(target)))
                    continue;
                extra.push_back(isDrop(piece->_type) ? distanceToExit(board, cell) : hitsBeyondNext(piece));
            }
        std::sort(extra.begin(), extra.end());
        double sum = left;
        for (std::size_t k = 0; k < extra.size() && k < static_cast<std::size_t>(left); ++k) sum += extra[k];
        work.push_back(sum);
    }
    return work;
}

double planValue(HeadlessDriver& session, const std::vector<double>& workAtStart) {
    const Level& level = *session.level();
    const bool won = level.isSuccess() && !level.mFailed;
    if (won) return kWin + kWinPerMoveLeft * level.mMovesLeft;
    double score = 0;
    const std::vector<double> work = targetWork(session);
    for (std::size_t i = 0; i < work.size(); ++i) {
        const double start = i < workAtStart.size() ? workAtStart[i] : 0;
        if (start > 0) score += 100.0 * std::max(0.0, 1 - work[i] / start);
        else if (work[i] == 0) score += 100;
    }
    const Board& board = *session.board();
    for (int r = 0; r < board._rows; ++r)
        for (int c = 0; c < board._cols; ++c) {
            const CandySprite* piece = board._cells[r][c]->_candy;
            if (!isAlive(piece) || piece->_cell != board._cells[r][c]) continue;
            if (isSpecialPiece(piece->_type)) score += kSpecialValue;
            if (isTimeBomb(piece->_type)) {
                const int time = static_cast<const TimebombCandySprite*>(piece)->_time;
                if (time <= kBombDangerMoves) score -= kBombDanger * (kBombDangerMoves + 1 - time);
            }
        }
    if (level.mFailed || session.isEnded()) return -kWin + score;
    return score;
}

// Each tap tried is played in a copy of the game, then the greedy bot plays on in that copy for
// `_depth` more turns (or to the end), and the tap whose copy ends best is chosen. The copies reseed
// the game's random source with a seed made from the bot's seed and the turn, the same for every
// copy of one turn: the taps are compared on the same refill, which the real game will not see.
bool BotPlayer::plan(HeadlessDriver& session, std::vector<BotMove>& moves, BotMove& move) {
    if (_workAtStart.empty()) _workAtStart = targetWork(session);
    const int tries = std::min<int>(_width, static_cast<int>(moves.size()));
    const unsigned copySeed = (_seed ^ 0x5bd1e995u) * 2246822519u + static_cast<unsigned>(_turn) * 3266489917u + 101u;
    std::vector<int> tried;
    for (int i = 0; i < tries; ++i) tried.push_back(i);
    move = moves[bestOnCopies(tried, [&](int i) {
        Math::seed(copySeed);
        session.setFrameTime(kBotCopyFrameTime);
        const Level& level = *session.level();
        auto won = [&level] { return level.isSuccess(); };
        HeadlessDriver::Step step = session.tapUntil(moves[i].row, moves[i].column, won);
        if (!step.accepted || step.stuck) return -2 * kWin;
        for (int d = 0; d < _depth && !session.isEnded() && !level.isSuccess(); ++d) {
            const std::vector<BotMove> next = legalMoves(session);
            if (next.empty()) break;
            const BotMove pick = *std::min_element(
                next.begin(), next.end(), [](const BotMove& a, const BotMove& b) { return a.betterThan(b); });
            if (session.tapUntil(pick.row, pick.column, won).stuck) return -2 * kWin;
        }
        return planValue(session, _workAtStart);
    })];
    return true;
}
