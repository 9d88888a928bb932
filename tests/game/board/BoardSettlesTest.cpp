// A level at rest after a turn costs what it cost before: every special and combination, once its
// effects are over, leaves no node, running action or scheduled call-back behind in the scene.
#include "tests/game/board/SpecialsTestSupport.h"

#include "engine/actions/ActionManager.h"
#include "engine/runtime/Scheduler.h"

using namespace boardtest;

namespace {

constexpr int kRows = 9;
constexpr int kCols = 9;

std::size_t nodesUnder(const engine::Node* node) {
    std::size_t count = 1;
    for (const engine::Node* child : node->getChildren()) count += nodesUnder(child);
    return count;
}

/// What a scene at rest pays for every frame: its nodes to visit, its actions and call-backs to run.
struct Load {
    std::size_t nodes = 0, actions = 0, scheduled = 0;
};

Load loadNow() {
    engine::Director* director = engine::Director::getInstance();
    Load load;
    load.nodes = nodesUnder(director->getRunningScene());
    load.actions = director->getActionManager()->liveCount();
    load.scheduled = director->getScheduler()->liveCount();
    return load;
}

}  // namespace

// The tapped special at (4, 4), the other one (if any) at (4, 5), on a board of plain jewels that
// refills with plain jewels: once the turn is over the board is plain again, and the scene must
// hold what the same level without the specials holds. The load is read the same time after a
// rest, long after every effect of the turn is over and before the hint would show.
TEST_F(BoardTest, EverySpecialAndCombinationLeavesTheSceneAsItFoundIt) {
    struct Case {
        const char* name;
        int tapped, other;
    } cases[] = {
        {"row rocket", 124, 0},
        {"column rocket", 125, 0},
        {"bomb", 126, 0},
        {"colour cube", 44, 0},
        {"two rockets", 124, 125},
        {"rocket and bomb", 124, 126},
        {"two bombs", 126, 126},
        {"cube and bomb", 42, 126},
        {"cube and rocket", 44, 124},
        {"two cubes", 42, 43},
    };
    constexpr int kAfterRest = 240;  // frames: four seconds
    // The effects' layouts and particles come from the real content, so they are really built.
    auto useContent = [] {
        engine::FileUtils::getInstance().setSearchPaths({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
    };
    useContent();
    play(backgroundLevel(kRows, kCols));
    runFrames(kAfterRest);
    const Load plain = loadNow();
    EXPECT_GT(plain.nodes, static_cast<std::size_t>(kRows * kCols)) << "the board's pieces are in the scene";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startNextCase();
        useContent();
        TinyLevel tiny = backgroundLevel(kRows, kCols);
        tiny.candies[4][4] = c.tapped;
        if (c.other) tiny.candies[4][5] = c.other;
        play(tiny);
        ASSERT_TRUE(tap(4, 4).accepted);
        runFrames(kAfterRest);
        const Load after = loadNow();
        EXPECT_EQ(after.nodes, plain.nodes);
        EXPECT_EQ(after.actions, plain.actions);
        EXPECT_EQ(after.scheduled, plain.scheduled);
    }
}
