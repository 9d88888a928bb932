// A save store of its own for a game benchmark, so a run never touches a player's progress; the
// game's singletons that keep a pointer to the store are torn down with it.
#pragma once

#include "engine/base/UserDefault.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

struct BenchGameStore {
    explicit BenchGameStore(const std::string& name)
        : path((std::filesystem::temp_directory_path() /
                ("gleamora-" + name + "-" + std::to_string(::getpid()) + ".db")).string()) {
        engine::UserDefault::open(path);
    }
    ~BenchGameStore() {
        SpawnManager::destroyInstance();
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ignored);
    }
    BenchGameStore(const BenchGameStore&) = delete;
    BenchGameStore& operator=(const BenchGameStore&) = delete;

    std::string path;
};
