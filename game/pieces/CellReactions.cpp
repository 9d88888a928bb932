// What an explosion does to a cell: its cover takes hits, and its neighbours react.
#include "game/pieces/Cell.h"

#include "game/common/CandyAndTargetID.h"
#include "game/pieces/CandySprite.h"

namespace {

bool sameGroupingColour(int a, int b) {
    return isColoredForGrouping(a) && isColoredForGrouping(b) && a % 10 == b % 10;
}

}  // namespace

bool Cell::onCandyExplosion(ExplosionReason reason) {
    if (!_isWired && _bubbleCount <= 0) return false;
    if (_covers.empty()) return false;
    if (!_covers.last()->explode(reason, 0)) return false;
    _covers.removeAt(_covers.count() - 1);
    return true;
}

void Cell::propagateToNeighbors() {
    Cell* neighbours[4] = {_up, _left, _down, _right};
    for (Cell* cell : neighbours)
        if (cell) cell->onNeighborCandyExplosion(_candyId);
}

void Cell::onNeighborCandyExplosion(int id) {
    CandySprite* candy = _candy;
    if (!candy || candy->_dead) return;
    const int own = candy->_type;
    if (_isWired) {
        // A cage opens only for an explosion of the colour of the piece inside it.
        if (sameGroupingColour(id, own)) {
            setPropagating(true);
            onCandyExplosion(ExplosionReason::Tap);
        }
        return;
    }
    // Colour blocks and kettles take a hit from every same-coloured neighbour, even in one turn.
    if ((isColorBlock(own) || isKettle(own)) && isColoredForGrouping(id) && id % 10 == own % 10) {
        setPropagating(true);
        candy->explode(ExplosionReason::Neighbor, id);
        return;
    }
    if (candy->isExplodableByNeighbor() && !getPropagating()) {
        setPropagating(true);
        candy->explode(ExplosionReason::Neighbor, id);
    }
}
