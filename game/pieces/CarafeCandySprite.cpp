// A carafe's hit: a full carafe empties, an empty one breaks.
#include "game/pieces/CarafeCandySprite.h"

bool CarafeCandySprite::explode(ExplosionReason reason, CandyAndTargetID byId) {
    if (_type == CandyID::CarafeFull) {
        setType(CandyID::Carafe);
        return true;
    }
    return CandySprite::explode(reason, byId);
}
