// The save store: defaults, round trips, reopening, kills in the middle of writes, damaged files
// and failing writes.
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"
#include "tests/engine/support/EnvVar.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <algorithm>
#include <fstream>
#include <limits>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::UserDefault;
using Data = UserDefault::Data;
namespace fs = std::filesystem;

// Exercises the save store, a single instance over an SQLite file: values by key, batches,
// flushes, the commit listener, and what is left when a process is killed, the file is damaged, a
// write fails or another process has the file open. The fixture gives each test its own path in a
// temporary folder and destroys the instance afterwards. Where a kill, a size limit or a lock is
// involved, a forked child runs its own store, because these act on a whole process; the parent
// then opens the file and checks what survived.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Rows in the file itself, read with SQLite directly (not through the store's memory).
int rowsInFile(const std::string& path) {
    // Opened read-only so that the check cannot create a missing file or change an existing one.
    // The result stays -1 when the file or its table cannot be read, which keeps that apart from
    // an empty table's 0.
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM store", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            rows = sqlite3_column_int(stmt, 0);
        // The statement must go before the connection, which would otherwise refuse to close. Both
        // calls accept null, and a failed open can still hand back a connection that needs
        // closing.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

/// Names in `folder` that start with `prefix`.
std::vector<std::string> entriesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    // Directory order is unspecified. Sorting puts a plain name before the same name with a
    // suffix, and callers rely on that when they take the first entry.
    std::sort(names.begin(), names.end());
    return names;
}

class UserDefaultTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Runs before the members are destroyed, so the store closes its file while the temporary
        // folder object still exists.
        UserDefault::destroyInstance();
        engine::setWallClockForTesting(std::nullopt);
    }
    UserDefault& openStore() { return UserDefault::open(path_); }

    testsupport::TempDir dir_;
    // Built from dir_, so it has to be declared after it.
    std::string path_ = dir_.file("save.db");
};

TEST_F(UserDefaultTest, MissingKeysGiveTheCallersDefaultAndWriteNothing) {
    UserDefault& store = openStore();
    EXPECT_TRUE(store.getBoolForKey("bgMusicOn", true));
    EXPECT_FALSE(store.getBoolForKey("rateok", false));
    EXPECT_EQ(store.getIntegerForKey("toplevel", 1), 1);
    EXPECT_EQ(store.getIntegerForKey("totalTime", 900), 900);
    EXPECT_TRUE(store.getDataForKey("time_rate").empty());
    EXPECT_TRUE(store.isSaved());
    // Zero and not -1: opening created the table, and handing out defaults added no rows to it.
    EXPECT_EQ(rowsInFile(path_), 0);
}

TEST_F(UserDefaultTest, EveryKindOfValueRoundTripsThroughMemoryAndTheFile) {
    // Keys that would break a statement put together by joining strings: an empty one, quotes, a
    // semicolon, letters outside ASCII and text that looks like a parameter.
    const std::string awkwardKeys[] = {"", "star12", "a'; DROP TABLE store; --", "ключ \"x\"", "?1"};
    const std::int32_t ints[] = {0, -1, 7, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
    // The empty blob must stay apart from trouble with zero bytes, and 100000 bytes are more than
    // one database page can hold.
    const Data blobs[] = {{}, {0, 0, 0, 0, 0, 0, 0, 0}, {0xff, 0x00, 0x7f}, Data(100000, 0xab)};
    {
        UserDefault& store = openStore();
        int n = 0;
        // Each key gets its own position as its value, so two keys stored as one would show up
        // when they are read back in the same order.
        for (const auto& key : awkwardKeys) ASSERT_TRUE(store.setIntegerForKey(key, n++));
        for (std::size_t i = 0; i < std::size(ints); ++i) ASSERT_TRUE(store.setIntegerForKey("i" + std::to_string(i), ints[i]));
        for (std::size_t i = 0; i < std::size(blobs); ++i) ASSERT_TRUE(store.setDataForKey("d" + std::to_string(i), blobs[i]));
        ASSERT_TRUE(store.setBoolForKey("yes", true));
        ASSERT_TRUE(store.setBoolForKey("no", false));
        // The default 42 is not among the stored numbers, so a lost key cannot pass by luck.
        for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store.getIntegerForKey("i" + std::to_string(i), 42), ints[i]);
        EXPECT_EQ(store.getDataForKey("d1"), blobs[1]);
    }
    for (int pass = 0; pass < 2; ++pass) {  // once from memory after reopening, once more
        UserDefault& store = openStore();
        int n = 0;
        for (const auto& key : awkwardKeys) EXPECT_EQ(store.getIntegerForKey(key, -5), n++) << key;
        for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store.getIntegerForKey("i" + std::to_string(i), 42), ints[i]);
        for (std::size_t i = 0; i < std::size(blobs); ++i) EXPECT_EQ(store.getDataForKey("d" + std::to_string(i)), blobs[i]) << i;
        EXPECT_TRUE(store.getBoolForKey("yes", false));
        EXPECT_FALSE(store.getBoolForKey("no", true));
    }
    // 5 keys, 5 integers, 4 blobs and 2 booleans make 16 rows: one row for each key, with no
    // leftovers.
    EXPECT_EQ(rowsInFile(path_), static_cast<int>(std::size(awkwardKeys) + std::size(ints) + std::size(blobs) + 2));
}

