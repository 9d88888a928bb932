// A purse: 141 never breaks and gives off a coin per hit while a purse target needs one; 142 dies.
#pragma once

#include "game/pieces/CandySprite.h"

class PurseCandySprite : public CandySprite {
public:
    bool explode(ExplosionReason reason, CandyAndTargetID byId) override;
    bool isExplodableByNeighbor() const override { return true; }
    bool isExplodable() const override { return false; }
    bool isMovable() const override { return false; }
};
