// Trees built from a layout's prepared nodes against trees built straight from its JSON: small
// layouts of every node class, property kind, bad value and nesting, then every shipped and
// generated layout, node by node, with the same messages, before and after their timelines run.
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "tests/engine/layout/ReferenceLayoutBuilder.h"
#include "tests/engine/support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <typeinfo>

#include <unistd.h>

namespace {

using namespace engine;
using namespace engine::layout;
namespace fs = std::filesystem;

// Builds each layout twice, once straight from its JSON with buildFromJson and once through
// CSLoader, and requires the same tree and the same log text. expectSameBothWays drives this: it
// captures what each build writes to stderr, compares the trees, then puts both in the scene and
// compares them again as their timelines run. expectSameTree walks the two trees in step and uses
// expectSameOwn for sprites and image views. The layouts come from the table of small cases,
// written to a temporary folder, and from the game's content folders.
template <class T>
void expectSameOwn(const Node& a, const Node& b, const std::string& at);

// The casts are unchecked: expectSameTree has already made sure that both nodes have the same
// dynamic type and that the first is a Sprite.
template <>
void expectSameOwn<Sprite>(const Node& na, const Node& nb, const std::string& at) {
    auto& a = static_cast<const Sprite&>(na);
    auto& b = static_cast<const Sprite&>(nb);
    EXPECT_EQ(a.getSpriteFrame(), b.getSpriteFrame()) << at;
    EXPECT_EQ(a.isFlippedX(), b.isFlippedX()) << at;
    EXPECT_EQ(a.isFlippedY(), b.isFlippedY()) << at;
    EXPECT_EQ(a.getBlendMode(), b.getBlendMode()) << at;
}

template <>
void expectSameOwn<ui::ImageView>(const Node& na, const Node& nb, const std::string& at) {
    auto& a = static_cast<const ui::ImageView&>(na);
    auto& b = static_cast<const ui::ImageView&>(nb);
    EXPECT_EQ(a.getSpriteFrame(), b.getSpriteFrame()) << at;
    EXPECT_EQ(a.isFlippedX(), b.isFlippedX()) << at;
    EXPECT_EQ(a.isFlippedY(), b.isFlippedY()) << at;
}

// `at` is the path from the root and goes into each message, so a failure names its node. A failed
// ASSERT leaves just this call: the subtree is given up, but the caller goes on with the siblings.
void expectSameTree(const Node* a, const Node* b, const std::string& at) {
    ASSERT_NE(a, nullptr) << at;
    ASSERT_NE(b, nullptr) << at;
    // This has to come before the class checks below, which test the type of `a` and then cast `b`
    // to it unchecked.
    ASSERT_EQ(typeid(*a), typeid(*b)) << at;
    EXPECT_EQ(a->getName(), b->getName()) << at;
    EXPECT_EQ(a->getTag(), b->getTag()) << at;
    EXPECT_EQ(a->getPosition(), b->getPosition()) << at;
    EXPECT_EQ(a->getAnchorPoint(), b->getAnchorPoint()) << at;
    EXPECT_EQ(a->getContentSize(), b->getContentSize()) << at;
    EXPECT_EQ(a->getScaleX(), b->getScaleX()) << at;
    EXPECT_EQ(a->getScaleY(), b->getScaleY()) << at;
    EXPECT_EQ(a->getRotation(), b->getRotation()) << at;
    EXPECT_EQ(a->getLocalZOrder(), b->getLocalZOrder()) << at;
    EXPECT_EQ(a->isVisible(), b->isVisible()) << at;
    EXPECT_EQ(a->getOpacity(), b->getOpacity()) << at;
    // Displayed opacity and colour are compared besides the node's own, because nodes can agree on
    // the one and differ in the other.
    EXPECT_EQ(a->getDisplayedOpacity(), b->getDisplayedOpacity()) << at;
    EXPECT_EQ(a->getColor(), b->getColor()) << at;
    EXPECT_EQ(a->getDisplayedColor(), b->getDisplayedColor()) << at;
    EXPECT_EQ(a->isIgnoreAnchorPointForPosition(), b->isIgnoreAnchorPointForPosition()) << at;

    // Separate ifs rather than an else chain, so a node whose class derives from another class
    // tested here is compared as both.
    if (dynamic_cast<const Sprite*>(a)) expectSameOwn<Sprite>(*a, *b, at);
    if (dynamic_cast<const ui::ImageView*>(a)) expectSameOwn<ui::ImageView>(*a, *b, at);
    if (auto* x = dynamic_cast<const ui::Button*>(a)) {
        auto* y = static_cast<const ui::Button*>(b);
        EXPECT_EQ(x->getTitleText(), y->getTitleText()) << at;
        EXPECT_EQ(x->getTitleColor(), y->getTitleColor()) << at;
        EXPECT_EQ(x->isEnabled(), y->isEnabled()) << at;
        EXPECT_EQ(x->isBright(), y->isBright()) << at;
    }
    if (auto* x = dynamic_cast<const ui::CheckBox*>(a)) {
        auto* y = static_cast<const ui::CheckBox*>(b);
        EXPECT_EQ(x->isSelected(), y->isSelected()) << at;
        EXPECT_EQ(x->isEnabled(), y->isEnabled()) << at;
    }
    if (auto* x = dynamic_cast<const ui::Text*>(a)) {
        auto* y = static_cast<const ui::Text*>(b);
        EXPECT_EQ(x->getString(), y->getString()) << at;
        EXPECT_EQ(x->getFontName(), y->getFontName()) << at;
        EXPECT_EQ(x->getTextHorizontalAlignment(), y->getTextHorizontalAlignment()) << at;
    }
    if (auto* x = dynamic_cast<const Label*>(a)) {
        auto* y = static_cast<const Label*>(b);
        EXPECT_EQ(x->getString(), y->getString()) << at;
        EXPECT_EQ(x->getBMFontFilePath(), y->getBMFontFilePath()) << at;
        EXPECT_EQ(x->getHorizontalAlignment(), y->getHorizontalAlignment()) << at;
    }
    if (auto* x = dynamic_cast<const ui::LoadingBar*>(a)) {
        auto* y = static_cast<const ui::LoadingBar*>(b);
        EXPECT_EQ(x->getPercent(), y->getPercent()) << at;
        EXPECT_EQ(x->getDirection(), y->getDirection()) << at;
    }
    if (auto* x = dynamic_cast<const ParticleSystem*>(a)) {
        auto* y = static_cast<const ParticleSystem*>(b);
        EXPECT_EQ(x->getPositionType(), y->getPositionType()) << at;
        EXPECT_EQ(x->getTotalParticles(), y->getTotalParticles()) << at;
        EXPECT_EQ(x->getConfig().blend, y->getConfig().blend) << at;
        EXPECT_EQ(x->getTexture(), y->getTexture()) << at;
        EXPECT_EQ(x->isActive(), y->isActive()) << at;
    }

    // The count also catches a timeline that just one of the trees runs under a tag the lookup
    // below does not try.
    EXPECT_EQ(a->getNumberOfRunningActions(), b->getNumberOfRunningActions()) << at;
    // A nested layout's timeline runs under its node's own tag. Nodes without such an action give
    // null on both sides and skip the details.
    auto* ta = dynamic_cast<ActionTimeline*>(a->getActionByTag(a->getTag()));
    auto* tb = dynamic_cast<ActionTimeline*>(b->getActionByTag(b->getTag()));
    EXPECT_EQ(ta == nullptr, tb == nullptr) << at;
    if (ta && tb) {
        EXPECT_EQ(ta->isPlaying(), tb->isPlaying()) << at;
        EXPECT_EQ(ta->isLooping(), tb->isLooping()) << at;
        // Exact equality is right for these floats: both timelines start together and are stepped
        // by the same frame times.
        EXPECT_EQ(ta->getCurrentFrameExact(), tb->getCurrentFrameExact()) << at;
        EXPECT_EQ(ta->getStartFrame(), tb->getStartFrame()) << at;
        EXPECT_EQ(ta->getEndFrame(), tb->getEndFrame()) << at;
        EXPECT_EQ(ta->getDuration(), tb->getDuration()) << at;
    }

    const auto& ca = a->getChildren();
    const auto& cb = b->getChildren();
    // Must be fatal, as the loop indexes both lists with the size of the first.
    ASSERT_EQ(ca.size(), cb.size()) << at;
    // Children are compared by position, so their order counts too. A nameless child appears in
    // the path by its index, as in root/same/#1.
    for (std::size_t i = 0; i < ca.size(); ++i)
        expectSameTree(ca[i], cb[i], at + "/" + (ca[i]->getName().empty() ? "#" + std::to_string(i) : ca[i]->getName()));
}

class PreparedLayoutTest : public enginetest::EngineFixture {
protected:
    void TearDown() override {
        // Parsed layouts are dropped after each test, so a file of the same name written for a
        // later test is read afresh.
        CSLoader::purgeCache();
        EngineFixture::TearDown();
    }

