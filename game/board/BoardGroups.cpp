// Group search, the tap acceptance test, the any-group test, and the row, column and whole-board
// explosion areas.
#include "game/board/Board.h"

#include "engine/base/Design.h"
#include "game/common/CandyAndTargetID.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"

#include <cstdlib>
#include <cstring>

bool Board::piecesJoin(int a, int b) {
    if (isColoredForGrouping(a)) return isColoredForGrouping(b) && a % 10 == b % 10;
    if (isSpecialPiece(a)) return isSpecialPiece(b);
    if (isDiamond(a)) return a == b;
    return false;
}

namespace {

// The cells a group grows into from a cell.
constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// Whether a group of `id` takes in the piece of `next` (a caged piece never joins).
bool takesIn(const Cell* next, int id) {
    return next && next->_candy && !next->_isWired && Board::piecesJoin(id, next->_candy->_type);
}

// Coloured jewels and diamonds explode in groups of two or more; specials explode alone.
bool needsPartner(int id) { return isColoredForGrouping(id) || isDiamond(id); }

}  // namespace

void Board::findSamePath(int row, int column, List<CandySprite*>& list) {
    Cell* cell = getCell(row, column);
    if (!cell || cell->_isHole || cell->_isWired || !cell->_candy) return;
    const int id = cell->_candy->_type;
    for (const auto& step : kSteps) {
        const int r = row + step[0], c = column + step[1];
        Cell* next = getCell(r, c);
        if (!takesIn(next, id) || CheckPath[r][c]) continue;
        CheckPath[r][c] = 1;
        list.add(next->_candy);
        findSamePath(r, c, list);
    }
}

bool Board::canBeExplode(List<CandySprite*>& list) {
    const CandySprite* first = list.first();
    if (!first) return false;
    const int id = first->_type;
    if (needsPartner(id)) return list.count() >= 2;
    return isSpecialPiece(id);
}

bool Board::canExplodeCandies() {
    _groupList.clear();
    // A group of two or more exists exactly when some piece has a joining neighbour: the search
    // from a piece takes a neighbour first, so no group needs to be walked to the end.
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            const Cell* cell = _cells[r][c];
            const CandySprite* candy = cell->_candy;
            // A tap on a caged cell is refused, so a caged piece cannot keep the board playable:
            // a lone caged special would otherwise stop the shuffle and strand the player.
            if (!candy || cell->_isWired) continue;
            const int id = candy->_type;
            if (!needsPartner(id)) {
                if (isSpecialPiece(id)) return true;
                continue;
            }
            if (cell->_isHole) continue;  // the search does not leave a hole
            for (const auto& step : kSteps)
                if (takesIn(getCell(r + step[0], c + step[1]), id)) return true;
        }
    return false;
}

void Board::queueExplosion(CandyList* list) {
    if (!list) return;
    for (CandySprite* candy : list->_candies) list->hold(candy);
    _explosionQueue.add(list);
}

float Board::composeLineExplosionList(int row, int column, bool alongRow, bool includeOrigin,
                                      List<CandySprite*>* exclude, float baseDelay) {
    if (row < 0 || row >= _rows || column < 0 || column >= _cols) return baseDelay;
    float last = baseDelay;
    const int length = alongRow ? _cols : _rows;
    for (int i = 0; i < length; ++i) {
        Cell* cell = alongRow ? _cells[row][i] : _cells[i][column];
        CandySprite* candy = cell->_candy;
        if (exclude && candy && exclude->contains(candy)) continue;
        if (cell->_isHole || !candy) continue;
        if (i == (alongRow ? column : row) && !includeOrigin) continue;
        if (!isAlive(candy) || !candy->isExplodableBySpecialItem()) continue;
        // The sweep runs over about 0.3 s of screen: left to right along a row, bottom up a column.
        using namespace engine::design;
        last = alongRow ? (cell->_position.x + kCentreX) * 0.3f / kWidth + baseDelay
                        : (cell->_position.y + kCentreY) * 0.3f / kHeight + baseDelay;
        queueExplosion(CandyList::newSingle(candy, ExplosionReason::Special, last));
    }
    return last;
}

float Board::composeHorizontalExplosionList(int row, int column, bool includeOrigin,
                                            List<CandySprite*>* exclude, float baseDelay) {
    return composeLineExplosionList(row, column, true, includeOrigin, exclude, baseDelay);
}

float Board::composeVerticalExplosionList(int row, int column, bool includeOrigin,
                                          List<CandySprite*>* exclude, float baseDelay) {
    return composeLineExplosionList(row, column, false, includeOrigin, exclude, baseDelay);
}

void Board::composeFiveFiveCandiesExplodeList(int row, int column) {
    for (int i = 0; i < _rows; ++i)
        for (int j = 0; j < _cols; ++j) {
            if (i == row && j == column) continue;
            Cell* cell = _cells[i][j];
            CandySprite* candy = cell->_candy;
            if (cell->_isHole || !candy || !isAlive(candy)) continue;
            const int distance = std::abs(i - row) + std::abs(j - column);
            queueExplosion(CandyList::newSingle(candy, ExplosionReason::Special, 0.5f + 0.08f * distance));
        }
}
