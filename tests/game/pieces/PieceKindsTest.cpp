// The kind table: the rows cover the identifiers without gaps or overlaps where the numbering says
// so, what the level file may place and the refill bring in, and the two image tables.
#include "game/pieces/PieceKinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every identifier that names a piece, and only those.
TEST(PieceKinds, PieceIdentifiers) {
    struct Case {
        CandyAndTargetID id;
        bool piece;
    };
    const Case cases[] = {
        {0, false},   {1, true},    {6, true},    {7, false},   {10, false},  {36, true},   {46, true},
        {91, true},   {96, true},   {97, false},  {101, true},  {106, true},  {107, false}, {110, false},
        {111, true},  {115, true},  {116, false}, {120, false}, {121, true},  {136, true},  {144, true},
        {145, false}, {149, false}, {151, false}, {152, false}, {-1, false},  {1000, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPieceId(c.id), c.piece) << c.id;
}

TEST(PieceKinds, RowsNameTheirIdentifiersInOrder) {
    CandyAndTargetID previous = -1;
    for (const PieceKind* kind = pieceKindsBegin(); kind != pieceKindsEnd(); ++kind) {
        SCOPED_TRACE(kind->name);
        EXPECT_GT(kind->first, previous);
        EXPECT_LE(kind->first, kind->last);
        for (CandyAndTargetID id = kind->first; id <= kind->last; ++id) EXPECT_EQ(findPieceKind(id), kind);
        // A row that names no piece has no class, and the refill never brings it in.
        EXPECT_EQ(kind->make != nullptr, kind->piece);
        if (!kind->piece) {
            EXPECT_FALSE(kind->refill);
        }
        previous = kind->last;
    }
    EXPECT_EQ(findPieceKind(116), nullptr);
    EXPECT_EQ(findPieceKind(152), nullptr);
    EXPECT_STREQ(findPieceKind(CandyID::KettleBase + 3)->name, "kettle");
}

// The refill may bring in any piece that stands in one cell and leaves the board again.
TEST(PieceKinds, RefillKinds) {
    for (CandyAndTargetID id : {1, 41, 51, 61, 71, 81, 101, 111, 121, 124, 129, 130, 131, 137, 139, 142, 144})
        EXPECT_TRUE(findPieceKind(id)->refill) << id;
    for (CandyAndTargetID id : {91, 96, 127, 128, 135, 136, 141}) EXPECT_FALSE(findPieceKind(id)->refill) << id;
}

TEST(PieceKinds, ImageNames) {
    const std::string candy = "images/plist/candy/";
    struct NameCase {
        CandyAndTargetID id;
        std::string piece, target;
    };
    const NameCase cases[] = {
        {0, candy + "transparent_candy_sprite.png", candy + "transparent_candy_sprite.png"},
        {1, candy + "candy_1_1.png", candy + "candy_1_1.png"},
        {16, candy + "candy_2_6.png", candy + "candy_2_6.png"},
        {34, candy + "candy_4_4.png", candy + "candy_4_4.png"},
        {46, candy + "candy_rubic_6.png", candy + "candy_rubic_6.png"},
        {51, "effect/candy_Init_Beaker_1.csb", candy + "candy_5_1.png"},
        {56, "effect/candy_Init_Beaker_6.csb", candy + "candy_5_6.png"},
        {63, candy + "candy_8_3.png", candy + "candy_8_3.png"},
        {72, candy + "candy_9_2.png", candy + "candy_9_2.png"},
        {85, candy + "candy_7_5.png", candy + "candy_7_5.png"},
        {95, candy + "candy_10_5.png", candy + "candy_10_5.png"},
        {106, candy + "candy_11_6.png", candy + "candy_11_6.png"},
        {113, candy + "candy_block_3.png", candy + "candy_block_3.png"},
        {134, candy + "candy_6_4.png", candy + "candy_6_4.png"},
        {143, candy + "candy_shell_opened.png", candy + "candy_shell_opened.png"},
        {147, "images/plist/candy_goal/goal_candy_8_1.png", "images/plist/candy_goal/goal_candy_8_1.png"},
        {151, "images/plist/candy_goal/goal_candy_rubic.png", "images/plist/candy_goal/goal_candy_rubic.png"},
        {7, "", ""}, {50, "", ""}, {110, "", ""}, {116, "", ""}, {120, "", ""},
        {-1, "", ""}, {152, "", ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        EXPECT_EQ(getCandySpriteName(c.id), c.piece);
        EXPECT_EQ(getTargetSpriteName(c.id), c.target);
    }
}

TEST(PieceKinds, EveryNamedPieceHasAnImageAndTheGapsHaveNone) {
    for (int id = 0; id < CandyID::Count; ++id) {
        bool inGap = id != 0 && id <= 110 && (id % 10 == 0 || id % 10 >= 7);
        inGap = inGap || (id >= 116 && id <= 120);
        EXPECT_EQ(szCandySpriteNames[id].empty(), inGap) << id;
        // The tables differ only at the beakers.
        if (!isBeaker(id)) {
            EXPECT_STREQ(szCandySpriteNames[id].c_str(), gTargetSpriteNames[id].c_str()) << id;
        }
    }
}

}  // namespace
