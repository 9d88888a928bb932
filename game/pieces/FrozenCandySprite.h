// Ice (130): made on the board at the end of turns; breaking it stops the spreading for that turn.
#pragma once

#include "game/pieces/CandySprite.h"

class FrozenCandySprite : public CandySprite {
public:
    void playExplosionAnimation(const std::function<void()>& done) override;
    bool isExplodableByNeighbor() const override { return true; }
    bool isExplodable() const override { return false; }
    bool isMovable() const override { return false; }
    void onTurnEnd(TurnEnd& turn) override { turn.iceStands = true; }

    /// Ice spreads from an ice piece that is not in a cage.
    static bool spreadsFrom(const Cell* cell);
    /// A cell ice may spread into: a plain jewel standing there, not exploding, not in a cage.
    static bool canFreeze(const Cell* cell);
};
