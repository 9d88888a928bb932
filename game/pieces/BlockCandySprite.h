// A block (111..115): an obstacle with one to five hits left (identifier − 110).
#pragma once

#include "game/pieces/CandySprite.h"

class BlockCandySprite : public CandySprite {
public:
    bool explode(ExplosionReason reason, CandyAndTargetID byId) override;
    bool isExplodableByNeighbor() const override { return true; }
    bool isExplodable() const override { return false; }
    bool isMovable() const override { return false; }
};
