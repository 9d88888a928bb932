// Identifier predicates, colours, target matching and the booster tables.
#include "game/common/BonusBoosterType.h"
#include "game/common/BoosterType.h"
#include "game/common/CandyAndTargetID.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One identifier with the answers expected from getCandyColor and the four predicates. Colour 0
// means the piece has none.
struct IdCase {
    CandyAndTargetID id;
    int color;
    bool normal, grouping, special, rocket;
};

// One row per family edge, plus the ids between families that name nothing.
const IdCase kIdCases[] = {
    // id  colour normal grouping special rocket
    {0, 0, false, false, false, false},     {1, 1, true, true, false, false},
    {6, 6, true, true, false, false},       {7, 0, true, true, false, false},
    {11, 1, true, true, false, false},      {16, 6, true, true, false, false},
    {21, 1, true, true, false, false},      {34, 4, true, true, false, false},
    {36, 6, true, true, false, false},      {37, 0, false, false, false, false},
    {40, 0, false, false, false, false},    {41, 1, false, false, true, false},
    {46, 6, false, false, true, false},     {47, 0, false, false, false, false},
    {51, 1, false, true, false, false},     {56, 6, false, true, false, false},
    {57, 0, false, false, false, false},    {61, 1, false, true, false, false},
    {66, 6, false, true, false, false},     {71, 1, false, false, false, false},
    {86, 6, false, false, false, false},    {95, 5, false, false, false, false},
    {101, 1, false, true, false, false},    {106, 6, false, true, false, false},
    {107, 0, false, false, false, false},   {111, 0, false, false, false, false},
    {115, 0, false, false, false, false},   {121, 0, false, false, false, false},
    {123, 0, false, false, false, false},   {124, 0, false, false, true, true},
    {125, 0, false, false, true, true},     {126, 0, false, false, true, false},
    {127, 0, false, false, false, false},   {144, 0, false, false, false, false},
    {151, 0, false, false, false, false},
};

// Checks each predicate separately, because none follows from another. Id 7 is a normal jewel that
// groups yet has no colour; 51 and 61 group without being jewels; 41 has a colour and is special
// but does not group; 71, 86 and 95 have a colour and satisfy no predicate. Rockets are just 124
// and 125 here, while 126 is special without being a rocket.
TEST(CandyAndTargetID, PredicatesAndColours) {
    for (const IdCase& c : kIdCases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        EXPECT_EQ(getCandyColor(c.id), c.color);
        EXPECT_EQ(isNormalJewel(c.id), c.normal);
        EXPECT_EQ(isColoredForGrouping(c.id), c.grouping);
        EXPECT_EQ(isSpecialPiece(c.id), c.special);
        EXPECT_EQ(isRocket(c.id), c.rocket);
    }
}

// One question put to candyMatchesTarget. The order of the two ids matters: piece 122 counts
// toward target 121, but piece 121 does not count toward target 122.
struct MatchCase {
    CandyAndTargetID candy, target;
    bool matches;
};

// Some targets accept a whole family and others a single colour: pieces 51 and 56 both count
// toward 145, but target 51 accepts 51 and refuses 52. Among 121 to 123, piece 122 counts toward
// all three targets, while 121 and 123 count just toward their own. The pairs 135/136, 139/140,
// 141/142 and 143/144 match in both directions, but 137 does not match 138. Target 149 refuses
// each of the four pieces tried on it.
const MatchCase kMatchCases[] = {
    // jewels of one colour, any group size, count toward a jewel target of that colour
    {1, 1, true},    {11, 1, true},   {21, 1, true},   {31, 1, true},  {2, 1, false},
    {3, 13, true},   {13, 13, true},  {23, 13, true},  {33, 13, true}, {34, 13, false},
    {41, 1, false},  {51, 1, false},  // a cube or beaker is no jewel
    {95, 95, true},  {95, 5, false},  {5, 95, false},
    {51, 145, true}, {56, 145, true}, {51, 51, true},  {52, 51, false},
    {124, 150, true}, {125, 150, true}, {126, 150, false}, {126, 126, true},
    {41, 151, true}, {46, 151, true}, {61, 147, true}, {66, 147, true},
    {71, 148, true}, {76, 148, true}, {81, 146, true}, {86, 146, true},
    {111, 111, true}, {115, 111, true}, {113, 113, true}, {113, 112, false},
    {121, 121, true}, {121, 122, false}, {121, 123, false},
    {122, 121, true}, {122, 122, true}, {122, 123, true}, {123, 123, true}, {123, 121, false},
    {139, 140, true}, {140, 139, true}, {141, 142, true}, {142, 141, true},
    {143, 144, true}, {144, 143, true}, {135, 136, true}, {136, 135, true},
    {127, 127, true}, {130, 130, true}, {137, 138, false},
    {1, 149, false}, {124, 149, false}, {51, 149, false}, {126, 151, false},
};

