// A colour block's hit: it breaks, and the hit always counts.
#include "game/pieces/ColorBlockCandySprite.h"

bool ColorBlockCandySprite::explode(ExplosionReason reason, CandyAndTargetID /*byId*/) {
    CandySprite::explode(reason, 0);
    return true;
}
