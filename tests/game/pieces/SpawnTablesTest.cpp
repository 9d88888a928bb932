// The spawn pool's tables: effect files, the effect of each explosion kind and piece, booster
// effects and animation layouts.
#include "game/pieces/SpawnManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tests check plain lookup functions, with no pool, scene or content files needed. An
// explosion is looked up in two steps: its kind and piece give an effect number, and the number
// gives a file name. This helper joins the two, so the explosion table can be written directly in
// file names. At each step, nothing to show is an ordinary result: number 0 from the first and an
// empty string, not null, from the second. Booster effects share the same numbers, while animation
// layouts have a lookup of their own.
std::string explosionFile(int animType, CandyAndTargetID id) {
    return effectFileName(explosionEffectNumber(static_cast<ExplosionAnimType>(animType), id));
}

// One row of the table below. The kind is a plain int so that rows can also hold values that
// should show nothing, and an empty file means no effect.
struct ExplosionCase {
    int animType;
    CandyAndTargetID id;
    const char* file;
};

// With kind 1 the piece decides, but its id is not always the effect number: piece 95 shows
// Candy_1_5 although number 93 names a Candy_10 file, and piece 145 shows nothing although number
// 145 names the cross. Kind 2 gives piece 23 its own effect and piece 51 none. Kind 9 shows the
// cross for piece 5 and for dish 135 alike. Kinds 12, 13, 14, 16, 17 and 18 show Candy_1_1, even
// for piece 44.
const ExplosionCase kExplosionCases[] = {
    {1, 23, "effect/efx_die_Candy_1_3.csb"},
    {1, 4, "effect/efx_die_Candy_1_4.csb"},
    {1, 95, "effect/efx_die_Candy_1_5.csb"},
    {1, 42, "effect/efx_die_Rubic_yellow.csb"},
    {1, 46, "effect/efx_die_Rubic_orange.csb"},
    {1, 51, "effect/efx_die_Candy_5_1.csb"},
    {1, 66, "effect/efx_die_Candy_8_6.csb"},
    {1, 72, "effect/efx_die_Candy_9_2.csb"},
    {1, 83, "effect/efx_die_Candy_7_3.csb"},
    {1, 104, "effect/efx_die_Candy_11_4.csb"},
    {1, 111, "effect/efx_die_Block1.csb"},
    {1, 115, "effect/efx_die_Block5.csb"},
    {1, 121, "effect/efx_die_gleam.csb"},
    {1, 123, "effect/efx_die_gleam.csb"},
    {1, 137, "effect/efx_die_gleam.csb"},
    {1, 138, "effect/efx_die_gleam.csb"},
    {1, 124, "effect/efx_die_RotorH.csb"},
    {1, 125, "effect/efx_die_RotorV.csb"},
    {1, 126, "effect/efx_die_Bomb.csb"},
    {1, 127, "effect/efx_die_bubble.csb"},
    {1, 143, "effect/efx_die_bubble.csb"},
    {1, 144, "effect/efx_die_bubble.csb"},
    {1, 128, "effect/efx_die_Wired.csb"},
    {1, 129, "effect/efx_die_circle.csb"},
    {1, 130, "effect/efx_die_Ice.csb"},
    {1, 135, "effect/efx_die_Dish.csb"},
    {1, 136, "effect/efx_die_Dish.csb"},  // both dish states show the dish effect
    {1, 139, "effect/efx_die_Kettle.csb"},
    {1, 140, "effect/efx_die_Kettle_1.csb"},
    {1, 133, ""},  // a drop explodes without an effect
    {1, 141, ""},  // so does a purse
    {1, 142, ""},
    {1, 0, ""},
    {1, 7, ""},
    {1, 145, ""},
    {2, 23, "effect/efx_die_Candy_1_3.csb"},
    {2, 51, ""},
    {3, 5, "effect/efx_die_RotorH.csb"},
    {4, 5, "effect/efx_die_RotorV.csb"},
    {5, 5, "effect/efx_die_Bomb.csb"},
    {9, 5, "effect/efx_die_cross.csb"},
    {9, 135, "effect/efx_die_cross.csb"},
    {10, 5, "effect/efx_BigBomb.csb"},
    {11, 5, "effect/efx_bigcross.csb"},
    {12, 5, "effect/efx_die_Candy_1_1.csb"},
    {13, 44, "effect/efx_die_Candy_1_1.csb"},
    {14, 5, "effect/efx_die_Candy_1_1.csb"},
    {16, 5, "effect/efx_die_Candy_1_1.csb"},
    {17, 5, "effect/efx_die_Candy_1_1.csb"},
    {18, 5, "effect/efx_die_Candy_1_1.csb"},
    {0, 5, ""},
    {6, 5, ""},
    {7, 5, ""},
    {8, 5, ""},
    {15, 5, ""},
    {19, 5, ""},
};

