// The target bar drawn with the real content: every target icon at one size whatever its art
// fills of its frame, counts of one to three digits inside their badge, and the mascot clear of
// the panels under the bar.
#include "engine/base/FileUtils.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/board/Level.h"
#include "game/board/TargetNode.h"
#include "game/common/SpriteSheets.h"
#include "game/pieces/SpawnManager.h"
#include "game/scenes/bars/TargetBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace engine;

// The box starts inverted, with x0 far above x1, so the first vertex added sets all four edges and
// empty() can tell from x1 < x0 that no quad was added. Vertices at (2, 3) and (6, 9) give a width
// of 4 and a height of 6.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(const Quad& q) {
        for (const QuadVertex& v : q.vertices) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
    }
    bool empty() const { return x1 < x0; }
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    // Edges that touch count as inside. An empty box also passes, since its inverted edges satisfy
    // all four comparisons, so a test must check empty() first.
    bool inside(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
};

// The match is on a part of the texture's path, so neither folder nor extension is needed. A quad
// drawn without a texture matches no name.
bool fromAtlas(const Quad& q, const char* name) {
    return q.texture && q.texture->getPath().find(name) != std::string::npos;
}

class TargetBarLook : public ::testing::Test {
protected:
    void SetUp() override {
        // The content roots belong to a singleton that outlives the test, so the old list is kept
        // here for TearDown() to put back.
        _roots = FileUtils::getInstance().getContentRoots();
        FileUtils::getInstance().setContentRoots({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
        Director::getInstance()->reset();
        for (const char* sheet : {sheets::kAni, sheets::kCandy, sheets::kCandyGoal, sheets::kDialog1,
                                  sheets::kDialog2, sheets::kSkeleton})
            ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet)) << sheet;
        _scene = Scene::create();
        Director::getInstance()->runWithScene(_scene);
        Director::getInstance()->setRenderer(&_renderer);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        SpawnManager::destroyInstance();
        layout::CSLoader::purgeCache();  // the next test may read other layouts of these names
        FileUtils::getInstance().setContentRoots(_roots);
    }

    /// The quads of one frame with only `node` in the scene.
    const std::vector<RecordingRenderer::RecordedQuad>& draw(Node* node) {
        // Nodes drawn earlier in the same test must leave the scene first, or their quads would be
        // measured together with those of `node`.
        _scene->removeAllChildren();
        _scene->addChild(node);
        Director::getInstance()->stepFrame(1.0f / 60);
        return _renderer.quads();
    }

    RecordingRenderer _renderer;
    Scene* _scene = nullptr;
    std::vector<std::string> _roots;
};

TEST_F(TargetBarLook, EveryTargetIconShowsAtOneSize) {
    // A plain jewel, a block, a diamond, a dish (two cells), a kettle, a purse, a shell, a
    // bubble, a cage, and the family icons.
    const CandyAndTargetID targets[] = {1, 5, 111, 121, 127, 128, 135, 139, 141, 143, 145, 148, 151};
    // Both start beyond any plausible side, so the first icon replaces them.
    float smallest = 1e9f, largest = 0;
    for (CandyAndTargetID id : targets) {
        TargetNode* node = TargetNode::create();
        node->_targetId = id;
        node->setCount(5);
        Box icon;
        // Only quads from the icon atlas count, so the badge and its digits cannot widen the box.
        // An icon made of several quads is measured as their union.
        for (const auto& r : draw(node))
            if (fromAtlas(r.quad, "img_candy")) icon.add(r.quad);
        ASSERT_FALSE(icon.empty()) << "target " << id << " draws no icon";
        // The longer side is the one compared, because the art need not be square.
        const float side = std::max(icon.width(), icon.height());
        smallest = std::min(smallest, side);
        largest = std::max(largest, side);
        EXPECT_NEAR(side, TargetNode::kIconExtent, 1.0) << "target " << id;
    }
    // This bound agrees with the tolerance in the loop: one side 1 below kIconExtent and another 1
    // above it differ by 2.
    EXPECT_LE(largest - smallest, 2.0f);
}

TEST_F(TargetBarLook, CountsOfOneToThreeDigitsFitTheirBadge) {
    for (int count : {7, 45, 120, 999}) {
        TargetNode* node = TargetNode::create();
        node->_targetId = 2;
        node->setCount(count);
        Box badge, digits;
        for (const auto& r : draw(node)) {
            if (fromAtlas(r.quad, "img_dialog2")) badge.add(r.quad);
            if (fromAtlas(r.quad, "fnt_commen")) digits.add(r.quad);
        }
        ASSERT_FALSE(badge.empty()) << count;
        ASSERT_FALSE(digits.empty()) << count;
        EXPECT_TRUE(digits.inside(badge)) << count << ": digits " << digits.x0 << ".." << digits.x1 << ", badge "
                                          << badge.x0 << ".." << badge.x1;
        // Digits shrunk to almost nothing would also lie inside the badge, so their height has a
        // floor: a badge 30 high needs digits more than 12 high.
        EXPECT_GT(digits.height(), badge.height() * 0.4f) << count << ": still large enough to read";
    }
}

TEST_F(TargetBarLook, TheMascotIsNotCutByThePanelsUnderTheBar) {
    Level level;
    level.mTargetCount = 1;
    level.mTargets[0] = {2, 10};
    level.mScores[0] = 100;
    level.mScores[1] = 200;
    level.mScores[2] = 300;
    TargetBar* bar = new TargetBar();
    bar->autorelease();
    ASSERT_TRUE(bar->initWithLevel(&level));
    Box mascot, panels;
    for (const auto& r : draw(bar)) {
        if (fromAtlas(r.quad, "img_skeleton")) mascot.add(r.quad);
    }
    // The panels are measured from their nodes, not from quads. getBoundingBox() is in the
    // parent's space, so the top corner goes through `_table` to world space before it is compared
    // with the mascot. Only y1 of `panels` is filled; its other edges keep their starting values,
    // so width() and inside() mean nothing for it.
    for (const char* name : {"target_panel_bottom_left", "target_panel_bottom_right"}) {
        Node* panel = bar->_table->getChildByName(name);
        ASSERT_NE(panel, nullptr) << name;
        const Rect box = panel->getBoundingBox();
        const Vec2 top = bar->_table->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
        panels.y1 = std::max(panels.y1, top.y);
    }
    ASSERT_FALSE(mascot.empty());
    // y grows upwards, so y0 is the mascot's lowest edge. Two units of overlap are allowed: with
    // the panels' top at 300, the feet may start at 298.
    EXPECT_GE(mascot.y0, panels.y1 - 2) << "the mascot's feet stand on the panels, not behind them";
    EXPECT_LE(mascot.y1, Director::kDesignHeight) << "and its ears stay on the screen";
}

}  // namespace
