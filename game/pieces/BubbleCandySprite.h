// A bubble (127): a cover over a cell, popped by a tap explosion in the cell.
#pragma once

#include "game/pieces/CandySprite.h"

class BubbleCandySprite : public CandySprite {
public:
    void updateImage() override;
    bool isFixed() const override { return true; }
    bool isExplodable() const override { return false; }
    bool isMovable() const override { return false; }
};
