// The designer's page of a bot run: per level the greedy and lookahead win rates, the moves used on a
// win and the stars, as a table and as an SVG chart of the curve against the level number.
#pragma once

#include "tools/levels/BotRunner.h"

#include <string>
#include <vector>

class LevelsReport {
public:
    /// Writes the page to `path`; false when it cannot be written. `greedy` and `lookahead` hold one
    /// summary per level, in level order; `notes` is shown under the title (how the run was made).
    static bool write(const std::string& path, const std::vector<BotSummary>& greedy,
                      const std::vector<BotSummary>& lookahead, const std::string& notes);
    /// The chart alone, as an SVG element.
    static std::string chart(const std::vector<BotSummary>& greedy, const std::vector<BotSummary>& lookahead);
};
