// Saved progress against a temporary store, with the wall clock set.
#include "game/progress/GameData.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace {

using engine::UserDefault;

// 2023-11-14, away from daylight-saving changes in the usual time zones.
const std::int64_t kToday = engine::localMidnight(1700000000);
// Half a day from either midnight, so a stamp cut down to midnight can be told from one that keeps
// the exact time.
const std::int64_t kTodayNoon = kToday + 12 * 3600;

// Each test has its own save file, a GameData built on it and a clock that stands still until
// setNow moves it. Tests write keys straight to `store` to set up a save, and read them back there
// to see what was really stored.
class GameDataTest : public ::testing::Test {
protected:
    // The clock is fixed before the progress is built, so nothing it does can see the real time.
    void SetUp() override {
        engine::setWallClockForTesting(kTodayNoon);
        store = &UserDefault::open(dir.file("save.db"));
        data = std::make_unique<GameData>(store);
    }
    // The progress holds a pointer to the store and must go first. The clock is process-wide, so
    // it is given back for the tests that follow.
    void TearDown() override {
        data.reset();
        UserDefault::destroyInstance();
        engine::setWallClockForTesting(std::nullopt);
    }
    /// Closes and reopens the file, and builds the progress again from it.
    void reopen() {
        // The old progress must go before the store under it is replaced. Tests that write
        // "toplevel" straight to the store call reopen before they read it, so that the value is
        // taken from the file.
        data.reset();
        store = &UserDefault::open(dir.file("save.db"));
        data = std::make_unique<GameData>(store);
    }
    void setNow(std::int64_t t) { engine::setWallClockForTesting(t); }

    testsupport::TempDir dir;
    UserDefault* store = nullptr;
    std::unique_ptr<GameData> data;
};

TEST_F(GameDataTest, FreshInstallDefaults) {
    EXPECT_EQ(data->getTopLevel(), 1);
    EXPECT_EQ(data->getTotalGold(), 0);
    EXPECT_EQ(data->getTotalStar(), 0);
    for (int type = 1; type <= 5; ++type)
        EXPECT_EQ(data->getBoosterCount(static_cast<BoosterType>(type)), 3) << type;
    for (int type = 1; type <= 3; ++type) {
        EXPECT_EQ(data->getBonusBoosterCount(static_cast<BonusBoosterType>(type)), 3) << type;
        EXPECT_FALSE(data->isBonusBoosterSelected(static_cast<BonusBoosterType>(type)));
    }
    EXPECT_EQ(data->getLevelStar(1), 0);
    EXPECT_EQ(data->getLevelMaxScore(1), 0);
    EXPECT_EQ(data->getSequenceDayCount(), 0);
    EXPECT_FALSE(data->isShowedDailyBonusDlg());
    EXPECT_FALSE(data->isCoinBonusTaken(20));
    EXPECT_FALSE(data->isRateClickOk());
    EXPECT_EQ(data->getTotalTime(), 900);
    EXPECT_EQ(data->getLastRateAbsDays(), 7);
    // Never collected: one day before today's midnight, so today's bonus is available.
    EXPECT_EQ(data->getLastDailyRewardTime(), kToday - 86400);
    // Reading wrote nothing.
    EXPECT_EQ(store->getIntegerForKey("toplevel", -5), -5);
    // The fallback of -5 is no default of the game, so getting it back means the key is absent. A
    // getter that stored its default would show up here.
    EXPECT_EQ(store->getIntegerForKey("LastDailyRewardTime", -5), -5);
}

TEST_F(GameDataTest, OutOfRangeBoosterTypesReadZeroAndChangeNothing) {
    // Booster types run from 1 to 5, so 0 and 6 are the nearest values outside. The bonus types
    // below run from 1 to 3, with 0 and 4 outside.
    for (int type : {0, 6, -1}) {
        EXPECT_EQ(data->getBoosterCount(static_cast<BoosterType>(type)), 0);
        data->addBooster(static_cast<BoosterType>(type), 4);
        data->decreaseBooster(static_cast<BoosterType>(type));
    }
    for (int type : {0, 4}) {
        EXPECT_EQ(data->getBonusBoosterCount(static_cast<BonusBoosterType>(type)), 0);
        data->decreaseBonusBooster(static_cast<BonusBoosterType>(type), 1);
        data->setBonusBoosterSelected(static_cast<BonusBoosterType>(type), true);
        EXPECT_FALSE(data->isBonusBoosterSelected(static_cast<BonusBoosterType>(type)));
    }
    // The stocks of valid types are still 3, so no bad type was mapped onto one of them.
    EXPECT_EQ(data->getBoosterCount(BoosterType::Hammer), 3);
    EXPECT_EQ(data->getBonusBoosterCount(BonusBoosterType::BonusBomb), 3);
}

