// Reading levels from the level file, cell decoding, and a level's counters and random draws.
#include "engine/base/Random.h"
#include "game/board/LevelManager.h"
#include "game/common/Math.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Opens the file in binary mode so that its bytes reach the parser unchanged on every platform. A
// file that cannot be opened gives an empty string, which loadFromText refuses, so the fixture's
// SetUp fails at once.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(GLEAMORA_TEST_FIXTURES) + "/levels/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Holds a catalogue loaded from decoding.json. A test asks for a level by its number, and
// stderrText then holds what building that level printed. Each call overwrites it, so check the
// text before asking for another level.
class DecodingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(catalogue.loadFromText(readFixture("decoding.json"), "decoding.json"));
        stderrText = ::testing::internal::GetCapturedStderr();
    }
    // Takes a number from 1 and builds a new Level that the caller owns. Changes to it, as in the
    // reset test, do not reach the catalogue.
    std::unique_ptr<Level> level(int number) {
        ::testing::internal::CaptureStderr();
        auto built = catalogue.getLevel(number - 1);
        stderrText = ::testing::internal::GetCapturedStderr();
        return built;
    }
    LevelManager catalogue;
    std::string stderrText;
};

TEST_F(DecodingFixture, FieldsTargetsAndCounters) {
    EXPECT_EQ(catalogue.getLevelCount(), 4);
    auto l = level(1);
    ASSERT_TRUE(l);
    EXPECT_EQ(stderrText, "");
    EXPECT_EQ(l->mLevelNumber, 1);
    EXPECT_EQ(l->mHeight, 3);
    EXPECT_EQ(l->mWidth, 3);
    EXPECT_EQ(l->mMoveCount, 10);
    EXPECT_EQ(l->mMovesLeft, 10);
    EXPECT_EQ(l->mColorMask, 7);
    EXPECT_EQ(l->mScores[0], 100);
    EXPECT_EQ(l->mScores[2], 300);
    EXPECT_EQ(l->mLevelCandySource, 147);
    EXPECT_EQ(l->mWaterHeight, 2);
    // Counts of 0 or less are no targets; the others keep file order.
    ASSERT_EQ(l->mTargetCount, 2);
    EXPECT_EQ(l->mTargets[0].target, 1);
    EXPECT_EQ(l->mTargets[0].count, 10);
    EXPECT_EQ(l->mTargets[1].target, 145);
    EXPECT_EQ(l->mTargets[1].count, 3);
    // The targets exist twice: mTargets keeps what the file asked for and mRemaining counts down
    // during play. They start out equal, and the unused slots have a count of 0.
    EXPECT_EQ(l->mRemaining[1].target, 145);
    EXPECT_EQ(l->mRemaining[1].count, 3);
    EXPECT_EQ(l->mRemaining[2].count, 0);
    EXPECT_FALSE(l->mFailed);
    EXPECT_EQ(l->mStar, 0);
    EXPECT_FALSE(l->isSuccess());
}

TEST_F(DecodingFixture, CellsDecodeBothValues) {
    auto l = level(1);
    const Cell& hole21 = l->mCells[0][0];
    EXPECT_TRUE(hole21._isHole);
    EXPECT_EQ(hole21._cellValue, 21);  // a hole for play, but the border drawing wants exactly 1
    EXPECT_TRUE(l->mCells[0][2]._isHole);
    EXPECT_EQ(l->mCells[0][2]._cellValue, 1);
    EXPECT_TRUE(l->mCells[1][0]._isMarked);
    const Cell& exit = l->mCells[1][1];
    EXPECT_TRUE(exit._isDropExit);
    EXPECT_EQ(exit._cellGroup, 1);
    EXPECT_EQ(exit._cellTag, 23);
    EXPECT_EQ(exit._row, 1);
    EXPECT_EQ(exit._col, 1);
    EXPECT_TRUE(l->mCells[2][1]._isDropExit);

    const Cell& bubbled = l->mCells[0][1];  // 6005: purple jewel under two bubble covers
    EXPECT_EQ(bubbled._candyId, 5);
    EXPECT_EQ(bubbled._bubbleCount, 2);
    EXPECT_FALSE(bubbled._isWired);
    const Cell& caged = l->mCells[1][1];  // 10000: a random jewel in a wire cage
    EXPECT_EQ(caged._candyId, 0);
    EXPECT_TRUE(caged._isWired);
    const Cell& both = l->mCells[1][2];  // 13002: yellow, bubble, cage
    EXPECT_EQ(both._candyId, 2);
    EXPECT_EQ(both._bubbleCount, 1);
    EXPECT_TRUE(both._isWired);
    EXPECT_EQ(l->mCells[2][0]._candyId, 62);  // a time bomb with countdown 2
    EXPECT_EQ(l->mCells[2][0]._bombTime, 2);
    EXPECT_EQ(l->mCells[2][1]._bombTime, 0);  // 62 alone: the default countdown
    EXPECT_EQ(l->mCells[2][2]._bubbleCount, 3);
    EXPECT_EQ(l->mCells[2][2]._candyId, 1);  // 9001: a red jewel under three bubbles
    // Row 9, column 8 is far outside this 3 by 3 level. It still gets its row and column and is no
    // hole, so a cell beyond the level's size can be read.
    EXPECT_FALSE(l->mCells[9][8]._isHole);
    EXPECT_EQ(l->mCells[9][8]._row, 9);
    EXPECT_EQ(l->mCells[9][8]._col, 8);
}

