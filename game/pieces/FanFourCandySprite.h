// The four-leaf fan (137): breaks after explosions of four different colours next to it.
#pragma once

#include "game/pieces/FanCandySprite.h"

class FanFourCandySprite : public FanCandySprite<4> {
protected:
    const char* layoutName() const override { return "effect/candy_Init_Fan4.csb"; }
};
