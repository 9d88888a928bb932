// gleamora with no display and no --headless: one line that says so and exit status 1, where SDL
// would otherwise run the game unseen until killed (its "offscreen" stand-in).
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(DesktopWithoutADisplay, SaysSoInOneLineAndExitsWithOne) {
    testsupport::TempDir dir;
    const std::string errors = dir.file("stderr.txt");
    // `timeout` ends a game that would run on unseen, which fails the test instead of hanging it.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER timeout 20 " +
                                std::string(GLEAMORA_GAME) + " --save " + dir.file("save.db") + " >/dev/null 2>" +
                                errors;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(errors);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("no display found", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

}  // namespace