TEST_F(UserDefaultTest, AKeyHoldsOneKindAndOtherKindsReadAsTheDefault) {
    {
        UserDefault& store = openStore();
        store.setIntegerForKey("k", 5);
        store.setBoolForKey("k", true);  // replaces the integer
        EXPECT_TRUE(store.getBoolForKey("k", false));
        // The wrong-kind message is written once per key, so the memory of earlier messages is
        // cleared to be sure of seeing it here.
        engine::resetLogOnceForTesting();
        testing::internal::CaptureStderr();
        EXPECT_EQ(store.getIntegerForKey("k", 9), 9);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("\"k\""), std::string::npos);
        EXPECT_TRUE(store.getDataForKey("k").empty());
        // Replaces the boolean in turn. Reading the key as a boolean now gives false for a default
        // of false, and true for true after reopening, so the answer comes from the caller and not
        // from the old value.
        store.setDataForKey("k", "\x01\x02", 2);
        EXPECT_FALSE(store.getBoolForKey("k", false));
    }
    UserDefault& store = openStore();
    EXPECT_EQ(store.getDataForKey("k"), (Data{1, 2}));
    EXPECT_TRUE(store.getBoolForKey("k", true));
}

TEST_F(UserDefaultTest, FlushSucceedsAndLeavesEverythingInTheDatabaseFile) {
    UserDefault& store = openStore();
    for (int i = 0; i < 50; ++i) store.setIntegerForKey("score" + std::to_string(i), i);
    EXPECT_TRUE(store.flush());
    // After a full checkpoint the database file alone holds every row.
    std::string copy = dir_.file("copy.db");
    // The log file is left out of the copy on purpose: rows that were still in the log alone would
    // be missing from the count.
    fs::copy_file(path_, copy);
    EXPECT_EQ(rowsInFile(copy), 50);
}

