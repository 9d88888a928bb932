// The reward-video stand-in as a player sees it: a level of the game drawn offscreen with the card
// on top, its picture written beside the test (build/tests/host-reward-card.png, and the game
// before it came, host-reward-card-before.png) and checked.
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "game/board/LevelManager.h"
#include "game/meta/GameData.h"
#include "game/meta/Math.h"
#include "game/meta/NuboBridge.h"
#include "game/pieces/SpawnManager.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/RewardVideoCard.h"
#include "tests/engine/support/TempDir.h"
#include "tools/effectview/ReviewContent.h"
#include "tools/sim/SimSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 384, kHeight = 678;  // the desktop window: half the design size

int brightness(const engine::Color4B& c) { return c.r + c.g + c.b; }

TEST(RewardCardPicture, TheCardCoversTheGameAndCountsDown) {
    testsupport::TempDir dir;
    engine::UserDefault::open(dir.file("save.db"));
    review::loadContent();
    LevelManager catalogue;
    ASSERT_TRUE(catalogue.loadFromText(engine::FileUtils::getInstance().getStringFromFile("level/levels.json"),
                                       "level/levels.json"));
    std::vector<bool> results;
    {
        DesktopHost host(dir.file("events.jsonl"), [] { return false; });
        NuboBridge::setHost(&host);
        NuboBridge::_moveVideoReward = [&](bool completed) { results.push_back(completed); };
        Math::seed(3);
        const bool none[3] = {};
        SimSession session;
        // Keeping the audio keeps the front end's host: this session plays under the desktop host.
        ASSERT_TRUE(session.start(catalogue, 3, none, nullptr, true, true));

        auto renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
        ASSERT_NE(renderer, nullptr);
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(kWidth, kHeight));
        director->setRenderer(renderer.get());
        director->setClearColor(engine::Color4B(30, 40, 70, 255));
        for (int i = 0; i < 10; ++i) director->stepFrame(SimSession::kFrameTime);
        // A spot of the board beside the card's panel, before and under the card's dimming.
        const engine::Color4B boardBefore = renderer->readPixel(192, 120);
        EXPECT_TRUE(renderer->savePNG(std::string(GLEAMORA_TEST_OUTPUT) + "/host-reward-card-before.png"));

        NuboBridge::showRewardVideoAds(kRewardVideoTagMoves);
        ASSERT_NE(host.getRewardVideoCard(), nullptr);
        for (int i = 0; i < 90; ++i) director->stepFrame(SimSession::kFrameTime);  // dropped in, 1.5 s played
        EXPECT_EQ(host.getRewardVideoCard()->getSecondsLeft(), RewardVideoCard::kSeconds - 1);
        const std::string picture = std::string(GLEAMORA_TEST_OUTPUT) + "/host-reward-card.png";
        EXPECT_TRUE(renderer->savePNG(picture));

        const engine::Color4B dimmed = renderer->readPixel(192, 120);
        EXPECT_LT(brightness(dimmed), brightness(boardBefore) / 2) << "the game is dimmed behind the card";
        const engine::Color4B panel = renderer->readPixel(60, 339);  // inside the panel, left of the texts
        EXPECT_NEAR(panel.r, 36, 3);
        EXPECT_NEAR(panel.g, 44, 3);
        EXPECT_NEAR(panel.b, 86, 3);
        // Text is drawn on the panel: somewhere across the title's line the pixels are bright.
        int brightest = 0;
        for (int x = 100; x < 284; ++x) brightest = std::max(brightest, brightness(renderer->readPixel(x, 339 - 110)));
        EXPECT_GT(brightest, 500) << "the title is on the card";
        EXPECT_TRUE(results.empty());

        // Escape skips it, and the play scene hears "not watched".
        director->queueKey(engine::KeyCode::Escape, true);
        director->queueKey(engine::KeyCode::Escape, false);
        for (int i = 0; i < 30; ++i) director->stepFrame(SimSession::kFrameTime);
        EXPECT_EQ(results, std::vector<bool>{false});
        director->setRenderer(nullptr);
        NuboBridge::_moveVideoReward = nullptr;
        NuboBridge::setHost(nullptr);
    }
    SpawnManager::destroyInstance();
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
}

}  // namespace
