// The designer's page of a bot run: per level the greedy and lookahead win rates, the moves used on a
// win and the stars, as a table and as an SVG chart of the curve against the level number.
#pragma once

#include "tools/levels/BotRunner.h"

#include <string>
#include <vector>

class LevelsReport {
public:
    /// The floors every shipped level must clear, and the first block's easy start.
    static constexpr double kGreedyFloor = 0.15;
    static constexpr double kLookaheadFloor = 0.40;
    static constexpr double kFirstBlockFloor = 0.90;
    static constexpr int kBlockSize = 20;

    /// Whether a level's lookahead games leave it in doubt against the lookahead floor: their win
    /// rate less two standard errors is under it. Such a level is worth more games.
    static bool lookaheadFloorInDoubt(const BotSummary& lookahead);

    /// Writes the page to `path`; false when it cannot be written. `greedy` and `lookahead` hold one
    /// summary per level, in level order; `notes` is shown under the title (how the run was made).
    static bool write(const std::string& path, const std::vector<BotSummary>& greedy,
                      const std::vector<BotSummary>& lookahead, const std::string& notes);
    /// The chart alone, as an SVG element.
    static std::string chart(const std::vector<BotSummary>& greedy, const std::vector<BotSummary>& lookahead);
};
