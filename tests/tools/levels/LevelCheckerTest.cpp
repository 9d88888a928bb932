// The level checker on a table of small bad levels, each with the one line it must print, and the
// tool's exit codes on a good file, a bad one and one it cannot read.
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "tools/levels/LevelChecker.h"
#include "tools/levels/ToolSetup.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using Edit = std::function<void(rapidjson::Document&)>;

// A 4 by 4 level that passes: ten red jewels in 12 moves, red, yellow and blue.
const char* kGoodLevel = R"({"Height": 4, "Width": 4, "movecount": 12, "color": 7,
  "cells": [[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],
            [0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],
            [0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0]],
  "candies": [[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],
              [0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],
              [0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0]],
  "scores": [300, 600, 900],
  "targets": [{"target": 1, "count": 10}, {"target": 0, "count": 0}, {"target": 0, "count": 0},
              {"target": 0, "count": 0}],
  "mLevelCandySource": 0, "mWaterHeight": -1})";

// The edit helpers index with rapidjson's operator[], which asserts on a missing key, so `key`
// must already stand in kGoodLevel. A key that level lacks has to go in with AddMember, as the
// misspelt key case does.
void setInt(rapidjson::Document& d, const char* key, int v) { d[key].SetInt(v); }
// Row and column count from 0. The arrays are always ten rows of nine, whatever Height and Width
// say, so an edit may also write outside the 4 by 4 board, as the case at cell 6,6 does.
void setCell(rapidjson::Document& d, int r, int c, int v) { d["cells"][r][c].SetInt(v); }
void setCandy(rapidjson::Document& d, int r, int c, int v) { d["candies"][r][c].SetInt(v); }
// `i` counts from 0 but the checker's lines count targets from 1: setTarget(d, 1, 111, 3) comes
// back as "target 2 (111 x3)". The good level has four entries, so `i` runs from 0 to 3.
void setTarget(rapidjson::Document& d, int i, int id, int count) {
    d["targets"][i]["target"].SetInt(id);
    d["targets"][i]["count"].SetInt(count);
}

// The file with the good level first and the edited one second, so every fault is on level 2.
std::string fileWith(const Edit& edit) {
    rapidjson::Document good, bad;
    // The text is parsed twice because an edit changes its document in place; one shared document
    // would carry the fault into level 1 as well.
    good.Parse(kGoodLevel);
    bad.Parse(kGoodLevel);
    edit(bad);
    rapidjson::Document file;
    file.SetObject();
    rapidjson::Value levels(rapidjson::kArrayType);
    // The allocator argument makes a deep copy. The values of `good` and `bad` live in their own
    // documents' allocators, while everything below `file` has to belong to the allocator of
    // `file`.
    levels.PushBack(rapidjson::Value(good, file.GetAllocator()), file.GetAllocator());
    levels.PushBack(rapidjson::Value(bad, file.GetAllocator()), file.GetAllocator());
    file.AddMember("levels", levels, file.GetAllocator());
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    file.Accept(writer);
    // The text is copied into the returned string here, before the buffer it points into goes
    // away.
    return out.GetString();
}

// Turns the text of a level file into the lines the checker prints for it. The built-in content is
// set up once for the whole suite, while each call of problems() gets its own store and checker,
// so no level's outcome depends on the one before.
class LevelCheckerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { useBuiltInContent(); }
    std::vector<std::string> problems(const std::string& text, bool play) {
        ToolStore store("levels-test");
        QuietStderr quiet;
        LevelChecker checker;
        std::string error;
        // EXPECT and not ASSERT, since the ASSERT macros return without a value and this function
        // returns one. A failed load is recorded as a failure and the lines are still collected.
        EXPECT_TRUE(checker.load(text, "test.json", &error)) << error;
        std::vector<std::string> lines;
        for (const LevelProblem& p : checker.check(play)) lines.push_back(p.line());
        return lines;
    }
};

