// A circle (129): a piece that neighbours' explosions also hit.
#pragma once

#include "game/pieces/CandySprite.h"

class CircleCandySprite : public CandySprite {
public:
    void updateImage() override;
    bool isExplodableByNeighbor() const override { return true; }
};
