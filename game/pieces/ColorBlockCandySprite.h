// A colour block (81..86): an obstacle broken by an explosion of its own colour next to it.
#pragma once

#include "game/pieces/CandySprite.h"

class ColorBlockCandySprite : public CandySprite {
public:
    bool explode(ExplosionReason reason, CandyAndTargetID byId) override;
    bool isExplodable() const override { return false; }
    bool isMovable() const override { return false; }
};
