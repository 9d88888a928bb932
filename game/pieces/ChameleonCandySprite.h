// A chameleon (101..106): a jewel that takes a new allowed colour at the end of every turn.
#pragma once

#include "game/pieces/CandySprite.h"

class ChameleonCandySprite : public CandySprite {
public:
    bool isEffectiveToNeighbors() const override { return true; }
    void onTurnEnd(TurnEnd& turn) override {
        if (_cell == turn.cell) turn.replaceWith = CandyID::ChameleonBase + drawAllowedColor(turn.colorMask);
    }
};
