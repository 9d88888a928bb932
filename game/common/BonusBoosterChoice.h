// The bonus boosters chosen for one level start: the board places one piece for each.
#pragma once

#include "game/common/BonusBoosterType.h"

/// One flag per bonus booster (rocket, bomb, colour cube). The play scene fills it from what the
/// level-start dialog left in saved progress and hands it to the board, which fills itself by it.
struct BonusBoosterChoice {
    bool chosen[kBonusBoosterTypeCount - 1] = {};

    bool has(BonusBoosterType type) const {
        return isValidBonusBooster(type) && chosen[static_cast<int>(type) - 1];
    }
    void set(BonusBoosterType type, bool on) {
        if (isValidBonusBooster(type)) chosen[static_cast<int>(type) - 1] = on;
    }
};
