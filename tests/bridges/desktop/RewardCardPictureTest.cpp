// The reward-video stand-in as a desktop player meets it: the level map, its store, a tap on the
// store's video panel; the card comes up over the store, counts down, and the store pays 50 gold.
// Drawn offscreen at the window's size; the pictures are written beside the test
// (build/tests/host-reward-card.png while it counts, host-reward-card-paid.png after) and checked.
#include "bridges/desktop/AdCard.h"
#include "bridges/desktop/DesktopHost.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "game/board/LevelManager.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/scenes/AppDelegate.h"
#include "game/scenes/map/LevelSelectScene.h"
#include "game/ui/dialogs/StoreDialog.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr int kWidth = 384, kHeight = 678;  // the desktop window: half the design size
constexpr float kFrame = 1.0f / 60;

int brightness(const engine::Color4B& c) { return c.r + c.g + c.b; }

TEST(RewardCardPicture, TheStoresVideoPanelShowsTheCardAndPaysWhenItEnds) {
    testsupport::TempDir dir;
    engine::UserDefault::open(dir.file("save.db"));
    engine::FileUtils::getInstance().setSearchPaths({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    auto renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
    ASSERT_NE(renderer, nullptr);
    {
        DesktopHost host(dir.file("events.jsonl"), [] { return false; });
        NuboBridge::setHost(&host);
        AppDelegate::initialize();
        director->setFrameSize(engine::Size(kWidth, kHeight));
        director->setRenderer(renderer.get());
        director->runWithScene(LevelSelectScene::createScene());
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) director->stepFrame(kFrame);
        };
        frames(30);
        ASSERT_NE(LevelSelectScene::getInstance(), nullptr);
        LevelSelectScene::getInstance()->showStoreDialog();
        frames(60);  // the store has dropped in
        ASSERT_NE(StoreDialog::_instance, nullptr);
        const int gold = GameData::getInstance()->getTotalGold();
        const engine::Color4B mapBefore = renderer->readPixel(20, 20);

        engine::Node* panel = findNamed(StoreDialog::_instance->_root, "panel2");
        engine::Node* button = panel ? findNamed(panel, "btn") : nullptr;
        ASSERT_NE(button, nullptr);
        const engine::Size size = button->getContentSize();
        director->queueTap(button->convertToWorldSpace({size.width / 2, size.height / 2}));
        frames(2);
        AdCard* card = host.getAdCard();
        ASSERT_NE(card, nullptr) << "the store's video panel asked for a reward video";
        frames(88);  // dropped in, 1.5 s played
        EXPECT_EQ(card->getSecondsLeft(), AdCard::kSeconds - 1);
        EXPECT_TRUE(renderer->savePNG(std::string(GLEAMORA_TEST_OUTPUT) + "/host-reward-card.png"));

        EXPECT_LT(brightness(renderer->readPixel(20, 20)), brightness(mapBefore) * 3 / 4)
            << "the game is dimmed again behind the card";
        const engine::Color4B cardPanel = renderer->readPixel(60, 339);  // inside the card, left of the texts
        EXPECT_NEAR(cardPanel.r, 36, 3);
        EXPECT_NEAR(cardPanel.g, 44, 3);
        EXPECT_NEAR(cardPanel.b, 86, 3);
        int brightest = 0;  // somewhere across the title's line the pixels are bright
        for (int x = 100; x < 284; ++x) brightest = std::max(brightest, brightness(renderer->readPixel(x, 339 - 110)));
        EXPECT_GT(brightest, 500) << "the title is on the card";
        EXPECT_EQ(GameData::getInstance()->getTotalGold(), gold) << "nothing is paid while the video plays";

        frames(4 * 60);  // the countdown ends, the card slides away, the result comes a frame later
        EXPECT_EQ(host.getAdCard(), nullptr);
        EXPECT_EQ(GameData::getInstance()->getTotalGold(), gold + StoreDialog::kVideoGold);
        EXPECT_TRUE(renderer->savePNG(std::string(GLEAMORA_TEST_OUTPUT) + "/host-reward-card-paid.png"));
        director->reset();
        director->setRenderer(nullptr);
        NuboBridge::setHost(nullptr);
    }
    SpawnManager::destroyInstance();
    LevelManager::destroyInstance();
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
}

}  // namespace
