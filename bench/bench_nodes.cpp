// bench-links: engine
// One headless frame of 2,000 nodes, each running a sequence of actions (target under 1 ms).
#include "engine/actions/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

void BM_FrameOf2000NodesWithSequences(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    const int count = int(state.range(0));
    // The lambdas below hold a reference to this local, so no frame may run them after the
    // function returns.
    int callbacks = 0;
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setContentSize(Size(80, 80));
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        // A grid of 9 columns by 15 rows: node 134 lands at (720, 1230), and node 135 starts again
        // at (40, 40).
        node->setPosition(float(i % 9) * 85 + 40, float(i / 9 % 15) * 85 + 40);
        scene->addChild(node, i % 10);
        // Different lengths so sequences end and restart on different frames.
        float delay = 0.05f * float(i % 7);
        // One round lasts 0.85 s plus the delay of 0 to 0.3 s. The two moves cancel out and the
        // scale returns to 1, so nodes do not drift however long the run.
        node->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(delay),
            EaseSineOut::create(MoveBy::create(0.3f, Vec2(0, -85))),
            Spawn::create(ScaleTo::create(0.15f, 1.2f), FadeTo::create(0.15f, 200), nullptr),
            CallFunc::create([&callbacks] { ++callbacks; }),
            MoveBy::create(0.3f, Vec2(0, 85)), ScaleTo::create(0.1f, 1.0f), nullptr)));
    }
    director->stepFrame(1.0f / 60);
    for (auto _ : state) director->stepFrame(1.0f / 60);
    // A total over the whole run, the untimed first frame included, so it grows with the iteration
    // count.
    state.counters["callbacks"] = callbacks;
    director->reset();
}
BENCHMARK(BM_FrameOf2000NodesWithSequences)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
