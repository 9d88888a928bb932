// Saved progress over the persistent store. Key names and value formats are shared with saves of
// other builds: change none of them.
#include "game/progress/GameData.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace {

GameData* sInstance = nullptr;

constexpr int kStartStock = 3;
constexpr int kMaxStars = 3;
constexpr int kThreeStarGold = 3;
constexpr int kSequenceDays = 20;
constexpr int kNeverRatedDays = 7;
constexpr std::size_t kTimeBytes = 8;

const char* const kBoosterKeys[kBoosterTypeCount] = {
    nullptr, "boosterHammer", "boosterShuffline", "boosterHorizontal", "boosterVertical", "boosterRubic"};
const char* const kBonusBoosterKeys[kBonusBoosterTypeCount - 1] = {
    "bonusBoosterRotor", "bonusBoosterBomb", "bonusBoosterRubic"};

constexpr int kMostGold = std::numeric_limits<int>::max();
constexpr int kMostBoosters = std::numeric_limits<int>::max();

// Times are 64-bit seconds in memory and in the save (a 32-bit stamp of an older save reads the
// same). A stored time outside the years 1900 to 9999 is damage, and reads as absent.
constexpr std::int64_t kEarliestTime = -2208988800;  // 1900-01-01 00:00 UTC
constexpr std::int64_t kLatestTime = 253402300799;   // 9999-12-31 23:59:59 UTC
constexpr std::int64_t kNoTime = std::numeric_limits<std::int64_t>::min();

std::string key(const char* prefix, int number) { return prefix + std::to_string(number); }

/// One message per key for a saved value outside its range.
void reportOutOfRange(const std::string& name, long long value, long long low, long long high, const char* readAs) {
    engine::logOnce("progress-range:" + name, "save: \"%s\" holds %lld, outside %lld..%lld; read as %s", name.c_str(),
                    value, low, high, readAs);
}

/// A saved counter clamped to low..high (a value outside it said once).
int readClamped(const engine::UserDefault* store, const std::string& name, int defaultValue, int low, int high) {
    const int value = store->getIntegerForKey(name, defaultValue);
    if (value >= low && value <= high) return value;
    const int clamped = std::clamp(value, low, high);
    reportOutOfRange(name, value, low, high, std::to_string(clamped).c_str());
    return clamped;
}

/// `a` + `b` kept within low..high instead of wrapping.
int saturatingAdd(int a, int b, int low, int high) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, low, high));
}

/// The saved time, or nothing when it is absent or out of range.
std::optional<std::int64_t> readTime(const engine::UserDefault* store, const std::string& name) {
    const std::int64_t t = store->getInteger64ForKey(name, kNoTime);
    if (t == kNoTime) return std::nullopt;
    if (t < kEarliestTime || t > kLatestTime) {
        reportOutOfRange(name, t, kEarliestTime, kLatestTime, "absent");
        return std::nullopt;
    }
    return t;
}

std::int64_t now() { return std::clamp(engine::wallClockNow(), kEarliestTime, kLatestTime); }

std::int64_t todayMidnight() { return engine::localMidnight(now()); }

int bonusIndex(BonusBoosterType type) { return static_cast<int>(type) - 1; }

}  // namespace

GameData* GameData::getInstance() {
    if (!sInstance) sInstance = new GameData(&engine::UserDefault::getInstance());
    return sInstance;
}

void GameData::destroyInstance() { delete sInstance; }

GameData::GameData(engine::UserDefault* store) : _store(store) {
    // Level 1 is always open, whatever the save holds (0, a negative number, text).
    _topLevel = readClamped(_store, "toplevel", 1, 1, kMaxLevel);
    _totalTime = _store->getIntegerForKey("totalTime", 900);
    _beforeTime = readTime(_store, "beforeTime").value_or(now());
    _wcBeforeTime = readTime(_store, "WCBeforeTime").value_or(0);
    _sequenceDayCount = readClamped(_store, "sequenceDayCount", 0, 0, kSequenceDays - 1);
    _dailyBonusDlgShowed = _store->getBoolForKey("dailyBonusDlgShowed", false);
    for (int type = 1; type < kBoosterTypeCount; ++type)
        _store->getIntegerForKey(kBoosterKeys[type], kStartStock);  // read, not kept
    for (int i = 0; i < kBonusBoosterTypeCount - 1; ++i) {
        _bonusBoosterCount[i] = _store->getIntegerForKey(kBonusBoosterKeys[i], kStartStock);
        _bonusBoosterSelected[i] = false;
    }
    std::string coinKey = "CoinBonus";
    for (int level = 1; level <= kMaxLevel; ++level) {
        coinKey.resize(9);
        coinKey += std::to_string(level);
        _coinBonusTaken[level - 1] = _store->getBoolForKey(coinKey, false);
    }
}

