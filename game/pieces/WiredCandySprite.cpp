// A wire cage's hit: it frees the piece under it and goes.
#include "game/pieces/WiredCandySprite.h"

#include "game/pieces/Cell.h"

bool WiredCandySprite::explode(ExplosionReason reason, CandyAndTargetID byId) {
    if (_dead) return false;
    if (_cell) _cell->_isWired = false;
    return CandySprite::explode(reason, byId);
}
