// The five-leaf fan (138): breaks after explosions of five different colours next to it.
#pragma once

#include "game/pieces/FanCandySprite.h"

class FanFiveCandySprite : public FanCandySprite<5> {
protected:
    const char* layoutName() const override { return "effect/candy_Init_Fan5.csb"; }
};
