// Linux paths: the XDG data and state folders, the save file and the installed content tree.
#include "engine/platform/Platform.h"

#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace engine::platform {

namespace {

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

// Installed while the program starts: the store opens the player's save unless told otherwise.
[[maybe_unused]] const bool g_saveInstalled = (UserDefault::setDefaultSavePathSource(&defaultSavePath), true);

}  // namespace

std::string userDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string base = (xdg && *xdg == '/') ? std::string(xdg) : homeFolder() + "/.local/share";
    const std::string folder = base + (base.back() == '/' ? "gleamora/" : "/gleamora/");
    FileUtils::createDirectories(folder);
    return folder;
}

std::string userStateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    std::filesystem::path root;
    // The base-directory rules ignore a relative value.
    if (state && *state && std::filesystem::path(state).is_absolute()) {
        root = state;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return {};
        root = std::filesystem::path(home) / ".local" / "state";
    }
    return (root / "gleamora").string() + "/";
}

std::string defaultSavePath() {
    const char* env = std::getenv("GLEAMORA_SAVE");
    if (env && *env) return env;
    return userDataFolder() + "save.db";
}

std::vector<std::string> builtInContentRoots(const std::vector<std::string>& buildTrees) {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = program.parent_path().parent_path() / "share/gleamora/content";
        if (std::filesystem::is_directory(installed, ec)) return {installed.string()};
    }
    return buildTrees;
}

}  // namespace engine::platform
