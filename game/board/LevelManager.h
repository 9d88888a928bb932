// The level catalogue: parses "level/levels.json" once, keeps the document, and builds a `Level`
// for any level number on demand.
#pragma once

#include "game/board/Level.h"
#include "game/common/LevelNumbers.h"

#include <rapidjson/document.h>

#include <memory>
#include <string>

class LevelManager {
public:
    /// The process-wide catalogue, created and `load()`ed on first use.
    static LevelManager* getInstance();
    /// Drops the process-wide catalogue (tests, shutdown); the next `getInstance` loads again.
    static void destroyInstance();

    /// An empty catalogue (0 levels); tests and tools fill their own with `loadFromText`.
    LevelManager() = default;
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    /// Reads and parses "level/levels.json" through the engine's file access.
    void load();
    /// Parses `text` as a level file. `source` names it in the message a missing or broken file
    /// gives (the catalogue then has 0 levels): on stderr, or into `error` when one is given, so
    /// a tool can print it once under its own name. Returns false in that case. The current level
    /// of the previous file is dropped either way.
    bool loadFromText(const std::string& text, const std::string& source = "level/levels.json",
                      std::string* error = nullptr);

    /// As `loadFromText`, for a tool that plays one level: the whole file is still checked (a file
    /// that would not load is refused with the same message), but only level `number` (1-based) is
    /// kept parsed; `getLevel` gives that one alone. The count is the file's. A file the quick check
    /// cannot vouch for (a fault, or something rare such as a number of many digits) is parsed and
    /// kept whole, as `loadFromText` does.
    bool loadOneFromText(const std::string& text, int number, const std::string& source = "level/levels.json",
                         std::string* error = nullptr);

    /// min(length of "levels", kMaxLevel).
    int getLevelCount() const { return mLevelCount; }

    /// For a program started on one level named by a flag: `loadOneFromText` when `levelText`
    /// reads as a level number, else `loadFromText`. The caller still checks the number itself.
    bool loadForLevel(const std::string& text, const std::string& levelText, const std::string& source,
                      std::string* error = nullptr);
    /// Whether `getLevel(index)` gives a level (after `loadOneFromText`, only its level does).
    bool hasLevel(int index) const {
        return index >= 0 && index < mLevelCount && (mOnlyIndex < 0 || index == mOnlyIndex);
    }
    /// A new `Level` for element `index` (0-based) of "levels", owned by the caller; null when
    /// the index is not below the level count.
    std::unique_ptr<Level> getLevel(int index) const;
    /// The element `index` (0-based) of "levels" as parsed, for tools that check what the file
    /// says before the level reads it; null when the index is not below the level count, or
    /// (after `loadOneFromText`) is not the level kept.
    const rapidjson::Value* getLevelElement(int index) const;

    /// Makes a newly built level `number` (1-based) the current level; false (and the current
    /// level unchanged) when there is no such level. The replaced level is shared: it lives on
    /// as long as a game that took it with `getCurrentLevel` still holds it, and no longer.
    bool setCurrentLevel(int number);
    /// The level to play next. A game keeps the returned pointer for as long as it plays it and
    /// then calls `setCurrentLevel` again, so that a replay starts from a fresh copy.
    const std::shared_ptr<Level>& getCurrentLevel() const { return mCurrentLevel; }
    /// Level `number` for a level-start dialog or a game about to show it: the current level when
    /// it is that level (it is fresh: a game that takes it makes a new copy current at once), else
    /// a newly built one made current. Null, and the current level unchanged, when there is no
    /// such level.
    const std::shared_ptr<Level>& prepareLevel(int number);

private:
    std::shared_ptr<Level> mCurrentLevel;
    rapidjson::Document mDocument;
    int mLevelCount = 0;
    int mOnlyIndex = -1;  ///< with loadOneFromText: the level kept (mDocument is that level)
};
