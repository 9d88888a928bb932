// A dish (135, 136): one piece over a 2 by 2 square of cells that sends one plate to the target
// bar per hit and breaks after ten.
#pragma once

#include "game/pieces/CandySprite.h"

class DishCandySprite : public CandySprite {
public:
    static constexpr int kPlateCount = 10;

    /// Ten plates, then the base initialisation.
    bool initWithType(CandyAndTargetID id, PieceBoard* board) override;
    /// Loses a plate (false once none is left), shows the rest, sends a plate to a dish target
    /// still in need, and dies with the last one.
    bool explode(ExplosionReason reason, CandyAndTargetID byId) override;
    /// 135: the dish layout with its plates; 136: the still image.
    void updateImage() override;
    /// Leaves all four cells of its square; never flies to the target bar itself.
    void onDeath(bool unused, bool keepCell) override;
    bool isExplodableByNeighbor() const override { return true; }
    bool isExplodable() const override { return false; }
    bool takesHammer() const override { return false; }
    bool isMovable() const override { return false; }

    /// Children of the dish layout, not owned; null for the still image.
    engine::Sprite* _plateSprites[kPlateCount] = {};
    int _plates = kPlateCount;
};