TEST_F(GameDataTest, StarsAreClampedAndScoresKeepTheBest) {
    data->setLevelStar(5, 7);
    EXPECT_EQ(store->getIntegerForKey("star5", -1), 3);
    data->setLevelStar(5, -2);
    EXPECT_EQ(store->getIntegerForKey("star5", -1), 0);
    EXPECT_EQ(data->setAndGetLevelMaxScore(4, 900), 900);
    // The call returns the best score and not the one passed in: 500 after 900 gives 900, and 900
    // stays stored.
    EXPECT_EQ(data->setAndGetLevelMaxScore(4, 500), 900);
    EXPECT_EQ(store->getIntegerForKey("score4", -1), 900);
}

TEST_F(GameDataTest, TopLevelStopsAt1500AndClearLocksAllButTheFirst) {
    // Written to the store and then reopened, which spares the test 1498 calls to climb there.
    store->setIntegerForKey("toplevel", 1499);
    reopen();
    data->incTopLevel();
    EXPECT_EQ(data->getTopLevel(), 1500);
    data->incTopLevel();
    EXPECT_EQ(data->getTopLevel(), 1500);
    EXPECT_EQ(store->getIntegerForKey("toplevel", 0), 1500);
    // Gold is set first to show that clear resets the level reached and leaves the gold alone.
    data->setTotalGold(40);
    data->clear();
    EXPECT_EQ(data->getTopLevel(), 1);
    EXPECT_EQ(store->getIntegerForKey("toplevel", 0), 1);
    EXPECT_EQ(data->getTotalGold(), 40);
}

TEST_F(GameDataTest, LevelPassCases) {
    // The first group of numbers is the save before the win and the result just played, the second
    // what the save must hold afterwards.
    struct Case {
        const char* what;
        int topBefore, level, storedScore, storedStars, score, stars;
        int topAfter, scoreAfter, starsAfter, goldAdded;
    };
    const Case cases[] = {
        {"replay with three stars pays gold, unlocks nothing", 30, 12, 0, 0, 5000, 3, 30, 5000, 3, 3},
        {"top level with two stars unlocks the next", 30, 30, 0, 0, 4000, 2, 31, 4000, 2, 0},
        {"a worse replay keeps the best", 30, 12, 6000, 3, 1000, 1, 30, 6000, 3, 0},
        {"a worse three-star replay still pays", 30, 12, 9000, 3, 1000, 3, 30, 9000, 3, 3},
        {"more stars than three are three", 8, 8, 0, 1, 100, 9, 9, 100, 3, 0},
        {"the last level stays the top", 1500, 1500, 0, 0, 10, 1, 1500, 10, 1, 0},
    };
    // The rows share one file, so each writes all four of its keys first and takes nothing over
    // from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->setIntegerForKey("toplevel", c.topBefore);
        store->setIntegerForKey("score" + std::to_string(c.level), c.storedScore);
        store->setIntegerForKey("star" + std::to_string(c.level), c.storedStars);
        store->setIntegerForKey("TotalGold", 10);
        reopen();
        // Stars and scores keep the better value, and the top level moves only when the level won
        // is the top one: 30 won at 30 gives 31, 12 won at 30 leaves 30. In these rows gold comes
        // with a result of exactly three stars, also when three were stored already; the nine
        // stars are stored as three and add none.
        data->onLevelPass(c.level, c.score, c.stars);
        EXPECT_EQ(data->getTopLevel(), c.topAfter);
        EXPECT_EQ(data->getLevelMaxScore(c.level), c.scoreAfter);
        EXPECT_EQ(data->getLevelStar(c.level), c.starsAfter);
        EXPECT_EQ(data->getTotalGold(), 10 + c.goldAdded);
        reopen();  // all of it is in the file
        EXPECT_EQ(data->getTopLevel(), c.topAfter);
        EXPECT_EQ(data->getLevelMaxScore(c.level), c.scoreAfter);
    }
}

