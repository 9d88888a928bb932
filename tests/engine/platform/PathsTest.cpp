// The Linux paths: the data and state folders, the save file the store opens, the installed content tree.
#include "engine/platform/Platform.h"

#include "engine/base/UserDefault.h"
#include "tests/engine/support/EnvVar.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

using testsupport::EnvVar;

// HOME points into a temporary folder, so whatever userDataFolder() creates lands there. The test
// makes none of the folders itself, so finding a directory shows that the call made it.
TEST(PlatformPaths, TheDataFolderFollowsXdgDataHomeAndFallsBackToHome) {
    testsupport::TempDir dir;
    EnvVar home("HOME", dir.path().c_str());
    const std::string fallback = dir.file(".local/share/gleamora/");
    struct Case { std::optional<std::string> xdg; std::string expected; };
    // A trailing slash must not be doubled, and an unset, an empty and a relative XDG_DATA_HOME
    // must all lead to the folder under HOME.
    const Case cases[] = {
        {dir.file("xdg"), dir.file("xdg/gleamora/")},
        {dir.file("xdg") + "/", dir.file("xdg/gleamora/")},
        {std::nullopt, fallback},
        {std::string(), fallback},
        {std::string("relative/data"), fallback},
    };
    for (const auto& c : cases) {
        // nullptr stands for an unset variable, which is a different case from the empty string.
        EnvVar xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        const std::string folder = engine::platform::userDataFolder();
        EXPECT_EQ(folder, c.expected) << c.xdg.value_or("(unset)");
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
}

TEST(PlatformPaths, TheStateFolderFollowsXdgStateHomeElseHomeElseIsNone) {
    testsupport::TempDir dir;
    {
        // The block ends the life of these settings before the last part takes both variables
        // away.
        EnvVar home("HOME", dir.path().c_str());
        EnvVar state("XDG_STATE_HOME", dir.file("state").c_str());
        EXPECT_EQ(engine::platform::userStateFolder(), dir.file("state/gleamora/"));
        // Set over the absolute folder above while that setting is still alive; a relative path is
        // passed over in favour of HOME.
        EnvVar relative("XDG_STATE_HOME", "relative/state");
        EXPECT_EQ(engine::platform::userStateFolder(), dir.file(".local/state/gleamora/"));
    }
    EnvVar home("HOME", nullptr);
    EnvVar state("XDG_STATE_HOME", nullptr);
    // With neither variable there is no folder to name, and the answer is an empty string.
    EXPECT_EQ(engine::platform::userStateFolder(), "");
}

TEST(PlatformPaths, TheSaveFileIsGleamoraSaveElseInTheDataFolder) {
    testsupport::TempDir dir;
    EnvVar xdg("XDG_DATA_HOME", dir.file("data").c_str());
    {
        EnvVar save("GLEAMORA_SAVE", dir.file("mine.db").c_str());
        EXPECT_EQ(engine::platform::defaultSavePath(), dir.file("mine.db"));
    }
    // An empty GLEAMORA_SAVE counts as none, so the path falls to save.db in the data folder.
    EnvVar save("GLEAMORA_SAVE", "");
    EXPECT_EQ(engine::platform::defaultSavePath(), dir.file("data/gleamora/save.db"));
}

// The store asks the platform for its default file; with no platform it keeps progress in memory
// and says so, rather than guess a place on disk.
TEST(PlatformPaths, TheStoreAsksThePlatformForItsDefaultFile) {
    testsupport::TempDir dir;
    EnvVar save("GLEAMORA_SAVE", dir.file("mine.db").c_str());
    EXPECT_EQ(engine::UserDefault::defaultSavePath(), dir.file("mine.db"));
    engine::UserDefault::setDefaultSavePathSource(nullptr);
    testing::internal::CaptureStderr();
    const std::string without = engine::UserDefault::defaultSavePath();
    const std::string err = testing::internal::GetCapturedStderr();
    // The source is shared by the whole program, so it is put back before the checks and later
    // tests find the platform's answer again.
    engine::UserDefault::setDefaultSavePathSource(&engine::platform::defaultSavePath);
    EXPECT_EQ(without, engine::UserDefault::kInMemory);
    EXPECT_NE(err.find("kept in memory"), std::string::npos) << err;
}

// Tests run from the build folder, where no share/gleamora/content sits beside the program.
TEST(PlatformPaths, AProgramThatIsNotInstalledUsesItsBuildTrees) {
    const std::vector<std::string> trees = {"/src/content", "/build/content"};
    // The trees need not exist on disk: the list comes back as given, in the same order.
    EXPECT_EQ(engine::platform::builtInContentRoots(trees), trees);
}

}  // namespace
