// Ice breaking: it stops the ice from spreading at the end of this turn.
#include "game/pieces/FrozenCandySprite.h"

#include "game/pieces/PieceBoard.h"

void FrozenCandySprite::playExplosionAnimation(const std::function<void()>& done) {
    if (_board) _board->setIceBroken();
    CandySprite::playExplosionAnimation(done);
}
