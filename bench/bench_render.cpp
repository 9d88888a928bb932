// bench-links: engine_sdl
// A frame of 2,000 sprites from a sheet, visited and drawn: by the null renderer (headless play;
// target under 1 ms) and by the SDL renderer onto an offscreen surface at the default window size.
#include "engine/base/FileUtils.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace engine;

constexpr int kSprites = 2000;

// A scene of kSprites sprites, every tenth one parent of the next nine (nested transforms), each
// rotated and scaled a little differently.
Scene* buildScene() {
    FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("engine/sheet_f2.plist");
    const char* frames[] = {"red.png", "green_rot.png", "blue_trim.png", "corners.png", "corners_rot.png"};
    Scene* scene = Scene::create();
    Sprite* parent = nullptr;
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName(frames[i % 5]);
        s->setRotation(static_cast<float>(i % 360));
        s->setScale(1.5f + (i % 7) * 0.25f);
        s->setOpacity(static_cast<uint8_t>(128 + i % 128));
        if (i % 10 == 0) {
            s->setPosition(static_cast<float>(40 + (i / 10) % 14 * 50), static_cast<float>(60 + (i / 140) * 90));
            scene->addChild(s);
            parent = s;
        } else {
            s->setPosition(static_cast<float>(i % 10 * 3), static_cast<float>(i % 10 * 2));
            parent->addChild(s);
        }
    }
    return scene;
}

void runFrames(benchmark::State& state, Renderer* renderer) {
    Director* director = Director::getInstance();
    director->reset();
    director->runWithScene(buildScene());
    director->setRenderer(renderer);
    director->stepFrame(1.0f / 60);  // first frame: sorting, texture decoding
    for (auto _ : state) director->stepFrame(1.0f / 60);
    director->reset();
}

void BM_Frame2000SpritesNullRenderer(benchmark::State& state) {
    NullRenderer renderer;
    renderer.setCountsQuads(true);
    runFrames(state, &renderer);
    state.counters["quads/frame"] = static_cast<double>(renderer.quadsThisFrame());
}
BENCHMARK(BM_Frame2000SpritesNullRenderer)->Unit(benchmark::kMicrosecond);

void BM_Frame2000SpritesSdlOffscreen(benchmark::State& state) {
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(384, 678);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    runFrames(state, renderer.get());
}
BENCHMARK(BM_Frame2000SpritesSdlOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
