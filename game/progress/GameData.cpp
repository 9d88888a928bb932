// Saved progress over the persistent store. Key names and value formats are shared with saves of
// other builds: change none of them.
#include "game/progress/GameData.h"

#include "engine/base/Clock.h"
#include "engine/base/UserDefault.h"

#include <algorithm>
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

std::string key(const char* prefix, int number) { return prefix + std::to_string(number); }

// Times are stored as 32-bit integers by the keys that hold them.
std::int32_t truncated(std::int64_t t) { return static_cast<std::int32_t>(t); }

std::int64_t todayMidnight() { return engine::localMidnight(engine::wallClockNow()); }

int bonusIndex(BonusBoosterType type) { return static_cast<int>(type) - 1; }

}  // namespace

GameData* GameData::getInstance() {
    if (!sInstance) sInstance = new GameData(&engine::UserDefault::getInstance());
    return sInstance;
}

void GameData::destroyInstance() { delete sInstance; }

GameData::GameData(engine::UserDefault* store) : _store(store) {
    _topLevel = _store->getIntegerForKey("toplevel", 1);
    _totalTime = _store->getIntegerForKey("totalTime", 900);
    _beforeTime = _store->getIntegerForKey("beforeTime", truncated(engine::wallClockNow()));
    _wcBeforeTime = _store->getIntegerForKey("WCBeforeTime", 0);
    _sequenceDayCount = _store->getIntegerForKey("sequenceDayCount", 0);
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

int GameData::getLevelStar(int level) const { return _store->getIntegerForKey(key("star", level), 0); }

void GameData::setLevelStar(int level, int stars) {
    _store->setIntegerForKey(key("star", level), std::clamp(stars, 0, kMaxStars));
}

int GameData::getLevelMaxScore(int level) const {
    return _store->getIntegerForKey(key("score", level), 0);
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
    if (stars == kMaxStars) setTotalGold(getTotalGold() + kThreeStarGold);
    _store->endBatch();
    _store->flush();
}

// ---- gold and stars ----

int GameData::getTotalGold() const { return _store->getIntegerForKey("TotalGold", 0); }
void GameData::setTotalGold(int gold) { _store->setIntegerForKey("TotalGold", gold); }
int GameData::getTotalStar() const { return _store->getIntegerForKey("TotalStar", 0); }
void GameData::setTotalStar(int stars) { _store->setIntegerForKey("TotalStar", stars); }

// ---- boosters ----

int GameData::getBoosterCount(BoosterType type) const {
    if (!isValidBooster(type)) return 0;
    // A stock is never below zero, whatever the save holds.
    return std::max(0, _store->getIntegerForKey(kBoosterKeys[static_cast<int>(type)], kStartStock));
}

void GameData::addBooster(BoosterType type, int count) {
    if (!isValidBooster(type)) return;
    _store->setIntegerForKey(kBoosterKeys[static_cast<int>(type)], getBoosterCount(type) + count);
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
    return _store->getIntegerForKey("LastDailyRewardTime", truncated(todayMidnight() - kSecondsPerDay));
}

void GameData::setLastDailyRewardTime(std::int64_t time) {
    _store->setIntegerForKey("LastDailyRewardTime", truncated(time));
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
    return static_cast<int>((engine::wallClockNow() - shown) / kSecondsPerDay);
}

void GameData::setRateAbsDays() {
    const auto now = static_cast<std::uint64_t>(engine::wallClockNow());
    unsigned char bytes[kTimeBytes];
    for (std::size_t i = 0; i < kTimeBytes; ++i) bytes[i] = static_cast<unsigned char>(now >> (8 * i));
    _store->setDataForKey("time_rate", bytes, kTimeBytes);
}

bool GameData::isRateClickOk() const { return _store->getBoolForKey("rateok", false); }
void GameData::clickRateOk() { _store->setBoolForKey("rateok", true); }

// ---- advertising ----

int GameData::getTodayAvailableAds(int kind) const {
    const int limit = kind < 2 ? 5 : 1;
    const std::int64_t stamp = _store->getIntegerForKey(key("DailyAds_", kind), 0);
    if (stamp <= 0) return limit;
    // A stamp of today, or of a later day after the clock was set back, is today's counter. The
    // stamp's day is found from its noon, not as "less than 86400 seconds before today's
    // midnight": after the 23-hour day when the clocks go forward, yesterday is only 82800 back.
    if (engine::localMidnight(stamp + kSecondsPerDay / 2) >= todayMidnight())
        return std::max(_store->getIntegerForKey(key("DailyTotalAds_", kind), 0), 0);
    return limit;
}

void GameData::setTodayAdsClick(int kind) {
    const int available = getTodayAvailableAds(kind);
    _store->beginBatch();
    _store->setIntegerForKey(key("DailyAds_", kind), truncated(todayMidnight()));
    _store->setIntegerForKey(key("DailyTotalAds_", kind), available - 1);
    _store->endBatch();
}

// ---- unused by any feature ----

void GameData::setHeartCount(int count) { _store->setIntegerForKey("heartCount", std::max(count, 0)); }

void GameData::setTotalTime(int seconds) {
    _totalTime = seconds;
    _store->setIntegerForKey("totalTime", seconds);
}