// One fault as a change to the good level, with the line it must bring out. The edit may cause
// other lines too; the test asks only that this one is among them, letter for letter.
struct BadLevel {
    // Shown in the trace of a failing case and used as the key of badLevel(), so renaming a case
    // that a test looks up makes that lookup throw.
    const char* name;
    Edit edit;
    const char* line;  // the whole line the checker prints
};

// Each edit starts from kGoodLevel, so whatever it doesn't touch is sound: mask 7 for three
// colours, refill source 0, no holes and no drop exits. Cases that add a target use index 1 and
// leave the ten red jewels in place as target 1.
const BadLevel kBadLevels[] = {
    {"an unknown piece", [](auto& d) { setCandy(d, 1, 2, 118); }, "level 2, cell 1,2: unknown piece 118"},
    // 116 ends in a colour digit but names no piece: the game reads it as a random jewel.
    {"a number past the block strengths", [](auto& d) { setCandy(d, 1, 2, 116); },
     "level 2, cell 1,2: unknown piece 116"},
    {"a refill of idle jewels", [](auto& d) { setInt(d, "mLevelCandySource", 93); },
     "level 2: \"mLevelCandySource\" 93 is not a piece the refill can make"},
    {"a goal identifier as a piece", [](auto& d) { setCandy(d, 0, 0, 147); },
     "level 2, cell 0,0: unknown piece 147 (145..151 name targets, not pieces)"},
    {"an unknown cell value", [](auto& d) { setCell(d, 3, 1, 21); },
     "level 2, cell 3,1: cell value 21 is not 0 (cell), 1 (hole) or 4 (drop exit)"},
    {"a dish over the edge", [](auto& d) { setCandy(d, 3, 1, 135); },
     "level 2, cell 3,1: dish square 3,1 to 4,2 does not fit on cells of the board"},
    {"a dish over a hole",
     [](auto& d) {
         setCandy(d, 0, 0, 135);
         // The dish at 0,0 covers rows 0 and 1 of columns 0 and 1, so this hole takes its last
         // square. The line still names the dish's own cell.
         setCell(d, 1, 1, 1);
     },
     "level 2, cell 0,0: dish square 0,0 to 1,1 does not fit on cells of the board"},
    {"a piece under a dish",
     [](auto& d) {
         setCandy(d, 0, 0, 135);
         // Here the fault is the covered cell's, not the dish's: the line names 1,0, where the 3
         // was written.
         setCandy(d, 1, 0, 3);
     },
     "level 2, cell 1,0: candy value 3 under a dish (ignored; write 0)"},
    {"a colour mask with no colour", [](auto& d) { setInt(d, "color", 64); },
     "level 2: \"color\" 64 allows no colour"},
    {"a jewel target of a colour the level never has", [](auto& d) { setTarget(d, 0, 4, 10); },
     "level 2: target 1 (4 x10): no piece of the board or its refill can ever count toward it"},
    {"more blocks asked for than stand on the board",
     [](auto& d) {
         // A 112 counts toward target 111 just as a 111 does, so the board holds one of the three
         // asked for. With the refill source left at 0 no more blocks come.
         setCandy(d, 0, 0, 112);
         setTarget(d, 1, 111, 3);
     },
     "level 2: target 2 (111 x3): asks for 3 but the board holds only 1 and the refill makes none"},
    {"more ice asked for than stands on the board",
     [](auto& d) {
         setCandy(d, 3, 0, 130);
         setTarget(d, 1, 130, 3);
     },
     "level 2: target 2 (130 x3): asks for 3 but the board holds only 1 and the refill makes none"},
    {"the target nothing counts toward", [](auto& d) { setTarget(d, 1, 149, 1); },
     "level 2: target 2 (149 x1): 149 is not a target identifier anything counts toward"},
    {"a drop target without a drop exit",
     [](auto& d) {
         setCandy(d, 0, 1, 131);
         setTarget(d, 1, 131, 1);
     },
     "level 2: target 2 (131 x1): drops to collect but no drop exit on the board"},
    {"a drop with its exit above it",
     [](auto& d) {
         setCandy(d, 2, 1, 132);
         // The board does have an exit, so the case above does not apply. The drop starts on row 2
         // and falls, and the exit on row 0 of the same column is never on its way.
         setCell(d, 0, 1, 4);
     },
     "level 2, cell 2,1: a drop with no drop exit below it in its column"},
    {"drops in the refill with a column that has no exit",
     [](auto& d) {
         setInt(d, "mLevelCandySource", 133);
         // Exits go under columns 0 to 2 only, so column 3 is the one the line must name. No drop
         // stands on the board; the refill alone makes the exits necessary.
         for (int c = 0; c < 3; ++c) setCell(d, 3, c, 4);
     },
     "level 2: the refill makes drops but column 3 has no drop exit for them"},
    {"no moves", [](auto& d) { setInt(d, "movecount", 0); }, "level 2: \"movecount\" 0: no move to play"},
    {"star thresholds that do not rise",
     [](auto& d) {
         // The second threshold becomes equal to the first, 300 and 300: standing still is already
         // a fault, not only falling.
         d["scores"][1].SetInt(300);
     },
     "level 2: star thresholds 300, 300, 900 do not rise from above 0"},
    {"a height beyond the grid", [](auto& d) { setInt(d, "Height", 11); }, "level 2: \"Height\" 11 is outside 1..10"},
    {"a width of 0", [](auto& d) { setInt(d, "Width", 0); }, "level 2: \"Width\" 0 is outside 1..9"},
    {"no target at all", [](auto& d) { setTarget(d, 0, 1, 0); },
     "level 2: no target (a count above 0): the level is won at once"},
    {"a refill of bubbles", [](auto& d) { setInt(d, "mLevelCandySource", 127); },
     "level 2: \"mLevelCandySource\" 127 is not a piece the refill can make"},
    {"a countdown on a jewel", [](auto& d) { setCandy(d, 2, 2, 200003); },
     "level 2, cell 2,2: candy value 200003 has a countdown but 3 is not a time bomb"},
    {"a piece on a hole",
     [](auto& d) {
         setCell(d, 0, 3, 1);
         setCandy(d, 0, 3, 3001);
     },
     "level 2, cell 0,3: candy value 3001 on a hole (never placed)"},
    {"a piece outside the board", [](auto& d) { setCandy(d, 6, 6, 5); },
     "level 2, cell 6,6: outside the 4 by 4 board but not 0 (never used; write 0)"},
    {"a misspelt key",
     [](auto& d) {
         // The wrong key is added and the right one removed, as a typing slip would leave the
         // file. The level now has no move count either, but the case asks only for the line about
         // the unknown key.
         d.AddMember("movecont", 12, d.GetAllocator());
         d.RemoveMember("movecount");
     },
     "level 2: unknown key \"movecont\" (the game never reads it)"},
    {"a short row of cells", [](auto& d) { d["cells"][5].PopBack(); },
     "level 2: \"cells\" row 5 is not an array of 9 values"},
    {"a move count in quotes", [](auto& d) { d["movecount"].SetString("12"); },
     "level 2: \"movecount\" is not a whole number (reads as 0)"},
    {"a board where every piece is caged",
     [](auto& d) {
         // Only the 4 by 4 board is filled. A value other than 0 beyond it is a fault of its own
         // and would add lines to this case.
         for (int r = 0; r < 4; ++r)
             for (int c = 0; c < 4; ++c) setCandy(d, r, c, 10000);
     },
     "level 2: the opening board has fewer than two pieces that can form a group"},
    // A four-leaf fan dies with groups of four colours beside it; red, yellow and blue are three.
    {"a fan target with more leaves than colours",
     [](auto& d) {
         setCandy(d, 1, 1, 137);
         // The target makes the fan a fault: a fan that can't die does no harm when nothing asks
         // for it, as a case among the fine levels shows.
         setTarget(d, 1, 137, 1);
     },
     "level 2, cell 1,1: target 2 (137 x1): this four-leaf fan dies only when groups of 4 colours go off beside "
     "it, but only red, yellow and blue can ever come"},
    {"a fan among holes",
     [](auto& d) {
         // Mask 15 adds green to the three colours of mask 7, so four can come and the colours are
         // no longer the fault. That leaves the fan's shut sides as the only reason.
         setInt(d, "color", 15);
         setCandy(d, 0, 0, 137);
         // In the corner two sides of the fan are already the board's edge; the holes to its right
         // and below close the other two.
         setCell(d, 0, 1, 1);
         setCell(d, 1, 0, 1);
         setTarget(d, 1, 137, 1);
     },
     "level 2, cell 0,0: target 2 (137 x1): no group can ever go off beside this four-leaf fan (its sides are "
     "holes, the edge or pieces that never leave), so it never dies"},
    {"a fan shut in by a purse",
     [](auto& d) {
         setInt(d, "color", 31);
         setCandy(d, 0, 0, 138);
         // The purse closes this side as a hole would, because it never leaves its cell. Mask 31
         // allows five colours, enough for the five leaves, so only the shut sides are at fault.
         setCandy(d, 0, 1, 141);
         setCell(d, 1, 0, 1);
         setTarget(d, 1, 138, 1);
     },
     "level 2, cell 0,0: target 2 (138 x1): no group can ever go off beside this five-leaf fan (its sides are "
     "holes, the edge or pieces that never leave), so it never dies"},
    {"a drop above a purse",
     [](auto& d) {
         setCandy(d, 0, 1, 131);
         // The purse stands on row 2, between the drop on row 0 and the exit on row 3 of the same
         // column. The line names both the drop's cell and the purse's.
         setCandy(d, 2, 1, 141);
         setCell(d, 3, 1, 4);
     },
     "level 2, cell 0,1: the only way down from this drop to a drop exit passes the purse at cell 2,1, which never "
     "dies or moves"},
    // A water height past the board is a board wholly under water: pieces only rise.
    {"a drop over its exit on a board under water",
     [](auto& d) {
         setInt(d, "mWaterHeight", 5);
         setCandy(d, 1, 2, 132);
         setCell(d, 3, 2, 4);
     },
     "level 2, cell 1,2: the board is under water, so this drop only rises, but every drop exit of its column is "
     "below it"},
    // Three colours never finish a four-leaf fan, so under water it stands in the drop's way up.
    {"a drop under water below a fan that never dies",
     [](auto& d) {
         // A water height equal to Height already puts the whole board under water: the drop on
         // row 3 has to rise past row 1 to the exit on row 0.
         setInt(d, "mWaterHeight", 4);
         setCandy(d, 3, 1, 133);
         setCandy(d, 1, 1, 137);
         setCell(d, 0, 1, 4);
     },
     "level 2, cell 3,1: the only way up from this drop to a drop exit passes the four-leaf fan at cell 1,1, which "
     "never dies or moves"},
    {"a drop above water that never rises",
     [](auto& d) {
         // Water 2 high on four rows covers rows 2 and 3, so the drop falls from row 0 to row 1
         // and stops there. The exit on row 3 stays out of its reach.
         setInt(d, "mWaterHeight", 2);
         setCandy(d, 0, 2, 132);
         setCell(d, 3, 2, 4);
     },
     "level 2, cell 0,2: this drop falls to row 1 at most (the water starts below it and no beaker can raise it), "
     "but no drop exit of its column is on its way"},
    {"a colour mask of one colour", [](auto& d) { setInt(d, "color", 1); },
     "level 2: warning: \"color\" 1 allows one colour only (red): every tap clears all the jewels joined to it, so "
     "the level plays itself"},
    // Three lone jewels of three colours among blocks: no group, and no shuffle can pair them.
    {"a hand-placed board of lone colours",
     [](auto& d) {
         for (int r = 0; r < 4; ++r)
             for (int c = 0; c < 4; ++c) setCandy(d, r, c, 111);
         setCandy(d, 0, 0, 1);
         setCandy(d, 0, 1, 2);
         setCandy(d, 3, 3, 3);
     },
     "level 2: the hand-placed opening board has no group to tap and no shuffle can make one: the level is lost "
     "before the first tap"},
    // Two red jewels, but blocks all round each: a shuffle swaps them and nothing else.
    {"a hand-placed board with no two movable pieces side by side",
     [](auto& d) {
         for (int r = 0; r < 4; ++r)
             for (int c = 0; c < 4; ++c) setCandy(d, r, c, 112);
         setCandy(d, 0, 0, 1);
         setCandy(d, 2, 2, 1);
     },
     "level 2: the hand-placed opening board has no group to tap and no shuffle can make one: the level is lost "
     "before the first tap"},
    {"a rocket target on a board cut into small areas",
     [](auto& d) {
         // Row 2 and column 2 become holes and cut the board into areas of 4, 2, 2 and 1 cells.
         // The largest, from 0,0 to 1,1, is one short of the five a rocket needs.
         for (int i = 0; i < 4; ++i) {
             setCell(d, 2, i, 1);
             setCell(d, i, 2, 1);
         }
         setTarget(d, 1, 150, 1);
     },
     "level 2, cell 0,0: target 2 (150 x1): a rocket comes from a group of 5 or more, but the largest area of "
     "joined cells, from this cell, has only 4"},
    {"a bomb target on a board of six cells",
     [](auto& d) {
         // Two rows of three give six cells, one fewer than the smallest group that makes a bomb,
         // so even a board of a single colour would not do.
         setInt(d, "Height", 2);
         setInt(d, "Width", 3);
         setTarget(d, 1, 126, 1);
     },
     "level 2, cell 0,0: target 2 (126 x1): a bomb comes from a group of 7 or more, but the largest area of joined "
     "cells, from this cell, has only 6"},
    {"a colour cube target of a colour the level never has", [](auto& d) { setTarget(d, 1, 44, 1); },
     "level 2: target 2 (44 x1): a colour cube comes from 9 joined jewels of its colour, and the colour mask allows "
     "no green"},
    {"a refill of purses", [](auto& d) { setInt(d, "mLevelCandySource", 141); },
     "level 2: \"mLevelCandySource\" 141: a purse never dies or moves, so every one the refill brings stays where "
     "it lands until purses fill the board"},
    {"a refill of fans with too few colours", [](auto& d) { setInt(d, "mLevelCandySource", 137); },
     "level 2: \"mLevelCandySource\" 137: a four-leaf fan needs 4 colours to die but only red, yellow and blue "
     "can come, so every one the refill brings stays where it lands"},
    // A red time bomb at 1 beside a yellow and a blue jewel, with a yellow pair elsewhere, so the
    // board does not shuffle first: the first tap cannot take the bomb, and its turn ends the level.
    {"a time bomb no first tap can reach",
     [](auto& d) {
         // The value is a sum: 100000 for a countdown of 1 and 61 for the red time bomb. In the
         // next case 110062 adds 10000 for the cage.
         setCandy(d, 0, 0, 100061);
         setCandy(d, 0, 1, 2);
         setCandy(d, 0, 2, 2);
         setCandy(d, 1, 0, 3);
     },
     "level 2, cell 0,0: this time bomb goes off at the end of the first turn (countdown 1), but no first tap can "
     "reach it: no piece beside it can be of its colour and no special piece stands on the board (only a booster "
     "can clear it)"},
    {"a caged time bomb at 1", [](auto& d) { setCandy(d, 2, 1, 110062); },
     "level 2, cell 2,1: this caged time bomb goes off at the end of the first turn (countdown 1): the cage keeps it "
     "out of every group and shields it from every special piece"},
    // A dish takes ten hits, one plate each; the dish itself counts for none.
    {"more plates asked for than a dish has",
     [](auto& d) {
         setCandy(d, 0, 0, 135);
         setTarget(d, 1, 135, 11);
     },
     "level 2: target 2 (135 x11): asks for 11 but the board holds only 10 and the refill makes none"},
};

