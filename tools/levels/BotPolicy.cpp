// Reading the board for the bot: the groups a tap would explode, what each does for the targets, and
// the lookahead that plays the best few on forked copies of the whole game.
#include "tools/levels/BotPolicy.h"

#include "engine/base/Ref.h"
#include "game/board/Board.h"
#include "game/board/Level.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"
#include "game/scenes/bars/TargetBar.h"
#include "tools/levels/CopyHeap.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

bool parseBotPolicy(const std::string& name, BotPolicy& policy) {
    if (name == "random") policy = BotPolicy::Random;
    else if (name == "greedy") policy = BotPolicy::Greedy;
    else if (name == "lookahead") policy = BotPolicy::Lookahead;
    else if (name == "plan") policy = BotPolicy::Plan;
    else return false;
    return true;
}

const char* botPolicyName(BotPolicy policy) {
    switch (policy) {
    case BotPolicy::Random: return "random";
    case BotPolicy::Greedy: return "greedy";
    case BotPolicy::Lookahead: return "lookahead";
    case BotPolicy::Plan: return "plan";
    }
    return "?";
}

bool BotMove::betterThan(const BotMove& other) const {
    if (progress != other.progress) return progress > other.progress;
    if (size != other.size) return size > other.size;
    if (row != other.row) return row < other.row;
    return column < other.column;
}

namespace {

// The smallest group whose explosion leaves a special piece (a rocket).
constexpr int kSpecialGroupSize = 5;

// The targets still open, as the target bar shows them; a piece is credited to the first one it
// matches, as the game credits it.
class OpenTargets {
public:
    explicit OpenTargets(HeadlessDriver& session) {
        const Level& level = *session.level();
        for (int i = 0; i < level.mTargetCount; ++i) {
            _ids[i] = level.mTargets[i].target;
            _left[i] = session.targetBar()->_remainingCounts[i];
        }
        _count = level.mTargetCount;
    }
    // Credits one piece; true when it counted.
    bool take(int id) {
        for (int i = 0; i < _count; ++i)
            if (_left[i] > 0 && candyMatchesTarget(id, _ids[i])) {
                --_left[i];
                return true;
            }
        return false;
    }
    bool wants(int id) const {
        for (int i = 0; i < _count; ++i)
            if (_left[i] > 0 && (candyMatchesTarget(id, _ids[i]) || (id == _ids[i]))) return true;
        return false;
    }
    bool wantsDrops() const {
        for (int i = 0; i < _count; ++i)
            if (_left[i] > 0 && isDrop(_ids[i])) return true;
        return false;
    }

private:
    int _ids[kMaxTargets] = {};
    int _left[kMaxTargets] = {};
    int _count = 0;
};

// What an explosion beside a cell (of the group of the tapped piece `byId`) or over it (`swept`) may
// do for the targets: the cell's cover and its piece, by the game's own reaction of a cell.
double creditCell(const Cell* cell, OpenTargets& open, int byId, bool swept) {
    const CandySprite* piece = cell->_candy;
    if (!isAlive(piece)) return 0;
    const int id = piece->_type;
    const Cell::NeighborHit beside = swept ? Cell::NeighborHit::None : cell->neighborHit(byId);
    double credit = 0;
    if (cell->_isWired) {
        // A cage opens for a sweep, or for an explosion that opens it.
        if ((swept || beside == Cell::NeighborHit::Cage) && open.take(CandyID::Wire)) credit += 1;
        return credit;
    }
    const bool hit = swept ? piece->isExplodableBySpecialItem() : beside == Cell::NeighborHit::Piece;
    if (!hit) return 0;
    if (swept)
        for (const CandySprite* cover : cell->_covers)
            if (open.take(cover->_type)) credit += 1;
    // An obstacle that takes several hits still moves toward its target by one.
    if (open.take(id)) credit += 1;
    else if (open.wants(id)) credit += 0.5;
    return credit;
}

// The cells a lone special piece sweeps when tapped.
void specialArea(const Board& board, const CandySprite* special, std::set<const Cell*>& area) {
    const Cell* at = special->_cell;
    if (!at) return;
    const int id = special->_type;
    for (int r = 0; r < board._rows; ++r)
        for (int c = 0; c < board._cols; ++c) {
            const Cell* cell = board._cells[r][c];
            if (cell->_isHole) continue;
            bool in = false;
            if (id == CandyID::RowRocket) in = r == at->_row;
            else if (id == CandyID::ColumnRocket) in = c == at->_col;
            else if (id == CandyID::Bomb) in = std::abs(r - at->_row) <= 1 && std::abs(c - at->_col) <= 1;
            else if (isColorCube(id))
                in = cell->_candy && isColoredForGrouping(cell->_candy->_type) &&
                     getCandyColor(cell->_candy->_type) == getCandyColor(id);
            if (in) area.insert(cell);
        }
}

}  // namespace

