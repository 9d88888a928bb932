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

Cell::NeighborHit Cell::neighborHit(int id) const {
    const CandySprite* candy = _candy;
    if (!candy || candy->_dead) return NeighborHit::None;
    // A cage opens only for an explosion of the colour of the piece inside it, and shields it.
    if (_isWired) return sameGroupingColour(id, candy->_type) ? NeighborHit::Cage : NeighborHit::None;
    return candy->takesNeighborHit(id, getPropagating()) ? NeighborHit::Piece : NeighborHit::None;
}

void Cell::onNeighborCandyExplosion(int id) {
    switch (neighborHit(id)) {
    case NeighborHit::Cage:
        setPropagating(true);
        onCandyExplosion(ExplosionReason::Tap);
        break;
    case NeighborHit::Piece:
        setPropagating(true);
        _candy->explode(ExplosionReason::Neighbor, id);
        break;
    case NeighborHit::None: break;
    }
}