// Levels close to the faults above that can be won, and must pass.
const std::pair<const char*, Edit> kFineLevels[] = {
    {"ten plates from one dish",
     [](auto& d) {
         // The other side of the limit from the case that asks for 11: ten plates are exactly what
         // one dish gives.
         setCandy(d, 0, 0, 135);
         setTarget(d, 1, 135, 10);
     }},
    {"a four-leaf fan with four colours and room beside it",
     [](auto& d) {
         setInt(d, "color", 15);
         setCandy(d, 1, 1, 137);
         setTarget(d, 1, 137, 1);
     }},
    // Green is not in the mask, but two green jewels on the board can meet in a group beside it.
    {"a fan whose fourth colour is placed by hand",
     [](auto& d) {
         setCandy(d, 1, 1, 137);
         setCandy(d, 3, 0, 4);
         setCandy(d, 3, 3, 4);
         setTarget(d, 1, 137, 1);
     }},
    {"a fan among holes that is no target",
     [](auto& d) {
         // The same board as the bad level with a fan among holes, but without the target, so the
         // fan may stand there for good.
         setInt(d, "color", 15);
         setCandy(d, 0, 0, 137);
         setCell(d, 0, 1, 1);
         setCell(d, 1, 0, 1);
     }},
    {"a drop under water with its exit above it",
     [](auto& d) {
         // Under water the way is upward, so an exit on row 0 serves a drop on row 2. The matching
         // bad level has its exit below the drop.
         setInt(d, "mWaterHeight", 5);
         setCandy(d, 2, 2, 132);
         setCell(d, 0, 2, 4);
     }},
    // A beaker may raise the water over the drop, which then rises to the exit.
    {"a drop above water that a beaker may lift",
     [](auto& d) {
         setInt(d, "mWaterHeight", 2);
         setCandy(d, 3, 2, 132);
         setCell(d, 0, 2, 4);
         setCandy(d, 0, 0, 51);
     }},
    {"a drop that falls past a block",
     [](auto& d) {
         setCandy(d, 0, 1, 131);
         // A block in the same place as the purse of the bad level. Blocks can be cleared, so it
         // only delays the drop and must not be reported.
         setCandy(d, 2, 1, 113);
         setCell(d, 3, 1, 4);
     }},
    // No group at the start, but a shuffle can put the two reds side by side.
    {"a hand-placed board a shuffle mends",
     [](auto& d) {
         // Each row is the row above moved one step along the run 1, 2, 3, so no two neighbours
         // are equal. There are six jewels of 1 and five each of 2 and 3 for a shuffle to bring
         // together.
         const int pieces[4][4] = {{1, 2, 3, 1}, {2, 3, 1, 2}, {3, 1, 2, 3}, {1, 2, 3, 1}};
         for (int r = 0; r < 4; ++r)
             for (int c = 0; c < 4; ++c) setCandy(d, r, c, pieces[r][c]);
     }},
    {"a time bomb at 1 with a random jewel beside it",
     [](auto& d) {
         // Cell 1,0 keeps its 0, a random jewel that may turn out red and let the first tap take
         // the bomb. The bad level differs only in a blue jewel placed there.
         setCandy(d, 0, 0, 100061);
         setCandy(d, 0, 1, 2);
         setCandy(d, 0, 2, 2);
     }},
    {"a time bomb at 1 in a red pair", [](auto& d) {
         setCandy(d, 0, 0, 100061);
         setCandy(d, 0, 1, 1);
     }},
    // Holes leave five cells at the top joined through their sides, and four below.
    {"a rocket target on an area of five",
     [](auto& d) {
         // The hole row leaves eight cells above it, and three more holes take that to five,
         // exactly the smallest group that makes a rocket. Row 3 has only four.
         for (int c = 0; c < 4; ++c) setCell(d, 2, c, 1);
         setCell(d, 0, 2, 1);
         setCell(d, 0, 3, 1);
         setCell(d, 1, 3, 1);
         setTarget(d, 1, 150, 1);
     }},
};

