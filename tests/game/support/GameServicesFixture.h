// A fixture for tests of scenes and dialogs over the game's services: the built-in content, a save
// of the test's own, fresh progress, catalogue and spawn pool, and a director reset around it.
#pragma once

#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/runtime/Director.h"
#include "game/board/LevelManager.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gametest {

class GameServicesFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        _roots = engine::FileUtils::getInstance().getContentRoots();
        engine::FileUtils::getInstance().setContentRoots({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
        engine::UserDefault::open(_dir.file("save.db"));
        GameData::destroyInstance();
        director()->reset();
    }
    void TearDown() override {
        director()->reset();
        engine::setWallClockForTesting(std::nullopt);
        LevelManager::destroyInstance();
        GameData::destroyInstance();
        SpawnManager::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance().setContentRoots(_roots);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) director()->stepFrame(kFrame);
    }

    testsupport::TempDir _dir;

private:
    std::vector<std::string> _roots;
};

}  // namespace gametest