TEST_F(GameDataTest, BoosterStocksPersistAndNeverGoBelowZero) {
    data->addBooster(BoosterType::RowRocket, 2);
    EXPECT_EQ(data->getBoosterCount(BoosterType::RowRocket), 5);
    EXPECT_EQ(store->getIntegerForKey("boosterHorizontal", 0), 5);
    // Four uses of a stock of 3: the last finds it at 0 and must leave it there.
    for (int i = 0; i < 4; ++i) data->decreaseBooster(BoosterType::Shuffler);
    EXPECT_EQ(store->getIntegerForKey("boosterShuffline", -1), 0);
    // Taking 5 from a stock of 3 gives 0, not -2.
    data->decreaseBonusBooster(BonusBoosterType::BonusBomb, 5);
    EXPECT_EQ(data->getBonusBoosterCount(BonusBoosterType::BonusBomb), 0);
    EXPECT_EQ(store->getIntegerForKey("bonusBoosterBomb", -1), 0);
    store->setIntegerForKey("boosterHammer", -4);  // a save written by something else
    // Read without reopening: the stock comes from the store at the time of the call, and a
    // negative one counts as empty.
    EXPECT_EQ(data->getBoosterCount(BoosterType::Hammer), 0);
    data->decreaseBonusBooster(BonusBoosterType::BonusColorCube, 2);
    EXPECT_EQ(data->getBonusBoosterCount(BonusBoosterType::BonusColorCube), 1);
    EXPECT_EQ(store->getIntegerForKey("bonusBoosterRubic", 0), 1);
    data->setBonusBoosterSelected(BonusBoosterType::BonusBomb, true);
    EXPECT_TRUE(data->isBonusBoosterSelected(BonusBoosterType::BonusBomb));
    reopen();
    EXPECT_EQ(data->getBoosterCount(BoosterType::RowRocket), 5);
    EXPECT_EQ(data->getBonusBoosterCount(BonusBoosterType::BonusColorCube), 1);
    EXPECT_FALSE(data->isBonusBoosterSelected(BonusBoosterType::BonusBomb));  // never stored
    // Two selections are made so that the clear is seen to reach more than one type.
    data->setBonusBoosterSelected(BonusBoosterType::BonusRocket, true);
    data->setBonusBoosterSelected(BonusBoosterType::BonusColorCube, true);
    data->clearBonusBoosterSelection();
    EXPECT_FALSE(data->isBonusBoosterSelected(BonusBoosterType::BonusRocket));
    EXPECT_FALSE(data->isBonusBoosterSelected(BonusBoosterType::BonusColorCube));
}

TEST_F(GameDataTest, CoinBonusFlagsOfLevels1To1500) {
    data->onCoinBonus(20);
    data->onCoinBonus(1500);
    data->onCoinBonus(0);
    data->onCoinBonus(1501);
    EXPECT_TRUE(data->isCoinBonusTaken(20));
    EXPECT_TRUE(store->getBoolForKey("CoinBonus1500", false));
    // The fallback is false, so these two lines check that the levels just outside 1..1500 left no
    // flag behind.
    EXPECT_FALSE(store->getBoolForKey("CoinBonus0", false));
    EXPECT_FALSE(store->getBoolForKey("CoinBonus1501", false));
    store->setBoolForKey("CoinBonus40", true);
    // The flag of level 40 was written past the progress, so reading it as taken shows that flags
    // are loaded from the file.
    reopen();
    EXPECT_TRUE(data->isCoinBonusTaken(20));
    EXPECT_TRUE(data->isCoinBonusTaken(40));
    EXPECT_TRUE(data->isCoinBonusTaken(1500));
    // Level 60 was never marked, which rules out an answer of true for every valid level.
    EXPECT_FALSE(data->isCoinBonusTaken(60));
    EXPECT_FALSE(data->isCoinBonusTaken(0));
}