// The ground both tables stand on: if the good level drew a line of its own, a line in another
// case would no longer point to its edit. `play` is true, so the level is checked by starting it
// as well.
TEST_F(LevelCheckerTest, TheGoodLevelPasses) {
    EXPECT_EQ(problems(fileWith([](auto&) {}), true), std::vector<std::string>{});
}

// `play` is false, so the checker has to find each of these faults from the file alone, without
// starting the level.
TEST_F(LevelCheckerTest, EachBadLevelIsNamedWithItsCellAndFault) {
    for (const BadLevel& bad : kBadLevels) {
        SCOPED_TRACE(bad.name);
        const std::vector<std::string> lines = problems(fileWith(bad.edit), false);
        bool found = false;
        for (const std::string& line : lines) found = found || line == bad.line;
        EXPECT_TRUE(found) << "expected: " << bad.line << "\ngot:\n"
                           << ::testing::PrintToString(lines);
        // rfind with position 0 looks at the start of the line only. Every line has to be about
        // level 2, so the good level 1 in the same file must stay silent.
        for (const std::string& line : lines) EXPECT_EQ(line.rfind("level 2", 0), 0u) << line;
    }
}

TEST_F(LevelCheckerTest, LevelsThatCanBeWonPass) {
    for (const auto& [name, edit] : kFineLevels) {
        SCOPED_TRACE(name);
        // The list must be empty, so even a warning fails a fine level. These levels are also
        // started, unlike the bad ones.
        EXPECT_EQ(problems(fileWith(edit), true), std::vector<std::string>{});
    }
}