// The writes of one event are committed together: a batch killed before its end keeps none of
// them, an ended one keeps all (also nested, and after a flush asked for inside it).
TEST_F(UserDefaultTest, ABatchIsSavedWholeOrNotAtAll) {
    for (bool end : {false, true}) {
        // The child opens the store after the fork, because an SQLite connection must not be
        // carried across one; the parent closes its own at the end of each round.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            UserDefault& store = UserDefault::open(path_);
            store.setIntegerForKey("before", 1);
            store.beginBatch();
            store.setIntegerForKey("toplevel", 8);
            store.beginBatch();
            store.setIntegerForKey("score7", 4200);
            // Ends the inner batch only, so nothing is committed yet. The flush after it does not
            // cut the outer batch short either, which is why a kill before the last endBatch loses
            // toplevel, score7 and star7 together.
            store.endBatch();
            store.flush();
            store.setBoolForKey("star7", true);
            if (store.getIntegerForKey("score7", 0) != 4200) ::_exit(3);  // readable at once
            if (end && !store.endBatch()) ::_exit(4);
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A failed check in the child ends it with exit code 3 or 4 instead of the signal, and the
        // message shows that code.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
        UserDefault& store = UserDefault::open(path_);
        EXPECT_EQ(store.getIntegerForKey("before", 0), 1);
        EXPECT_EQ(store.getIntegerForKey("toplevel", 0), end ? 8 : 0) << (end ? "ended" : "killed inside");
        EXPECT_EQ(store.getIntegerForKey("score7", 0), end ? 4200 : 0);
        EXPECT_EQ(store.getBoolForKey("star7", false), end);
        UserDefault::destroyInstance();
        // The next round starts without a file, so the values it finds can only be those of its
        // own child.
        fs::remove(path_);
        fs::remove(path_ + "-wal");
        fs::remove(path_ + "-shm");
    }
}

