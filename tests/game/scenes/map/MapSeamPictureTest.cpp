// The level map drawn offscreen by the software renderer at window sizes whose scale puts the
// joins of its segments between pixels, and while it scrolls: no row at a join may stand out from
// the rows on both sides of it (a seam of the backdrop showing through). A filtering renderer's
// side of the seam, the frames' edges in the sheet, is checked in tests/tools/contentgen.
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/base/internal/Letterbox.h"
#include "engine/platform/sdl/DesktopRunner.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/ui/ScrollView.h"
#include "game/board/LevelManager.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "game/scenes/AppDelegate.h"
#include "game/scenes/map/BgSegment.h"
#include "game/scenes/map/LevelSelectScene.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60;

int difference(const engine::Color4B& a, const engine::Color4B& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(MapSeamPicture, NoRowAtASegmentJoinStandsOut) {
    testsupport::TempDir dir;
    engine::UserDefault::open(dir.file("save.db"));
    engine::FileUtils::getInstance().setSearchPaths({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    AppDelegate::initialize();
    GameData::getInstance()->setShowedDailyBonusDlg(true);
    const struct {
        int width, height;
    } windows[] = {{400, 900}, {1920, 1080}, {507, 895}, {384, 678}};
    for (const auto& w : windows) {
        auto renderer = engine::SdlRenderer::createOffscreen(w.width, w.height);
        ASSERT_NE(renderer, nullptr);
        engine::setDesktopFrame(engine::Size(static_cast<float>(w.width), static_cast<float>(w.height)), w.width,
                                w.height, *renderer);
        const engine::Rect frame =
            engine::letterbox(engine::Size(static_cast<float>(w.width), static_cast<float>(w.height)),
                              engine::Size(768, 1356));
        director->setRenderer(renderer.get());
        director->runWithScene(LevelSelectScene::createScene());
        for (int i = 0; i < 30; ++i) director->stepFrame(kFrame);
        LevelSelectScene* map = LevelSelectScene::getInstance();
        ASSERT_NE(map, nullptr);
        int joinsSeen = 0;
        for (float offset : {-300.3f, -1111.7f, -1500.45f, -2345.6f, -3000.25f}) {
            SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height) + " at " + std::to_string(offset));
            map->_scrollView->setContentOffset(engine::Vec2(0, offset), false);
            director->stepFrame(kFrame);
            // Each join between two segments, in window pixels (y down).
            for (int s = 0; s < map->_segments.count(); ++s) {
                engine::Node* node = map->_segments[s]->_node;
                const engine::Vec2 top = node->convertToWorldSpace(engine::Vec2(0, node->getContentSize().height));
                const float pixelY = frame.origin.y + (1356 - top.y) * frame.size.height / 1356;
                const int row = static_cast<int>(std::floor(pixelY));
                if (row < 2 || row > w.height - 3) continue;
                ++joinsSeen;
                // A seam row differs from the rows above and below it, which look alike.
                for (int r = row - 1; r <= row + 1; ++r) {
                    long standsOut = 0;
                    int across = 0;
                    for (int x = 0; x < w.width; x += 2) {
                        const engine::Color4B here = renderer->readPixel(x, r);
                        const engine::Color4B above = renderer->readPixel(x, r - 1);
                        const engine::Color4B below = renderer->readPixel(x, r + 1);
                        ++across;
                        if (difference(here, above) > 60 && difference(here, below) > 60 && difference(above, below) < 30)
                            ++standsOut;
                    }
                    EXPECT_LT(standsOut, across / 10) << "row " << r << " stands out at the join of segment " << s;
                }
            }
        }
        EXPECT_GT(joinsSeen, 0);
        director->reset();
        director->setRenderer(nullptr);
    }
    SpawnManager::destroyInstance();
    LevelManager::destroyInstance();
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
}

}  // namespace
