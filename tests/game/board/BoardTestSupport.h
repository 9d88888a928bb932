// Tiny levels played on the real board: a level described in a few lines, built into a headless
// game (scene, target bar, board) and driven with 1/60 s frames, as gleamora-sim plays it.
#pragma once

#include "bridges/recording/RecordingHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/runtime/Director.h"
#include "game/board/Board.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/common/GameState.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/scenes/bars/TargetBar.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace boardtest {

using Grid = std::vector<std::vector<int>>;

/// One level: grids are given over the played rows and columns only (the rest of the 10 by 9
/// arrays is 0). An empty `cells` grid means ordinary cells everywhere.
struct TinyLevel {
    Grid candies;
    Grid cells;
    int moves = 10;
    int color = 63;
    // (identifier, count). By default one that nothing counts toward, so the level never ends won.
    std::vector<std::pair<int, int>> targets = {{149, 1}};
    int water = -1;
    int source = 0;
    int scores[3] = {1000, 2000, 3000};
};

inline std::string gridJson(const Grid& grid) {
    std::ostringstream out;
    out << "[";
    for (int r = 0; r < 10; ++r) {
        out << (r ? "," : "") << "[";
        for (int c = 0; c < 9; ++c) {
            const bool inside = r < static_cast<int>(grid.size()) && c < static_cast<int>(grid[r].size());
            out << (c ? "," : "") << (inside ? grid[r][c] : 0);
        }
        out << "]";
    }
    out << "]";
    return out.str();
}

/// The level file text of one level.
inline std::string levelFileJson(const TinyLevel& tiny) {
    const int rows = static_cast<int>(tiny.candies.size());
    const int cols = rows ? static_cast<int>(tiny.candies[0].size()) : 0;
    std::ostringstream out;
    out << "{\"levels\":[{\"Height\":" << rows << ",\"Width\":" << cols << ",\"movecount\":" << tiny.moves
        << ",\"color\":" << tiny.color << ",\"cells\":" << gridJson(tiny.cells)
        << ",\"candies\":" << gridJson(tiny.candies) << ",\"scores\":[" << tiny.scores[0] << ","
        << tiny.scores[1] << "," << tiny.scores[2] << "],\"targets\":[";
    for (int i = 0; i < 4; ++i) {
        const bool real = i < static_cast<int>(tiny.targets.size());
        out << (i ? "," : "") << "{\"target\":" << (real ? tiny.targets[i].first : 0)
            << ",\"count\":" << (real ? tiny.targets[i].second : 0) << "}";
    }
    out << "],\"mLevelCandySource\":" << tiny.source << ",\"mWaterHeight\":" << tiny.water << "}]}";
    return out.str();
}

/// A fresh store, audio recorder and random seed per test; everything torn down afterwards.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        searchPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::UserDefault::open(dir.file("save.db"));
        Math::seed(1);
    }
    void TearDown() override {
        session.reset();
        NuboBridge::setHost(nullptr);
        engine::Director::getInstance()->reset();
        SpawnManager::destroyInstance();
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::AudioEngine::setInstance(nullptr);
        GameState::reset();
        engine::FileUtils::getInstance().setSearchPaths(searchPaths);
    }

    /// Between the cases of a table: a fresh store, audio recorder, seed and director.
    void startNextCase() {
        TearDown();
        SetUp();
    }

    /// A driver whose steps list the calls of a fresh recording host (no ad ready).
    void newDriver() {
        session.reset();
        host = RecordingHost();
        NuboBridge::setHost(&host);
        session = std::make_unique<HeadlessDriver>(hold);
        session->setHostCallSource([this] { return host.takeCallTexts(); });
    }
    /// Builds the level and plays it to its first rest (the first-target display included).
    void play(const TinyLevel& tiny, const bool bonus[3] = nullptr) {
        ASSERT_TRUE(catalogue.loadFromText(levelFileJson(tiny), "test level"));
        const bool none[3] = {};
        newDriver();
        std::string error;
        ASSERT_TRUE(session->start(catalogue, 1, bonus ? bonus : none, &error)) << error;
        ASSERT_FALSE(session->firstStep().stuck);
        board = session->board();
        level = session->level();
    }
    /// Builds the level and stops before its first settling: the board is as the level file has it.
    void start(const TinyLevel& tiny) {
        ASSERT_TRUE(catalogue.loadFromText(levelFileJson(tiny), "test level"));
        const bool none[3] = {};
        newDriver();
        std::string error;
        ASSERT_TRUE(session->start(catalogue, 1, none, &error, false)) << error;
        board = session->board();
        level = session->level();
    }
    HeadlessDriver::Step tap(int row, int column) {
        HeadlessDriver::Step step = session->tap(row, column);
        EXPECT_FALSE(step.stuck);
        return step;
    }
    /// Taps the first cell, row by row, whose group may explode; false when the game has ended
    /// or there is none.
    bool tapAnyGroup() {
        if (GameState::_isEnded) return false;
        List<CandySprite*> group(90);
        for (int r = 0; r < board->_rows; ++r)
            for (int c = 0; c < board->_cols; ++c) {
                Cell* here = cell(r, c);
                if (!here->_candy) continue;
                group.clear();
                if (!board->collectTapGroup(here, group)) continue;
                return tap(r, c).accepted;
            }
        return false;
    }
    Cell* cell(int row, int column) const { return board->_cells[row][column]; }
    int id(int row, int column) const { return cell(row, column)->_candyId; }
    TargetBar* bar() const { return session->targetBar(); }
    /// Runs `frames` frames of 1/60 s.
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->stepFrame(HeadlessDriver::kFrameTime);
    }

    testsupport::TempDir dir;
    std::vector<std::string> searchPaths;  // a test may read real content; restored afterwards
    LevelManager catalogue;
    RecordingHost host;  ///< the game's host while a driver plays
    HeadlessDriver::RestHold hold = HeadlessDriver::RestHold::Board;  ///< how the next driver rests
    std::unique_ptr<HeadlessDriver> session;
    Board* board = nullptr;
    Level* level = nullptr;
};

}  // namespace boardtest