// A child process writes a stream of values and reports each write that returned; it is killed
// at an arbitrary moment, three times in a row on the same file. Every reported write survives.
TEST_F(UserDefaultTest, AKilledWriterLosesNothingItHadWritten) {
    // How many reports the parent reads in each round before it sends the kill.
    const int stopAfter[] = {40, 700, 3000};
    int next = 0;
    for (int round : stopAfter) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            UserDefault& store = UserDefault::open(path_);
            // The bound is far beyond the reports waited for, so the child should still be writing
            // when the signal arrives.
            for (int i = next; i < next + 1000000; ++i) {
                bool ok = true;
                std::string key = "k" + std::to_string(i);
                // The kind follows from the index, so the parent can work out each value without
                // being told: 6 is stored as the integer 42, 7 as false and 8 as its own raw
                // bytes.
                if (i % 3 == 0) ok = store.setIntegerForKey(key, i * 7);
                if (i % 3 == 1) ok = store.setBoolForKey(key, i % 2 == 0);
                if (i % 3 == 2) ok = store.setDataForKey(key, &i, sizeof i);
                // Written after the key itself, so finding i under "last" means that the value for
                // i went in before it.
                ok = ok && store.setIntegerForKey("last", i);
                // The report goes out after both writes have returned, and that return is the
                // promise being tested.
                if (!ok || ::write(report[1], &i, sizeof i) != sizeof i) ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(report[1]);
        int last = next - 1, value = 0, seen = 0;
        // The parent has closed its own writing end, so the read ends once the child is dead.
        // Reports already in the pipe at the kill are still read and count as promised, so `last`
        // may lie beyond the round's number.
        while (::read(report[0], &value, sizeof value) == sizeof value) {
            last = value;
            if (++seen == round) ::kill(child, SIGKILL);
        }
        ::close(report[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself";

        UserDefault& store = UserDefault::open(path_);
        // In the first round next is 0 and 40 reports are awaited, so at least index 39 must have
        // been reported.
        ASSERT_GE(last, next + round - 1);
        // The store may be ahead of the reports, as the child can die between a write and its
        // report.
        EXPECT_GE(store.getIntegerForKey("last", -1), last);
        // Starts at 0 and not at this round's first index, so that a later kill cannot have harmed
        // what earlier rounds saved.
        for (int i = 0; i <= last; ++i) {
            std::string key = "k" + std::to_string(i);
            if (i % 3 == 0) {
                ASSERT_EQ(store.getIntegerForKey(key, -1), i * 7) << key;
            } else if (i % 3 == 1) {
                // The default is the opposite of the expected value, so a missing key fails
                // whichever value was due.
                ASSERT_EQ(store.getBoolForKey(key, i % 2 != 0), i % 2 == 0) << key;
            } else {
                Data bytes = store.getDataForKey(key);
                // Checked before the copy below, which would otherwise read past the end of a
                // short blob.
                ASSERT_EQ(bytes.size(), sizeof i) << key;
                int stored;
                std::memcpy(&stored, bytes.data(), sizeof stored);
                ASSERT_EQ(stored, i) << key;
            }
        }
        // Goes on after the store's own last index. A key written just before the kill without its
        // "last" is simply written again with the same value.
        next = store.getIntegerForKey("last", -1) + 1;
        // Closes the file before the next fork, so the new child inherits no open connection and
        // can take the file for writing.
        UserDefault::destroyInstance();
    }
}

// Ways a save file can be damaged; each leaves the store empty and the old file kept.
TEST_F(UserDefaultTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // 400 blobs of 200 bytes are 80000 bytes of content, enough for the damage below to hit real
    // data. The log must be gone as well, or it could bring back pages that a case has just
    // damaged.
    auto makeGoodStore = [&] {
        UserDefault& store = openStore();
        Data filler(200, 0x5a);
        for (int i = 0; i < 400; ++i) store.setDataForKey("key" + std::to_string(i), filler);
        store.setIntegerForKey("toplevel", 37);
        UserDefault::destroyInstance();  // the last close folds the log into the database file
        ASSERT_FALSE(fs::exists(path_ + "-wal"));
    };
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"garbage bytes", [&] {
             // A fixed pattern, the same on each run. It begins with byte 7, so the file does not
             // even start like an SQLite database.
             std::string junk;
             for (int i = 0; i < 5000; ++i) junk.push_back(static_cast<char>((i * 131 + 7) % 251));
             writeBytes(path_, junk);
             // Gives this case a log as well, to check that the log moves together with its
             // database.
             writeBytes(path_ + "-wal", "not a log either");
         }},
        {"truncated database", [&] {
             makeGoodStore();
             fs::resize_file(path_, fs::file_size(path_) / 2);
         }},
        {"overwritten pages", [&] {
             makeGoodStore();
             std::string bytes = readBytes(path_);
             // Leaves the first 8192 bytes alone, so the file still starts as a proper database
             // and the damage has to be found further in.
             for (std::size_t i = 4096 * 2; i < 4096 * 6 && i < bytes.size(); ++i) bytes[i] = '\x13';
             writeBytes(path_, bytes);
         }},
    };
    engine::setWallClockForTesting(1797965347);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the copies moved aside by the case before; otherwise the first match below
        // could be an old one.
        for (const auto& old : entriesStartingWith(dir_.path(), "save.db")) fs::remove(dir_.file(old));
        c.damage();
        // Read before the store is opened, because opening moves the file away.
        const std::string original = readBytes(path_);
        const bool hadWal = fs::exists(path_ + "-wal");

        testing::internal::CaptureStderr();
        UserDefault& store = openStore();
        std::string err = testing::internal::GetCapturedStderr();

        // The good store held 37; getting the default back shows that nothing from the damaged
        // file is taken over.
        EXPECT_EQ(store.getIntegerForKey("toplevel", 1), 1);
        EXPECT_TRUE(store.getDataForKey("key3").empty());
        auto moved = entriesStartingWith(dir_.path(), "save.db.corrupt-");
        ASSERT_FALSE(moved.empty()) << err;
        // The names are sorted, so the first is the database and not its log, whose name is longer
        // by "-wal".
        const std::string kept = dir_.file(moved.front());
        EXPECT_EQ(readBytes(kept), original);
        if (hadWal) {
            EXPECT_TRUE(fs::exists(kept + "-wal"));
        }
        EXPECT_NE(err.find("damaged"), std::string::npos) << err;
        EXPECT_NE(err.find(kept), std::string::npos) << err;
        // The fresh store works and keeps what is written next.
        EXPECT_TRUE(store.setIntegerForKey("toplevel", 2));
        // Closing and opening again makes sure that the 2 comes from the new file and not from
        // memory.
        UserDefault::destroyInstance();
        EXPECT_EQ(openStore().getIntegerForKey("toplevel", 1), 2);
        UserDefault::destroyInstance();
    }
}