TEST_F(LevelCheckerTest, EveryFaultOfALevelIsReported) {
    // Three faults that have nothing to do with each other: an unknown piece, a dish over the edge
    // and a negative move count. Exactly three lines means the checker neither stops at the first
    // nor reports one twice.
    const std::vector<std::string> lines = problems(fileWith([](auto& d) {
        setCandy(d, 0, 0, 118);
        setCandy(d, 3, 3, 135);
        setInt(d, "movecount", -1);
    }),
                                                    false);
    EXPECT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
}

// A random jewel and a red one apart among blocks: no group at the start and none any shuffle can
// make. The random jewel is not known before the level starts, so only starting it shows this.
TEST_F(LevelCheckerTest, AnOpeningBoardThatCannotBeShuffledIsFoundByStartingIt) {
    const std::vector<std::string> lines = problems(fileWith([](auto& d) {
        setInt(d, "Height", 2);
        setInt(d, "Width", 3);
        // Target 1 becomes a single block, which the four blocks on this small board can meet.
        // Only the dead opening is left to report, and the test expects exactly one line.
        setTarget(d, 0, 111, 1);
        const int pieces[2][3] = {{0, 111, 1}, {111, 111, 111}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) setCandy(d, r, c, pieces[r][c]);
    }),
                                                    true);
    // ASSERT, because the next check reads lines[0], which an empty list does not have.
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    // Only the beginning of the line is compared; what follows it is free to change.
    EXPECT_EQ(lines[0].rfind("level 2: the opening board has no group to tap and cannot be shuffled into one", 0),
              0u)
        << lines[0];
}

