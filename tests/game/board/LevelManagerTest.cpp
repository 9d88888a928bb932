// The level catalogue: level count, broken files, index checks and the current level.
#include "game/board/LevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string levelsText(int count, const std::string& level = "{\"movecount\": 9}") {
    std::string text = "{\"levels\": [";
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + level;
    return text + "]}";
}

std::string loadCapturingStderr(LevelManager& catalogue, const std::string& text, bool* ok = nullptr) {
    ::testing::internal::CaptureStderr();
    bool loaded = catalogue.loadFromText(text, "levels.json");
    if (ok) *ok = loaded;
    return ::testing::internal::GetCapturedStderr();
}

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelManager catalogue;
        bool ok = true;
        std::string err = loadCapturingStderr(catalogue, levelsText(3));
        ASSERT_EQ(catalogue.getLevelCount(), 3);
        err = loadCapturingStderr(catalogue, c.text, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(catalogue.getLevelCount(), 0);
        EXPECT_FALSE(catalogue.getLevel(0));
        EXPECT_FALSE(catalogue.setCurrentLevel(1));
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
        EXPECT_NE(err.find("no levels loaded"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// A tool that plays one level parses only that one: the level is the one a whole load builds,
// the count is the file's, and a file a whole load refuses is refused with the same message.
TEST(LevelManager, OneLevelLoadsAsTheWholeFileWould) {
    const std::string text =
        "{\"version\": {\"levels\": 1}, \"levels\": [{\"movecount\": 5, \"color\": 3}, 7,\n"
        " {\"movecount\": 12, \"note\": \"} {\", \"scores\": [1, [2], {\"a\": 3}]}, {\"movecount\": 20}],"
        " \"levels\": []}";
    LevelManager whole;
    ASSERT_TRUE(whole.loadFromText(text));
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
    for (const std::string broken : {"{\"levels\": [ {\"movecount\": 3, ", "{\"levels\": 3}", "[{\"levels\": []}]",
                                     "{\"x\": {\"levels\": [{}]}}"}) {
        SCOPED_TRACE(broken);
        LevelManager a, b;
        ::testing::internal::CaptureStderr();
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
    ASSERT_TRUE(catalogue.setCurrentLevel(playing->mLevelNumber));
    std::weak_ptr<Level> replaced = playing;
    EXPECT_NE(catalogue.getCurrentLevel(), playing);
    EXPECT_EQ(catalogue.getCurrentLevel()->mLevelNumber, 4);

    playing->mMovesLeft = 0;  // the game goes on on its own copy
    EXPECT_EQ(catalogue.getCurrentLevel()->mMovesLeft, 9);

    playing.reset();  // the game ends: its level goes with it
    EXPECT_TRUE(replaced.expired());

    // A failed switch keeps the current level.
    EXPECT_FALSE(catalogue.setCurrentLevel(6));
    EXPECT_FALSE(catalogue.setCurrentLevel(0));
    ASSERT_TRUE(catalogue.getCurrentLevel());
    EXPECT_EQ(catalogue.getCurrentLevel()->mLevelNumber, 4);
}

TEST(LevelManager, LoadingAnotherFileDropsTheCurrentLevel) {
    LevelManager catalogue;
    loadCapturingStderr(catalogue, levelsText(5));
    ASSERT_TRUE(catalogue.setCurrentLevel(2));
    std::shared_ptr<Level> playing = catalogue.getCurrentLevel();
    loadCapturingStderr(catalogue, levelsText(3));
    EXPECT_FALSE(catalogue.getCurrentLevel()) << "level 2 of the old file is not the new file's";
    EXPECT_EQ(playing->mLevelNumber, 2) << "a game that holds it keeps it";
}

TEST(LevelManager, ShippedLevelsAreValid) {
    std::ifstream in(std::string(GLEAMORA_AUTHORED_CONTENT) + "/level/levels.json");
    std::ostringstream text;
    text << in.rdbuf();
    LevelManager catalogue;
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
        EXPECT_LT(level->mScores[0], level->mScores[1]);
        EXPECT_LT(level->mScores[1], level->mScores[2]);
        for (int r = 0; r < level->mHeight; ++r)
            for (int c = 0; c < level->mWidth; ++c) {
                const Cell& cell = level->mCells[r][c];
                EXPECT_TRUE(isValidCandyId(cell._candyId)) << r << "," << c;
                EXPECT_FALSE(isGoalOnlyId(cell._candyId)) << r << "," << c;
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
    size_t start = text.rfind(fence);
    ASSERT_NE(start, std::string::npos);
    start += fence.size();
    size_t end = text.find("```", start);
    ASSERT_NE(end, std::string::npos);

    LevelManager catalogue;
    EXPECT_EQ(loadCapturingStderr(catalogue, text.substr(start, end - start)), "");
    ASSERT_EQ(catalogue.getLevelCount(), 1);
    auto level = catalogue.getLevel(0);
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

#include "engine/core/FileUtils.h"
#include "tests/engine/support/TempDir.h"

namespace {

class LevelFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        LevelManager::destroyInstance();
        engine::FileUtils::getInstance().setContentRoots(savedRoots);
    }
    std::vector<std::string> savedRoots = engine::FileUtils::getInstance().getContentRoots();
};

TEST_F(LevelFileTest, TheCatalogueReadsTheLevelFileFromTheContentFolders) {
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
    LevelManager* catalogue = LevelManager::getInstance();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(catalogue->getLevelCount(), 0);
    EXPECT_FALSE(catalogue->getLevel(0));
    EXPECT_EQ(err, "level/levels.json: not found in the content folders; no levels loaded\n");
}

}  // namespace