TEST_F(UserDefaultTest, ASecondDamagedFileAtTheSameSecondGetsItsOwnName) {
    // With the clock held still, both damaged files would get the same name.
    engine::setWallClockForTesting(1797965347);
    for (int i = 0; i < 2; ++i) {
        writeBytes(path_, std::string(3000, static_cast<char>('a' + i)));
        testing::internal::CaptureStderr();
        openStore();
        testing::internal::GetCapturedStderr();
        UserDefault::destroyInstance();
    }
    auto moved = entriesStartingWith(dir_.path(), "save.db.corrupt-");
    ASSERT_EQ(moved.size(), 2u);
    // The second file takes a number at the end instead of overwriting the first; the letters a
    // and b below show that each kept its own bytes.
    EXPECT_EQ(moved[1], moved[0] + "-2");
    EXPECT_EQ(readBytes(dir_.file(moved[0])), std::string(3000, 'a'));
    EXPECT_EQ(readBytes(dir_.file(moved[1])), std::string(3000, 'b'));
}

// The file is limited in size in a child process (so a write really fails inside SQLite, even
// for root); the child checks what it saw and exits with the number of the first failed check.
// The browser copies the save to lasting storage when told a commit reached the file: once per
// write, once for a whole batch (and not for the writes inside it), once per flush; never for a
// store kept in memory.
TEST_F(UserDefaultTest, TheCommitListenerHearsOfEachCommitThatReachedTheFile) {
    // Static so that the listener can reach it without a capture. It keeps its content if the test
    // is run again, hence the clear.
    static std::vector<std::string> heard;
    heard.clear();
    UserDefault::setCommitListener([](const std::string& path) { heard.push_back(path); });
    UserDefault& store = openStore();
    store.setIntegerForKey("gold", 10);
    EXPECT_EQ(heard, std::vector<std::string>{path_});
    store.beginBatch();
    store.setIntegerForKey("toplevel", 3);
    store.setIntegerForKey("score2", 900);
    EXPECT_EQ(heard.size(), 1u) << "nothing is on the file before the batch ends";
    store.endBatch();
    // Two writes inside the batch add one call, made when the batch ends.
    EXPECT_EQ(heard.size(), 2u);
    store.flush();
    // The flush is reported although there was no new value to write.
    EXPECT_EQ(heard.size(), 3u);
    // This switches the one instance to a store in memory, so neither the switch nor the write
    // adds a call. From here on `store` refers to that one too.
    UserDefault::open(UserDefault::kInMemory).setIntegerForKey("gold", 11);
    EXPECT_EQ(heard.size(), 3u);
    // The listener is set on the class and not on one store, so it is taken off before other tests
    // run.
    UserDefault::setCommitListener(nullptr);
}