// Returns a reference into the static table, valid for the whole run. An unknown name throws,
// which googletest reports as a failure of the test that asked.
const BadLevel& badLevel(const std::string& name) {
    for (const BadLevel& bad : kBadLevels)
        if (name == bad.name) return bad;
    throw std::logic_error("no bad level " + name);
}

// Level 2 of `catalogue` started as the game starts it, with seed 1.
void startLevel2(HeadlessDriver& session, LevelManager& catalogue) {
    // Seeding right before the start gives each session the same random jewels, so the first taps
    // tried one after another all meet the same board.
    Math::seed(1);
    const bool bonus[3] = {};
    std::string error;
    ASSERT_TRUE(session.start(catalogue, 2, bonus, &error)) << error;
    // A level lost before any tap would satisfy the check that the first tap loses it, so that has
    // to be ruled out here.
    ASSERT_FALSE(session.level()->mFailed);
}

// The game agrees: whatever the first tap, the time bomb goes off at the end of its turn.
TEST_F(LevelCheckerTest, ATimeBombNoFirstTapCanReachLosesTheLevelWhateverTheFirstTap) {
    ToolStore store("levels-test");
    QuietStderr quiet;
    LevelManager catalogue;
    ASSERT_TRUE(catalogue.loadFromText(fileWith(badLevel("a time bomb no first tap can reach").edit), "test.json"));
    int taps = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(::testing::Message() << "first tap " << r << "," << c);
            // A new session for each cell: every tap tried has to be the first one of its game.
            HeadlessDriver session;
            startLevel2(session, catalogue);
            // A cell with no group to tap refuses the tap and spends no turn, so it says nothing
            // about the bomb.
            if (!session.tap(r, c).accepted) continue;
            ++taps;
            EXPECT_TRUE(session.level()->mFailed);
        }
    // Without this the test would also pass if the game refused all sixteen taps.
    EXPECT_GT(taps, 0);

    // And not every first tap loses: a bomb in a red pair, tapped, is cleared with it.
    LevelManager fine;
    const Edit* pair = nullptr;
    // The binding is a reference into the static table, so the address kept in `pair` outlives the
    // loop. If the name is not found `pair` stays null, and the ASSERT below stops before it is
    // read.
    for (const auto& [name, edit] : kFineLevels)
        if (std::string(name) == "a time bomb at 1 in a red pair") pair = &edit;
    ASSERT_TRUE(pair && fine.loadFromText(fileWith(*pair), "fine.json"));
    HeadlessDriver session;
    startLevel2(session, fine);
    ASSERT_TRUE(session.tap(0, 0).accepted);
    EXPECT_FALSE(session.level()->mFailed);
}

