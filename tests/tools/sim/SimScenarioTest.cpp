// Small levels played through gleamora-sim whose every number is worked out by hand from the game's
// rules: scores, labels, targets, grids, sounds and, where the durations make it exact, frames.
// The levels refill with one colour only (orange, 6), so every new piece is known in advance.
#include "tests/tools/sim/SimRun.h"

#include <string>
#include <vector>

using namespace simtest;

namespace {

using Grid = std::vector<std::vector<int>>;

const std::string kLevels = std::string(GLEAMORA_TEST_FIXTURES) + "/levels/scenarios.json";

std::vector<rapidjson::Document> play(int level, const std::string& taps, int seed = 1) {
    const SimRun run = sim("--levels \"" + kLevels + "\" --level " + std::to_string(level) + " --seed " +
                           std::to_string(seed) + " --taps \"" + taps + "\"");
    EXPECT_EQ(run.exitCode, 0);
    std::vector<rapidjson::Document> steps;
    for (const std::string& line : run.lines) {
        steps.push_back(parse(line));
        EXPECT_TRUE(steps.back().IsObject()) << line;
    }
    return steps;
}

std::vector<int> ints(const rapidjson::Value& array) {
    std::vector<int> out;
    for (const auto& v : array.GetArray()) out.push_back(v.GetInt());
    return out;
}

Grid grid(const rapidjson::Value& step, const char* key = "grid") {
    Grid out;
    for (const auto& row : step[key].GetArray()) out.push_back(ints(row));
    return out;
}

std::vector<std::string> sounds(const rapidjson::Value& step) {
    std::vector<std::string> out;
    for (const auto& v : step["sounds"].GetArray()) out.emplace_back(v.GetString());
    return out;
}

std::vector<int> remaining(const rapidjson::Value& step) {
    std::vector<int> out;
    for (const auto& t : step["targets"].GetArray()) out.push_back(t["remaining"].GetInt());
    return out;
}

const Grid kNone5(5, std::vector<int>(5, 0));

}  // namespace

// A red pair and a yellow square of four on a blue and green chequer, two moves, targets 6 red and
// 4 yellow, stars at 100, 300 and 1000.
TEST(SimScenario, PlainGroupsScoreFiftyAPieceAndTheLevelIsLostWhenTheMovesRunOut) {
    const auto steps = play(1, "4,0 0,0 2,2 0,2");
    ASSERT_EQ(steps.size(), 5u);

    // A lone blue jewel is no group: nothing happens, no move is spent. The board is already at rest,
    // so the step is the 0.1 s of idle updates: 6 frames.
    const auto& lone = steps[1];
    EXPECT_FALSE(lone["accepted"].GetBool());
    EXPECT_EQ(lone["movesLeft"].GetInt(), 2);
    EXPECT_EQ(lone["score"].GetInt(), 0);
    EXPECT_TRUE(lone["labels"].Empty());
    EXPECT_TRUE(sounds(lone).empty());
    EXPECT_EQ(grid(lone), grid(steps[0]));
    EXPECT_EQ(lone["frames"].GetInt(), 6);

    // The pair: one move, 2 x 50 in the bar and one label of 100, "jewel.mp3"; both reds fly to the
    // red target, which drops by 2 when the flights land (1.1 s: the step lasts 1 + 66 frames).
    // Two oranges fall into the top row; a group of 2 stays plain. 100 reaches the first star.
    const auto& pair = steps[2];
    EXPECT_TRUE(pair["accepted"].GetBool());
    EXPECT_EQ(pair["movesLeft"].GetInt(), 1);
    EXPECT_EQ(pair["score"].GetInt(), 100);
    EXPECT_EQ(ints(pair["labels"]), std::vector<int>{100});
    EXPECT_EQ(remaining(pair), (std::vector<int>{4, 4}));
    EXPECT_EQ(sounds(pair), std::vector<std::string>{"jewel.mp3"});
    EXPECT_EQ(pair["stars"].GetInt(), 1);
    EXPECT_EQ(pair["frames"].GetInt(), 67);
    EXPECT_EQ(grid(pair), (Grid{{6, 6, 3, 4, 3}, {4, 3, 4, 3, 4}, {3, 4, 2, 2, 3}, {4, 3, 2, 2, 4}, {3, 4, 3, 4, 3}}));

    // The square: 200 more (300: the second star), the yellow target done. Columns 2 and 3 drop by
    // two and two oranges enter each: with the two already there the orange group is 6, re-tagged 16.
    // The last move is spent and the reds are not done: the game ends as lost, not failed.
    const auto& square = steps[3];
    EXPECT_TRUE(square["accepted"].GetBool());
    EXPECT_EQ(square["movesLeft"].GetInt(), 0);
    EXPECT_EQ(square["score"].GetInt(), 300);
    EXPECT_EQ(ints(square["labels"]), std::vector<int>{200});
    EXPECT_EQ(remaining(square), (std::vector<int>{4, 0}));
    EXPECT_EQ(sounds(square), std::vector<std::string>{"jewel.mp3"});
    EXPECT_EQ(square["stars"].GetInt(), 2);
    EXPECT_EQ(grid(square),
              (Grid{{16, 16, 16, 16, 3}, {4, 3, 16, 16, 4}, {3, 4, 3, 4, 3}, {4, 3, 4, 3, 4}, {3, 4, 3, 4, 3}}));
    EXPECT_TRUE(square["ended"].GetBool());
    EXPECT_FALSE(square["success"].GetBool());
    EXPECT_FALSE(square["failed"].GetBool());
    // Over as soon as the last flight has landed (67 frames); then the offer of more moves drops
    // in (0.8 s) and the game waits for the player.
    EXPECT_EQ(square["frames"].GetInt(), 67 + 48);
    EXPECT_STREQ(square["dialog"].GetString(), "OutOfMoveDialog");
    EXPECT_TRUE(square["paused"].GetBool());

    // After the end a tap lands on the offer and changes nothing.
    const auto& after = steps[4];
    EXPECT_FALSE(after["accepted"].GetBool());
    EXPECT_EQ(after["frames"].GetInt(), 1);
    EXPECT_STREQ(after["dialog"].GetString(), "OutOfMoveDialog");
    EXPECT_EQ(grid(after), grid(square));
}

