// A diamond (121..123): 123 cracks into 122 when hit; 121 and 122 leave for the target bar.
#pragma once

#include "game/pieces/CandySprite.h"

class DiamondCandySprite : public CandySprite {
public:
    bool explode(ExplosionReason reason, CandyAndTargetID byId) override;
    bool isEffectiveToNeighbors() const override { return true; }
};
