// A beaker's hit: the base hit, without passing on who caused it.
#include "game/pieces/BeakerCandySprite.h"

bool BeakerCandySprite::explode(ExplosionReason reason, CandyAndTargetID /*byId*/) {
    return CandySprite::explode(reason, 0);
}