// A copy of the game killed in the middle of an event (between its writes) leaves the event out
// of the save when its writes were batched, half in when they were not.
TEST_F(GameDataTest, AnEventInABatchIsSavedWholeOrNotAtAllWhenTheGameIsKilled) {
    for (const bool batched : {true, false}) {
        SCOPED_TRACE(batched ? "batched" : "not batched");
        // The parent closes its progress and store before the fork, so that parent and child never
        // share an open file; the child opens one of its own.
        data.reset();
        UserDefault::destroyInstance();
        const pid_t child = ::fork();
        // fork returns -1 on failure, 0 in the child and the child's id in the parent.
        ASSERT_GE(child, 0);
        if (child == 0) {  // the copy that is killed between the bonus's mark and its gold
            UserDefault& own = UserDefault::open(dir.file("save.db"));
            GameData progress(&own);
            // Optional, so that both rounds run the same code and only one opens a batch. Its
            // destructor is never reached, so the batch is still open when the process ends.
            std::optional<GameData::Batch> event;
            if (batched) event.emplace(progress);
            // Each round marks a level of its own, because both use the same file and one round's
            // flag must not answer for the other's.
            progress.onCoinBonus(batched ? 20 : 40);
            ::_exit(0);  // no destructor runs: as good as a kill
        }
        int status = 0;
        // The child must have ended before the file is opened again, or the parent could read it
        // before the child's write.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        store = &UserDefault::open(dir.file("save.db"));
        data = std::make_unique<GameData>(store);
        if (batched)
            EXPECT_FALSE(data->isCoinBonusTaken(20)) << "the bonus marked taken without its gold";
        else
            EXPECT_TRUE(data->isCoinBonusTaken(40)) << "an unbatched write is saved at once";
    }
}

TEST_F(GameDataTest, SequenceDayWrapsAfterDay19) {
    // Starts one below the last day: 18 goes to 19, and the next step goes back to 0 instead of
    // 20.
    store->setIntegerForKey("sequenceDayCount", 18);
    reopen();
    data->increaseSequenceDay();
    EXPECT_EQ(data->getSequenceDayCount(), 19);
    data->increaseSequenceDay();
    EXPECT_EQ(data->getSequenceDayCount(), 0);
    EXPECT_EQ(store->getIntegerForKey("sequenceDayCount", -1), 0);
    // Moves off 0 first, otherwise the clear would have nothing to do and the check would pass by
    // itself.
    data->increaseSequenceDay();
    data->clearSequenceDay();
    EXPECT_EQ(store->getIntegerForKey("sequenceDayCount", -1), 0);
    data->setShowedDailyBonusDlg(true);
    reopen();
    EXPECT_TRUE(data->isShowedDailyBonusDlg());
}

TEST_F(GameDataTest, TimesAreKeptWith64BitsAndOld32BitStampsReadTheSame) {
    // Chosen so that a cut to 32 bits would show: the low half alone is 77, a moment in 1970.
    const std::int64_t past2038 = (std::int64_t{1} << 32) + 77;  // 2106
    data->setLastDailyRewardTime(past2038);
    // The clock is moved as well, because the ad stamp is taken from the current day and must also
    // survive beyond 32 bits.
    setNow(past2038);
    data->setTodayAdsClick(1);
    reopen();
    EXPECT_EQ(data->getLastDailyRewardTime(), past2038);
    EXPECT_EQ(store->getInteger64ForKey("DailyAds_1", 0), engine::localMidnight(past2038));
    EXPECT_EQ(data->getTodayAvailableAds(1), 4);

    // A save of a 32-bit build: its stamps are 32-bit integers, and a stamp before 1970 is negative.
    setNow(kTodayNoon);
    // Midnight of the test's day still fits 32 bits, so the cast keeps the value and changes only
    // the width it is stored in.
    store->setIntegerForKey("LastDailyRewardTime", static_cast<std::int32_t>(kToday));
    store->setIntegerForKey("DailyAds_0", static_cast<std::int32_t>(kToday));
    store->setIntegerForKey("DailyTotalAds_0", 2);
    store->setIntegerForKey("DailyAds_2", -3600);  // 1969-12-31 23:00 UTC: an earlier day
    store->setIntegerForKey("DailyTotalAds_2", 0);
    reopen();
    EXPECT_EQ(data->getLastDailyRewardTime(), kToday);
    // The stamp is today's, so the stored 2 stands. For kind 2 the negative stamp is an earlier
    // day, so its stored 0 is passed over and the daily 1 is back.
    EXPECT_EQ(data->getTodayAvailableAds(0), 2);
    EXPECT_EQ(data->getTodayAvailableAds(2), 1);
}

