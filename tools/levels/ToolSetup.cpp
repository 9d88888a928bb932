// Content folders, the throw-away save store and file reading shared by the level tools.
#include "tools/levels/ToolSetup.h"

#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

// Gives a level tool its surroundings: a save store in the temporary folder, the content search
// paths, file text, and a silenced stderr. A ToolStore opens the store that engine::UserDefault
// uses and must outlive the play that saves to it, since its destructor closes and deletes it. The
// process id in the file name keeps two tools running at once apart.
ToolStore::ToolStore(const std::string& tag) {
    _path = (std::filesystem::temp_directory_path() /
             ("gleamora-" + tag + "-" + std::to_string(::getpid()) + ".db"))
                .string();
    engine::UserDefault::open(_path);
}

ToolStore::~ToolStore() {
    SpawnManager::destroyInstance();
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
    std::error_code ignored;
    // The suffixes are the side files SQLite may leave beside a database; the error code keeps a
    // missing one from throwing inside a destructor.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(_path + suffix, ignored);
}

void useBuiltInContent() {
    engine::FileUtils::getInstance().setSearchPaths({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
}

bool readTextFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

bool readShippedLevels(std::string& text) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!files.isFileExist("level/levels.json")) return false;
    text = files.getStringFromFile("level/levels.json");
    return true;
}

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    // Keeps a duplicate of the old stderr, which the destructor puts back.
    _saved = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        ::dup2(null, 2);
        ::close(null);
    }
}

QuietStderr::~QuietStderr() {
    std::fflush(stderr);
    if (_saved >= 0) {
        ::dup2(_saved, 2);
        ::close(_saved);
    }
}