// A red L of three: (0,0) under a bubble, (0,1), (1,1). Around it a block 113 touching two of the reds,
// a block 111, a cage over a red and a cage over a blue.
TEST(SimScenario, AGroupHitsTheObstaclesBesideIt) {
    const auto steps = play(2, "0,2 1,0 0,0");
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(grid(steps[0]),
              (Grid{{1, 1, 3, 4, 3}, {113, 1, 111, 3, 4}, {3, 1, 3, 4, 3}, {4, 3, 4, 3, 4}, {3, 4, 3, 4, 3}}));
    EXPECT_EQ(grid(steps[0], "wired"), (Grid{{0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}));
    EXPECT_EQ(grid(steps[0], "bubbles")[0][0], 1);

    // A caged piece and a block cannot be tapped: no move.
    for (int i : {1, 2}) {
        EXPECT_FALSE(steps[i]["accepted"].GetBool()) << i;
        EXPECT_EQ(steps[i]["movesLeft"].GetInt(), 5) << i;
        EXPECT_EQ(steps[i]["frames"].GetInt(), 6) << i;
    }

    // Only the three reds score (150, one label, the first star). The first red's hit pops its bubble.
    // The 113 is hit once although two reds touch it (112). The 111 dies and counts for target 111; the
    // cage over the red opens (the red stays, now free) and counts for target 128; the cage over the
    // blue stays shut. Column 2 lies under that cage: no new piece passes it, so (1,2) stays empty.
    const auto& group = steps[3];
    EXPECT_TRUE(group["accepted"].GetBool());
    EXPECT_EQ(group["movesLeft"].GetInt(), 4);
    EXPECT_EQ(group["score"].GetInt(), 150);
    EXPECT_EQ(ints(group["labels"]), std::vector<int>{150});
    EXPECT_EQ(group["stars"].GetInt(), 1);
    EXPECT_EQ(sounds(group), std::vector<std::string>{"jewel.mp3"});
    EXPECT_EQ(remaining(group), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(grid(group),
              (Grid{{6, 6, 3, 4, 3}, {112, 6, 0, 3, 4}, {3, 1, 3, 4, 3}, {4, 3, 4, 3, 4}, {3, 4, 3, 4, 3}}));
    EXPECT_EQ(grid(group, "wired"), (Grid{{0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}));
    EXPECT_EQ(grid(group, "bubbles"), kNone5);
    EXPECT_FALSE(group["success"].GetBool());
    EXPECT_EQ(group["frames"].GetInt(), 67);
}

// Five reds along the bottom row (re-tagged 11 at the start), two moves, targets 5 red and one rocket.
// Which rocket the five make is a coin toss, so each seed's rocket is read from the grid and its line
// worked out.
TEST(SimScenario, FiveLeaveARocketWhereTheTapWasWhichFiresNextTurnAndWinsOnTheLastMove) {
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        const auto steps = play(3, "4,2 4,2 0,0", seed);
        ASSERT_EQ(steps.size(), 4u);
        EXPECT_EQ(grid(steps[0])[4], (std::vector<int>{11, 11, 11, 11, 11}));

        // 100 for making the rocket plus 5 x 50 in the label, 250 in the bar; the tapped jewel becomes
        // the rocket and the others merge into it; all five reds fly to their target, the last one
        // 0.4 s + 1.1 s after the tap: 1 + 90 frames. The other columns drop by one, oranges on top.
        const auto& five = steps[1];
        EXPECT_TRUE(five["accepted"].GetBool());
        EXPECT_EQ(five["movesLeft"].GetInt(), 1);
        EXPECT_EQ(five["score"].GetInt(), 250);
        EXPECT_EQ(ints(five["labels"]), std::vector<int>{350});
        EXPECT_EQ(sounds(five), std::vector<std::string>{"jewel.mp3"});
        EXPECT_EQ(remaining(five), (std::vector<int>{0, 1}));
        EXPECT_EQ(five["stars"].GetInt(), 0);
        EXPECT_EQ(five["frames"].GetInt(), 91);
        const int rocket = grid(five)[4][2];
        ASSERT_TRUE(rocket == 124 || rocket == 125) << rocket;
        EXPECT_EQ(grid(five), (Grid{{6, 6, 3, 6, 6}, {3, 4, 4, 4, 3}, {4, 3, 3, 3, 4}, {3, 4, 4, 4, 3}, {4, 3, rocket, 3, 4}}))
            << "a rocket keeps its direction at the end of the turn that made it";

        // The lone rocket: 100 + 50 for itself, then 50 for each of the four other pieces of its line,
        // each a label of its own; "firerocket.mp3". 500 gives the second star. The rocket counts
        // for the rocket target: every target is done on the last move, the level is won. The bonus
        // phase is announced ("bonustime.mp3") but, with no move left, makes no special; then the
        // win dialog comes ("clear.mp3").
        const auto& fire = steps[2];
        EXPECT_TRUE(fire["accepted"].GetBool());
        EXPECT_EQ(fire["movesLeft"].GetInt(), 0);
        EXPECT_EQ(fire["score"].GetInt(), 500);
        EXPECT_EQ(ints(fire["labels"]), (std::vector<int>{150, 50, 50, 50, 50}));
        EXPECT_EQ(sounds(fire), (std::vector<std::string>{"firerocket.mp3", "bonustime.mp3", "clear.mp3"}));
        EXPECT_STREQ(fire["dialog"].GetString(), "GameWinDialog");
        EXPECT_EQ(remaining(fire), (std::vector<int>{0, 0}));
        EXPECT_EQ(fire["stars"].GetInt(), 2);
        EXPECT_TRUE(fire["success"].GetBool());
        EXPECT_TRUE(fire["ended"].GetBool());
        EXPECT_FALSE(fire["failed"].GetBool());
        // Either way the refilled oranges join the top row into a group of 9 (re-tagged 36).
        if (rocket == 124) {
            EXPECT_EQ(grid(fire), (Grid{{36, 36, 36, 36, 36}, {36, 36, 3, 36, 36}, {3, 4, 4, 4, 3}, {4, 3, 3, 3, 4},
                                        {3, 4, 4, 4, 3}}));
        } else {
            EXPECT_EQ(grid(fire), (Grid{{36, 36, 36, 36, 36}, {3, 4, 36, 4, 3}, {4, 3, 36, 3, 4}, {3, 4, 36, 4, 3},
                                        {4, 3, 36, 3, 4}}));
        }
        EXPECT_FALSE(steps[3]["accepted"].GetBool());
        EXPECT_EQ(grid(steps[3]), grid(fire));
    }
}

// A bomb in the middle of a 3 by 3 board; around it a yellow under a bubble, a block 113, a red in a
// cage and five more jewels. Targets: a bubble, a cage, a block.
TEST(SimScenario, ABombHitsTheEightCellsAroundIt) {
    const auto steps = play(4, "1,1");
    ASSERT_EQ(steps.size(), 2u);
    const auto& bomb = steps[1];
    // The tap: 150 for a lone bomb + 50 for itself. Half a second later its area: each of the eight
    // neighbours scores 50, the block (113 -> 112) and the caged red (only its cage breaks) included:
    // one label of 400. The area's hit on a jewel pops its bubble. No "jewel.mp3" for a lone special.
    EXPECT_TRUE(bomb["accepted"].GetBool());
    EXPECT_EQ(bomb["movesLeft"].GetInt(), 2);
    EXPECT_EQ(bomb["score"].GetInt(), 450);
    EXPECT_EQ(ints(bomb["labels"]), (std::vector<int>{200, 400}));
    EXPECT_EQ(bomb["stars"].GetInt(), 2);
    EXPECT_EQ(sounds(bomb), std::vector<std::string>{"tnt bomb.mp3"});
    EXPECT_EQ(remaining(bomb), (std::vector<int>{0, 0, 1}));
    // The block holds column 2: the freed red falls below it and nothing refills (1,2). Columns 0 and
    // 1 fill with six oranges: a group of 6, re-tagged 16. The last flight (bubble, cage) starts with
    // the area, 30 frames after the tap, and takes 66: 1 + 30 + 66.
    EXPECT_EQ(grid(bomb), (Grid{{16, 16, 112}, {16, 16, 0}, {16, 16, 1}}));
    EXPECT_EQ(grid(bomb, "wired"), (Grid{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(grid(bomb, "bubbles"), (Grid{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(bomb["frames"].GetInt(), 97);
}

// Two row rockets side by side in the middle row, targets 2 rockets and 20 blues.
TEST(SimScenario, TwoTouchingRocketsFireTheirRowAndColumn) {
    const auto steps = play(5, "2,2");
    ASSERT_EQ(steps.size(), 2u);
    const auto& combo = steps[1];
    // 300 for the combination, then 50 for each piece of row 2 and column 2 but the two rockets: 7.
    // Both rockets fly to the rocket target; 4 of the 7 are blue. "firerocket.mp3" once.
    EXPECT_TRUE(combo["accepted"].GetBool());
    EXPECT_EQ(combo["movesLeft"].GetInt(), 2);
    EXPECT_EQ(combo["score"].GetInt(), 650);
    EXPECT_EQ(ints(combo["labels"]), (std::vector<int>{300, 50, 50, 50, 50, 50, 50, 50}));
    EXPECT_EQ(combo["stars"].GetInt(), 2);
    EXPECT_EQ(sounds(combo), std::vector<std::string>{"firerocket.mp3"});
    EXPECT_EQ(remaining(combo), (std::vector<int>{0, 16}));
    EXPECT_EQ(grid(combo), (Grid{{36, 36, 36, 36, 36}, {3, 4, 36, 4, 3}, {4, 3, 36, 3, 4}, {4, 3, 36, 3, 4},
                                 {3, 4, 36, 4, 3}}));
    // The last blue is (2,4): its list waits 0.4 + (x + 384) x 0.3 / 768 = 0.661 s (40 frames), its
    // flight 66.
    EXPECT_EQ(combo["frames"].GetInt(), 107);
}

// Seven reds in a 3 by 3 board (re-tagged 21); the refill is yellow.
TEST(SimScenario, SevenLeaveABomb) {
    const auto steps = play(6, "1,1");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(grid(steps[0]), (Grid{{21, 21, 21}, {21, 21, 21}, {21, 3, 4}}));
    const auto& seven = steps[1];
    // 150 for the bomb + 7 x 50; all seven reds count.
    EXPECT_EQ(seven["score"].GetInt(), 350);
    EXPECT_EQ(ints(seven["labels"]), std::vector<int>{500});
    EXPECT_EQ(sounds(seven), std::vector<std::string>{"jewel.mp3"});
    EXPECT_EQ(remaining(seven), std::vector<int>{3});
    EXPECT_EQ(grid(seven), (Grid{{12, 12, 12}, {12, 126, 12}, {12, 3, 4}}));
    EXPECT_EQ(seven["frames"].GetInt(), 91);
}

// A red beaker and a red jewel on the bottom row of a 4 by 4 board with the water at 0.
TEST(SimScenario, ABeakerRaisesTheWaterAndTheBottomRowFillsFromBelow) {
    const auto steps = play(7, "3,1 2,3");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0]["waterHeight"].GetInt(), 0);
    // The pair holds one beaker: the water rises one row. The beaker counts for the beaker target,
    // the jewel for the reds. Row 3 is under water: its gaps fill from below, nothing falls into them.
    const auto& beaker = steps[1];
    EXPECT_EQ(beaker["waterHeight"].GetInt(), 1);
    EXPECT_EQ(beaker["score"].GetInt(), 100);
    EXPECT_EQ(remaining(beaker), (std::vector<int>{0, 4}));
    EXPECT_EQ(grid(beaker), (Grid{{3, 4, 3, 4}, {4, 3, 4, 3}, {3, 4, 3, 4}, {6, 6, 3, 4}}));
    // A green pair across the water line: (2,3) is filled by the pieces above falling one row and an
    // orange from the top, (3,3) by an orange from below.
    const auto& across = steps[2];
    EXPECT_EQ(across["waterHeight"].GetInt(), 1);
    EXPECT_EQ(across["score"].GetInt(), 200);
    EXPECT_EQ(ints(across["labels"]), std::vector<int>{100});
    EXPECT_EQ(grid(across), (Grid{{3, 4, 3, 6}, {4, 3, 4, 4}, {3, 4, 3, 3}, {6, 6, 3, 6}}));
    // Nothing green is counted, so no flight: frame 1 explodes, frame 2 starts every move (one row
    // down 0.15 s, the new pieces two rows 0.15 x sqrt 2 s, each + a 0.05 s landing) which end on
    // frame 18, where the settling pass finds the board still; frame 19 brings Idle, 20..25 rest.
    EXPECT_EQ(across["frames"].GetInt(), 25);
}

// A green time bomb with a countdown of 2 under a yellow pair, a purple pair below it.
TEST(SimScenario, ATimeBombThatRunsOutLosesTheLevel) {
    const auto steps = play(8, "0,0 2,0 1,0");
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(ints(steps[0]["timebombs"][0]), (std::vector<int>{1, 1, 2})) << "the start is not a turn";
    EXPECT_EQ(ints(steps[1]["timebombs"][0]), (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(steps[1]["ended"].GetBool());
    // The second turn takes it to 0: the turn still finishes (the bomb falls into the purple gap),
    // then the level is lost with moves left.
    const auto& out = steps[2];
    EXPECT_EQ(ints(out["timebombs"][0]), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(out["movesLeft"].GetInt(), 3);
    EXPECT_TRUE(out["failed"].GetBool());
    EXPECT_TRUE(out["ended"].GetBool());
    EXPECT_FALSE(out["success"].GetBool());
    EXPECT_EQ(grid(out), (Grid{{6, 6, 3}, {6, 6, 5}, {3, 64, 3}}));
    EXPECT_FALSE(steps[3]["accepted"].GetBool());
}

// A red pair standing in column 0's top two cells, nothing counted for the target. The start: the
// targets are shown for 2 s (frames 1..120), whose last frame also runs the first settling pass;
// frame 121 makes the settled-board changes and reaches Idle; six idle updates (0.1 s) follow.
TEST(SimScenario, FramesOfTheStartAndOfAPairFollowTheDurations) {
    const auto steps = play(9, "0,0");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0]["frames"].GetInt(), 127);
    // Frame 1 explodes the pair (no flight); frame 2 starts two new oranges, each 4 rows
    // (2 stacked above the screen + 2): 0.15 x 2 + 0.05 s = 21 frames, ending on frame 23; frame 24's
    // settling pass finds the board still, frame 25 reaches Idle, 26..31 are the rest.
    const auto& pair = steps[1];
    EXPECT_EQ(pair["score"].GetInt(), 100);
    EXPECT_EQ(grid(pair)[0][0], 6);
    EXPECT_EQ(grid(pair)[1][0], 6);
    EXPECT_EQ(pair["frames"].GetInt(), 31);
}

// A column rocket 125 over a column whose three lower cells are holes, and a row rocket 124 in the
// bottom-right corner; nothing on the board counts for the target.
TEST(SimScenario, AColumnRocketOverHolesAndARocketThatTurns) {
    const auto steps = play(10, "1,2 4,4");
    ASSERT_EQ(steps.size(), 3u);
    const auto& column = steps[1];
    // 100 + 50 for the rocket, 50 for the one other piece of its column; two oranges refill it.
    // The corner rocket was placed at the start, so it turns at the end of this turn.
    EXPECT_EQ(column["score"].GetInt(), 100);
    EXPECT_EQ(ints(column["labels"]), (std::vector<int>{150, 50}));
    EXPECT_EQ(sounds(column), std::vector<std::string>{"firerocket.mp3"});
    EXPECT_EQ(grid(column),
              (Grid{{3, 4, 6, 4, 3}, {4, 3, 6, 3, 4}, {3, 4, -1, 4, 3}, {4, 3, -1, 3, 4}, {3, 4, -1, 4, 125}}));
    // A rocket keeps the board exploding 0.9 s (54 frames: settling on frame 55); frame 56 starts the
    // two new pieces, 4 rows each (21 frames, ending on frame 77); frame 78 finds the board still,
    // frame 79 reaches Idle, 80..85 rest.
    EXPECT_EQ(column["frames"].GetInt(), 85);
    // Now a column rocket, it clears column 4: five oranges, a group of 5 (16).
    const auto& turned = steps[2];
    EXPECT_EQ(turned["score"].GetInt(), 350);
    EXPECT_EQ(ints(turned["labels"]), (std::vector<int>{150, 50, 50, 50, 50}));
    EXPECT_EQ(grid(turned),
              (Grid{{3, 4, 6, 4, 16}, {4, 3, 6, 3, 16}, {3, 4, -1, 4, 16}, {4, 3, -1, 3, 16}, {3, 4, -1, 4, 16}}));
    // The same 0.9 s, then five new pieces 7 rows each: 0.15 x sqrt 7 + 0.05 s, 27 frames (57..83);
    // frame 84 finds the board still, frame 85 reaches Idle, 86..91 rest.
    EXPECT_EQ(turned["frames"].GetInt(), 91);
}

// A bomb (tapped) touching a row rocket in the middle of a 5 by 5 board.
TEST(SimScenario, ABombAndARocketClearThreeRowsAndThreeColumnsAndEarnAPraise) {
    const auto steps = play(11, "2,2");
    ASSERT_EQ(steps.size(), 2u);
    const auto& combo = steps[1];
    // Rows 1..3 and columns 1..3: 21 cells, less the two tapped specials: 19 pieces of 50 each, a
    // piece in both a row and a column counting once; and 250 for the combination, in the bar too.
    EXPECT_EQ(combo["score"].GetInt(), 1200);
    std::vector<int> labels(20, 50);
    labels[0] = 250;
    EXPECT_EQ(ints(combo["labels"]), labels);
    EXPECT_EQ(combo["stars"].GetInt(), 1);
    // "firerocket.mp3" 0.4 s after the tap; the turn is worth more than 999, so once the queue is empty
    // one of the four compliments is shown with its sound.
    const auto played = sounds(combo);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], "firerocket.mp3");
    EXPECT_TRUE(played[1] == "awesome.mp3" || played[1] == "brilliant.mp3" || played[1] == "great.mp3" ||
                played[1] == "nice.mp3")
        << played[1];
    // Only the four corners stay (blue); the corner pieces of the top row fall to row 3; 21 oranges
    // form one group (36).
    EXPECT_EQ(grid(combo), (Grid{{36, 36, 36, 36, 36}, {36, 36, 36, 36, 36}, {36, 36, 36, 36, 36},
                                 {3, 36, 36, 36, 3}, {3, 36, 36, 36, 3}}));
}

// Nine reds fill a 3 by 3 board (re-tagged 31) and the refill is red too.
TEST(SimScenario, NineLeaveAColourCubeThatStrikesEveryRedNextTurn) {
    const auto steps = play(12, "1,1 2,1");
    ASSERT_EQ(steps.size(), 3u);
    // 200 for the cube + 9 x 50; all nine reds count. The cube is made at (1,1) but (2,1) below it was
    // emptied, so it falls there; eight new reds around it are one group of 8 (21): a cube groups
    // with specials only.
    const auto& nine = steps[1];
    EXPECT_EQ(nine["score"].GetInt(), 450);
    EXPECT_EQ(ints(nine["labels"]), std::vector<int>{650});
    EXPECT_EQ(remaining(nine), std::vector<int>{21});
    EXPECT_EQ(grid(nine), (Grid{{21, 21, 21}, {21, 21, 21}, {21, 41, 21}}));
    // The lone cube: 200 + 50 for itself; its eight targets 50 each in one list: labels 250 and 400.
    // Its own sound is played as it fires, then the sweep's. The targets' list waits
    // 8 x 0.096 + 0.8 = 1.568 s (95 frames), then their flights take 66.
    const auto& cube = steps[2];
    EXPECT_EQ(cube["score"].GetInt(), 900);
    EXPECT_EQ(ints(cube["labels"]), (std::vector<int>{250, 400}));
    EXPECT_EQ(sounds(cube), (std::vector<std::string>{"firework3.mp3", "electric.mp3"}));
    EXPECT_EQ(remaining(cube), std::vector<int>{13});
    EXPECT_EQ(grid(cube), (Grid{{31, 31, 31}, {31, 31, 31}, {31, 31, 31}}));
    EXPECT_EQ(cube["frames"].GetInt(), 162);
}

// A red pair in the top row, a red colour block beside it and a blue colour block below it.
TEST(SimScenario, AColourBlockFallsOnlyToItsOwnColour) {
    const auto steps = play(13, "1,0 0,0");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FALSE(steps[1]["accepted"].GetBool()) << "a colour block cannot be tapped";
    EXPECT_EQ(steps[1]["movesLeft"].GetInt(), 3);
    // The reds score 100; the red block goes (it counts for target 146, scoring nothing), the blue
    // one stays and holds column 0 below the new orange.
    const auto& pair = steps[2];
    EXPECT_EQ(pair["score"].GetInt(), 100);
    EXPECT_EQ(ints(pair["labels"]), std::vector<int>{100});
    EXPECT_EQ(remaining(pair), std::vector<int>{1});
    EXPECT_EQ(grid(pair), (Grid{{6, 6, 6}, {83, 3, 4}, {4, 5, 2}}));
    EXPECT_EQ(pair["frames"].GetInt(), 67);
}

// Three diamonds 123 across the top row, a diamond target 121.
TEST(SimScenario, ThreeDiamondsMergeIntoOneThatCannotBeTappedAlone) {
    const auto steps = play(14, "0,1 0,1");
    ASSERT_EQ(steps.size(), 3u);
    // Identical diamonds join; three 123 make one 122 in the tapped cell: no creation points, 3 x 50.
    // A 123 counts for no 121 target, so nothing flies. The "jewel.mp3" is the conversion's.
    const auto& three = steps[1];
    EXPECT_TRUE(three["accepted"].GetBool());
    EXPECT_EQ(three["score"].GetInt(), 150);
    EXPECT_EQ(ints(three["labels"]), std::vector<int>{150});
    EXPECT_EQ(sounds(three), std::vector<std::string>{"jewel.mp3"});
    EXPECT_EQ(remaining(three), std::vector<int>{1});
    EXPECT_EQ(grid(three), (Grid{{6, 122, 6}, {3, 4, 3}, {4, 4, 3}}));
    // A lone diamond is no group.
    EXPECT_FALSE(steps[2]["accepted"].GetBool());
    EXPECT_EQ(steps[2]["movesLeft"].GetInt(), 2);
}
