// A carafe: 140 is full and empties into 139 at the first hit; 139 breaks at the next.
#pragma once

#include "game/pieces/CandySprite.h"

class CarafeCandySprite : public CandySprite {
public:
    bool explode(ExplosionReason reason, CandyAndTargetID byId) override;
    bool isExplodable() const override { return false; }
};
