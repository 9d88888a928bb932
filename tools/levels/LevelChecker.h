// The level checker behind gleamora-levels: every fault of a level file a designer can make, found by
// reading the file through the game's own catalogue and, for the opening board, by starting the level.
#pragma once

#include <string>
#include <vector>

class LevelManager;

/// One fault: the level (1-based; 0 for the file as a whole), the cell (row and column, -1 when the
/// fault is not at a cell) and what is wrong. A warning is a level that can be won but plays in a
/// way a designer rarely means; it does not fail the check.
struct LevelProblem {
    int level = 0;
    int row = -1;
    int column = -1;
    std::string what;
    bool warning = false;

    /// "level 12, cell 3,4: ..." or "level 12: ..." or "file: ...", with "warning: " before the
    /// fault for a warning.
    std::string line() const;
};

class LevelChecker {
public:
    /// Parses `text` as a level file. False, with the reason in `error`, when it cannot be read as
    /// one at all (not JSON, no "levels" array).
    bool load(const std::string& text, const std::string& source, std::string* error);

    /// Every fault and warning of every level, in level order. `play` also starts each level as the game does
    /// (seeds 1 to 3) to see that its opening board comes to rest with a group to tap; that needs
    /// the content search paths and the save store set up, as gleamora-sim does.
    std::vector<LevelProblem> check(bool play) const;
    /// The faults of one level (1-based).
    std::vector<LevelProblem> checkLevel(int number, bool play) const;

    const LevelManager& catalogue() const;

    LevelChecker();
    ~LevelChecker();
    LevelChecker(const LevelChecker&) = delete;
    LevelChecker& operator=(const LevelChecker&) = delete;

private:
    LevelManager* _catalogue;
    int _fileLevelCount = 0;
};
