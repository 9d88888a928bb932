// A fixture for the flow of a level: tiny levels played in the real play scene with the game's
// content and sprite sheets, so that its dialogs are built from their layouts and can be pressed.
#pragma once

#include "engine/base/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/board/LevelManager.h"
#include "game/common/NodeHelpers.h"
#include "game/scenes/AppDelegate.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/map/LevelSelectScene.h"
#include "game/ui/Popup.h"
#include "game/ui/dialogs/StoreHook.h"
#include "tests/game/board/BoardTestSupport.h"

#include <string>
#include <vector>

namespace flowtest {

using boardtest::TinyLevel;

/// Three columns of two colours: there is always a group to tap, and nothing counts toward the
/// default target, so the level only ends when its moves run out.
inline TinyLevel endlessLevel(int moves) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {2, 2, 1}, {1, 2, 1}};
    tiny.color = 1 << 1 | 1 << 2;
    tiny.moves = moves;
    return tiny;
}

/// A level won by its first tap (the two reds), with star scores low enough for three stars.
inline TinyLevel wonAtOnce() {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {2, 3, 4}};
    tiny.targets = {{1, 2}};
    tiny.moves = 1;
    tiny.scores[0] = 10;
    tiny.scores[1] = 20;
    tiny.scores[2] = 30;
    return tiny;
}

class PlayFlowTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        _roots = engine::FileUtils::getInstance().getContentRoots();
        engine::FileUtils::getInstance().setContentRoots({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
        AppDelegate::loadPlistFiles();
        LevelSelectScene::_topLevelSuccesed = false;
    }
    void TearDown() override {
        BoardTest::TearDown();
        StoreHook::_open = &StoreHook::openStoreDialog;
        LevelSelectScene::_topLevelSuccesed = false;
        LevelManager::destroyInstance();
        engine::FileUtils::getInstance().setContentRoots(_roots);
    }

    GameData* data() const { return GameData::getInstance(); }
    GamePlayScene* scene() const { return session->playScene(); }
    /// The top-most open dialog, or null.
    static Popup* top() {
        const std::vector<Popup*> dialogs = HeadlessDriver::openDialogs();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    template <class T>
    static T* topAs() {
        return dynamic_cast<T*>(top());
    }
    /// Presses a widget of the top dialog; it must be there.
    HeadlessDriver::Step press(const std::string& name) {
        bool found = false;
        HeadlessDriver::Step step = session->press(name, &found);
        EXPECT_TRUE(found) << name;
        EXPECT_FALSE(step.stuck) << name;
        return step;
    }
    HeadlessDriver::Step back() {
        HeadlessDriver::Step step = session->back();
        EXPECT_FALSE(step.stuck);
        return step;
    }
    /// Taps groups until the moves are used up (the level is then over).
    void spendAllMoves() {
        while (level->mMovesLeft > 0 && !GameState::_isEnded)
            if (!tapAnyGroup()) break;
    }
    static std::string textOf(const engine::Node* node) {
        if (auto* text = dynamic_cast<const engine::ui::Text*>(node)) return text->getString();
        if (auto* label = dynamic_cast<const engine::Label*>(node)) return label->getString();
        return "";
    }
    /// True when the running scene is the level map.
    static bool onTheMap() {
        const LevelSelectScene* map = LevelSelectScene::getInstance();
        return map && map->getParent() == engine::Director::getInstance()->getRunningScene();
    }

private:
    std::vector<std::string> _roots;
};

}  // namespace flowtest