std::vector<BotMove> legalMoves(HeadlessDriver& session) {
    std::vector<BotMove> moves;
    Board& board = *session.board();
    OpenTargets targets(session);
    bool seen[kMaxRows][kMaxColumns] = {};
    List<CandySprite*> group(kMaxRows * kMaxColumns);
    for (int r = 0; r < board._rows; ++r)
        for (int c = 0; c < board._cols; ++c) {
            Cell* cell = board._cells[r][c];
            CandySprite* candy = cell->_candy;
            if (seen[r][c] || cell->_isHole || cell->_isWired || !isAlive(candy) || candy->_cell != cell) continue;
            if (!candy->isExplodable()) continue;
            group.clear();
            group.add(candy);
            std::memset(CheckPath, 0, sizeof CheckPath);
            CheckPath[r][c] = 1;
            board.findSamePath(r, c, group);
            if (!board.canBeExplode(group)) continue;

            OpenTargets open = targets;
            std::set<const Cell*> members, hit;
            for (CandySprite* piece : group)
                if (piece->_cell) {
                    members.insert(piece->_cell);
                    seen[piece->_cell->_row][piece->_cell->_col] = true;
                }
            BotMove move;
            move.row = r;
            move.column = c;
            move.size = group.count();
            for (CandySprite* piece : group) {
                if (open.take(piece->_type)) move.progress += 1;
                if (piece->_cell)
                    for (const CandySprite* cover : piece->_cell->_covers)
                        if (open.take(cover->_type)) move.progress += 1;
                if (isSpecialPiece(piece->_type)) specialArea(board, piece, hit);
            }
            std::set<const Cell*> beside;
            for (const Cell* m : members)
                for (const Cell* n : {m->_up, m->_down, m->_left, m->_right})
                    if (n && !n->_isHole && !members.count(n) && !hit.count(n)) beside.insert(n);
            for (const Cell* n : hit)
                if (!members.count(n)) move.progress += creditCell(n, open, CandyID::None, true);
            for (const Cell* n : beside) move.progress += creditCell(n, open, candy->_type, false);
            // Clearing under a drop brings it closer to its exit.
            if (targets.wantsDrops())
                for (const Cell* m : members)
                    for (const Cell* up = m->_up; up; up = up->_up)
                        if (up->_candy && isDrop(up->_candy->_type)) {
                            move.progress += 0.75;
                            break;
                        }
            moves.push_back(move);
        }
    return moves;
}

double judgePosition(HeadlessDriver& session) {
    const Level& level = *session.level();
    if (level.isSuccess() && !level.mFailed) return 1e6 + level.mMovesLeft;
    if (level.mFailed || session.isEnded()) return -1e6;
    double score = 0;
    for (int i = 0; i < level.mTargetCount; ++i) {
        const int count = level.mTargets[i].count;
        const int left = std::max(0, session.targetBar()->_remainingCounts[i]);
        if (count > 0) score += 100.0 * (count - left) / count;
    }
    const Board& board = *session.board();
    for (int r = 0; r < board._rows; ++r)
        for (int c = 0; c < board._cols; ++c) {
            const CandySprite* piece = board._cells[r][c]->_candy;
            if (!piece || piece->_cell != board._cells[r][c]) continue;
            if (isSpecialPiece(piece->_type)) score += 4;
            if (isDrop(piece->_type)) score += 3.0 * r / board._rows;
        }
    return score;
}

