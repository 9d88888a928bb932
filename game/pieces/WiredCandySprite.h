// A wire cage (128): a cover that keeps the piece under it from being tapped until it is hit.
#pragma once

#include "game/pieces/CandySprite.h"

class WiredCandySprite : public CandySprite {
public:
    bool explode(ExplosionReason reason, CandyAndTargetID byId) override;
    bool isFixed() const override { return true; }
    bool isExplodable() const override { return false; }
    bool isMovable() const override { return false; }
};
