// The persistent key-value store that holds the player's progress, over one SQLite file.
//
// Reads come from memory: the whole store is loaded when it opens. Every write is committed to the
// file before it returns, so a crash or a kill loses nothing written; flush() also makes the
// writes durable against power loss. A file that is not a database, or fails its health check, is
// moved aside (kept, with its -wal and -shm files, as "<name>.corrupt-<date>-<time>"), a message
// goes to stderr and the store starts empty.
//
// One value per key, with its type: writing a key replaces its value and its type. Reading a key
// with a different type than it holds returns the caller's default (and says so on stderr once per
// key), so a bool, an int and bytes never reinterpret each other.
//
// One copy of the game writes a file at a time: the store holds an advisory lock on "<file>.lock"
// while it is open, and a second store on the same file (another copy of the game) opens it
// read-only and says so, so neither overwrites the other's progress.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
public:
    using Data = std::vector<unsigned char>;

    /// The open store; opens defaultSavePath() on first use.
    static UserDefault& getInstance();
    /// Opens the store at `path` as the instance. An instance already open is closed and reused,
    /// so pointers to it stay valid and see the new file. The parent folder is created if
    /// missing. A file that can be read but not written (its folder or the file is read-only), or
    /// that another open store holds (another copy of the game), is opened read-only: its values
    /// are read, writes stay in memory, and one message says that progress will not be saved. If the file cannot be opened at all, or the path is not a regular file
    /// (/dev/null, a folder), the store still works in memory, and says so on stderr.
    static UserDefault& open(const std::string& path);
    /// The path of a store kept in memory only: it works as a file does and is gone when the
    /// program ends (tools that must never touch a player's progress).
    static constexpr const char* kInMemory = ":memory:";
    /// Closes the instance (tests; the next getInstance() opens the default path again).
    static void destroyInstance();
    /// Where the player's progress lives, as the platform says (platform::defaultSavePath, which
    /// installs itself as the source); a store in memory, with a message, when no platform did.
    static std::string defaultSavePath();
    static void setDefaultSavePathSource(std::string (*source)());
    /// Called after every commit that reached the file (a write outside a batch, a batch's end, a
    /// flush), with the store's path: a platform whose files live in memory (the browser) copies
    /// them to its lasting storage then. Null: nobody is told.
    static void setCommitListener(void (*listener)(const std::string& path));

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    /// A 32-bit read of an integer key: a stored value outside 32 bits reads as the default (and
    /// says so on stderr once per key).
    std::int32_t getIntegerForKey(const std::string& key, std::int32_t defaultValue = 0) const;
    /// Integers are kept with 64 bits (times): a value written as 32 bits reads the same.
    std::int64_t getInteger64ForKey(const std::string& key, std::int64_t defaultValue = 0) const;
    /// The stored bytes; empty when the key is absent.
    Data getDataForKey(const std::string& key) const;

    /// Each write keeps the value in memory and commits it to the file before returning (inside a
    /// batch: when the batch ends). Returns
    /// false (after a message on stderr) when the commit failed; the value is then kept in memory
    /// and written again by the next write or flush that succeeds.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, std::int32_t value);
    bool setInteger64ForKey(const std::string& key, std::int64_t value);
    bool setDataForKey(const std::string& key, const Data& value);
    bool setDataForKey(const std::string& key, const void* bytes, std::size_t size);

    /// Makes everything written so far durable against power loss; false (with a message) when
    /// that failed or some values could still not be written. This is where the write-ahead log
    /// is folded back into the file (with its syncs); plain writes only append to the log.
    bool flush();

    /// Groups the writes of one event (a level pass: the top level, its score, its stars, the
    /// gold) into one commit: they are saved together, at the cost of one commit, and a crash
    /// before endBatch keeps none of them. Batches nest; the outermost endBatch commits. A flush
    /// inside a batch waits for it.
    void beginBatch();
    /// Commits the batch; false (after a message) when that failed: the values stay in memory
    /// and are written again by the next write or flush that succeeds.
    bool endBatch();

    const std::string& getPath() const { return _path; }
    /// True when the file is open and nothing written is waiting for a successful commit.
    bool isSaved() const { return _db != nullptr && _unsaved.empty(); }
    /// True when the file was opened read-only (see open): nothing written reaches it.
    bool isReadOnly() const { return _readOnly; }

private:
    using Value = std::variant<bool, std::int64_t, Data>;  // index = the stored kind

    explicit UserDefault(std::string path);
    void openFile();
    enum class LoadResult { Ok, Damaged, Failed };
    enum class OpenMode { ReadWrite, ReadOnly, Immutable };
    LoadResult openAndLoad(std::string& why, OpenMode mode = OpenMode::ReadWrite);
    void closeFile();
    void closeStore();  // closeFile, after a last try at unsaved values, and forget everything
    enum class LockResult { Held, Taken, Unavailable };
    LockResult lockFile();  // the advisory lock beside the file
    void unlockFile();
    bool moveDamagedFileAside(const std::string& reason);
    template <class T> const T* find(const std::string& key) const;
    bool write(const std::string& key, Value value);
    bool commit(const std::string& key, const Value& value);
    bool retryUnsaved();
    void reportWriteFailure(const std::string& key);
    void noteRecovered();
    void noteCommitted() const;

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    std::unordered_map<std::string, Value> _values;
    std::unordered_set<std::string> _unsaved;  // written in memory, not yet committed
    bool _failing = false;                     // the last commit failed (one message per episode)
    bool _readOnly = false;                    // opened read-only: writes stay in memory, said once
    int _lockFd = -1;                          // "<file>.lock", locked while the file is open
    static constexpr int kWalPagesLimit = 4096;  // log pages before a write folds it back itself
    int _walPages = 0;                         // pages in the write-ahead log since it was folded back
    int _batchDepth = 0;
    bool _batchFailed = false;
    std::unordered_set<std::string> _batchKeys;  // written in the open batch
    std::string _lastError;
};

}  // namespace engine
