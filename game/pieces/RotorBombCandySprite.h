// A row rocket (124), a column rocket (125) or a bomb (126).
#pragma once

#include "game/pieces/CandySprite.h"

class RotorBombCandySprite : public CandySprite {
public:
};