TEST_F(DecodingFixture, NoPositiveTargetsIsAnImmediateSuccess) {
    auto l = level(2);
    EXPECT_EQ(l->mTargetCount, 0);
    // Success means that no target has anything left. With no targets that holds before the first
    // move.
    EXPECT_TRUE(l->isSuccess());
}

TEST_F(DecodingFixture, ShortArraysAndMissingKeysReadAsZero) {
    auto l = level(3);
    EXPECT_EQ(l->mMoveCount, 0);
    // A missing "color" reads as 0, a mask that allows no colour. The level is still built, and
    // the message names the level and the value.
    EXPECT_EQ(l->mColorMask, 0);
    EXPECT_NE(stderrText.find("level 3: \"color\" 0 allows none"), std::string::npos) << stderrText;
    EXPECT_EQ(l->mCells[0][1]._cellValue, 1);
    EXPECT_EQ(l->mCells[0][2]._cellValue, 0);
    EXPECT_TRUE(l->mCells[1][0]._isDropExit);
    EXPECT_EQ(l->mCells[5][5]._cellValue, 0);
    // 7 names no piece: reported with its cell, and read as 0.
    EXPECT_EQ(l->mCells[0][2]._candyId, 0);
    EXPECT_NE(stderrText.find("level 3: the candy value 7 at row 1, column 3 names no piece"), std::string::npos)
        << stderrText;
    EXPECT_EQ(l->mCells[1][0]._candyId, 0);
    EXPECT_EQ(l->mScores[0], 50);
    EXPECT_EQ(l->mScores[1], 0);
    EXPECT_EQ(l->mTargetCount, 1);
    EXPECT_EQ(l->mLevelCandySource, 0);
}

TEST_F(DecodingFixture, OversizedGridIsCutToTheBoard) {
    auto l = level(4);
    EXPECT_EQ(l->mHeight, kMaxRows);
    EXPECT_EQ(l->mWidth, kMaxColumns);
    // Height and width are cut separately, each with a message quoting the value from the file, so
    // 12 and 11 show up although the level ends with the board's limits.
    EXPECT_NE(stderrText.find("\"Height\" 12"), std::string::npos) << stderrText;
    EXPECT_NE(stderrText.find("\"Width\" 11"), std::string::npos) << stderrText;
    EXPECT_EQ(l->mTargetCount, 4);
}

TEST_F(DecodingFixture, ResetStartsAFreshGameButKeepsTheStars) {
    auto l = level(1);
    l->mMovesLeft = 1;
    // Sets up a game that has failed and also met its targets. Counts of 0 and below both count as
    // done, since a last move may clear more than was left, and success holds even with mFailed
    // set.
    l->mRemaining[0].count = 0;
    l->mRemaining[1].count = -1;
    l->mFailed = true;
    l->mStar = 2;
    EXPECT_TRUE(l->isSuccess());
    l->reset();
    EXPECT_EQ(l->mMovesLeft, 10);
    // The remaining counts come back from mTargets, and the moves from mMoveCount. The star count
    // is outside the reset, so 2 survives.
    EXPECT_EQ(l->mRemaining[0].count, 10);
    EXPECT_EQ(l->mRemaining[1].count, 3);
    EXPECT_FALSE(l->mFailed);
    EXPECT_EQ(l->mStar, 2);
    EXPECT_FALSE(l->isSuccess());
}

