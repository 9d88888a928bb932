// The start scene's play button and the application's background and foreground.
#include "bridges/recording/RecordingHost.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "game/board/LevelManager.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/progress/SoundManager.h"
#include "game/scenes/AppDelegate.h"
#include "game/scenes/StartScene.h"
#include "game/scenes/map/LevelSelectScene.h"
#include "tests/game/support/GameServicesFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {


// Launches the application against an audio engine that records its calls and a recording host,
// then drives the start scene with queued touches. SetUp installs both doubles before the launch,
// because the host calls made during the launch are checked too, and keeps the start scene's layer
// in `start`. The tests queue touches at world positions, run frames so that they are handled, and
// read the button's tint, the layer shown or the recorded calls.
class StartSceneTest : public gametest::GameServicesFixture {
protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        auto recording = std::make_unique<engine::NullAudioEngine>();
        // The engine instance takes over ownership at the move below, so this plain pointer is
        // taken first; it is good until TearDown replaces the instance.
        audio = recording.get();
        engine::AudioEngine::setInstance(std::move(recording));
        NuboBridge::setHost(&host);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        frames(2);
        start = dynamic_cast<StartScene*>(director()->getRunningScene()->getChildren().front());
        ASSERT_NE(start, nullptr);
    }
    void TearDown() override {
        GameServicesFixture::TearDown();
        // The host is a member of this fixture, so the bridge has to let go of its pointer before
        // the fixture is destroyed.
        NuboBridge::setHost(nullptr);
        engine::AudioEngine::setInstance(nullptr);
    }
    // Touches are queued in world coordinates: for a button of 200 by 80, the local point (100,
    // 40) is converted.
    engine::Vec2 playButtonCentre() const {
        const engine::Size size = start->_playButton->getContentSize();
        return start->_playButton->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    /// The layer the running scene shows (during a fade, the one coming in).
    engine::Node* shownLayer() const {
        engine::Scene* scene = director()->getRunningScene();
        // While a fade runs, the running scene is the transition itself, so the incoming scene is
        // looked up inside it.
        if (auto* fade = dynamic_cast<engine::TransitionScene*>(scene)) scene = fade->getInScene();
        return scene->getChildren().empty() ? nullptr : scene->getChildren().front();
    }

    engine::NullAudioEngine* audio = nullptr;
    RecordingHost host;
    AppDelegate app;
    StartScene* start = nullptr;
};

TEST_F(StartSceneTest, ALaunchLoadsTheServicesAndShowsThePlayButton) {
    EXPECT_EQ(s_GameData, GameData::getInstance());
    EXPECT_EQ(s_LevelManager, LevelManager::getInstance());
    EXPECT_GT(s_LevelManager->getLevelCount(), 0);
    EXPECT_TRUE(start->_playButton->isVisible());
    EXPECT_FALSE(start->_preparingBar->isVisible());
    EXPECT_EQ(host.takeCallTexts(), std::vector<std::string>{"hideBanner"});
}

TEST_F(StartSceneTest, ATouchBeginningBesideTheButtonDoesNothing) {
    const engine::Vec2 beside = playButtonCentre() + engine::Vec2(0, 300);
    director()->queueTap(beside);
    // Longer than the 90 frames the next test allows for its fade, so a scene change started by
    // mistake would show.
    frames(120);
    EXPECT_EQ(shownLayer(), start);
    EXPECT_EQ(start->_playButton->getColor(), engine::Color3B::WHITE);
}

// The launch's own hideBanner is still recorded when the calls are compared at the end, hence two
// of them there.
TEST_F(StartSceneTest, ATouchOnTheButtonTintsItAndItsEndAnywhereLeadsToTheMap) {
    director()->queueTouch(engine::TouchPhase::Began, playButtonCentre());
    frames(1);
    EXPECT_EQ(start->_playButton->getColor(), engine::Color3B::GREEN);
    director()->queueTouch(engine::TouchPhase::Moved, {50, 50});
    director()->queueTouch(engine::TouchPhase::Ended, {50, 50});
    frames(1);
    EXPECT_EQ(start->_playButton->getColor(), engine::Color3B::WHITE);
    frames(90);  // the 1.0 s fade
    EXPECT_NE(dynamic_cast<LevelSelectScene*>(shownLayer()), nullptr);
    // The map hides the banner as it enters; the host's pop-up is asked for 0.1 s after the replace.
    EXPECT_EQ(host.takeCallTexts(), (std::vector<std::string>{"hideBanner", "hideBanner", "showPopWindow"}));
}

TEST_F(StartSceneTest, GoingAwayStopsTheFramesAndTheMusicAndComingBackResumesThem) {
    // Drops what the launch has already played, leaving just the two calls made below, whose order
    // is compared as well.
    audio->clearCalls();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director()->isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director()->isAnimating());
    std::vector<std::string> names;
    for (const engine::AudioCall& call : audio->calls()) names.push_back(call.name);
    EXPECT_EQ(names, (std::vector<std::string>{"pauseBackgroundMusic", "resumeBackgroundMusic"}));
}

}  // namespace
