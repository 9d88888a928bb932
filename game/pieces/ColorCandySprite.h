// A plain jewel of any group size (1..36), and any identifier without a class of its own.
#pragma once

#include "game/pieces/CandySprite.h"

class ColorCandySprite : public CandySprite {
public:
    bool isEffectiveToNeighbors() const override { return true; }
};
