// The two helps of an idle board: a blinking hint after a while without a tap, and the shuffle of
// a board on which no group can be tapped.
#include "game/board/Board.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/Math.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"
#include "game/progress/SoundManager.h"

#include <cstring>
#include <vector>

namespace {

// Random passes a shuffle tries before it places a joining pair side by side itself.
constexpr int kMaxShufflePasses = 100;

}  // namespace

// ---- hints ---------------------------------------------------------------------------------------

void Board::showHints() {
    if (!_hintCandies.empty()) {
        showHintAnimation();
        return;
    }
    const int total = _rows * _cols;
    if (total < 1) return;
    int r = _hintRandom.next() % _rows;
    int c = _hintRandom.next() % _cols;
    for (int i = 0; i < total; ++i) {
        Cell* cell = _cells[r][c];
        if (!cell->_isHole && cell->_candy && isNormalJewel(cell->_candyId)) {
            _hintCandies.add(cell->_candy);
            std::memset(CheckPath, 0, sizeof CheckPath);
            CheckPath[r][c] = 1;
            findSamePath(r, c, _hintCandies);
            if (canBeExplode(_hintCandies)) {
                showHintAnimation();
                return;
            }
            _hintCandies.clear();
        }
        if (++c >= _cols) {
            c = 0;
            if (++r >= _rows) r = 0;
        }
    }
}

void Board::showHintAnimation() {
    using namespace engine;
    for (CandySprite* candy : _hintCandies)
        candy->runAction(Sequence::create(FadeOut::create(0.25f), FadeIn::create(0.25f), FadeOut::create(0.25f),
                                          FadeIn::create(0.25f)));
}

void Board::clearHints() {
    for (CandySprite* candy : _hintCandies) {
        candy->stopAllActions();
        candy->setOpacity(255);
    }
    _hintCandies.clear();
}

// ---- shuffle -------------------------------------------------------------------------------------

void Board::collectShufflePieces(List<CandySprite*>& pieces) const {
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            CandySprite* candy = _cells[r][c]->_candy;
            if (candy && candy->_cell == _cells[r][c] && !isDrop(candy->_type) && candy->isMovable())
                pieces.add(candy);
        }
}

// Two of the pieces join, and two of their cells side by side could hold them and be tapped: a
// pair of neighbouring cells under a cage would never start a group, so it does not count.
bool Board::canBeShaked() {
    List<CandySprite*> pieces(kMaxRows * kMaxCols);
    collectShufflePieces(pieces);
    bool joinable = false, adjacent = false;
    for (int i = 0; i < pieces.count() && !(joinable && adjacent); ++i)
        for (int j = i + 1; j < pieces.count(); ++j) {
            if (piecesJoin(pieces[i]->_type, pieces[j]->_type)) joinable = true;
            Cell* a = pieces[i]->_cell;
            Cell* b = pieces[j]->_cell;
            if (a->isNeighbor(b) && !a->_isWired && !b->_isWired) adjacent = true;
        }
    return joinable && adjacent;
}

void Board::swapCandiesInternal(CandySprite* a, CandySprite* b) {
    if (!a || !b || a == b) return;
    Cell* cellA = a->_cell;
    Cell* cellB = b->_cell;
    a->_cell = cellB;
    b->_cell = cellA;
    if (cellA) {
        cellA->_candy = b;
        cellA->_candyId = b->_type;
    }
    if (cellB) {
        cellB->_candy = a;
        cellB->_candyId = a->_type;
    }
    a->_moving = b->_moving = false;
    a->_exploding = b->_exploding = false;
}

// After the random passes: put two joining pieces into two neighbouring open cells. Only reached
// when the random passes found nothing, which `canBeShaked` says is possible.
bool Board::placeJoiningPair(List<CandySprite*>& pieces) {
    const int n = pieces.count();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            Cell* a = pieces[i]->_cell;
            Cell* b = pieces[j]->_cell;
            if (i == j || !a->isNeighbor(b) || a->_isWired || b->_isWired) continue;
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y) {
                    if (x == y || !piecesJoin(pieces[x]->_type, pieces[y]->_type)) continue;
                    // Move x into a, then y into b (x may have been the piece in b).
                    swapCandiesInternal(pieces[x], a->_candy);
                    swapCandiesInternal(pieces[y], b->_candy);
                    if (canExplodeCandies()) return true;
                }
        }
    return false;
}

void Board::shakeCandies() {
    clearHints();
    List<CandySprite*> pieces(kMaxRows * kMaxCols);
    collectShufflePieces(pieces);
    const int n = pieces.count();
    // A board that no shuffle can make playable is left as it is; the turn cycle then ends the level.
    // A board that is playable already (the shuffler booster) gets its passes too: a lone special
    // keeps it playable whatever the swaps do.
    if (n > 1 && (canBeShaked() || canExplodeCandies())) {
        bool playable = false;
        for (int pass = 0; pass < kMaxShufflePasses && !playable; ++pass) {
            for (int s = 0; s < n - 1; ++s) {
                const int a = Math::random(n);
                int b = Math::random(n);
                while (b == a) b = Math::random(n);
                swapCandiesInternal(pieces[a], pieces[b]);
            }
            playable = canExplodeCandies();
        }
        if (!playable) placeJoiningPair(pieces);
    }
    SoundManager::playEffectSound(SoundEffect::shuffler);

    using namespace engine;
    for (int i = 0; i < n; ++i) {
        CandySprite* piece = pieces[i];
        const Cell* q1 = pieces[(i + 1) % n]->_cell;
        const Cell* q2 = pieces[(i + 2) % n]->_cell;
        const Cell* own = piece->_cell;
        std::vector<FiniteTimeAction*> steps;
        for (int round = 0; round < 2; ++round)
            for (const Cell* cell : {q2, q1, own}) {
                steps.push_back(DelayTime::create(0.2f));
                steps.push_back(CallFunc::create([this, piece, cell]() {
                    piece->setPosition(cell->_position);
                    piece->setLocalZOrder(_rows - cell->_row - 1);
                }));
            }
        piece->runAction(Sequence::createWithVector(steps));
    }
    runAction(Sequence::create(DelayTime::create(1.4f), CallFunc::create([this]() { setState(Settling); })));
}
