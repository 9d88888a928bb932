// A fixture for dialog tests: the game's content on the search path, a running scene, a recording
// audio engine, and helpers to show a dialog, let it settle and tap its widgets by name.
#pragma once

#include "engine/audio/NullAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/common/NodeHelpers.h"
#include "game/common/SpriteSheets.h"
#include "game/ui/Popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dialogtest {

constexpr float kFrame = 1.0f / 60;

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _roots = engine::FileUtils::getInstance().getContentRoots();
        engine::FileUtils::getInstance().setContentRoots({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
        // The sheets the dialogs draw from, as the application loads them at start-up.
        for (const char* sheet : {sheets::kDialog1, sheets::kDialog2, sheets::kText})
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet)) << sheet;
        auto recording = std::make_unique<engine::NullAudioEngine>();
        audio = recording.get();
        engine::AudioEngine::setInstance(std::move(recording));
        director()->reset();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        frames(1);
    }
    void TearDown() override {
        director()->reset();
        engine::AudioEngine::setInstance(nullptr);
        engine::FileUtils::getInstance().setContentRoots(_roots);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) director()->stepFrame(kFrame);
    }
    /// Shows `popup` on `parent` (the scene by default) and waits until it has dropped in.
    void showAndSettle(Popup* popup, engine::Node* parent = nullptr, int zOrder = Popup::kDialogZOrder) {
        popup->show(parent ? parent : scene, zOrder);
        frames(60);
    }
    /// Taps the middle of the widget named `name` in `popup`, through the director's input queue.
    void tapOn(Popup* popup, const std::string& name) {
        engine::Node* node = findNamed(popup, name);
        ASSERT_NE(node, nullptr) << name;
        const engine::Size size = node->getContentSize();
        director()->queueTap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
        frames(1);
    }
    /// True once the popup's slide out is over and it has left its parent.
    bool closedAfterSlideOut(Popup* popup) {
        engine::RefPtr<Popup> keep(popup);  // leaving its parent may free it
        frames(20);
        return popup->getParent() == nullptr;
    }

    engine::Scene* scene = nullptr;
    engine::NullAudioEngine* audio = nullptr;

private:
    std::vector<std::string> _roots;
};

}  // namespace dialogtest
