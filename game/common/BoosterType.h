// The five boosters used during play, with the texts of their purchase dialog and their icons.
#pragma once

enum class BoosterType : int {
    None = 0,
    Hammer = 1,
    Shuffler = 2,
    RowRocket = 3,
    ColumnRocket = 4,
    ColorCube = 5,
};

constexpr int kBoosterTypeCount = 6;  // table size, including None

constexpr bool isValidBooster(BoosterType type) {
    return static_cast<int>(type) >= 1 && static_cast<int>(type) < kBoosterTypeCount;
}

/// Names and descriptions shown by the booster purchase dialog, index = value.
extern const char* const szBoosterHindLabel1[kBoosterTypeCount];
extern const char* const szBoosterHindLabel2[kBoosterTypeCount];
/// Booster icons, index = value. `gBoostSpriteNames` is the same table under its other name.
extern const char* const szBoosterSprteNames[kBoosterTypeCount];
extern const char* const (&gBoostSpriteNames)[kBoosterTypeCount];
