// A kettle (71..76): hit by same-colour neighbours, it leaves a random piece of the changeable list in its cell.
#pragma once

#include "game/pieces/CandySprite.h"

class KettleCandySprite : public CandySprite {
public:
    bool explode(ExplosionReason reason, CandyAndTargetID byId) override;
    bool isExplodable() const override { return false; }
    /// Every explosion of its own colour beside it hits it, even several in one turn.
    bool takesNeighborHit(CandyAndTargetID byId, bool /*alreadyHit*/) const override {
        return isOwnColourExplosion(byId);
    }
};
