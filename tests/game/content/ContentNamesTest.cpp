// Every image, layout, child, timeline and sound that the game's name tables load exists in the
// content the game ships (the authored tree and the generated one), so a missing name fails here
// rather than in a player's game.
#include "engine/base/FileUtils.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "game/common/BonusBoosterType.h"
#include "game/common/BoosterType.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/SpriteSheets.h"
#include "game/pieces/PieceKinds.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/SoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::FileUtils;
using engine::SpriteFrameCache;

// The length test comes first because the sizes are unsigned: for a name shorter than the tail the
// subtraction would wrap round to a huge offset.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Points the shared file lookup at the authored and generated content for one test at a time. The
// roots are global state, so the previous ones are saved before the switch and put back
// afterwards; otherwise later tests in the same process would read from these trees.
class ContentNames : public ::testing::Test {
protected:
    void SetUp() override {
        _roots = FileUtils::getInstance().getContentRoots();
        FileUtils::getInstance().setContentRoots({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
        engine::Director::getInstance()->reset();
        // The sheets can load only once the new roots are set, because their files are found
        // through them. A sheet that fails to load stops the set-up, as the frame checks would
        // otherwise report a flood of missing names.
        for (const char* sheet : kSpriteSheets)
            ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet)) << sheet;
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheets::kBorder));
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        FileUtils::getInstance().setContentRoots(_roots);
    }

    // Looks among the frames of the loaded sheets, so a name passes only if a sheet has registered
    // it.
    static bool isFrame(const std::string& name) {
        return SpriteFrameCache::getInstance().getSpriteFrameByName(name) != nullptr;
    }

    // A layout that loads, with a timeline that has `animation` (empty: any timeline at all).
    static void expectLayout(const std::string& file, const std::string& animation) {
        // An ASSERT leaves just this helper, not the calling test, so a loop over many names goes
        // on and reports the other broken layouts too.
        engine::Node* node = engine::layout::CSLoader::createNode(file);
        ASSERT_NE(node, nullptr) << file;
        engine::layout::ActionTimeline* timeline = engine::layout::CSLoader::createTimeline(file);
        ASSERT_NE(timeline, nullptr) << file << " has no timeline";
        if (!animation.empty()) {
            EXPECT_TRUE(timeline->isAnimationInfoExists(animation)) << file << " has no " << animation;
        }
        node->runAction(timeline);  // the node keeps the timeline; both go with the pool
    }

    // Gives null when the layout cannot be loaded; the callers assert on the result before looking
    // for children.
    static engine::Node* loaded(const std::string& file) { return engine::layout::CSLoader::createNode(file); }

    // A piece image: a frame, or a looping layout.
    static void expectImage(const std::string& name, const std::string& where) {
        // An empty name means that the id has no image of its own, which is allowed.
        if (name.empty())
            return;
        if (endsWith(name, ".csb"))
            expectLayout(name, "animation0");
        else
            EXPECT_TRUE(isFrame(name)) << where << ": " << name;
    }

    std::vector<std::string> _roots;
};

// Walks both tables by id, so each needs an entry for every id below CandyID::Count, even if that
// entry is empty. The label passed along tells a piece's image from a target's when a frame is
// missing.
TEST_F(ContentNames, PieceAndTargetImagesExist) {
    for (int id = 0; id < CandyID::Count; ++id) {
        expectImage(szCandySpriteNames[id].c_str(), "piece " + std::to_string(id));
        expectImage(gTargetSpriteNames[id].c_str(), "target " + std::to_string(id));
    }
}

// Unlike the piece tables, these allow no empty entry: an empty name is looked up like any other
// and fails.
TEST_F(ContentNames, BoosterIconsExist) {
    for (int i = 0; i < kBoosterTypeCount; ++i)
        EXPECT_TRUE(isFrame(szBoosterSprteNames[i])) << szBoosterSprteNames[i];
    for (int i = 0; i < kBonusBoosterTypeCount; ++i)
        EXPECT_TRUE(isFrame(szBonusBoosterSpriteNames[i])) << szBonusBoosterSpriteNames[i];
}

// Effect numbers without a file give an empty name and are skipped. Effect layouts need a timeline
// but no particular animation in it, hence the empty second argument.
TEST_F(ContentNames, EveryEffectExistsAndTheRocketsHaveTheirEmitter) {
    for (int n = 0; n < EffectID::Count; ++n) {
        const std::string name = effectFileName(n);
        if (name.empty())
            continue;
        if (endsWith(name, ".csb"))
            expectLayout(name, "");
        else
            EXPECT_TRUE(isFrame(name)) << "effect " << n << ": " << name;
    }
    // 124 and 125 are the ids that isRocket accepts; their effects must contain a child named
    // Particle_1, which is found by name alone, so renaming it in the layout breaks the lookup.
    for (int n : {124, 125}) {
        engine::Node* node = loaded(effectFileName(n));
        ASSERT_NE(node, nullptr);
        EXPECT_NE(node->findChild("Particle_1"), nullptr) << effectFileName(n);
    }
}