// Values a save may hold that no game wrote: each reads as the nearest value in its range, with one
// message naming the key, and nothing overflows when the game adds to it.
TEST_F(GameDataTest, CountersOutOfRangeAreClampedWithOneMessage) {
    const std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    const std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    // One row is a key, the raw value put under it, the getter that reads it, and what must come
    // out. `message` is looked for as a part of the output, so a row may give only the piece it
    // cares about.
    struct Case {
        const char* key;
        std::int32_t stored;
        std::function<int(GameData&)> read;
        int expected;
        const char* message;  // "" when the value is in range
    };
    const Case cases[] = {
        {"toplevel", kMost, [](GameData& d) { return d.getTopLevel(); }, 1500, "outside 1..1500; read as 1500"},
        {"toplevel", kLeast, [](GameData& d) { return d.getTopLevel(); }, 1, "outside 1..1500; read as 1"},
        {"toplevel", 0, [](GameData& d) { return d.getTopLevel(); }, 1, "\"toplevel\" holds 0, outside 1..1500"},
        {"toplevel", -5, [](GameData& d) { return d.getTopLevel(); }, 1, "holds -5"},
        {"toplevel", 1500, [](GameData& d) { return d.getTopLevel(); }, 1500, ""},
        {"star7", kMost, [](GameData& d) { return d.getLevelStar(7); }, 3, "\"star7\" holds 2147483647, outside 0..3"},
        {"star7", -1, [](GameData& d) { return d.getLevelStar(7); }, 0, "outside 0..3; read as 0"},
        {"score7", -40, [](GameData& d) { return d.getLevelMaxScore(7); }, 0, "\"score7\" holds -40"},
        {"TotalGold", -1, [](GameData& d) { return d.getTotalGold(); }, 0, "\"TotalGold\" holds -1"},
        {"TotalStar", kMost, [](GameData& d) { return d.getTotalStar(); }, 4500, "outside 0..4500"},
        {"sequenceDayCount", 20, [](GameData& d) { return d.getSequenceDayCount(); }, 19, "outside 0..19"},
        {"DailyTotalAds_1", kMost,
         [&](GameData& d) {
             // The count is used only beside a stamp of today; without it the 5 would come from a
             // new day and not from the clamp. This counter is cut to its range without a message.
             store->setIntegerForKey("DailyAds_1", static_cast<std::int32_t>(kToday));
             return d.getTodayAvailableAds(1);
         },
         5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // A message is given once per cause, so the memory of earlier ones is wiped; otherwise a
        // second row with the same key could stay silent.
        engine::resetLogOnceForTesting();
        store->setIntegerForKey(c.key, c.stored);
        // Capturing starts before the reopen, because a value may be read, and its message
        // written, while the progress is being built.
        testing::internal::CaptureStderr();
        reopen();
        const int got = c.read(*data);
        c.read(*data);  // read again: no second message
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(got, c.expected);
        if (*c.message) {
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
            // The first and the last "save:" being at the same place means there is exactly one,
            // although the getter ran twice.
            EXPECT_EQ(err.find("save:"), err.rfind("save:")) << "one message: " << err;
        } else {
            EXPECT_EQ(err, "");
        }
        // A bad value left here would be read again when the next row reopens the file, and its
        // message would be counted against that row.
        store->setIntegerForKey(c.key, c.expected);  // in range again for the next row
    }

    // Adding to the top of a range stops there.
    store->setIntegerForKey("TotalGold", kMost - 1);
    // Makes level 3 the top one, so that the win below also opens level 4 while the gold is at its
    // limit.
    store->setIntegerForKey("toplevel", 3);
    reopen();
    data->onLevelPass(3, 100, 3);
    // The win's gold would carry the total past the largest 32-bit value; it stops there, and
    // adding 50 more leaves it unchanged.
    EXPECT_EQ(data->getTotalGold(), kMost);
    data->addTotalGold(50);
    EXPECT_EQ(data->getTotalGold(), kMost);
    // Two more on a full stock must not wrap round to a negative count, which would read as empty.
    store->setIntegerForKey("boosterHammer", kMost);
    data->addBooster(BoosterType::Hammer, 2);
    EXPECT_EQ(data->getBoosterCount(BoosterType::Hammer), kMost);
    EXPECT_EQ(data->getTopLevel(), 4);
}

TEST_F(GameDataTest, ALevelOneLockedByTheSaveOpensAgain) {
    for (const char* what : {"zero", "negative", "text"}) {
        SCOPED_TRACE(what);
        // Three bytes of text stand where a number belongs, so this round covers a value of the
        // wrong kind and the other two a number out of range.
        if (std::string(what) == "text")
            store->setDataForKey("toplevel", "two", 3);
        else
            store->setIntegerForKey("toplevel", std::string(what) == "zero" ? 0 : -7);
        engine::resetLogOnceForTesting();
        testing::internal::CaptureStderr();
        reopen();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(data->getTopLevel(), 1);
        EXPECT_NE(err.find("\"toplevel\""), std::string::npos) << "a message names the key: " << err;
        // If the top level were kept as 0 or -7, a win at level 1 would not be a win at the top
        // level and nothing would open.
        data->onLevelPass(1, 10, 1);
        EXPECT_EQ(data->getTopLevel(), 2) << "winning level 1 opens level 2";
        store->setIntegerForKey("toplevel", 1);
    }
}

TEST_F(GameDataTest, ARatingTimeOutOfRangeCountsAsNeverShown) {
    // The two ends of the 64-bit range are where subtracting the stored time from the current one
    // could overflow; the third is merely far in the past.
    for (std::int64_t shown : {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                               std::int64_t{-99999999999}}) {
        unsigned char bytes[8];
        // Writes the lowest byte first, the layout the rating time is stored in. The shift works
        // on an unsigned copy, so a negative time is cut into bytes like any other bit pattern.
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(shown) >> (8 * i));
        store->setDataForKey("time_rate", bytes, 8);
        engine::resetLogOnceForTesting();
        testing::internal::CaptureStderr();
        EXPECT_EQ(data->getLastRateAbsDays(), 7) << shown;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("\"time_rate\" holds"), std::string::npos);
    }
    // A new dialog overwrites the bad value, and the days count normally again.
    data->setRateAbsDays();
    setNow(kTodayNoon + 3 * 86400);
    EXPECT_EQ(data->getLastRateAbsDays(), 3);
}

