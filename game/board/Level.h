// One level: its definition from the level file and the counters of the game being played on it.
#pragma once

#include "game/common/CandyAndTargetID.h"
#include "game/pieces/Cell.h"

#include <rapidjson/fwd.h>

constexpr int kMaxRows = 10;
constexpr int kMaxColumns = 9;
constexpr int kMaxTargets = 4;
constexpr int kStarCount = 3;

/// A target: clear `count` pieces that match identifier `target`.
struct LevelTarget {
    CandyAndTargetID target = 0;
    int count = 0;
};

/// A plain object, created with `new` (or by `LevelManager::getLevel`) and deleted by its owner.
/// The board and the bars refer to it without owning it, so it must outlive them. Not copyable:
/// the board links its cells to each other.
class Level {
public:
    /// The 90 cells unplaced and every counter 0.
    Level() = default;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    /// Fills the level from one element of "levels" and then `reset()`s it. Missing keys, missing
    /// array entries and values that are not integers read as 0; a "Height" or "Width" beyond
    /// the grid is cut to 10 or 9 (with a message on stderr).
    void init(int number, const rapidjson::Value& element);
    /// A fresh game on the same level: not failed, all moves left, every target count full. The
    /// stars reached are kept.
    void reset();

    /// A colour 1..6 allowed by `mColorMask`, drawn uniformly. A mask that allows none of the six
    /// (not a valid level; `init` says so on stderr) draws from all six rather than waiting forever.
    int generateNewColor() const;
    /// The next refill piece: one time in ten the level's special source, otherwise a plain jewel.
    CandyAndTargetID generateNewDropCandy() const;
    /// True when there are no targets or every remaining count is 0 or less.
    bool isSuccess() const;

    int mHeight = 0;
    int mWidth = 0;
    int mWaterHeight = 0;
    int mLevelNumber = 0;
    int mTargetCount = 0;
    Cell mCells[kMaxRows][kMaxColumns];
    int mMoveCount = 0;
    int mColorMask = 0;
    bool mFailed = false;
    int mMovesLeft = 0;
    LevelTarget mTargets[kMaxTargets];
    LevelTarget mRemaining[kMaxTargets];
    int mScores[kStarCount] = {};
    int mStar = 0;
    int mLevelCandySource = 0;
};
