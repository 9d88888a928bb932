// effectview: every effect and animation layout of the content, drawn at a few moments of its
// timeline into one review sheet per moment (OUT/effect-sheet-FRAME.png).
//   effectview OUT
#include "engine/base/Design.h"
#include "engine/base/FileUtils.h"
#include "engine/layout/CSLoader.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tools/effectview/ReviewContent.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> effectLayouts() {
    // The set lists a layout found in both trees once and puts the names in order, since a
    // directory walk promises none. The names stay relative, so the search paths decide which
    // tree's copy is loaded: the authored one comes first.
    std::set<std::string> names;
    for (const char* root : {GLEAMORA_GENERATED_CONTENT, GLEAMORA_AUTHORED_CONTENT}) {
        const std::filesystem::path dir = std::filesystem::path(root) / "effect";
        // A tree without an effect folder is passed over, as the directory iterator would throw on
        // it.
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".csb")
                names.insert("effect/" + e.path().filename().string());
    }
    return {names.begin(), names.end()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: effectview OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    review::loadContent();
    // Two pixels per design unit make up for the half scale the effects are shown at below.
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(static_cast<int>(design::kWidth) * 2, static_cast<int>(design::kHeight) * 2);
    if (!renderer) {
        std::fprintf(stderr, "effectview: no offscreen renderer\n");
        return 1;
    }
    Director* director = Director::getInstance();
    director->setRenderer(renderer.get());
    director->setClearColor(Color4B(40, 48, 70, 255));

    const std::vector<std::string> layouts = effectLayouts();
    // the design area holds a grid of cells; each effect plays in its own cell, at half size
    const int columns = 8;
    const float cellW = design::kWidth / columns;
    // Rounds up, so a partly filled last row counts: 16 layouts give 2 rows, 17 give 3.
    const int rows = static_cast<int>((layouts.size() + columns - 1) / columns);
    const float cellH = design::kHeight / rows;
    Scene* scene = Scene::create();
    for (size_t i = 0; i < layouts.size(); ++i) {
        // Rows fill from the top while y points up. Layout 9 is in column 1 of row 1, so its
        // centre is 1.5 cells from the left and 1.5 down from the top.
        const float x = cellW * (i % columns + 0.5f), y = design::kHeight - cellH * (i / columns + 0.5f);
        // Adding the row number shifts the shades by one each row. With 8 columns, i alone would
        // give every column a single shade: layouts 0 and 8 now differ.
        LayerColor* tile = LayerColor::create(Color4B((i + i / columns) % 2 ? 52 : 60, 66, 100, 255), cellW, cellH);
        tile->setPosition(x - cellW / 2, y - cellH / 2);
        scene->addChild(tile);
        Node* node = layout::CSLoader::createNode(layouts[i]);
        if (!node)
            continue;
        node->setPosition(x, y + cellH * 0.08f);
        node->setScale(0.5f);
        scene->addChild(node, 1);
        if (layout::ActionTimeline* tl = layout::CSLoader::createTimeline(layouts[i])) {
            node->runAction(tl);
            // Looping keeps short effects moving at the later moments, where they may be in a
            // second or later round.
            tl->gotoFrameAndPlay(0, true);
        }
        // Cuts the 7 characters of "effect/" and the 4 of ".csb", 11 in all: "effect/ab.csb" is 13
        // long and leaves the 2 of "ab".
        std::string label = layouts[i].substr(7, layouts[i].size() - 11);
        if (Label* l = Label::createWithBMFont("Font/text.fnt", label, TextHAlignment::Center)) {
            l->setScale(0.3f);
            l->setPosition(x, y - cellH * 0.42f);
            scene->addChild(l, 2);
        }
    }
    director->runWithScene(scene);
    // The moments must rise, because the scene only runs forward: each picture steps just the
    // difference, 4 frames, then 6, then 8 and so on.
    const int moments[] = {4, 10, 18, 28, 45, 70};
    int frame = 0;
    for (int m : moments) {
        while (frame < m) {
            director->stepFrame(1.0f / 60);
            ++frame;
        }
        const std::string file = out + "/effect-sheet-" + std::to_string(m) + ".png";
        if (!renderer->savePNG(file))
            return 1;
        std::printf("%s\n", file.c_str());
    }
    director->end();
    // One more step follows the end while the renderer, lent to the director as a plain pointer,
    // is still alive. It is freed when main returns.
    director->stepFrame(1.0f / 60);
    return 0;
}
