// A colour block (81..86): an obstacle broken by an explosion of its own colour next to it.
#pragma once

#include "game/pieces/CandySprite.h"

class ColorBlockCandySprite : public CandySprite {
public:
    bool explode(ExplosionReason reason, CandyAndTargetID byId) override;
    bool isExplodable() const override { return false; }
    /// Every explosion of its own colour beside it hits it, even several in one turn.
    bool takesNeighborHit(CandyAndTargetID byId, bool /*alreadyHit*/) const override {
        return isOwnColourExplosion(byId);
    }
    bool isMovable() const override { return false; }
};