TEST(Cell, DecodingTable) {
    struct Case {
        int cell, candy;
        bool hole, exit, wired;
        int candyId, bubbles, bombTime;
    };
    // A candy value packs its parts by decimal place: id + 3000 per bubble cover + 10000 for a
    // cage + 100000 per countdown step. So 1210135 is 12 * 100000 + 10000 + 135, and 13002 is
    // 10000 + 3000 + 2. Thousands short of 3 add no cover, which is why 2999 gives id 999 with
    // none and 9999 gives three. Cell does not check the id; 999 stays as decoded.
    const Case cases[] = {
        {0, 0, false, false, false, 0, 0, 0},        {1, 3, true, false, false, 3, 0, 0},
        {11, 0, true, false, false, 0, 0, 0},        {14, 0, false, true, false, 0, 0, 0},
        {0, 3001, false, false, false, 1, 1, 0},     {0, 6005, false, false, false, 5, 2, 0},
        {0, 10000, false, false, true, 0, 0, 0},     {0, 13002, false, false, true, 2, 1, 0},
        {0, 200062, false, false, false, 62, 0, 2},  {0, 1210135, false, false, true, 135, 0, 12},
        {0, 2999, false, false, false, 999, 0, 0},   {0, 9999, false, false, false, 999, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell) + " / " + std::to_string(c.candy));
        Cell cell;
        cell.initWithValue(4, 7, c.cell, c.candy);
        EXPECT_EQ(cell._isHole, c.hole);
        EXPECT_EQ(cell._isDropExit, c.exit);
        EXPECT_EQ(cell._isWired, c.wired);
        EXPECT_EQ(cell._candyId, c.candyId);
        EXPECT_EQ(cell._bubbleCount, c.bubbles);
        EXPECT_EQ(cell._bombTime, c.bombTime);
        EXPECT_EQ(cell._row, 4);
        EXPECT_EQ(cell._col, 7);
    }
}

