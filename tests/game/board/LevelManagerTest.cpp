// The level catalogue: level count, broken files, index checks and the current level.
#include "game/board/LevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

namespace {

// Joins count copies of one level's text into a level file, with a comma before each copy but the
// first, so a count of 0 gives an empty array. The copies are identical, and a test can tell them
// apart just by their position: the third copy is index 2 and level number 3.
std::string levelsText(int count, const std::string& level = "{\"movecount\": 9}") {
    std::string text = "{\"levels\": [";
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + level;
    return text + "]}";
}

// Loads the text and returns what the load printed to stderr, handing the load's result out
// through ok when the caller passes a pointer. Googletest allows one stderr capture at a time, so
// don't call this inside another capture. It covers the load alone; what a level prints when
// getLevel builds it comes later and needs its own capture, as in ShippedLevelsAreValid.
std::string loadCapturingStderr(LevelManager& catalogue, const std::string& text, bool* ok = nullptr) {
    ::testing::internal::CaptureStderr();
    bool loaded = catalogue.loadFromText(text, "levels.json");
    if (ok) *ok = loaded;
    return ::testing::internal::GetCapturedStderr();
}

// The file holds 2000 levels and the first 1500 stay, without a message. The last good index is
// therefore 1499, and 1500 is refused although the file has a level there.
TEST(LevelManager, CountIsCappedAt1500) {
    LevelManager catalogue;
    EXPECT_EQ(loadCapturingStderr(catalogue, levelsText(2000)), "");
    EXPECT_EQ(catalogue.getLevelCount(), 1500);
    EXPECT_TRUE(catalogue.getLevel(1499));
    EXPECT_FALSE(catalogue.getLevel(1500));
}

TEST(LevelManager, BrokenFilesGiveNoLevelsAndOneMessage) {
    struct Case {
        std::string text, message;
    };
    const Case cases[] = {
        {"", "levels.json: not valid JSON"},
        {"{\"levels\": [ {\"Height\": 3, ", "levels.json: not valid JSON"},
        {"{\"version\": 1}", "levels.json: has no \"levels\" array"},
        {"{\"levels\": 3}", "levels.json: has no \"levels\" array"},
        {"[1, 2]", "levels.json: has no \"levels\" array"},
    };
    // A good file of three levels goes in first, so a count of 0 after the broken one proves that
    // a failed load also clears what the catalogue held before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelManager catalogue;
        // Starts as true so that the EXPECT_FALSE below can pass only if the load itself reported
        // failure.
        bool ok = true;
        std::string err = loadCapturingStderr(catalogue, levelsText(3));
        ASSERT_EQ(catalogue.getLevelCount(), 3);
        err = loadCapturingStderr(catalogue, c.text, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(catalogue.getLevelCount(), 0);
        EXPECT_FALSE(catalogue.getLevel(0));
        EXPECT_FALSE(catalogue.setCurrentLevel(1));
        // With a start position of 0, rfind can match nowhere but at the very beginning, so this
        // is a "starts with" check. Counting the newlines afterwards pins the output to a single
        // message.
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
        EXPECT_NE(err.find("no levels loaded"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// The level's text as a flag gives it: a whole number that fits keeps only that level; anything
// else (a number too big for an int, words, a fraction, nothing) loads the whole file, with no
// exception on the way (the page's build catches none).
TEST(LevelManager, ALevelNumberFromAFlagLoadsThatLevelOrTheWholeFile) {
    // The three levels have different move counts, but the checks below go by index. A flag of "2"
    // is a level number counted from 1, so it keeps index 1.
    const std::string text = "{\"levels\": [{\"movecount\": 5}, {\"movecount\": 6}, {\"movecount\": 7}]}";
    const struct {
        const char* level;
        int only;  // the one index kept, or -1 for all
    } cases[] = {{"2", 1}, {" 3", 2}, {"+1", 0}, {"0", -1}, {"-2", -1}, {"99999999999", -1},
                 {"2147483648", -1}, {"seven", -1}, {"3.5", -1}, {"2x", -1}, {"", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        LevelManager catalogue;
        // The load succeeds for every flag text in the table, including those that name no level.
        // A bad number widens the load to the whole file instead of failing it.
        ASSERT_TRUE(catalogue.loadForLevel(text, c.level, "f.json"));
        // The count describes the file, not what was kept, so it is 3 even when a single level was
        // parsed.
        EXPECT_EQ(catalogue.getLevelCount(), 3);
        // For "2" the three answers must be false, true, false. For "seven" the table has -1, so
        // the first half of the condition holds at each index and all three levels must be there.
        for (int index = 0; index < 3; ++index)
            EXPECT_EQ(catalogue.hasLevel(index), c.only < 0 || index == c.only) << index;
    }
}

// A tool that plays one level parses only that one: the level is the one a whole load builds,
// the count is the file's, and a file a whole load refuses is refused with the same message.
TEST(LevelManager, OneLevelLoadsAsTheWholeFileWould) {
    // The text is full of decoys for a reader that skips over levels without building them: a
    // "levels" key nested inside "version", a bare 7 in place of a level, a string holding braces,
    // nested arrays and a second, empty "levels" at the end. The array that counts is the first
    // one directly under the root, with four entries.
    const std::string text =
        "{\"version\": {\"levels\": 1}, \"levels\": [{\"movecount\": 5, \"color\": 3}, 7,\n"
        " {\"movecount\": 12, \"note\": \"} {\", \"scores\": [1, [2], {\"a\": 3}]}, {\"movecount\": 20}],"
        " \"levels\": []}";
    LevelManager whole;
    ASSERT_TRUE(whole.loadFromText(text));
    // Number 2 is the bare 7. It still yields a level from both catalogues, and the two must agree
    // on it as on the others.
    for (int number = 1; number <= 4; ++number) {
        SCOPED_TRACE(number);
        LevelManager one;
        ASSERT_TRUE(one.loadOneFromText(text, number));
        EXPECT_EQ(one.getLevelCount(), 4);
        auto a = whole.getLevel(number - 1), b = one.getLevel(number - 1);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(b->mLevelNumber, a->mLevelNumber);
        EXPECT_EQ(b->mMovesLeft, a->mMovesLeft);
        EXPECT_EQ(b->mColorMask, a->mColorMask);
    }
    LevelManager one;
    ASSERT_TRUE(one.loadOneFromText(text, 3));
    EXPECT_FALSE(one.getLevel(0)) << "only the level asked for is kept";
    EXPECT_FALSE(one.hasLevel(0));
    EXPECT_TRUE(one.hasLevel(2));
    EXPECT_TRUE(one.loadOneFromText(text, 9)) << "a level past the end: the file still loads";
    EXPECT_EQ(one.getLevelCount(), 4);
    // Four ways to have no usable array: a file cut off in the middle, "levels" as a number, an
    // array as the root, and "levels" nested one object too deep.
    for (const std::string broken : {"{\"levels\": [ {\"movecount\": 3, ", "{\"levels\": 3}", "[{\"levels\": []}]",
                                     "{\"x\": {\"levels\": [{}]}}"}) {
        SCOPED_TRACE(broken);
        LevelManager a, b;
        ::testing::internal::CaptureStderr();
        // Both loads get the same file name because the name is part of the message, and the two
        // messages are compared as whole strings. The captures run one after the other since they
        // cannot overlap.
        const bool wholeOk = a.loadFromText(broken, "f.json");
        const std::string wholeMessage = ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
        const bool oneOk = b.loadOneFromText(broken, 1, "f.json");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), wholeMessage);
        EXPECT_FALSE(wholeOk);
        EXPECT_FALSE(oneOk);
        EXPECT_EQ(b.getLevelCount(), 0);
    }
}

// What a whole load gives for `text`: whether it loads, its message, its count and level `number`.
struct LoadOutcome {
    bool ok = false;
    std::string message;
    int count = 0;
    // These stay at -1 when the catalogue gives no level. Two refused loads then compare equal,
    // while a level that was built but lacks a key shows 0 and can be told apart from no level.
    int moves = -1, height = -1, firstCandy = -1;
};

// Collects the result of a load that has already run. The level number counts from 1 and getLevel
// takes an index from 0, hence the subtraction; for a refused file getLevel gives nothing and the
// three level fields keep their defaults.
LoadOutcome outcomeOf(LevelManager& catalogue, bool loaded, const std::string& message, int number) {
    LoadOutcome outcome{loaded, message, catalogue.getLevelCount()};
    if (auto level = catalogue.getLevel(number - 1)) {
        outcome.moves = level->mMovesLeft;
        outcome.height = level->mHeight;
        outcome.firstCandy = level->mCells[0][0]._candyId;
    }
    return outcome;
}

// Uses a fresh catalogue for each call, so nothing from an earlier case can leak into the outcome.
// The message comes back through the last argument, which spares the caller a stderr capture.
LoadOutcome loadWhole(const std::string& text, int number) {
    LevelManager catalogue;
    std::string message;
    const bool ok = catalogue.loadFromText(text, "f.json", &message);
    return outcomeOf(catalogue, ok, message, number);
}

// The counterpart of loadWhole. It must pass the same file name, because the test compares the two
// messages letter for letter.
LoadOutcome loadOne(const std::string& text, int number) {
    LevelManager catalogue;
    std::string message;
    const bool ok = catalogue.loadOneFromText(text, number, "f.json", &message);
    return outcomeOf(catalogue, ok, message, number);
}

// Level 1 is sound in every file below; what is wrong or unusual is elsewhere, and the file reads
// as a whole parse reads it.
TEST(LevelManager, OneLevelSeesAFaultAnywhereInTheFile) {
    // A complete level with values that are easy to recognise: 5 moves, height 3 and 1 as its
    // first candy. A sound file with this level first must give these from both loads.
    const std::string good = R"({"movecount": 5, "Height": 3, "Width": 3, "candies": [[1,2,3],[1,2,3],[1,2,3]]})";
    // 200 arrays inside one another are well-formed JSON, so a refusal here comes from the depth
    // limit and not from the syntax. The long number is a 1 with 400 zeros, which is 1e400 and
    // beyond the largest double, about 1.8e308.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    const std::string longNumber = "1" + std::string(400, '0');
    struct Case {
        const char* what;
        std::string text;
        bool loads;
    };
    // In the rows with a NUL the string is built with an explicit length or count, because a plain
    // literal would end at the NUL and the case would test something else. The length 16 counts
    // each character of that piece, the NUL included; change it together with the text.
    const Case cases[] = {
        {"bad syntax", "{\"levels\": [" + good + ", {\"movecount\": 5,, }]}", false},
        {"missing comma", "{\"levels\": [" + good + ", {\"a\": [1 2]}]}", false},
        {"trailing comma in an array", "{\"levels\": [" + good + ", {\"a\": [1,]}]}", false},
        {"trailing comma in an object", "{\"levels\": [" + good + ", {\"a\": 1,}]}", false},
        {"leading zero", "{\"levels\": [" + good + ", {\"a\": [01]}]}", false},
        {"no fraction digit", "{\"levels\": [" + good + ", {\"a\": [1.]}]}", false},
        {"no exponent digit", "{\"levels\": [" + good + ", {\"a\": 1e}]}", false},
        {"a lone minus", "{\"levels\": [" + good + ", {\"a\": [-]}]}", false},
        {"a number too big for a double", "{\"levels\": [" + good + ", {\"a\": " + longNumber + "}]}", false},
        {"an exponent too big", "{\"levels\": [" + good + ", {\"a\": [1e400]}]}", false},
        {"a long number that fits", "{\"levels\": [" + good + ", {\"a\": [123456789012345678901234, 1.5e300]}]}", true},
        {"a bad escape", "{\"levels\": [" + good + ", {\"a\": \"x\\qy\"}]}", false},
        {"a bad unicode escape", "{\"levels\": [" + good + ", {\"a\": \"\\u12G4\"}]}", false},
        {"a lone high surrogate", "{\"levels\": [" + good + ", {\"a\": \"\\uD800x\"}]}", false},
        {"a surrogate pair", "{\"levels\": [" + good + ", {\"a\": \"\\uD83D\\uDE00 \\u00e9\"}]}", true},
        {"a raw tab in a string", "{\"levels\": [" + good + ", {\"a\": \"x\ty\"}]}", false},
        {"bytes that are not UTF-8", "{\"levels\": [" + good + ", {\"a\": \"\xff\xfe\"}]}", true},
        {"a NUL in a string", "{\"levels\": [" + good + std::string(", {\"a\": \"x\0y\"}]}", 16), false},
        {"a NUL after the file", "{\"levels\": [" + good + "]}" + std::string(1, '\0') + "junk", true},
        {"nesting too deep", "{\"levels\": [" + good + ", " + deep + "]}", false},
        {"nesting too deep after the levels", "{\"levels\": [" + good + "], \"x\": " + deep + "}", false},
        {"trailing garbage", "{\"levels\": [" + good + "]} x", false},
        {"a second root value", "{\"levels\": [" + good + "]} {}", false},
        {"a broken literal", "{\"levels\": [" + good + ", {\"a\": tru}]}", false},
        {"unclosed", "{\"levels\": [" + good + ", {\"a\": [1, 2]", false},
        {"empty file", "", false},
        {"only spaces", " \n\t ", false},
        {"levels not an array", "{\"levels\": {\"a\": " + good + "}}", false},
        {"the second levels is not the one read", "{\"levels\": [" + good + "], \"levels\": 3}", true},
        {"levels named with an escape", "{\"lev\\u0065ls\": [" + good + "]}", true},
        {"the level not an object", "{\"levels\": [7, " + good + "]}", true},
        {"a byte-order mark", "\xEF\xBB\xBF{\"levels\": [" + good + "]}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table says what a whole load does, and the single load is then held against the
        // whole load, not against the table. If the parser's rules change, the first check fails
        // and the others still tell whether the two paths agree.
        const LoadOutcome whole = loadWhole(c.text, 1), one = loadOne(c.text, 1);
        EXPECT_EQ(whole.ok, c.loads) << whole.message;
        EXPECT_EQ(one.ok, whole.ok);
        EXPECT_EQ(one.message, whole.message);
        EXPECT_EQ(one.count, whole.count);
        EXPECT_EQ(one.moves, whole.moves);
        EXPECT_EQ(one.height, whole.height);
        EXPECT_EQ(one.firstCandy, whole.firstCandy);
    }
}

// The quick check vouches for the sound files a designer writes, spaces, escapes and all, so
// that only the one level is built.
TEST(LevelManager, OneLevelIsAllThatIsBuiltOfASoundFile) {
    // The second text gathers what a strict but quick scan could stumble over: a byte-order mark,
    // CRLF and tabs, spaces before colons and commas, signed and exponent numbers, the short
    // escapes, a unicode escape and empty containers.
    const std::string cases[] = {
        "{\"levels\": [{\"movecount\": 5}, {\"movecount\": 6}]}",
        "\xEF\xBB\xBF {\r\n\t\"version\" : 2 ,\n \"levels\" : [ {\"movecount\" : 5 , \"cells\" : [ [ 0 , -1 ] ] } ,"
        " { \"movecount\":6, \"scores\": [1.5, -0.25e-3, 2E+2], \"note\": \"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9 ok\","
        " \"x\": [true, false, null, [], {}]} ] }  \n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        LevelManager one;
        ASSERT_TRUE(one.loadOneFromText(text, 2, "f.json"));
        EXPECT_EQ(one.getLevelCount(), 2);
        // The level asked for would be right even if the loader fell back to parsing the whole
        // file. The absence of its neighbour is what shows that the quick path was taken.
        EXPECT_FALSE(one.hasLevel(0)) << "the whole file was parsed";
        ASSERT_TRUE(one.getLevel(1));
        EXPECT_EQ(one.getLevel(1)->mMovesLeft, 6);
        // getLevelElement gives access to the JSON of a kept level and gives nothing for one that
        // was not kept, so index 1 has an object and index 0 has none.
        ASSERT_TRUE(one.getLevelElement(1));
        EXPECT_TRUE(one.getLevelElement(1)->IsObject());
        EXPECT_FALSE(one.getLevelElement(0));
    }
}

TEST(LevelManager, EveryShippedLevelLoadsAloneAsFromTheWholeFile) {
    std::ifstream in(std::string(GLEAMORA_AUTHORED_CONTENT) + "/level/levels.json");
    std::ostringstream stream;
    stream << in.rdbuf();
    const std::string text = stream.str();
    LevelManager whole;
    // If levels.json cannot be opened, the text is empty and this load fails, so the test cannot
    // pass by looping over no levels because of a missing file.
    ASSERT_TRUE(whole.loadFromText(text));
    for (int number = 1; number <= whole.getLevelCount(); ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        LevelManager one;
        ASSERT_TRUE(one.loadOneFromText(text, number));
        EXPECT_EQ(one.getLevelCount(), whole.getLevelCount());
        // Looks at a level other than the one asked for: index 1 when loading level 1, index 0 for
        // any other number.
        EXPECT_FALSE(one.hasLevel(number == 1 ? 1 : 0)) << "the whole file was parsed";
        auto a = whole.getLevel(number - 1), b = one.getLevel(number - 1);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(b->mLevelNumber, a->mLevelNumber);
        EXPECT_EQ(std::make_tuple(b->mHeight, b->mWidth, b->mMoveCount, b->mColorMask, b->mWaterHeight,
                                  b->mTargetCount, b->mLevelCandySource),
                  std::make_tuple(a->mHeight, a->mWidth, a->mMoveCount, a->mColorMask, a->mWaterHeight,
                                  a->mTargetCount, a->mLevelCandySource));
        // The loops run to the array limits and not to the level's own size, so unused score,
        // target and cell slots must match too. A single load that left stale or unset values
        // there would show up.
        for (int i = 0; i < kStarCount; ++i) EXPECT_EQ(b->mScores[i], a->mScores[i]);
        for (int i = 0; i < kMaxTargets; ++i) {
            EXPECT_EQ(b->mTargets[i].target, a->mTargets[i].target);
            EXPECT_EQ(b->mTargets[i].count, a->mTargets[i].count);
        }
        for (int r = 0; r < kMaxRows; ++r)
            for (int c = 0; c < kMaxColumns; ++c) {
                const Cell &x = a->mCells[r][c], &y = b->mCells[r][c];
                EXPECT_EQ(std::make_tuple(y._cellValue, y._candyId, y._bubbleCount, y._isWired, y._bombTime),
                          std::make_tuple(x._cellValue, x._candyId, x._bubbleCount, x._isWired, x._bombTime))
                    << r << "," << c;
            }
    }
}

// The second file has the same number of levels, so level 2 would still be a valid number in it.
// The current level must go all the same, because it was built from the earlier text.
TEST(LevelManager, LoadingOneLevelDropsTheCurrentLevel) {
    LevelManager catalogue;
    ASSERT_TRUE(catalogue.loadFromText(levelsText(3)));
    ASSERT_TRUE(catalogue.setCurrentLevel(2));
    ASSERT_TRUE(catalogue.loadOneFromText(levelsText(3, "{\"movecount\": 4}"), 1));
    EXPECT_FALSE(catalogue.getCurrentLevel()) << "level 2 of the old file is not the new file's";
}

// Valid indexes run from 0 to count - 1, here 0 to 2. Index 2 gives level number 3, with the 9
// moves from the default text of levelsText.
TEST(LevelManager, GetLevelChecksItsIndex) {
    LevelManager catalogue;
    loadCapturingStderr(catalogue, levelsText(3));
    EXPECT_FALSE(catalogue.getLevel(-1));
    EXPECT_FALSE(catalogue.getLevel(3));
    auto level = catalogue.getLevel(2);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->mLevelNumber, 3);
    EXPECT_EQ(level->mMovesLeft, 9);
}

TEST(LevelManager, ReplacedCurrentLevelLivesWhileAGameHoldsIt) {
    LevelManager catalogue;
    loadCapturingStderr(catalogue, levelsText(5));
    EXPECT_FALSE(catalogue.getCurrentLevel());
    ASSERT_TRUE(catalogue.setCurrentLevel(4));

    // The play scene takes the current level, then asks for a fresh copy for a replay.
    std::shared_ptr<Level> playing = catalogue.getCurrentLevel();
    // Setting the same number again builds a new Level rather than resetting the shared one, so a
    // replay starts with full moves while the running game's object is left alone.
    ASSERT_TRUE(catalogue.setCurrentLevel(playing->mLevelNumber));
    // A weak pointer watches the old level without keeping it alive. Once the game lets go, it
    // expires only if the catalogue has kept no reference of its own.
    std::weak_ptr<Level> replaced = playing;
    EXPECT_NE(catalogue.getCurrentLevel(), playing);
    EXPECT_EQ(catalogue.getCurrentLevel()->mLevelNumber, 4);

    playing->mMovesLeft = 0;  // the game goes on on its own copy
    EXPECT_EQ(catalogue.getCurrentLevel()->mMovesLeft, 9);

    playing.reset();  // the game ends: its level goes with it
    EXPECT_TRUE(replaced.expired());

    // A failed switch keeps the current level.
    EXPECT_FALSE(catalogue.setCurrentLevel(6));
    // Level numbers here run from 1 to 5, so 6 and 0 lie just past either end. A refused number
    // must leave level 4 in place.
    EXPECT_FALSE(catalogue.setCurrentLevel(0));
    ASSERT_TRUE(catalogue.getCurrentLevel());
    EXPECT_EQ(catalogue.getCurrentLevel()->mLevelNumber, 4);
}

TEST(LevelManager, LoadingAnotherFileDropsTheCurrentLevel) {
    LevelManager catalogue;
    loadCapturingStderr(catalogue, levelsText(5));
    ASSERT_TRUE(catalogue.setCurrentLevel(2));
    std::shared_ptr<Level> playing = catalogue.getCurrentLevel();
    // The catalogue drops its own reference, while the shared pointer above keeps the Level object
    // alive and readable after its file is gone.
    loadCapturingStderr(catalogue, levelsText(3));
    EXPECT_FALSE(catalogue.getCurrentLevel()) << "level 2 of the old file is not the new file's";
    EXPECT_EQ(playing->mLevelNumber, 2) << "a game that holds it keeps it";
}

TEST(LevelManager, ShippedLevelsAreValid) {
    std::ifstream in(std::string(GLEAMORA_AUTHORED_CONTENT) + "/level/levels.json");
    std::ostringstream text;
    text << in.rdbuf();
    LevelManager catalogue;
    // Loading and building are checked for messages separately: this covers the file as a whole,
    // and the capture in the loop covers what each level prints as it is built.
    EXPECT_EQ(loadCapturingStderr(catalogue, text.str()), "");
    ASSERT_GE(catalogue.getLevelCount(), 5);
    for (int i = 0; i < catalogue.getLevelCount(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        ::testing::internal::CaptureStderr();
        auto level = catalogue.getLevel(i);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(level);
        EXPECT_GE(level->mHeight, 1);
        EXPECT_GE(level->mWidth, 1);
        EXPECT_GT(level->mMoveCount, 0);
        EXPECT_TRUE(maskAllowsAnyColor(level->mColorMask));
        EXPECT_GE(level->mTargetCount, 1);
        // The three star scores must rise strictly; two equal scores fail here.
        EXPECT_LT(level->mScores[0], level->mScores[1]);
        EXPECT_LT(level->mScores[1], level->mScores[2]);
        for (int r = 0; r < level->mHeight; ++r)
            for (int c = 0; c < level->mWidth; ++c) {
                const Cell& cell = level->mCells[r][c];
                EXPECT_TRUE(isValidCandyId(cell._candyId)) << r << "," << c;
                EXPECT_FALSE(isGoalOnlyId(cell._candyId)) << r << "," << c;
                // A dish may not sit in the last row or column: it needs a row below and a column
                // to its right. On a board 5 high, row index 3 is the lowest that passes.
                if (cell._candyId == CandyID::Dish) {
                    EXPECT_LT(r + 1, level->mHeight);
                    EXPECT_LT(c + 1, level->mWidth);
                }
            }
    }
}

}  // namespace

namespace {

// The example in the designers' documentation must stay a valid level that means what it says.
TEST(LevelManager, DocumentedExampleLoads) {
    std::ifstream in(std::string(GLEAMORA_AUTHORED_CONTENT) + "/../docs/level-format.md");
    std::ostringstream doc;
    doc << in.rdbuf();
    const std::string text = doc.str();
    const std::string fence = "```json\n";
    // Searches from the end, so the last json block in the document is the one tested. A new block
    // added after the example would take its place here.
    size_t start = text.rfind(fence);
    ASSERT_NE(start, std::string::npos);
    start += fence.size();
    // The search starts behind the opening fence; from the fence itself it would find the opening
    // backticks again and give an empty example.
    size_t end = text.find("```", start);
    ASSERT_NE(end, std::string::npos);

    LevelManager catalogue;
    EXPECT_EQ(loadCapturingStderr(catalogue, text.substr(start, end - start)), "");
    ASSERT_EQ(catalogue.getLevelCount(), 1);
    auto level = catalogue.getLevel(0);
    // The expected values mirror the example in the document, so the two must be edited together.
    // A piece of 61 with countdown 20 is written 20 * 100000 + 61 = 2000061.
    EXPECT_TRUE(level->mCells[0][0]._isHole);
    EXPECT_EQ(level->mCells[1][1]._candyId, 1);
    EXPECT_EQ(level->mCells[1][1]._bubbleCount, 1);
    EXPECT_EQ(level->mCells[2][2]._candyId, 61);
    EXPECT_EQ(level->mCells[2][2]._bombTime, 20);
    EXPECT_EQ(level->mTargetCount, 2);
    EXPECT_EQ(level->mMoveCount, 12);
    EXPECT_EQ(level->mLevelCandySource, 51);
}

}  // namespace

#include "engine/base/FileUtils.h"
#include "tests/engine/support/TempDir.h"

namespace {

// The catalogue instance and the content folders are shared by the whole process. Each test here
// changes both, and TearDown destroys the instance and puts the folders back, so the next
// getInstance reads its file afresh.
class LevelFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        LevelManager::destroyInstance();
        engine::FileUtils::getInstance().setContentRoots(savedRoots);
    }
    // Initialised while the fixture is constructed, before a test body can change the folders, so
    // it holds the roots as they were.
    std::vector<std::string> savedRoots = engine::FileUtils::getInstance().getContentRoots();
};

TEST_F(LevelFileTest, TheCatalogueReadsTheLevelFileFromTheContentFolders) {
    // The folders must be set before the first getInstance, since creating the instance is what
    // reads the level file.
    engine::FileUtils::getInstance().setContentRoots(
        {std::string(GLEAMORA_TEST_FIXTURES) + "/levels/installed"});
    LevelManager* catalogue = LevelManager::getInstance();
    EXPECT_EQ(catalogue, LevelManager::getInstance());
    ASSERT_EQ(catalogue->getLevelCount(), 2);
    ASSERT_TRUE(catalogue->setCurrentLevel(2));
    EXPECT_EQ(catalogue->getCurrentLevel()->mMovesLeft, 7);
}

TEST_F(LevelFileTest, AMissingLevelFileGivesNoLevelsAndOneMessage) {
    testsupport::TempDir empty;
    engine::FileUtils::getInstance().setContentRoots({empty.path()});
    ::testing::internal::CaptureStderr();
    // The capture surrounds getInstance because the missing file is reported while the instance is
    // created. The instance still exists afterwards, just with no levels in it.
    LevelManager* catalogue = LevelManager::getInstance();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(catalogue->getLevelCount(), 0);
    EXPECT_FALSE(catalogue->getLevel(0));
    EXPECT_EQ(err, "level/levels.json: not found in the content folders; no levels loaded\n");
}

}  // namespace