GameData::~GameData() {
    _store->flush();
    if (sInstance == this) sInstance = nullptr;
}

// ---- levels ----

void GameData::incTopLevel() {
    _topLevel = std::min(_topLevel + 1, kMaxLevel);
    _store->setIntegerForKey("toplevel", _topLevel);
}

void GameData::clear() {
    _topLevel = 0;
    incTopLevel();
}

int GameData::getLevelStar(int level) const { return readClamped(_store, key("star", level), 0, 0, kMaxStars); }

void GameData::setLevelStar(int level, int stars) {
    _store->setIntegerForKey(key("star", level), std::clamp(stars, 0, kMaxStars));
}

int GameData::getLevelMaxScore(int level) const {
    return readClamped(_store, key("score", level), 0, 0, std::numeric_limits<int>::max());
}

void GameData::setLevelMaxScore(int level, int score) {
    _store->setIntegerForKey(key("score", level), score);
}

int GameData::setAndGetLevelMaxScore(int level, int score) {
    int best = getLevelMaxScore(level);
    if (score <= best) return best;
    setLevelMaxScore(level, score);
    return score;
}

void GameData::onLevelPass(int level, int score, int stars) {
    // One event, one commit: the next level, the score, the stars and the gold are kept together.
    _store->beginBatch();
    if (level == _topLevel) incTopLevel();
    if (getLevelMaxScore(level) < score) setLevelMaxScore(level, score);
    if (getLevelStar(level) < stars) setLevelStar(level, stars);
    if (stars == kMaxStars) addTotalGold(kThreeStarGold);
    _store->endBatch();
    _store->flush();
}

GameData::Batch::Batch(GameData& data) : _store(data._store) { _store->beginBatch(); }

GameData::Batch::~Batch() { _store->endBatch(); }

// ---- gold and stars ----

int GameData::getTotalGold() const { return readClamped(_store, "TotalGold", 0, 0, kMostGold); }
void GameData::setTotalGold(int gold) { _store->setIntegerForKey("TotalGold", gold); }
void GameData::addTotalGold(int gold) { setTotalGold(saturatingAdd(getTotalGold(), gold, 0, kMostGold)); }
int GameData::getTotalStar() const { return readClamped(_store, "TotalStar", 0, 0, kMaxLevel * kMaxStars); }
void GameData::setTotalStar(int stars) { _store->setIntegerForKey("TotalStar", stars); }

// ---- boosters ----

int GameData::getBoosterCount(BoosterType type) const {
    if (!isValidBooster(type)) return 0;
    // A stock is never below zero, whatever the save holds.
    return std::max(0, _store->getIntegerForKey(kBoosterKeys[static_cast<int>(type)], kStartStock));
}

void GameData::addBooster(BoosterType type, int count) {
    if (!isValidBooster(type)) return;
    _store->setIntegerForKey(kBoosterKeys[static_cast<int>(type)], saturatingAdd(getBoosterCount(type), count, 0, kMostBoosters));
    _store->flush();
}

void GameData::decreaseBooster(BoosterType type) {
    if (!isValidBooster(type)) return;
    _store->setIntegerForKey(kBoosterKeys[static_cast<int>(type)], std::max(0, getBoosterCount(type) - 1));
    _store->flush();
}

int GameData::getBonusBoosterCount(BonusBoosterType type) const {
    return isValidBonusBooster(type) ? std::max(0, _bonusBoosterCount[bonusIndex(type)]) : 0;
}

void GameData::decreaseBonusBooster(BonusBoosterType type, int count) {
    if (isValidBonusBooster(type)) {
        int& stock = _bonusBoosterCount[bonusIndex(type)];
        stock = std::max(0, std::max(0, stock) - count);
        _store->setIntegerForKey(kBonusBoosterKeys[bonusIndex(type)], stock);
    }
    _store->flush();
}

bool GameData::isBonusBoosterSelected(BonusBoosterType type) const {
    return isValidBonusBooster(type) && _bonusBoosterSelected[bonusIndex(type)];
}

void GameData::setBonusBoosterSelected(BonusBoosterType type, bool selected) {
    if (isValidBonusBooster(type)) _bonusBoosterSelected[bonusIndex(type)] = selected;
}

