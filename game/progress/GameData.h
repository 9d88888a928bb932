// Saved progress: unlocked levels, stars and scores, gold, booster stocks, milestone coin bonuses,
// the daily-bonus streak, the daily advertising limits and the rating request, over the engine's
// persistent store. Every key of these is read and written here; the sound switches are the only
// other keys the game keeps: SoundManager stores them, and the level map writes copies of them
// under the names other builds read.
#pragma once

#include "game/common/BonusBoosterType.h"
#include "game/common/BoosterType.h"
#include "game/common/LevelNumbers.h"

#include <cstdint>

namespace engine {
class UserDefault;
}

constexpr int kSecondsPerDay = 86400;

class GameData {
public:
    /// The process-wide progress, created on first use over the engine's open store.
    static GameData* getInstance();
    /// Deletes the process-wide progress (tests, shutdown); its destructor flushes the store.
    static void destroyInstance();

    /// Reads the mirrored keys from `store`, which must outlive this object. Tests and benchmarks
    /// build their own; the game uses getInstance().
    explicit GameData(engine::UserDefault* store);
    ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // Levels: "toplevel", "star%d", "score%d". Level numbers are not checked by stars and scores.
    // A saved value outside its range (top level 1..1500, stars 0..3, a score below 0) reads as the
    // nearest value inside it, with one message for the key; so do the other counters below.
    int getTopLevel() const { return _topLevel; }
    /// Unlocks the next level, never beyond kMaxLevel.
    void incTopLevel();
    /// Locks every level but the first; nothing else is reset.
    void clear();
    int getLevelStar(int level) const;
    /// Stores `stars` clamped to 0..3.
    void setLevelStar(int level, int stars);
    int getLevelMaxScore(int level) const;
    void setLevelMaxScore(int level, int score);
    /// Stores `score` when it beats the stored best; returns the best.
    int setAndGetLevelMaxScore(int level, int score);
    /// A won level: unlocks the next one if this was the top level, keeps the best score and
    /// stars, pays 3 gold for every three-star win (replays too), then flushes.
    void onLevelPass(int level, int score, int stars);

    /// Keeps every write made while it lives in one commit (batches nest: the outermost commits),
    /// so an event of several writes (a bonus marked taken and paid, gold spent on a booster, a
    /// day's reward recorded and paid) is saved whole or not at all, whenever the game is killed.
    class Batch {
    public:
        explicit Batch(GameData& data);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        engine::UserDefault* _store;
    };

    // Gold and the stars total, read from the store on every query.
    /// Gold reads 0..2147483647: a negative total in the save reads 0.
    int getTotalGold() const;
    void setTotalGold(int gold);
    /// Adds `gold` (a payment), stopping at the top of the range instead of wrapping.
    void addTotalGold(int gold);
    int getTotalStar() const;
    void setTotalStar(int stars);

    // Boosters (stock 3 each on a fresh install). Types outside 1..5 read 0 and change nothing.
    // No stock is ever below 0: a decrease stops at 0, and a negative value in the save reads 0.
    int getBoosterCount(BoosterType type) const;
    void addBooster(BoosterType type, int count);
    void decreaseBooster(BoosterType type);

    // Bonus boosters: stocks mirrored in memory, never below 0 either; types outside 1..3 read 0
    // and change nothing.
    int getBonusBoosterCount(BonusBoosterType type) const;
    void decreaseBonusBooster(BonusBoosterType type, int count);
    /// The player's choice for the next level start: in memory only.
    bool isBonusBoosterSelected(BonusBoosterType type) const;
    void setBonusBoosterSelected(BonusBoosterType type, bool selected);
    void clearBonusBoosterSelection();

    // Milestone coin bonus of levels 1..kMaxLevel ("CoinBonus%d"); other levels are ignored.
    bool isCoinBonusTaken(int level) const;
    void onCoinBonus(int level);

    // Daily bonus.
    int getSequenceDayCount() const { return _sequenceDayCount; }
    /// Next day of the twenty-day streak; after day 19 comes day 0. Flushes.
    void increaseSequenceDay();
    void clearSequenceDay();
    bool isShowedDailyBonusDlg() const { return _dailyBonusDlgShowed; }
    void setShowedDailyBonusDlg(bool showed);
    /// When the daily bonus was last collected; never collected reads as one day before today's
    /// local midnight, so the bonus is available.
    std::int64_t getLastDailyRewardTime() const;
    /// Stored with 64 bits. Flushes.
    void setLastDailyRewardTime(std::int64_t time);

    // Rating request.
    /// Whole days since the rating dialog was last shown; 7 when it never was.
    int getLastRateAbsDays() const;
    /// Remembers now as the time the rating dialog was shown ("time_rate", 8 bytes little-endian).
    void setRateAbsDays();
    bool isRateClickOk() const;
    void clickRateOk();

    // Daily limits of advertising rewards per ads kind (0 free coins, 1 video): 5 a day for
    // kinds 0 and 1, 1 for higher kinds, restarting at each local midnight.
    int getTodayAvailableAds(int kind) const;
    void setTodayAdsClick(int kind);

    // Kept for saves of other builds; no feature uses them.
    void setHeartCount(int count);
    int getTotalTime() const { return _totalTime; }
    void setTotalTime(int seconds);

private:
    engine::UserDefault* _store;
    int _topLevel = 1;
    int _totalTime = 900;
    std::int64_t _beforeTime = 0;
    std::int64_t _wcBeforeTime = 0;
    int _sequenceDayCount = 0;
    bool _dailyBonusDlgShowed = false;
    int _bonusBoosterCount[kBonusBoosterTypeCount - 1] = {};
    bool _coinBonusTaken[kMaxLevel] = {};
    bool _bonusBoosterSelected[kBonusBoosterTypeCount - 1] = {};
};
