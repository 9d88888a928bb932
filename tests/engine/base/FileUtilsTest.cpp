// Content lookup through roots and search paths, and whole-file reads.
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using engine::FileUtils;

// Checks how the shared FileUtils instance turns content names into full paths and how it reads
// and writes whole files. The fixture builds two small trees in a temporary folder, makes them the
// content roots and empties the search paths; the tests then ask for relative or absolute names
// and compare the path, bytes or stderr text that comes back. Because that instance outlives a
// test, its roots and search paths are saved before and put back after.
void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the setters below run, otherwise TearDown would restore this test's
        // temporary folders.
        savedRoots_ = files().getContentRoots();
        savedPaths_ = files().getSearchPaths();
        // Two content trees, as in a build: authored content and generated content.
        authored_ = dir_.file("authored");
        generated_ = dir_.file("generated");
        writeFile(authored_ + "/level/levels.json", "{\"authored\":1}");
        // The same relative name exists in both trees with different text, so the text that is
        // read tells which root won.
        writeFile(authored_ + "/music/jewel.mp3", "authored jewel");
        writeFile(generated_ + "/music/jewel.mp3", "generated jewel");
        writeFile(generated_ + "/music/tnt bomb.mp3", "boom");
        // The length is given because the text holds a zero byte: without it the string would end
        // after "PNG", at 4 bytes and not 6.
        writeFile(generated_ + "/images/a.png", std::string("\x89PNG\0\x01", 6));
        files().setContentRoots({authored_, generated_});
        files().setSearchPaths({});
    }
    void TearDown() override {
        files().setContentRoots(savedRoots_);
        files().setSearchPaths(savedPaths_);
    }
    static FileUtils& files() { return FileUtils::getInstance(); }

    testsupport::TempDir dir_;
    std::string authored_, generated_;
    std::vector<std::string> savedRoots_, savedPaths_;
};

TEST_F(FileUtilsTest, RootsAreSearchedInOrderAfterTheSearchPaths) {
    EXPECT_EQ(files().fullPathForFilename("level/levels.json"), authored_ + "/level/levels.json");
    EXPECT_EQ(files().fullPathForFilename("images/a.png"), generated_ + "/images/a.png");
    // A name without its folder is found only once its folder is a search path.
    EXPECT_EQ(files().fullPathForFilename("tnt bomb.mp3"), "");
    // A relative search path is tried under the roots in their order: "tnt bomb.mp3" is missing
    // from authored/music and comes from generated/music, while "jewel.mp3" is in both and comes
    // from the authored tree.
    files().addSearchPath("music");
    EXPECT_EQ(files().fullPathForFilename("tnt bomb.mp3"), generated_ + "/music/tnt bomb.mp3");
    EXPECT_EQ(files().fullPathForFilename("jewel.mp3"), authored_ + "/music/jewel.mp3");
    EXPECT_EQ(files().fullPathForFilename("level/levels.json"), authored_ + "/level/levels.json");
}

TEST_F(FileUtilsTest, SearchPathOrderDecidesAndChangesClearTheCache) {
    // The absolute entry stands before the relative one, so the generated file wins although the
    // authored root comes first.
    files().setSearchPaths({generated_ + "/music", "music"});
    EXPECT_EQ(files().getStringFromFile("jewel.mp3"), "generated jewel");
    // The name was resolved a moment ago to the generated file. If adding a path kept that cached
    // answer, the next read would still give "generated jewel".
    files().addSearchPath(authored_ + "/music", /*front=*/true);
    EXPECT_EQ(files().getSearchPaths().front(), authored_ + "/music");
    EXPECT_EQ(files().getStringFromFile("jewel.mp3"), "authored jewel");
    // The three entries are authored/music, generated/music and "music"; a repeated add leaves the
    // count and the order alone.
    files().addSearchPath(authored_ + "/music");  // already there: not added twice
    EXPECT_EQ(files().getSearchPaths().size(), 3u);
    files().setContentRoots({generated_});
    files().setSearchPaths({"music"});
    EXPECT_EQ(files().getStringFromFile("jewel.mp3"), "generated jewel");
}

TEST_F(FileUtilsTest, AFileThatAppearsLaterIsFound) {
    // This miss must not be remembered, or the file written on the next line would stay invisible.
    EXPECT_FALSE(files().isFileExist("level/new.json"));
    writeFile(generated_ + "/level/new.json", "x");
    EXPECT_TRUE(files().isFileExist("level/new.json"));
}

TEST_F(FileUtilsTest, AbsoluteNamesStandForThemselves) {
    std::string abs = generated_ + "/images/a.png";
    EXPECT_EQ(files().fullPathForFilename(abs), abs);
    // An absolute name is still checked on disk: a missing file gives an empty string, not the
    // name itself.
    EXPECT_EQ(files().fullPathForFilename(generated_ + "/images/none.png"), "");
    EXPECT_EQ(files().fullPathForFilename(""), "");
    // A folder is not a file.
    EXPECT_FALSE(files().isFileExist("music"));
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsTextAndBytes) {
    auto bytes = files().getDataFromFile("images/a.png");
    ASSERT_EQ(bytes.size(), 6u);
    EXPECT_EQ(bytes[0], 0x89);
    EXPECT_EQ(bytes[4], 0x00);
    EXPECT_EQ(bytes[5], 0x01);
    EXPECT_EQ(files().getStringFromFile("level/levels.json"), "{\"authored\":1}");
}

TEST_F(FileUtilsTest, AMissingFileReadsEmptyAndIsReportedOnceWithItsName) {
    // Clears the memory of keys already reported, so that an earlier test cannot have used up this
    // message.
    engine::resetLogOnceForTesting();
    testing::internal::CaptureStderr();
    EXPECT_EQ(files().getStringFromFile("level/missing.json"), "");
    // A second miss of the same name through the other reader adds no line, which is why the first
    // and last match of the name below are at the same position.
    EXPECT_TRUE(files().getDataFromFile("level/missing.json").empty());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"level/missing.json\""), std::string::npos) << err;
    EXPECT_EQ(err.find("missing.json"), err.rfind("missing.json")) << "reported twice: " << err;
}

TEST_F(FileUtilsTest, WritesAFileAndFailsLoudly) {
    std::string path = dir_.file("out.txt");
    EXPECT_TRUE(files().writeStringToFile("hello", path));
    EXPECT_EQ(files().getStringFromFile(path), "hello");
    testing::internal::CaptureStderr();
    // The write does not create the missing parent folders; it returns false and names the file on
    // stderr.
    EXPECT_FALSE(files().writeStringToFile("x", dir_.file("no/such/folder/out.txt")));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("out.txt"), std::string::npos);
}

TEST_F(FileUtilsTest, AFolderThatCannotBeMadeIsReportedOnce) {
    engine::resetLogOnceForTesting();
    // A regular file where a parent folder is needed makes creation fail whatever the user's
    // permissions are.
    writeFile(dir_.file("blocker"), "a file where the folder would go");
    const std::string folder = dir_.file("blocker/gleamora");
    testing::internal::CaptureStderr();
    // The two spellings, with and without the closing slash, count as one folder, so the second
    // failure is silent. The message shows the form with the slash.
    EXPECT_FALSE(FileUtils::createDirectories(folder + "/"));
    EXPECT_FALSE(FileUtils::createDirectories(folder));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot create folder \"" + folder + "/\""), std::string::npos) << err;
    EXPECT_EQ(err.find("cannot create folder"), err.rfind("cannot create folder")) << "reported twice: " << err;
}

}  // namespace
