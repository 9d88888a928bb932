// A colour cube (41..46): the special piece made from a group of nine or more.
#pragma once

#include "game/pieces/CandySprite.h"

class RubicCandySprite : public CandySprite {
public:
    bool isEffectiveToNeighbors() const override { return true; }
};