TEST_F(UserDefaultTest, AFailedWriteSaysSoKeepsTheValueAndSavesItLater) {
    // Carries the child's stderr to the parent, which looks for the messages after the child has
    // ended.
    int errPipe[2];
    ASSERT_EQ(::pipe(errPipe), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(errPipe[0]);
        ::dup2(errPipe[1], 2);
        UserDefault& store = UserDefault::open(path_);
        // Makes sure that the database and its log exist, since the limit below is taken from
        // their sizes.
        if (!store.setIntegerForKey("before", 1)) ::_exit(10);
        // Growing a file past the limit raises this signal, which ends the process by default.
        // Ignored, it lets the write fail with an error that SQLite can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        rlimit small = limit;
        // The larger of the two sizes: neither file can grow beyond it, though a write within the
        // present size may still succeed. Only the soft limit is lowered, so the child may raise
        // it again later.
        small.rlim_cur = static_cast<rlim_t>(std::max(fs::file_size(path_), fs::file_size(path_ + "-wal")));
        ::setrlimit(RLIMIT_FSIZE, &small);
        Data big(64 * 1024, 0x42);
        // The write has to report failure and yet keep the value readable, as the next check
        // shows.
        if (store.setDataForKey("big", big)) ::_exit(11);
        if (store.getDataForKey("big") != big) ::_exit(12);
        if (store.isSaved()) ::_exit(13);
        store.setIntegerForKey("toplevel", 9);  // may fail too; must be kept either way
        if (store.getIntegerForKey("toplevel", 0) != 9) ::_exit(14);
        if (store.flush()) ::_exit(15);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // With the limit lifted, one flush must save everything that was held back, without the
        // caller setting it again.
        if (!store.flush()) ::_exit(16);
        if (!store.isSaved()) ::_exit(17);
        // Closed by hand, because _exit runs no destructors.
        UserDefault::destroyInstance();
        ::_exit(0);
    }
    ::close(errPipe[1]);
    std::string err;
    char buffer[512];
    // Reads to the end before waiting for the child. The other way round, a child that filled the
    // pipe would block on it while the parent waited for its exit.
    for (ssize_t n; (n = ::read(errPipe[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<std::size_t>(n));
    ::close(errPipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << err;
    // Codes 10 to 17 each belong to one check in the child, so the number tells which one failed.
    ASSERT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_NE(err.find("could not write \"big\""), std::string::npos) << err;
    EXPECT_NE(err.find("works again"), std::string::npos) << err;

    UserDefault& store = openStore();
    EXPECT_EQ(store.getDataForKey("big"), Data(64 * 1024, 0x42));
    EXPECT_EQ(store.getIntegerForKey("toplevel", 0), 9);
    EXPECT_EQ(store.getIntegerForKey("before", 0), 1);
}

TEST_F(UserDefaultTest, AnUnusableLocationKeepsValuesInMemoryAndSaysSo) {
    fs::create_directories(path_);  // a folder where the file should be
    testing::internal::CaptureStderr();
    UserDefault& store = openStore();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("progress will not be saved"), std::string::npos) << err;
    // With no file to write to, each set returns false, but the value is kept for the rest of the
    // session.
    EXPECT_FALSE(store.setIntegerForKey("toplevel", 4));
    EXPECT_EQ(store.getIntegerForKey("toplevel", 1), 4);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.isSaved());
    EXPECT_TRUE(fs::is_directory(path_));  // nothing was moved or deleted
    // Closing is the last chance to warn that unsaved values are going, so the message is expected
    // from destroyInstance.
    testing::internal::CaptureStderr();
    UserDefault::destroyInstance();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("lost"), std::string::npos);
}

TEST_F(UserDefaultTest, TheDefaultPathHonoursTheEnvironment) {
    {
        testsupport::EnvVar save("GLEAMORA_SAVE", path_.c_str());
        EXPECT_EQ(UserDefault::defaultSavePath(), path_);
        // No open call comes before this: getInstance opens the default path by itself.
        UserDefault::getInstance().setIntegerForKey("toplevel", 3);
        EXPECT_EQ(UserDefault::getInstance().getPath(), path_);
        UserDefault::destroyInstance();
        EXPECT_EQ(rowsInFile(path_), 1);
    }
    // An empty value counts as not set, so the path is built from XDG_DATA_HOME instead.
    testsupport::EnvVar save("GLEAMORA_SAVE", "");
    testsupport::EnvVar xdg("XDG_DATA_HOME", dir_.file("data").c_str());
    EXPECT_EQ(UserDefault::defaultSavePath(), dir_.file("data/gleamora/save.db"));
}

TEST_F(UserDefaultTest, ReopeningKeepsTheInstanceAndSwitchesFiles) {
    UserDefault* store = &openStore();
    store->setIntegerForKey("toplevel", 8);
    // The address stays the same, so references taken earlier remain usable, but they now show the
    // other file.
    EXPECT_EQ(&UserDefault::open(dir_.file("other.db")), store);
    // The new file is empty, so the default 1 comes back; the 8 belongs to the first file and is
    // not carried over.
    EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 1);
    EXPECT_EQ(store->getPath(), dir_.file("other.db"));
    openStore();
    EXPECT_EQ(store->getIntegerForKey("toplevel", 1), 8);
}

