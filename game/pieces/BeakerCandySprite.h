// A beaker (51..56): a coloured piece with an animated image that raises the water when it goes.
#pragma once

#include "game/pieces/CandySprite.h"

class BeakerCandySprite : public CandySprite {
public:
    bool explode(ExplosionReason reason, CandyAndTargetID byId) override;
    bool isEffectiveToNeighbors() const override { return true; }
};
