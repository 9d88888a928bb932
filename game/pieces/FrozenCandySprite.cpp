// Ice breaking: it stops the ice from spreading at the end of this turn.
#include "game/pieces/FrozenCandySprite.h"

#include "game/board/Board.h"

void FrozenCandySprite::playExplosionAnimation(const std::function<void()>& done) {
    if (_board) _board->_iceBrokenThisTurn = true;
    CandySprite::playExplosionAnimation(done);
}