void GameData::clearBonusBoosterSelection() {
    for (bool& selected : _bonusBoosterSelected) selected = false;
}

// ---- coin bonus ----

bool GameData::isCoinBonusTaken(int level) const {
    return level >= 1 && level <= kMaxLevel && _coinBonusTaken[level - 1];
}

void GameData::onCoinBonus(int level) {
    if (level < 1 || level > kMaxLevel) return;
    _coinBonusTaken[level - 1] = true;
    _store->setBoolForKey(key("CoinBonus", level), true);
    _store->flush();
}

// ---- daily bonus ----

void GameData::increaseSequenceDay() {
    _sequenceDayCount = _sequenceDayCount + 1 >= kSequenceDays ? 0 : _sequenceDayCount + 1;
    _store->setIntegerForKey("sequenceDayCount", _sequenceDayCount);
    _store->flush();
}

void GameData::clearSequenceDay() {
    _sequenceDayCount = 0;
    _store->setIntegerForKey("sequenceDayCount", _sequenceDayCount);
    _store->flush();
}

void GameData::setShowedDailyBonusDlg(bool showed) {
    _dailyBonusDlgShowed = showed;
    _store->setBoolForKey("dailyBonusDlgShowed", showed);
}

std::int64_t GameData::getLastDailyRewardTime() const {
    return readTime(_store, "LastDailyRewardTime").value_or(todayMidnight() - kSecondsPerDay);
}

void GameData::setLastDailyRewardTime(std::int64_t time) {
    _store->setInteger64ForKey("LastDailyRewardTime", time);
    _store->flush();
}

// ---- rating ----

int GameData::getLastRateAbsDays() const {
    const auto bytes = _store->getDataForKey("time_rate");
    // Anything but the 8-byte time (absent, or damaged) counts as never shown.
    if (bytes.size() != kTimeBytes) return kNeverRatedDays;
    std::uint64_t raw = 0;
    for (std::size_t i = 0; i < kTimeBytes; ++i) raw |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    const auto shown = static_cast<std::int64_t>(raw);
    if (shown < kEarliestTime || shown > kLatestTime) {
        reportOutOfRange("time_rate", shown, kEarliestTime, kLatestTime, "never shown");
        return kNeverRatedDays;
    }
    return static_cast<int>((now() - shown) / kSecondsPerDay);
}

void GameData::setRateAbsDays() {
    const auto shownAt = static_cast<std::uint64_t>(now());
    unsigned char bytes[kTimeBytes];
    for (std::size_t i = 0; i < kTimeBytes; ++i) bytes[i] = static_cast<unsigned char>(shownAt >> (8 * i));
    _store->setDataForKey("time_rate", bytes, kTimeBytes);
}

bool GameData::isRateClickOk() const { return _store->getBoolForKey("rateok", false); }
void GameData::clickRateOk() { _store->setBoolForKey("rateok", true); }

// ---- advertising ----

int GameData::getTodayAvailableAds(int kind) const {
    const int limit = kind < 2 ? 5 : 1;
    // Only a missing stamp means "never": a stamp of 0 or below is a time like any other (a clock
    // reset to 1970 clicks at midnight 0, or before it east of Greenwich).
    const std::optional<std::int64_t> stamp = readTime(_store, key("DailyAds_", kind));
    if (!stamp) return limit;
    // A stamp of today, or of a later day after the clock was set back, is today's counter. The
    // stamp's day is found from its noon, not as "less than 86400 seconds before today's
    // midnight": after the 23-hour day when the clocks go forward, yesterday is only 82800 back.
    if (engine::localMidnight(*stamp + kSecondsPerDay / 2) >= todayMidnight())
        return std::clamp(_store->getIntegerForKey(key("DailyTotalAds_", kind), 0), 0, limit);
    return limit;
}

void GameData::setTodayAdsClick(int kind) {
    const int available = getTodayAvailableAds(kind);
    _store->beginBatch();
    _store->setInteger64ForKey(key("DailyAds_", kind), todayMidnight());
    _store->setIntegerForKey(key("DailyTotalAds_", kind), available - 1);
    _store->endBatch();
}

// ---- unused by any feature ----

void GameData::setHeartCount(int count) { _store->setIntegerForKey("heartCount", std::max(count, 0)); }

void GameData::setTotalTime(int seconds) {
    _totalTime = seconds;
    _store->setIntegerForKey("totalTime", seconds);
}
