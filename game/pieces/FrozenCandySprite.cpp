// Ice: breaking it stops the spreading at the end of this turn, and where it may spread to.
#include "game/pieces/FrozenCandySprite.h"

#include "game/pieces/Cell.h"
#include "game/pieces/PieceBoard.h"

void FrozenCandySprite::playExplosionAnimation(const std::function<void()>& done) {
    if (_board) _board->setIceBroken();
    CandySprite::playExplosionAnimation(done);
}

bool FrozenCandySprite::spreadsFrom(const Cell* cell) {
    return cell && cell->_candy && cell->_candyId == CandyID::Ice && !cell->_isWired;
}

bool FrozenCandySprite::canFreeze(const Cell* cell) {
    return cell && !cell->_isHole && cell->_candy && !cell->_candy->_exploding && isNormalJewel(cell->_candyId) &&
           !cell->_isWired;
}
