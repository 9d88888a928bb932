// A shell: always starts closed (144); the first hit opens it (143), the second breaks it.
#pragma once

#include "game/pieces/CandySprite.h"

class ShellCandySprite : public CandySprite {
public:
    bool initWithType(CandyAndTargetID id, PieceBoard* board) override;
    bool explode(ExplosionReason reason, CandyAndTargetID byId) override;
    bool isExplodableByNeighbor() const override { return true; }
    bool isExplodable() const override { return false; }
};