TEST(LevelIdentifiers, CandyValuesThatNameNoPieceAreReportedAndReadAsZero) {
    struct Case {
        int value;
        int candyId, bubbles;
        bool reported;
    };
    const Case cases[] = {
        {95, 95, 0, false},    {136, 136, 0, false}, {144, 144, 0, false}, {3001, 1, 1, false},
        {2000061, 61, 0, false}, {7, 0, 0, true},    {116, 0, 0, true},    {145, 0, 0, true},
        {151, 0, 0, true},     {152, 0, 0, true},    {999, 0, 0, true},    {6150, 0, 2, true},
        {-1, 0, 0, true},      {-3001, 0, 0, true},
    };
    // One level, one case per cell of its single row.
    std::string row;
    for (const Case& c : cases) row += (row.empty() ? "" : ",") + std::to_string(c.value);
    // The width follows the table, so a new case needs no other edit. It is larger than the board,
    // which cuts it, and the position in the table decides which checks a case gets.
    const int width = static_cast<int>(std::size(cases));
    const std::string text = "{\"levels\":[{\"Height\":1,\"Width\":" + std::to_string(width) +
                             ",\"color\":63,\"candies\":[[" + row + "]]}]}";
    LevelManager catalogue;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(catalogue.loadFromText(text, "identifiers.json"));
    auto level = catalogue.getLevel(0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(level);
    // Only 9 columns are used; the rest are still read as 0, silently.
    for (int col = 0; col < width; ++col) {
        const Case& c = cases[col];
        SCOPED_TRACE(c.value);
        // The first nine cases, 95 to 151, go on to the id, bubble and message checks. Those from
        // 152 on lie past the last column, so their values must not appear in a message.
        if (col >= 9) {
            // The space after the number ends it; without it, looking for 15 would also find the
            // message about 151.
            EXPECT_EQ(err.find("the candy value " + std::to_string(c.value) + " "), std::string::npos);
            continue;
        }
        const Cell& cell = level->mCells[0][col];
        EXPECT_EQ(cell._candyId, c.candyId);
        EXPECT_EQ(cell._bubbleCount, c.bubbles);
        // Messages count rows and columns from 1, as a designer would, so column index 5 is
        // reported as column 6.
        const std::string message = "level 1: the candy value " + std::to_string(c.value) + " at row 1, column " +
                                    std::to_string(col + 1) + " names no piece";
        // Compares two truths, so it fails both when a bad value goes unreported and when a good
        // one is reported.
        EXPECT_EQ(err.find(message) != std::string::npos, c.reported) << err;
    }
}

TEST(LevelIdentifiers, ARefillSourceThatNamesNoPieceIsReportedAndReadAsNone) {
    // The check happens when getLevel builds the level, not when the file is loaded, which is why
    // the load is outside the capture. A refused source becomes 0, and the level then refills with
    // plain jewels.
    for (int source : {-2, 7, 145, 150, 152, 4000}) {
        SCOPED_TRACE(source);
        const std::string text = "{\"levels\":[{\"Height\":1,\"Width\":1,\"color\":63,\"mLevelCandySource\":" +
                                 std::to_string(source) + "}]}";
        LevelManager catalogue;
        ASSERT_TRUE(catalogue.loadFromText(text, "source.json"));
        ::testing::internal::CaptureStderr();
        auto level = catalogue.getLevel(0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(level->mLevelCandySource, 0);
        EXPECT_NE(err.find("\"mLevelCandySource\" " + std::to_string(source) + " names no piece"), std::string::npos)
            << err;
    }
    for (int source : {51, 95, 124, 144, 147}) {  // pieces, and the time-bomb goal the refill knows
        const std::string text = "{\"levels\":[{\"Height\":1,\"Width\":1,\"color\":63,\"mLevelCandySource\":" +
                                 std::to_string(source) + "}]}";
        LevelManager catalogue;
        ASSERT_TRUE(catalogue.loadFromText(text, "source.json"));
        EXPECT_EQ(catalogue.getLevel(0)->mLevelCandySource, source);
    }
}

// The cells form a corner: a and b share an edge, as do b and c, while a and c touch only
// diagonally. A cell in the same place, d, is no neighbour either.
TEST(Cell, NeighboursAreTheFourEdgeCells) {
    Cell a, b, c, d;
    a.initWithValue(2, 2, 0, 0);
    b.initWithValue(2, 3, 0, 0);
    c.initWithValue(3, 3, 0, 0);
    d.initWithValue(2, 2, 0, 0);
    EXPECT_TRUE(a.isNeighbor(&b));
    EXPECT_TRUE(b.isNeighbor(&c));
    EXPECT_FALSE(a.isNeighbor(&c));
    EXPECT_FALSE(a.isNeighbor(&d));
    EXPECT_FALSE(a.isNeighbor(nullptr));
    a.setPropagating(true);
    EXPECT_TRUE(a.getPropagating());
    // init takes the cell off the board again: -1 is no valid row or column.
    a.init();
    EXPECT_EQ(a._row, -1);
    EXPECT_EQ(a._col, -1);
}

// ---- random draws ----

TEST(LevelDraws, NewColoursStayInTheMask) {
    Math::seed(7);
    Level level;
    // Colour n is bit n - 1 of the mask, so 4 is colour 3 and 32 is colour 6. With 500 draws both
    // are practically certain to turn up, and the fixed seed makes the outcome the same on each
    // run.
    level.mColorMask = 4 | 32;  // blue and orange
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(level.generateNewColor());
    EXPECT_EQ(seen, (std::set<int>{3, 6}));
}

TEST(LevelDraws, AMaskWithoutColoursDrawsFromAllSixInsteadOfHanging) {
    Math::seed(8);
    // None of these masks has one of the six colour bits: 64 is the first bit above them, and 128
    // | 256 are the two after it. Drawing until an allowed colour comes up would never end here.
    for (int mask : {0, 64, 128 | 256}) {
        Level level;
        level.mColorMask = mask;
        std::set<int> seen;
        for (int i = 0; i < 600; ++i) seen.insert(level.generateNewColor());
        EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6})) << mask;
    }
}

// The refill rules read straight over the generator, with the ranges written out: a replay of a
// seeded game depends on the very draws, not only on what they produce.
engine::Random reference;

// Draws 1 to 6 again and again until the mask allows the colour. Each rejected draw uses up a
// number, so the mask changes how far the generator moves: with mask 32 a 6 alone is accepted. The
// mask must contain one of the six colours or the loop never ends.
int referenceColor(int mask) {
    int color;
    do {
        color = reference.next() % 6 + 1;
    } while ((mask & (1 << (color - 1))) == 0);
    return color;
}