TEST(SpawnTables, EachExplosionKindAndPieceShowsItsEffect) {
    for (const ExplosionCase& c : kExplosionCases) {
        SCOPED_TRACE("kind " + std::to_string(c.animType) + ", piece " + std::to_string(c.id));
        // The helper returns a std::string, so this compares the characters and not two pointers.
        EXPECT_EQ(explosionFile(c.animType, c.id), c.file);
    }
}

TEST(SpawnTables, EffectFilesByNumber) {
    // Numbers 16 and 31 both lead to Candy_1 files, so the tens digit does not always pick the
    // file. Numbers 131 to 142 in this list name still images, not effect layouts; 136 is a dish
    // picture here, while exploding piece 136 shows the dish effect.
    const std::pair<int, const char*> cases[] = {
        {0, ""},
        {7, ""},
        {16, "effect/efx_die_Candy_1_6.csb"},
        {31, "effect/efx_die_Candy_1_1.csb"},
        {93, "effect/efx_die_Candy_10_3.csb"},
        {131, "candy_6_1.png"},
        {134, "candy_6_4.png"},
        {136, "candy_dish_1.png"},
        {141, "candy_purse.png"},
        {142, "candy_purse_1.png"},
        {145, "effect/efx_die_cross.csb"},
        {146, "effect/efx_bigcross.csb"},
        {147, "effect/efx_BigBomb.csb"},
        {148, "effect/efx_booster_hammer.csb"},
        {149, ""},
        {150, ""},
        {-1, ""},
    };
    // Both sides are C strings, so the contents have to be compared. An empty name also differs
    // from null here: a lookup that returned null would fail the rows that expect "".
    for (const auto& [number, file] : cases) EXPECT_STREQ(effectFileName(number), file) << number;
}

// The rockets reuse numbers 124 and 125, whose files are also what explosion kinds 3 and 4 show.
// Number 0 stands for no effect, as its file name is empty.
TEST(SpawnTables, BoosterEffects) {
    EXPECT_EQ(boosterUseEffectNumber(BoosterType::Hammer), 148);
    EXPECT_EQ(boosterUseEffectNumber(BoosterType::RowRocket), 124);
    EXPECT_EQ(boosterUseEffectNumber(BoosterType::ColumnRocket), 125);
    EXPECT_EQ(boosterUseEffectNumber(BoosterType::Shuffler), 0);
    EXPECT_EQ(boosterUseEffectNumber(BoosterType::ColorCube), 0);
    EXPECT_EQ(boosterUseEffectNumber(BoosterType::None), 0);
}

TEST(SpawnTables, AnimationLayouts) {
    EXPECT_STREQ(animationSpriteFile(AnimationSpriteType::DropBox), "effect/efx_DropBox.csb");
    EXPECT_STREQ(animationSpriteFile(AnimationSpriteType::RaccoonNormal), "effect/efx_ani_Raccoon_normal.csb");
    EXPECT_STREQ(animationSpriteFile(AnimationSpriteType::RaccoonSpecial), "effect/efx_ani_Raccoon_special.csb");
    EXPECT_STREQ(animationSpriteFile(AnimationSpriteType::Wave), "effect/wave_effect.csb");
    EXPECT_STREQ(animationSpriteFile(AnimationSpriteType::TopLevelMark), "effect/markTopLevel.csb");
    // The values 0 and 6 are cast in because no enumerator used here stands for them; each must
    // give an empty name, not a null pointer.
    EXPECT_STREQ(animationSpriteFile(static_cast<AnimationSpriteType>(0)), "");
    EXPECT_STREQ(animationSpriteFile(static_cast<AnimationSpriteType>(6)), "");
}

}  // namespace