    // Builds `file` both ways, each with its messages, runs both trees' timelines together for a
    // while and compares them at the start and at a few moments after.
    void expectSameBothWays(const std::string& file) {
        // Adds the file name to each failure reported in this scope, including those from inside
        // expectSameTree.
        SCOPED_TRACE(file);
        // Each way starts afresh: new search paths make the caches forget the files they found
        // missing and the parses, and messages shown once are shown again.
        FileUtils::getInstance().setSearchPaths({});
        resetLogOnceForTesting();
        ::testing::internal::CaptureStderr();
        // The RefPtr keeps the tree alive while the other one is built and, later, after it has
        // been taken out of the scene.
        RefPtr<Node> reference(layouttest::buildFromJson(file));
        std::string referenceLog = ::testing::internal::GetCapturedStderr();
        // The same reset as before the first build. Without it, a message shown once would be in
        // the first log and absent from the second, and the logs would differ for no reason in the
        // trees.
        FileUtils::getInstance().setSearchPaths({});
        resetLogOnceForTesting();
        ::testing::internal::CaptureStderr();
        RefPtr<Node> prepared(CSLoader::createNode(file));
        std::string preparedLog = ::testing::internal::GetCapturedStderr();
        // Either both ways give a tree or neither does; null from both is a valid outcome.
        ASSERT_EQ(reference == nullptr, prepared == nullptr);
        // Compared before the early return, so a layout that neither way can build must still be
        // reported in the same words.
        EXPECT_EQ(referenceLog, preparedLog);
        if (!reference) return;
        expectSameTree(reference.get(), prepared.get(), "root");
        // Both trees are in the scene at the same time, so each frames() call below advances them
        // equally.
        scene->addChild(reference.get());
        scene->addChild(prepared.get());
        // The steps add up: the trees are compared after 1, 8, 28 and 68 frames in total, while
        // the label in a message gives the last step alone.
        for (int step : {1, 7, 20, 40}) {
            frames(step);
            expectSameTree(reference.get(), prepared.get(), "root after " + std::to_string(step) + " frames");
        }
        // One test may go through many files, so each pair is taken out again and does not run on
        // beside the next.
        reference->removeFromParent();
        prepared->removeFromParent();
    }
};

// `name` serves both as the file name and as the test name, so it must be unique and keep to
// letters, digits and underscores.
struct SmallLayout {
    const char* name;
    const char* json;
};

// Each case is its own file in a folder searched before the fixtures, which hold the sheet, the
// font, the particle file and the nested layouts some cases use.
class SmallLayouts : public PreparedLayoutTest, public ::testing::WithParamInterface<SmallLayout> {
protected:
    void SetUp() override {
        PreparedLayoutTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("prepared-layouts-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // The order decides which file is found: a case's own file comes before a fixture of the
        // same name. The roots also have to be set before the sheet is loaded by its relative
        // path.
        FileUtils::getInstance().setContentRoots({folder.string(), GLEAMORA_TEST_FIXTURES});
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("engine/sheet_f2.plist"));
    }
    // The base class goes first and drops the cached parses, then the files they came from are
    // deleted. With an error_code, remove_all reports a failure there instead of throwing, so a
    // leftover folder does not fail the test.
    void TearDown() override {
        PreparedLayoutTest::TearDown();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Set in SetUp, made for each case and deleted after it.
    fs::path folder;
};

TEST_P(SmallLayouts, BuildTheSameTreeAsFromJson) {
    const SmallLayout& c = GetParam();
    std::string file = std::string(c.name) + ".csb";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(folder / file) << c.json;
    // A layout that includes itself, for the nested_layouts case. It is written for the other
    // cases too, which do not refer to it.
    std::ofstream(folder / "self.csb") << R"({"root": {"children": [{"type": "Layout", "file": "self.csb"}]}})";
    expectSameBothWays(file);
}

// The table holds no expected results: a case passes when both ways agree on tree and messages,
// even for values that make no sense. A new case therefore needs just a name and its JSON. Between
// them the cases cover node classes, shared properties such as opacity 300 that lie out of range,
// values of the wrong JSON type, repeated and empty names, and layouts inside layouts, among them
// one that contains itself.
const SmallLayout kSmallLayouts[] = {
    {"every_class", R"({"root": {"name": "all", "children": [
        {"type": "Node", "name": "plain"},
        {"type": "Sprite", "name": "s", "image": "red.png", "flipX": true, "flipY": true, "blend": "additive"},
        {"type": "Sprite", "name": "s_missing", "image": "no_such_frame.png", "blend": "alpha"},
        {"type": "ImageView", "name": "iv", "image": "white.png", "flipY": true, "blend": "additive"},
        {"type": "Button", "name": "b", "normal": "white.png", "pressed": "red.png", "disabled": "white.png",
         "font": "engine/font.fnt", "text": "AB", "textColor": "#102030", "enabled": false, "bright": false},
        {"type": "Button", "name": "b_plain", "normal": "white.png", "textColor": [1, 2], "text": "A"},
        {"type": "CheckBox", "name": "c", "background": "white.png", "backgroundSelected": "red.png",
         "cross": "red.png", "backgroundDisabled": "white.png", "crossDisabled": "red.png", "selected": true,
         "enabled": false},
        {"type": "Text", "name": "t", "font": "engine/font.fnt", "text": "AB BA", "align": "right",
         "width": 20, "wrap": true},
        {"type": "TextBMFont", "name": "tb", "font": "engine/font.fnt", "text": "BA", "align": "centre"},
        {"type": "Label", "name": "l", "font": "engine/font.fnt", "text": "AB AB", "align": "center",
         "width": 20, "wrap": true},
        {"type": "Label", "name": "l_plain", "font": "engine/font.fnt", "text": "A", "align": "middle"},
        {"type": "LoadingBar", "name": "lb", "image": "white.png", "percent": 40, "direction": "right"},
        {"type": "LoadingBar", "name": "lb_left", "image": "white.png", "direction": "up"},
        {"type": "ParticleSystem", "name": "p", "file": "engine/particle.plist",
         "positionType": "relative", "blend": "additive", "autoStart": false},
        {"type": "ParticleSystem", "name": "p_free", "file": "engine/particle.plist", "positionType": "free"},
        {"type": "ParticleSystem", "name": "p_none", "positionType": "sideways"},
        {"type": "ParticleSystem", "name": "p_missing", "file": "engine/no_such.plist", "positionType": "grouped"},
        {"type": "LayerColor", "name": "lc", "size": [50, 60], "color": [10, 20, 30], "opacity": 100},
        {"type": "Widget", "name": "unknown"}
    ]}})"},
    {"common_properties", R"({"root": {"name": "r", "tag": 3, "size": [200, 100], "children": [
        {"type": "Sprite", "name": "a", "tag": 11, "position": [20, 30], "anchor": [0, 1], "size": [5, 6],
         "scale": 2, "scaleY": 3, "rotation": -45, "z": 3, "visible": false, "opacity": 128, "color": "#ff8000"},
        {"name": "pair", "scale": [2, 0.5], "scaleX": 4, "opacity": 300, "color": [300, -4, 12.6]},
        {"name": "low", "opacity": -5, "z": -2, "visible": true, "rotation": 10.5},
        {"name": "int_floats", "position": [1, 2.5], "anchor": [1, 0], "scale": [3, 2]}
    ]}})"},
    {"bad_values", R"({"root": {"children": [
        {"type": 5, "name": 7, "tag": 1.5, "position": [1], "anchor": "x", "size": [1, "a"], "scale": "big",
         "scaleX": "x", "rotation": null, "z": 2.5, "visible": "no", "opacity": "half", "color": "#12345"},
        {"type": "Sprite", "image": 7, "flipX": 1, "blend": 3, "color": [1, 2]},
        {"type": "Text", "font": 3, "text": 4, "align": 5, "width": "wide", "wrap": "yes"},
        {"type": "Button", "font": 4, "textColor": "#gg0000", "enabled": "no"},
        {"type": "Layout", "file": 9},
        {"name": "kids_not_array", "children": {"a": 1}},
        5, "text", [1, 2], null,
        {"type": "sprite", "name": "case_matters"}
    ]}})"},
    {"nesting_and_names", R"({"root": {"name": "top", "name": "second_is_ignored", "children": [
        {"name": "same", "z": 1, "children": [{"name": "deep", "children": [{"name": "deeper", "children": [
            {"type": "Sprite", "image": "white.png", "name": "leaf"}]}]}]},
        {"name": "same", "z": 1},
        {"name": "", "z": -1},
        {"z": 0, "children": [{"children": []}]}
    ]}})"},
    {"nested_layouts", R"({"root": {"children": [
        {"type": "Layout", "file": "engine/layout_nested.csb", "name": "star", "tag": 7, "position": [5, 6]},
        {"type": "Layout", "file": "engine/layout_nested.csb", "name": "untagged"},
        {"type": "Layout", "file": "engine/layout_nested.csb", "name": "stopped", "tag": 2, "play": null},
        {"type": "Layout", "file": "engine/layout_nested.csb", "name": "no_such_animation", "play": "nope",
         "loop": false},
        {"type": "Layout", "file": "engine/layout_main.csb", "name": "main", "play": "tail", "anchor": [1, 1]},
        {"type": "Layout", "file": "engine/layout_main.csb", "name": "main_odd_play", "play": 4},
        {"type": "Layout", "file": "engine/layout_loop_a.csb", "name": "loop"},
        {"type": "Layout", "file": "self.csb", "name": "self"},
        {"type": "Layout", "file": "engine/no_such.csb", "name": "missing"},
        {"type": "Layout", "name": "no_file"}
    ]}})"},
};