// The kinds are the enum values 1 to 5, and each must map to a layout with an animation0, the same
// name that the looping piece images use.
TEST_F(ContentNames, AnimationsLoopAndTheBoardLayoutsHaveTheirChildren) {
    for (int kind = 1; kind <= 5; ++kind)
        expectLayout(animationSpriteFile(static_cast<AnimationSpriteType>(kind)), "animation0");
    struct Child {
        const char* file;
        const char* child;
    };
    // The numbers in child names differ by layout: the dishes count from 1 to 10, whereas the
    // wings count from 0, so wing_orange_3 is a fourth wing in Fan4 and wing_blue_4 a fifth in
    // Fan5.
    const Child children[] = {
        {"effect/board_effect.csb", "root"},        {"effect/efx_bonusTime.csb", "Particle_1"},
        {"effect/candy_Init_Dish.csb", "dish_1"},   {"effect/candy_Init_Dish.csb", "dish_10"},
        {"effect/candy_Init_Fan4.csb", "wing_red_0"}, {"effect/candy_Init_Fan4.csb", "wing_orange_3"},
        {"effect/candy_Init_Fan5.csb", "wing_blue_4"},
    };
    for (const Child& c : children) {
        engine::Node* node = loaded(c.file);
        ASSERT_NE(node, nullptr) << c.file;
        EXPECT_NE(node->findChild(c.child), nullptr) << c.file << " has no " << c.child;
    }
    // For these layouts any timeline will do, so no animation name is asked for.
    for (const char* once : {"effect/efx_RainbowLine.csb", "effect/efx_shining.csb", "effect/efx_star_done_large.csb",
                             "effect/efx_star_done_small.csb", "effect/efx_level_completed.csb",
                             "effect/efx_booster_clicked.csb"})
        expectLayout(once, "");
}

// The two tables store names differently: the tunes already carry their path, while the effects
// are bare file names that need the music/ prefix.
TEST_F(ContentNames, EverySoundExists) {
    for (const char* tune : SoundManager::szMusicFiles)
        EXPECT_TRUE(FileUtils::getInstance().isFileExist(tune)) << tune;
    for (const char* effect : SoundManager::szEffectFiles)
        EXPECT_TRUE(FileUtils::getInstance().isFileExist(std::string("music/") + effect)) << effect;
}

// These are opened as files of their own and not as frames of a sheet, so they are checked through
// the file lookup.
TEST_F(ContentNames, FontsAndLooseImagesExist) {
    for (const char* file : {"Font/fnt_bomb.fnt", "Font/fnt_commen.fnt", "images/background/bg_gua6.png",
                             "images/background/cloud_comingsoon.png", "effect/particle/Tail_particle.plist"})
        EXPECT_TRUE(FileUtils::getInstance().isFileExist(file)) << file;
}

}  // namespace

// The booster bar and its two widgets find every part they look up, of the kind they use it as.
TEST_F(ContentNames, TheBoosterLayoutsHaveTheirChildren) {
    engine::Node* bar = loaded("dialog/BoosterBar.csb");
    ASSERT_NE(bar, nullptr);
    // The pause button and Booster1 to Booster5 are looked up on ui_table rather than on the bar,
    // so moving them elsewhere in the layout fails here even if their names stay the same.
    engine::Node* table = bar->findChild("ui_table");
    ASSERT_NE(table, nullptr);
    EXPECT_NE(dynamic_cast<engine::ui::Button*>(table->getChildByName("btn_pause")), nullptr);
    for (int i = 1; i <= 5; ++i) EXPECT_NE(table->getChildByName("Booster" + std::to_string(i)), nullptr) << i;

    engine::Node* node = loaded("dialog/BoosterNode.csb");
    ASSERT_NE(node, nullptr);
    // The cast gives null both for a missing child and for one of another type, so a single check
    // covers both.
    auto* box = dynamic_cast<engine::ui::CheckBox*>(node->findChild("chkBox"));
    ASSERT_NE(box, nullptr);
    // These parts are searched for from the check box, so they have to sit beneath it and not
    // beside it.
    EXPECT_NE(dynamic_cast<engine::Sprite*>(box->findChild("centerCandy")), nullptr);
    EXPECT_NE(box->findChild("lbl_count"), nullptr);
    EXPECT_NE(box->findChild("icon_plus"), nullptr);

    engine::Node* bonus = loaded("dialog/BonusBoosterNode.csb");
    ASSERT_NE(bonus, nullptr);
    EXPECT_NE(dynamic_cast<engine::ui::Button*>(bonus->findChild("btn")), nullptr);
    EXPECT_NE(dynamic_cast<engine::Sprite*>(bonus->findChild("centerCandy")), nullptr);
    // Here the count has to be a Text, whereas in BoosterNode.csb it is enough that a child of
    // that name exists.
    EXPECT_NE(dynamic_cast<engine::ui::Text*>(bonus->findChild("lbl_count")), nullptr);
    EXPECT_NE(bonus->findChild("lblCountBack"), nullptr);
    EXPECT_NE(bonus->findChild("icon_tick"), nullptr);
}
