// Ice (130): made on the board at the end of turns; breaking it stops the spreading for that turn.
#pragma once

#include "game/pieces/CandySprite.h"

class FrozenCandySprite : public CandySprite {
public:
    void playExplosionAnimation(const std::function<void()>& done) override;
    bool isExplodableByNeighbor() const override { return true; }
    bool isExplodable() const override { return false; }
    bool isMovable() const override { return false; }
};
