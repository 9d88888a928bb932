// The designer's page of a bot run: per level the greedy, lookahead and planning bots' win rates, the
// moves used on a win and the stars, as a table, an SVG chart of the curve against the level number,
// a chart per block and each block's opening boards.
#pragma once

#include "tools/levels/BotRunner.h"

#include <string>
#include <vector>

class LevelsReport {
public:
    /// The floors every shipped level must clear (the careless greedy bot's, lower on the hard
    /// levels, which are hard for the strong player too, and the planning bot's: the strong
    /// player's), and the first block's easy start.
    static constexpr double kGreedyFloor = 0.15;
    static constexpr double kHardGreedyFloor = 0.10;
    static constexpr double kPlanFloor = 0.40;
    static constexpr double kFirstBlockFloor = 0.90;
    static constexpr int kBlockSize = 20;
    /// Whether level `level` (1-based) is a hard one: the last of every five from block 2 on.
    static bool isHard(int level) { return level > kBlockSize && (level - 1) % 5 == 4; }
    /// The greedy bot's floor on level `level`.
    static double greedyFloor(int level) { return isHard(level) ? kHardGreedyFloor : kGreedyFloor; }
    /// Game g of every level of the report plays with seed kSeedBase + g. Nothing that chooses or
    /// mends a level may play these seeds (gleamora-bot's own default is 1, the level generator's
    /// calibration 100000 and 200000), so the report measures levels on games they were not fitted to.
    static constexpr unsigned kSeedBase = 900000;
    /// The report's confidence that a level it stopped playing early is on the side of the floor its
    /// games put it (all looks at the games together).
    static constexpr double kConfidence = 0.95;

    /// The z of a two-sided interval that each of `looks` looks at a level's games may take, so that
    /// all of them together keep kConfidence (the error shared out evenly among the looks).
    static double doubtZ(int looks);
    /// Whether a level's games leave it in doubt against `floor`: the floor lies within the Wilson
    /// score interval of their win rate at `z`. A level in doubt is worth more games; one whose
    /// interval lies wholly above or below the floor is settled.
    static bool floorInDoubt(const BotSummary& games, double floor, double z);

    /// Writes the page to `path`; false when it cannot be written. `greedy`, `lookahead` and `plan`
    /// hold one summary per level, in level order (either of the last two may be empty); `notes` is
    /// shown under the title (how the run was made); `blockSheets` the picture of each block's
    /// opening boards, by the page's address ("" for a block without one).
    static bool write(const std::string& path, const std::vector<BotSummary>& greedy,
                      const std::vector<BotSummary>& lookahead, const std::vector<BotSummary>& plan,
                      const std::string& notes, const std::vector<std::string>& blockSheets);
    /// The chart of the whole set alone, as an SVG element.
    static std::string chart(const std::vector<BotSummary>& greedy, const std::vector<BotSummary>& lookahead,
                             const std::vector<BotSummary>& plan);
    /// The chart of block `block` (1-based): per level the three bots' win rates as bars against the
    /// floors, as an SVG element.
    static std::string blockChart(int block, const std::vector<BotSummary>& greedy,
                                  const std::vector<BotSummary>& lookahead, const std::vector<BotSummary>& plan);
};