// With no source the chance is not drawn at all, since the || stops early; drawing it anyway would
// shift every later number. Otherwise a remainder of 1 in 10 gives a special piece. Source 53 with
// mask 9 and a colour draw of 4 gives 54: the range decides the kind, and the colour is drawn
// anew. Sources 121 to 123 become 123, and a source outside the ranges is returned as it is, such
// as 57.
int referenceRefill(int source, int mask) {
    if (source == 0 || reference.next() % 10 != 1) return referenceColor(mask);
    if (source >= 51 && source <= 56) return 50 + referenceColor(mask);
    if ((source >= 61 && source <= 66) || source == 147) return 60 + referenceColor(mask);
    if (source >= 101 && source <= 106) return 100 + referenceColor(mask);
    if (source >= 121 && source <= 123) return 123;
    return source;
}

TEST(LevelDraws, RefillDrawsMatchTheRulesDrawForDraw) {
    const int sources[] = {0, 51, 56, 61, 66, 147, 101, 106, 121, 122, 123, 124, 126, 57, 145, -3};
    const int masks[] = {63, 1 | 8, 32};
    for (int mask : masks)
        for (int source : sources) {
            SCOPED_TRACE("source " + std::to_string(source) + ", mask " + std::to_string(mask));
            Level level;
            level.mColorMask = mask;
            // Written straight to the field, past the check made when a level is read, so odd
            // sources such as 57, 145 and -3 reach the refill rules too.
            level.mLevelCandySource = source;
            std::vector<CandyAndTargetID> got;
            Math::seed(77);
            for (int i = 0; i < 300; ++i) {
                got.push_back(level.generateNewDropCandy());
                // The colour drawn after each refill shows whether both generators stand at the
                // same place. A refill that gave the right piece but used one number more or less
                // would be caught here.
                got.push_back(level.generateNewColor());
            }
            // The reference is a separate generator, so it can replay the run afterwards; the same
            // seed must give it the same numbers that Math drew. Even entries are refills and odd
            // ones colours, hence the step of 2.
            reference.seed(77);
            for (size_t i = 0; i < got.size(); i += 2) {
                ASSERT_EQ(got[i], referenceRefill(source, mask)) << "refill " << i / 2;
                ASSERT_EQ(got[i + 1], referenceColor(mask)) << "colour " << i / 2;
            }
        }
}

TEST(LevelDraws, RefillSources) {
    struct Case {
        int source;
        // Tells the special piece from a plain jewel. It accepts what the source turns into, not
        // the source itself: 121 and 122 both have to come out as 123.
        std::function<bool(CandyAndTargetID)> isSpecial;
        bool colored;  // the special piece takes an allowed colour
    };
    const Case cases[] = {
        {0, [](int) { return false; }, false},
        {53, isBeaker, true},
        {61, isTimeBomb, true},
        {147, isTimeBomb, true},
        {104, isChameleon, true},
        {121, [](int id) { return id == 123; }, false},
        {122, [](int id) { return id == 123; }, false},
        {124, [](int id) { return id == 124; }, false},
        {131, [](int id) { return id == 131; }, false},
        {145, [](int id) { return id == 145; }, false},
    };
    const int mask = 1 | 8;  // red and green
    const int draws = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE("source " + std::to_string(c.source));
        // Seeded anew for each case, so adding or removing a row does not change the draws of the
        // others.
        Math::seed(2024);
        Level level;
        level.mColorMask = mask;
        level.mLevelCandySource = c.source;
        int specials = 0;
        for (int i = 0; i < draws; ++i) {
            CandyAndTargetID id = level.generateNewDropCandy();
            if (c.isSpecial(id)) {
                ++specials;
                if (c.colored) {
                    ASSERT_TRUE(isColorAllowed(mask, getCandyColor(id))) << id;
                }
            } else {
                // A draw that is not special must be a plain jewel of an allowed colour: mask 1 |
                // 8 leaves ids 1 and 4.
                ASSERT_TRUE(id == 1 || id == 4) << id;
            }
        }
        if (c.source == 0) {
            EXPECT_EQ(specials, 0);
        } else {
            // One refill in ten is special, so 5000 draws should give about 500, and 351 to 649
            // pass. The spread of such a count is about 21, so the margin of 150 is wide enough
            // for a different seed too.
            EXPECT_GT(specials, draws / 10 - 150);
            EXPECT_LT(specials, draws / 10 + 150);
        }
    }
}

}  // namespace