bool BotPlayer::choose(HeadlessDriver& session, BotMove& move) {
    std::vector<BotMove> moves = legalMoves(session);
    ++_turn;
    // The planner measures progress from the board the game began with, even when its first turns
    // leave it no choice.
    if (_policy == BotPolicy::Plan && _turn == 1) _workAtStart = targetWork(session);
    if (moves.empty()) return false;
    if (_policy == BotPolicy::Random) {
        move = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(_random)];
        return true;
    }
    std::sort(moves.begin(), moves.end(), [](const BotMove& a, const BotMove& b) { return a.betterThan(b); });
    if (_policy == BotPolicy::Greedy || moves.size() == 1) {
        move = moves.front();
        return true;
    }
    return _policy == BotPolicy::Plan ? plan(session, moves, move) : lookahead(session, moves, move);
}

namespace {

// `judge` in a forked copy of the process; false when the copy could not be made or died.
bool valueOnCopy(const std::function<double()>& judge, double& value) {
    int channel[2];
    if (::pipe(channel) != 0) return false;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return false;
    }
    if (child == 0) {
        ::close(channel[0]);
        CopyHeap::enter();
        engine::Ref::stopPooling();
        const double judged = judge();
        const ssize_t written = ::write(channel[1], &judged, sizeof judged);
        ::_exit(written == sizeof judged ? 0 : 1);
    }
    ::close(channel[1]);
    double answer = 0;
    const bool read = ::read(channel[0], &answer, sizeof answer) == sizeof answer;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (read) value = answer;
    return read;
}

}  // namespace

int bestOnCopies(const std::vector<int>& tried, const std::function<double(int)>& judge) {
    double best = 0;
    int bestIndex = -1;
    for (int i : tried) {
        double value = -std::numeric_limits<double>::infinity();
        valueOnCopy([&] { return judge(i); }, value);
        if (bestIndex < 0 || value > best) {
            best = value;
            bestIndex = i;
        }
    }
    return bestIndex < 0 ? 0 : bestIndex;
}

// Each of the best few taps is played on a forked copy of the whole process, so the copy is the
// game exactly as it stands. The copies reseed the game's random source, all with the same seed for
// one turn: they judge the taps on one refill that the real game will not see, so the bot cannot
// peek at what falls in next.
bool BotPlayer::lookahead(HeadlessDriver& session, std::vector<BotMove>& moves, BotMove& move) {
    const int tries = std::min<int>(_width, static_cast<int>(moves.size()));
    const unsigned copySeed = _seed * 2654435761u + static_cast<unsigned>(_turn) * 40503u + 17u;
    std::vector<int> tried;
    for (int i = 0; i < tries; ++i)
        // A tap that does nothing for the targets and leaves no special piece is worth a copy only
        // as the greedy choice itself: leaving the others out changed one choice in eleven, kept
        // the mean win rate of the hard levels tried, and saves a third of the lookahead's time.
        if (i == 0 || moves[i].progress != 0 || moves[i].size >= kSpecialGroupSize) tried.push_back(i);
    move = moves[bestOnCopies(tried, [&](int i) {
        Math::seed(copySeed);
        // Where the tap leads does not depend on how finely the copy steps through it (the same
        // choices in every game tried with frames up to 20 times longer), so the copy steps four
        // frames at a time; and a copy that has won needs nothing more: its bonus phase and dialogs
        // would only cost time.
        session.setFrameTime(kBotCopyFrameTime);
        const Level& level = *session.level();
        const HeadlessDriver::Step step =
            session.tapUntil(moves[i].row, moves[i].column, [&level] { return level.isSuccess(); });
        double judged = step.accepted && !step.stuck ? judgePosition(session) : -2e6;
        if (judged > -1e6 && judged < 1e6) {
            // A turn further by the greedy reading of the board after it.
            double follow = 0;
            for (const BotMove& m : legalMoves(session)) follow = std::max(follow, m.progress);
            judged += follow;
        }
        return judged;
    })];
    return true;
}