// Two ways to be no level file: text that is not whole JSON, and sound JSON whose key is "level"
// and not "levels". The first must also name the file in its error.
TEST_F(LevelCheckerTest, AFileThatIsNotALevelFileCannotBeLoaded) {
    LevelChecker checker;
    std::string error;
    QuietStderr quiet;
    EXPECT_FALSE(checker.load("{\"levels\": [", "broken.json", &error));
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    EXPECT_FALSE(checker.load("{\"level\": []}", "other.json", &error));
}

// Runs the real tool through the shell and gives its exit code. The arguments go in as they are,
// so callers quote their own paths. A tool ended by a signal gives -1, which matches none of the
// codes expected below.
int runChecker(const std::string& arguments) {
    const std::string command = std::string("\"") + GLEAMORA_LEVELS_TOOL + "\" " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The three codes apart: 0 for a file that passes, 1 for a file with a fault, 2 when there is
// nothing to check because the file can't be loaded or no command was given.
TEST(LevelCheckerTool, ExitCodes) {
    const std::string dir = GLEAMORA_TEST_OUTPUT;
    const std::string good = dir + "/checker-good.json", bad = dir + "/checker-bad.json";
    // The stream is a temporary, closed at the end of the statement, so the whole file is on disk
    // before the tool opens it.
    std::ofstream(good) << fileWith([](auto&) {});
    const std::string warned = dir + "/checker-warned.json";
    std::ofstream(bad) << fileWith([](auto& d) { setInt(d, "movecount", 0); });
    std::ofstream(warned) << fileWith([](auto& d) { setInt(d, "color", 1); });
    EXPECT_EQ(runChecker("check \"" + good + "\""), 0);
    EXPECT_EQ(runChecker("check \"" + bad + "\""), 1);
    EXPECT_EQ(runChecker("check \"" + warned + "\""), 0);  // a warning alone does not fail it
    EXPECT_EQ(runChecker("check /nonexistent/levels.json"), 2);
    EXPECT_EQ(runChecker("check \"" + std::string(GLEAMORA_TEST_FIXTURES) + "/levels/truncated.json\""), 2);
    EXPECT_EQ(runChecker(""), 2);
}

}  // namespace