// Copy A of the game reaches level 4 with 59 gold; copy B, started on the same save, wins level 1.
// B only reads the file, so the next start still shows A's progress, and A's later writes too.
TEST_F(UserDefaultTest, ASecondCopyOnTheSameFileReadsItAndWritesNothing) {
    // `ready` tells the parent that copy A has the file open and has written to it; `go` tells A
    // to carry on. The two pipes fix the order of events without any sleeping.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    pid_t copyA = ::fork();
    ASSERT_GE(copyA, 0);
    if (copyA == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        UserDefault& store = UserDefault::open(path_);
        if (store.isReadOnly() || !store.setIntegerForKey("toplevel", 4) || !store.setIntegerForKey("TotalGold", 59))
            ::_exit(10);
        char byte = 1;
        // A waits here with its store open, so B is sure to find the file in use.
        if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(11);
        if (!store.setIntegerForKey("TotalGold", 62) || !store.flush()) ::_exit(12);
        UserDefault::destroyInstance();
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char byte = 0;
    // Blocks until A has written. If A ends early the read gives 0, as the parent has closed its
    // own writing end, and the test fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    testing::internal::CaptureStderr();
    UserDefault& copyB = openStore();
    EXPECT_TRUE(copyB.isReadOnly());
    EXPECT_EQ(copyB.getIntegerForKey("toplevel", 1), 4) << "the progress is shown";
    EXPECT_FALSE(copyB.setIntegerForKey("toplevel", 2));
    EXPECT_FALSE(copyB.setIntegerForKey("TotalGold", 3));
    EXPECT_FALSE(copyB.flush());
    // Closed while stderr is still captured, so that a second message at closing would be noticed.
    UserDefault::destroyInstance();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("is in use by another copy of the game; this copy shows its progress but saves nothing"),
              std::string::npos)
        << err;
    // Starts looking one character after the first "save:", so npos means that there is no second
    // one.
    EXPECT_EQ(err.find("save:", err.find("save:") + 1), std::string::npos) << "one line: " << err;

    // Lets A write again after B has closed, which shows that B's visit did not disturb A's store.
    ASSERT_EQ(::write(go[1], &byte, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(copyA, &status, 0), copyA);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ::close(ready[0]);
    ::close(go[1]);

    UserDefault& next = openStore();
    EXPECT_FALSE(next.isReadOnly()) << "the other copy has ended";
    // 4 and not B's 2, and below 62, which A wrote last, not B's 3.
    EXPECT_EQ(next.getIntegerForKey("toplevel", 1), 4);
    EXPECT_EQ(next.getIntegerForKey("TotalGold", 0), 62);
    EXPECT_TRUE(next.setIntegerForKey("toplevel", 5));
}

// A copy killed with its save open leaves the lock file behind but not the lock.
TEST_F(UserDefaultTest, AKilledCopyDoesNotKeepTheSaveLocked) {
    pid_t copy = ::fork();
    ASSERT_GE(copy, 0);
    if (copy == 0) {
        // The child dies with the store open, so no cleanup of its own can release the lock.
        UserDefault::open(path_).setIntegerForKey("toplevel", 3);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(copy, &status, 0), copy);
    // The file alone does not mean that the save is in use: the system drops a process's locks
    // when it dies, so the open below gets write access.
    EXPECT_TRUE(fs::exists(path_ + ".lock"));
    UserDefault& store = openStore();
    EXPECT_FALSE(store.isReadOnly());
    EXPECT_EQ(store.getIntegerForKey("toplevel", 1), 3);
    EXPECT_TRUE(store.setIntegerForKey("toplevel", 4));
}

TEST_F(UserDefaultTest, OpeningCreatesMissingFolders) {
    // Neither a nor a/b exists yet, so more than one level has to be created.
    std::string nested = dir_.file("a/b/save.db");
    UserDefault::open(nested).setBoolForKey("rateok", true);
    UserDefault::destroyInstance();
    // The default is false, so true can only come from the file saved in the new folder.
    EXPECT_TRUE(UserDefault::open(nested).getBoolForKey("rateok", false));
}

}  // namespace