TEST_F(GameDataTest, AdsCountersRestartAtLocalMidnight) {
    EXPECT_EQ(data->getTodayAvailableAds(0), 5);
    EXPECT_EQ(data->getTodayAvailableAds(1), 5);
    EXPECT_EQ(data->getTodayAvailableAds(2), 1);
    // Uses up the whole daily allowance of kind 0; each click takes one from its count.
    for (int i = 0; i < 5; ++i) data->setTodayAdsClick(0);
    EXPECT_EQ(data->getTodayAvailableAds(0), 0);
    EXPECT_EQ(data->getTodayAvailableAds(1), 5);  // kinds count apart
    // The stamp is the midnight of the day and not noon, the time of the clicks. Comparing days
    // then needs no more than comparing stamps.
    EXPECT_EQ(store->getIntegerForKey("DailyAds_0", 0), static_cast<std::int32_t>(kToday));
    EXPECT_EQ(store->getIntegerForKey("DailyTotalAds_0", -9), 0);

    data->setTodayAdsClick(0);  // one click too many stores −1, which reads as 0
    EXPECT_EQ(store->getIntegerForKey("DailyTotalAds_0", 0), -1);
    EXPECT_EQ(data->getTodayAvailableAds(0), 0);

    // The allowance returns with the calendar day and not 24 hours after the last click: a second
    // before midnight gives 0, midnight itself gives 5.
    setNow(kToday + 86400 - 1);  // one second before midnight: still today
    EXPECT_EQ(data->getTodayAvailableAds(0), 0);
    setNow(kToday + 86400);  // the next day
    EXPECT_EQ(data->getTodayAvailableAds(0), 5);
    data->setTodayAdsClick(0);
    EXPECT_EQ(data->getTodayAvailableAds(0), 4);

    // The clock set back to an earlier day: the later stamp counts as today.
    setNow(kTodayNoon - 3 * 86400);
    // The stamp now lies in the future. Were it treated as another day, setting the clock back
    // would hand out a new allowance of 5; the 4 left over stands instead.
    EXPECT_EQ(data->getTodayAvailableAds(0), 4);

    // Uses the single ad of kind 2 while the clock is set back, so that its stamp is of that
    // earlier day.
    data->setTodayAdsClick(2);
    setNow(kToday + 86400 + 3600);
    EXPECT_EQ(data->getTodayAvailableAds(2), 1);  // stamped three days back: an earlier day

    // A stamp of 0 or less is no stamp, whatever count is stored beside it.
    store->setIntegerForKey("DailyAds_1", -86400);
    // With a count of 0 beside it, the result tells the cases apart: 0 if the stamp were believed,
    // 5 when it is ignored.
    store->setIntegerForKey("DailyTotalAds_1", 0);
    EXPECT_EQ(data->getTodayAvailableAds(1), 5);
}

