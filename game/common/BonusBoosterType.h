// The three bonus boosters a player may pick before a level, the piece each places, their icons.
#pragma once

#include "game/common/CandyAndTargetID.h"

enum class BonusBoosterType : int {
    None = 0,
    BonusRocket = 1,
    BonusBomb = 2,
    BonusColorCube = 3,
};

constexpr int kBonusBoosterTypeCount = 4;  // table size, including None

constexpr bool isValidBonusBooster(BonusBoosterType type) {
    return static_cast<int>(type) >= 1 && static_cast<int>(type) < kBonusBoosterTypeCount;
}

/// Icons, index = value.
extern const char* const szBonusBoosterSpriteNames[kBonusBoosterTypeCount];

/// The piece a selected bonus booster puts on the board at level start: a row rocket, a bomb, or
/// the colour cube of `color` (an allowed colour drawn by the caller); 0 for None.
constexpr CandyAndTargetID bonusBoosterPiece(BonusBoosterType type, int color) {
    switch (type) {
    case BonusBoosterType::BonusRocket: return CandyID::RowRocket;
    case BonusBoosterType::BonusBomb: return CandyID::Bomb;
    case BonusBoosterType::BonusColorCube: return CandyID::ColorCubeBase + color;
    default: return CandyID::None;
    }
}