// The JSON text would be no use as a test name, so each case is listed under its own name.
INSTANTIATE_TEST_SUITE_P(Cases, SmallLayouts, ::testing::ValuesIn(kSmallLayouts),
                         [](const ::testing::TestParamInfo<SmallLayout>& info) { return info.param.name; });

// The game's own files, with every sprite sheet loaded as the game loads them.
TEST_F(PreparedLayoutTest, EveryShippedAndGeneratedLayoutBuildsTheSameTree) {
    FileUtils::getInstance().setContentRoots({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
    // Layouts are gathered here and built after the loop. Directories are walked in no fixed
    // order, so building at once could meet a layout whose sprite sheet is not loaded yet.
    std::vector<std::string> files;
    for (const char* root : {GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT}) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            // Files are looked up relative to the content roots, so the root is cut off.
            // generic_string uses forward slashes on each platform, which the folder test below
            // depends on.
            std::string relative = fs::relative(entry.path(), root).generic_string();
            if (entry.path().extension() == ".csb") files.push_back(relative);
            // rfind with position 0 can match at the start alone, so this asks whether the path
            // begins with that folder. Other .plist files, such as particle files kept elsewhere,
            // are not taken for sprite sheets.
            if (entry.path().extension() == ".plist" && relative.rfind("images/plist/", 0) == 0)
                SpriteFrameCache::getInstance().addSpriteFramesWithFile(relative);
        }
    }
    // Without this check an empty generated folder would go unnoticed, and the test would pass on
    // the authored layouts alone.
    ASSERT_TRUE(fs::exists(fs::path(GLEAMORA_GENERATED_CONTENT) / "effect")) << "the generated content is missing";
    for (const std::string& file : files) expectSameBothWays(file);
}

}  // namespace
