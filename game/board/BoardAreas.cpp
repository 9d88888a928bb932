// What an explosion reaches: the alive pieces of a row, a column, a cross or the whole board, the
// colour cube's targets, and the bonus list of the closing phase.
#include "game/board/Board.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/KeepAlive.h"
#include "game/board/BoardSpecialsShared.h"
#include "game/common/CandyAndTargetID.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;
using namespace boardspecials;

// ---- area queries --------------------------------------------------------------------------------

bool Board::isCubeTarget(const CandySprite* candy, int color) {
    // Takes coloured pieces beyond plain jewels as well; whatever isColoredForGrouping accepts
    // passes, unless it is caged.
    return isAlive(candy) && !isWired(candy) && isColoredForGrouping(candy->_type) &&
           getCandyColor(candy->_type) == color;
}

// Narrower than isCubeTarget: only plain jewels of the colour pass, because explodeFiveCandy turns
// the pieces found this way into bombs or rockets.
bool Board::isCubeConversionTarget(const CandySprite* candy, int color) {
    return isAlive(candy) && !isWired(candy) && isNormalJewel(candy->_type) && getCandyColor(candy->_type) == color;
}

// Null for a missing cell, a hole or a piece that is not alive, so the area queries may step past
// the grid's edge without bounds checks of their own.
CandySprite* Board::aliveCandyAt(int row, int column) const {
    Cell* cell = getCell(row, column);
    if (!cell || cell->_isHole || !isAlive(cell->_candy)) return nullptr;
    return cell->_candy;
}

int Board::getAliveCandiesAtRow(int row, int col, List<CandySprite*>& list, bool includeSelf) {
    return getAliveCandiesAtLine(row, col, list, includeSelf, true);
}

int Board::getAliveCandiesAtCol(int row, int col, List<CandySprite*>& list, bool includeSelf) {
    return getAliveCandiesAtLine(row, col, list, includeSelf, false);
}

// Works outwards from the start cell, taking both sides at each distance, so the list comes out
// nearest first. From column 3 of a full nine-column row the order is 2, 4, 1, 5, 0, 6, 7, 8. The
// result counts what was added, not what the list already held.
int Board::getAliveCandiesAtLine(int row, int col, List<CandySprite*>& list, bool includeSelf, bool alongRow) {
    const int before = list.count();
    if (includeSelf)
        if (CandySprite* self = aliveCandyAt(row, col)) list.add(self);
    // The full length is tried on both sides, so a start at one end still reaches the other; steps
    // off the grid find nothing.
    const int length = alongRow ? _cols : _rows;
    for (int d = 1; d <= length; ++d)
        for (int side : {-d, d}) {
            CandySprite* candy = alongRow ? aliveCandyAt(row, col + side) : aliveCandyAt(row + side, col);
            if (candy) list.add(candy);
        }
    return list.count() - before;
}

// Covers the eight cells around the centre, not a plus shape, and leaves the centre itself out.
int Board::getAliveCandiesAtCross(int row, int col, List<CandySprite*>& list) {
    // Clockwise from the top-left; row 0 is the top.
    static const int around[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
    const int before = list.count();
    for (const auto& step : around) {
        CandySprite* candy = aliveCandyAt(row + step[0], col + step[1]);
        if (!candy) continue;
        // A neighbouring bomb is queued as an explosion of its own, so it is neither in the list
        // nor in the returned count.
        if (candy->_type == CandyID::Bomb) {
            queueExplosion(CandyList::newSingle(candy, ExplosionReason::Special, 0.3f));  // goes off in its own turn
            continue;
        }
        if (!list.contains(candy)) list.add(candy);
    }
    return list.count() - before;
}

// The five-by-five square with its centre. Bombs are added here like any other piece. At row 0 the
// two rows above the grid simply give nothing.
int Board::getAliveCandiesAtBigCross(int row, int col, List<CandySprite*>& list) {
    const int before = list.count();
    for (int r = row - 2; r <= row + 2; ++r)
        for (int c = col - 2; c <= col + 2; ++c)
            if (CandySprite* candy = aliveCandyAt(r, c)) list.add(candy);
    return list.count() - before;
}

// A piece standing in several cells (a dish) is added once.
int Board::collectCandies(const std::function<bool(CandySprite*)>& take, List<CandySprite*>& list) {
    // Scans row by row from the top-left, and that order is also the order in which a cube's lines
    // strike. Nothing is tested for being alive here, so `take` must reject dead or exploding
    // pieces itself.
    const int before = list.count();
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            CandySprite* candy = _cells[r][c]->_candy;
            if (!candy || !take(candy) || list.contains(candy)) continue;
            list.add(candy);
        }
    return list.count() - before;
}

// Filters by type id. Dead pieces are dropped, but one already exploding can still pass.
int Board::getAliveCandies(const std::function<bool(int)>& filter, List<CandySprite*>& list) {
    return collectCandies([&filter](CandySprite* candy) { return !candy->_dead && filter(candy->_type); }, list);
}

// Only drops are ruled out here: the filter also sees dead and exploding pieces and has to test
// for them, as the cube target tests do through isAlive.
int Board::getAliveCandies2(const std::function<bool(CandySprite*)>& filter, List<CandySprite*>& list) {
    return collectCandies([&filter](CandySprite* candy) { return !isDrop(candy->_type) && filter(candy); }, list);
}

int Board::getAliveCandies3(const std::function<bool(CandySprite*)>& filter, List<CandySprite*>& list) {
    return collectCandies(
        [&filter](CandySprite* candy) { return !candy->_dead && !candy->_exploding && filter(candy); }, list);
}

// ---- the bonus list ------------------------------------------------------------------------------

void Board::setBonusList(const List<CandySprite*>& candies) {
    // The old list is emptied first, so the argument must not be _bonusList itself.
    clearBonusList();
    for (CandySprite* candy : candies) {
        if (!candy) continue;
        // This reference is given back by clearBonusList, or passed on when takeBonusCandy removes
        // the piece.
        candy->retain();
        _bonusList.add(candy);
    }
}

void Board::clearBonusList() {
    for (CandySprite* candy : _bonusList)
        if (candy) candy->release();
    _bonusList.clear();
}

// Hands out pieces in the order they were added, and null once the list is empty. The list's
// reference moves to the keeper without a second retain, so a caller needing the piece beyond that
// second must hold it itself.
CandySprite* Board::takeBonusCandy() {
    while (!_bonusList.empty()) {
        CandySprite* candy = _bonusList.first();
        _bonusList.removeAt(0);
        if (!candy) continue;
        // A piece that has already gone off still takes its settling: its list runs and does
        // nothing. The list does not keep it, so it is kept here a while longer.
        engine::keepAlive(this, engine::RefPtr<engine::Ref>::adopt(candy), 1.0f);
        return candy;
    }
    return nullptr;
}