TEST_F(GameDataTest, RatingDaysCountFromTheLastDialog) {
    EXPECT_EQ(data->getLastRateAbsDays(), 7);
    data->setRateAbsDays();
    const auto bytes = store->getDataForKey("time_rate");
    ASSERT_EQ(bytes.size(), 8u);
    std::int64_t stored = 0;
    // Rebuilds the number from the highest byte down, moving what is there up by eight bits each
    // time; the bytes 01 02 followed by zeros give 0x0201.
    for (int i = 7; i >= 0; --i) stored = (stored << 8) | bytes[i];  // little-endian
    EXPECT_EQ(stored, kTodayNoon);
    EXPECT_EQ(data->getLastRateAbsDays(), 0);
    // Only whole days count: 86399 seconds are still 0 days.
    setNow(kTodayNoon + 86400 - 1);
    EXPECT_EQ(data->getLastRateAbsDays(), 0);
    setNow(kTodayNoon + 7 * 86400);
    EXPECT_EQ(data->getLastRateAbsDays(), 7);
    setNow(kTodayNoon - 2 * 86400);  // clock set back
    // A clock behind the stamp gives a negative number of days; it is not raised to 0 or taken for
    // "never shown".
    EXPECT_EQ(data->getLastRateAbsDays(), -2);

    // A damaged value (not 8 bytes) counts as never shown rather than being read past its end.
    store->setDataForKey("time_rate", "\x01\x02\x03", 3);
    EXPECT_EQ(data->getLastRateAbsDays(), 7);

    data->clickRateOk();
    EXPECT_TRUE(data->isRateClickOk());
}

TEST_F(GameDataTest, UnusedKeysKeepTheirFormats) {
    data->setHeartCount(-4);
    // Negative hearts are stored as 0, so the limit is applied on writing and not only on reading.
    EXPECT_EQ(store->getIntegerForKey("heartCount", -1), 0);
    data->setHeartCount(6);
    EXPECT_EQ(store->getIntegerForKey("heartCount", -1), 6);
    data->setTotalTime(120);
    EXPECT_EQ(store->getIntegerForKey("totalTime", -1), 120);
    reopen();
    EXPECT_EQ(data->getTotalTime(), 120);
}

TEST_F(GameDataTest, SingletonUsesTheOpenStoreAndClearsItselfOnDestruction) {
    data->setTotalGold(12);
    // The singleton is a second object beside the fixture's `data`. It sees the 12 because the
    // setter wrote it to the store both of them use.
    GameData* instance = GameData::getInstance();
    EXPECT_EQ(instance, GameData::getInstance());
    EXPECT_EQ(instance->getTotalGold(), 12);
    GameData::destroyInstance();
    // Built anew after the destruction, so the 12 can only come from the store.
    GameData* again = GameData::getInstance();
    EXPECT_EQ(again->getTotalGold(), 12);
    // TearDown of this fixture does not know of the singleton; left alive, it would outlast the
    // store it was built on.
    GameData::destroyInstance();
}

}  // namespace
