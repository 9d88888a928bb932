// A fixture for piece, spawn-pool and target-bar tests: a running scene, the authored content and
// the piece fixtures on the search path, and a clean spawn pool and target bar for every case.
#pragma once

#include "engine/base/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/Level.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/PieceBoard.h"
#include "game/pieces/SpawnManager.h"
#include "game/scenes/bars/TargetBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace piecetest {

constexpr float kFrame = 1.0f / 60;

/// The board a piece of these tests stands on: it only passes the pieces' reports on to the
/// fixture's target bar (none until `makeBar`); no effects, no explosion count, no cells.
class BareBoard : public PieceBoard {
public:
    void notifyExplodingCandyStart(CandySprite*) override {}
    void notifyExplodingCandyEnd(CandySprite*) override {}
    void showEffect(engine::Node*, const engine::Vec2&, float, float, bool, std::function<void()>) override {}
    engine::Node* getEffectLayer() const override { return nullptr; }
    engine::Node* getReleaseKeeper() override { return nullptr; }
    float getCellScale() const override { return 1; }
    float getCellWidth() const override { return kCellPoints; }
    void setIceBroken() override {}
    CandySprite* addNewCandy(int, int, int, int) override { return nullptr; }
    TargetPanel* getTargetBar() const override { return bar; }

    TargetPanel* bar = nullptr;
};

class PieceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _roots = engine::FileUtils::getInstance().getContentRoots();
        engine::FileUtils::getInstance().setContentRoots({std::string(GLEAMORA_TEST_FIXTURES) + "/pieces",
                                                           GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
        director()->reset();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        frames(1);
    }
    void TearDown() override {
        dropAlive();
        if (bar) {
            bar->removeFromParent();
            bar = nullptr;
            bareBoard.bar = nullptr;
        }
        director()->reset();
        SpawnManager::destroyInstance();
        engine::FileUtils::getInstance().setContentRoots(_roots);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) director()->stepFrame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

    /// A piece of kind `id` on the running scene (on the bare board); the scene keeps it, the piece's own
    /// reference goes with its death or with `dropAlive`.
    CandySprite* spawnOnScene(CandyAndTargetID id) {
        CandySprite* piece = SpawnManager::getInstance()->spawnCandySprite(id, &bareBoard);
        scene->addChild(piece);
        piece->setPosition(384, 500);
        _alive.push_back(piece);
        return piece;
    }
    /// Drops the spawn reference of every piece spawned here that is still alive on the scene (a
    /// dead piece has dropped it itself, and may be gone: only pointers still found among the
    /// scene's children are touched).
    void dropAlive() {
        const std::vector<engine::Node*> children = scene->getChildren();
        for (CandySprite* piece : _alive) {
            const bool onScene = std::find(children.begin(), children.end(), piece) != children.end();
            if (onScene && !piece->_dead) piece->release();
        }
        _alive.clear();
    }

    /// A target bar on the scene for a level with these targets, moves and star thresholds (the
    /// level belongs to the fixture).
    TargetBar* makeBar(const std::vector<LevelTarget>& targets, int moves = 20,
                       std::array<int, 3> scores = {1000, 2000, 3000}) {
        level.mTargetCount = static_cast<int>(targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            level.mTargets[i] = targets[i];
            level.mRemaining[i] = targets[i];
        }
        level.mMoveCount = moves;
        level.mMovesLeft = moves;
        for (int i = 0; i < 3; ++i) level.mScores[i] = scores[i];
        bar = TargetBar::create(&level);
        bareBoard.bar = bar;
        scene->addChild(bar, 9);
        return bar;
    }

    engine::Scene* scene = nullptr;
    TargetBar* bar = nullptr;
    Level level;
    BareBoard bareBoard;

private:
    std::vector<std::string> _roots;
    std::vector<CandySprite*> _alive;
};

}  // namespace piecetest
