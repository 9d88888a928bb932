// A block's hit: one strength less, and the last strength breaks it.
#include "game/pieces/BlockCandySprite.h"

bool BlockCandySprite::explode(ExplosionReason reason, CandyAndTargetID byId) {
    if (_type == CandyID::Block1 || !isBlock(_type)) return CandySprite::explode(reason, byId);
    showHitEffect();
    setType(_type - 1);
    return true;
}
