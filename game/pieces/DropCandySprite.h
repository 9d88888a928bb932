// A drop (131..134): never tapped or exploded; collected when it reaches a drop exit.
#pragma once

#include "game/pieces/CandySprite.h"

class DropCandySprite : public CandySprite {
public:
    bool isExplodable() const override { return false; }
    bool isExplodableBySpecialItem() const override { return false; }
    bool takesHammer() const override { return false; }
};