// The trace names both ids, since a failed comparison by itself would show just two booleans.
TEST(CandyAndTargetID, TargetMatching) {
    for (const MatchCase& c : kMatchCases) {
        SCOPED_TRACE("piece " + std::to_string(c.candy) + " target " + std::to_string(c.target));
        EXPECT_EQ(candyMatchesTarget(c.candy, c.target), c.matches);
    }
}

// Colour n is allowed by bit n - 1 of the mask: mask 1 allows colour 1, and mask 32 (1 << 5)
// allows colour 6. Colours 0 and 7 lie outside the range 1 to 6 and are refused even under the
// full mask.
TEST(CandyAndTargetID, ColourMaskAndNames) {
    EXPECT_STREQ(szColorNames[0], "");
    EXPECT_STREQ(szColorNames[3], "Blue_");
    EXPECT_STREQ(szColorNames[6], "Orange_");
    EXPECT_TRUE(isColorAllowed(1, 1));
    EXPECT_FALSE(isColorAllowed(1, 2));
    EXPECT_TRUE(isColorAllowed(32, 6));
    EXPECT_TRUE(isColorAllowed(kAllColorsMask, 4));
    EXPECT_FALSE(isColorAllowed(kAllColorsMask, 0));
    EXPECT_FALSE(isColorAllowed(kAllColorsMask, 7));
    EXPECT_FALSE(maskAllowsAnyColor(0));
    // Bit 64 would stand for a colour 7, so a mask with nothing else set allows no colour, just
    // like an empty mask.
    EXPECT_FALSE(maskAllowsAnyColor(64));
    EXPECT_TRUE(maskAllowsAnyColor(16));
}

// Pins positions as well as contents: an entry inserted or removed in the list shifts those after
// it and fails at least one of these samples, unless it comes after index 31.
TEST(CandyAndTargetID, ChangeableListOrder) {
    EXPECT_EQ(changleableCandyID[0], 1);
    EXPECT_EQ(changleableCandyID[4], 41);
    EXPECT_EQ(changleableCandyID[22], 124);
    EXPECT_EQ(changleableCandyID[25], 139);
    EXPECT_EQ(changleableCandyID[31], 115);
}

// The text and icon tables are indexed by the enumerator's numeric value, so reordering the enum
// without reordering the tables would pair a booster with another one's text or icon.
TEST(BoosterTables, TextsIconsAndBonusPieces) {
    EXPECT_STREQ(szBoosterHindLabel1[static_cast<int>(BoosterType::RowRocket)], "Fire rocket row");
    EXPECT_STREQ(szBoosterHindLabel2[static_cast<int>(BoosterType::Shuffler)],
                 "Shuffling all jewels on the board!");
    EXPECT_STREQ(szBoosterSprteNames[static_cast<int>(BoosterType::Hammer)],
                 "images/plist/dialog2/item_hammer.png");
    // Compares addresses, not strings: both names must refer to the same array, so that the two
    // cannot drift apart.
    EXPECT_EQ(&gBoostSpriteNames[0], &szBoosterSprteNames[0]);
    EXPECT_STREQ(szBonusBoosterSpriteNames[0], "images/plist/dialog2/item_none.png");
    // The 3 passed in shows up in the cube's id, 40 + 3 = 43, which belongs to the coloured family
    // 41 to 46. The rocket and the bomb give 124 and 126, pieces without a colour.
    EXPECT_EQ(bonusBoosterPiece(BonusBoosterType::BonusRocket, 3), 124);
    EXPECT_EQ(bonusBoosterPiece(BonusBoosterType::BonusBomb, 3), 126);
    EXPECT_EQ(bonusBoosterPiece(BonusBoosterType::BonusColorCube, 3), 43);
    EXPECT_FALSE(isValidBooster(BoosterType::None));
    EXPECT_TRUE(isValidBooster(BoosterType::ColorCube));
    // A cast can put a number into the enum that no booster has, so the validity checks must
    // refuse 6 here and 4 for the bonus boosters.
    EXPECT_FALSE(isValidBooster(static_cast<BoosterType>(6)));
    EXPECT_FALSE(isValidBonusBooster(static_cast<BonusBoosterType>(4)));
}

}  // namespace
