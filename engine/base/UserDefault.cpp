// The persistent key-value store over SQLite: one table, WAL, loaded whole at open.
#include "engine/base/UserDefault.h"

#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {
namespace {

// Set by the platform while the program starts (engine/platform/linux/Paths.cpp).
std::string (*g_defaultSavePathSource)() = nullptr;

enum Kind { KindBool = 0, KindInteger = 1, KindData = 2 };

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS store("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value BLOB NOT NULL) WITHOUT ROWID";
const char* const kUpsert =
    "INSERT INTO store(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

bool isDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool pathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

/// A "file:" URI for the path that opens it read-only and immutable (no -shm is needed, so a
/// write-ahead-logged file in a read-only folder still opens).
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(path).string()) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

std::string parentFolder(const std::string& path) {
    return fs::path(path).parent_path().string();
}

/// "20261222-184907", local time of the engine's clock.
std::string timeStamp() {
    std::time_t now = static_cast<std::time_t>(wallClockNow());
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    if (!instanceSlot()) open(defaultSavePath());
    return *instanceSlot();
}

UserDefault& UserDefault::open(const std::string& path) {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new UserDefault(path));
    } else {
        slot->closeStore();
        slot->_path = path;
        slot->openFile();
    }
    return *slot;
}

void UserDefault::destroyInstance() { instanceSlot().reset(); }

std::string UserDefault::defaultSavePath() {
    if (g_defaultSavePathSource) return g_defaultSavePathSource();
    log("save: no platform says where progress lives; it is kept in memory this session");
    return kInMemory;
}

void UserDefault::setDefaultSavePathSource(std::string (*source)()) { g_defaultSavePathSource = source; }

UserDefault::UserDefault(std::string path) : _path(std::move(path)) { openFile(); }

UserDefault::~UserDefault() { closeStore(); }

void UserDefault::closeStore() {
    if (_db && !_readOnly && !_unsaved.empty()) retryUnsaved();
    if (!_unsaved.empty() && !_readOnly)  // a read-only store said so when it opened
        log("save: %zu value(s) could not be written to \"%s\" and are lost", _unsaved.size(),
            _path.c_str());
    closeFile();
    unlockFile();
    _values.clear();
    _unsaved.clear();
    _failing = false;
}

UserDefault::LockResult UserDefault::lockFile() {
    const std::string lockPath = _path + ".lock";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0 && errno == EACCES) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // No lock file (a read-only folder, where the file opens read-only anyway): nothing to hold.
    if (fd < 0) return LockResult::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? LockResult::Held : LockResult::Unavailable;
    }
    _lockFd = fd;
    return LockResult::Taken;
}

void UserDefault::unlockFile() {
    if (_lockFd < 0) return;
    ::close(_lockFd);  // closing releases the lock; the empty file stays for the next start
    _lockFd = -1;
}

void UserDefault::openFile() {
    _readOnly = false;
    FileUtils::letWritesFailPastSizeLimit();  // a write past the limit gets the store's message
    if (_path != kInMemory && pathExists(_path) && !isRegularFile(_path)) {
        // SQLite would open a device and leave its journal beside it ("/dev/null-journal").
        log("save: \"%s\" is not a regular file; progress will not be saved this session", _path.c_str());
        _failing = true;
        return;
    }
    std::string folder = _path == kInMemory ? "" : parentFolder(_path);
    if (!folder.empty()) FileUtils::createDirectories(folder);

    // Another copy of the game holding the file keeps it: this one only reads it.
    const bool inUse = _path != kInMemory && lockFile() == LockResult::Held;
    std::string why = "another copy of the game has it open";
    LoadResult result = inUse ? LoadResult::Failed : openAndLoad(why);
    if (result == LoadResult::Damaged) {
        closeFile();
        _values.clear();
        if (moveDamagedFileAside(why)) result = openAndLoad(why);
    }
    if (result == LoadResult::Failed && isRegularFile(_path)) {
        // A file that can be read but not written (a read-only folder: the write-ahead log needs
        // it) still shows the player's progress.
        closeFile();
        _values.clear();
        // Read-only first, which still sees a write-ahead log left beside the file; immutable when
        // that fails for want of its index file.
        std::string readOnlyWhy;
        LoadResult readOnly = openAndLoad(readOnlyWhy, OpenMode::ReadOnly);
        if (readOnly != LoadResult::Ok) {
            closeFile();
            _values.clear();
            readOnly = openAndLoad(readOnlyWhy, OpenMode::Immutable);
        }
        if (readOnly == LoadResult::Ok) {
            if (inUse)
                log("save: \"%s\" is in use by another copy of the game; this copy shows its progress but "
                    "saves nothing (close the other copy to play with saving)",
                    _path.c_str());
            else
                log("save: \"%s\" can be read but not written (%s); progress is shown but will not be "
                    "saved this session",
                    _path.c_str(), why.c_str());
            _readOnly = true;
            _failing = true;  // that message covers every later write
            return;
        }
        closeFile();
        _values.clear();
    }
    if (result != LoadResult::Ok) {
        closeFile();
        _values.clear();
        log("save: cannot use \"%s\" (%s); progress will not be saved this session", _path.c_str(),
            why.c_str());
        _failing = true;  // that message covers every later write
    }
}

UserDefault::LoadResult UserDefault::openAndLoad(std::string& why, OpenMode mode) {
    const bool readOnly = mode != OpenMode::ReadWrite;
    auto fail = [&](int rc) {
        why = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        return isDamageCode(rc) ? LoadResult::Damaged : LoadResult::Failed;
    };
    int rc = mode == OpenMode::Immutable
                 ? sqlite3_open_v2(immutableUri(_path).c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
             : mode == OpenMode::ReadOnly
                 ? sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READONLY, nullptr)
                 : sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (!readOnly && sqlite3_db_readonly(_db, "main") == 1) {
        // SQLite opens a read-only file for reading without a word; every write would then fail.
        why = "the file is read-only";
        return LoadResult::Failed;
    }
    sqlite3_extended_result_codes(_db, 1);
    // Until the file has passed its checks, closing must not fold the log into it (nor delete
    // the log): a damaged file is kept exactly as it was found.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(_db, 2000);  // another copy of the game may hold the file for a moment

    sqlite3_stmt* stmt = nullptr;
    if (!readOnly) {
        rc = sqlite3_prepare_v2(_db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        bool wal = rc == SQLITE_ROW &&
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "wal";
        sqlite3_finalize(stmt);
        if (rc != SQLITE_ROW) return fail(rc);
        // A store in memory has no log to write ahead and nothing to be slow about.
        if (!wal && _path != kInMemory)
            log("save: \"%s\" cannot use write-ahead logging; saving is slower", _path.c_str());
        rc = sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        // A checkpoint syncs the file: that stall belongs to a flush (the end of a level, a
        // purchase), never to a write made while the board is moving. Commits only append to the log.
        rc = sqlite3_exec(_db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        _walPages = 0;
        sqlite3_wal_hook(
            _db,
            [](void* self, sqlite3*, const char*, int pages) {
                static_cast<UserDefault*>(self)->_walPages = pages;
                return SQLITE_OK;
            },
            this);
    }

    rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &stmt, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) verdict += "; ...";
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail(rc);
    if (verdict != "ok") {
        why = "health check: " + verdict;
        return LoadResult::Damaged;
    }

    if (!readOnly) {
        rc = sqlite3_exec(_db, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }

    rc = sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM store", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        switch (sqlite3_column_int(stmt, 1)) {
        case KindBool:
            _values[key] = sqlite3_column_int64(stmt, 2) != 0;
            break;
        case KindInteger:
            // Text or a fraction where a number belongs (an edited file) is no integer at all.
            if (sqlite3_column_type(stmt, 2) != SQLITE_INTEGER) {
                log("save: \"%s\" holds no whole number; ignored", key.c_str());
                break;
            }
            _values[key] = static_cast<std::int64_t>(sqlite3_column_int64(stmt, 2));
            break;
        case KindData: {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 2));
            int size = sqlite3_column_bytes(stmt, 2);
            _values[key] = Data(bytes, bytes + size);
            break;
        }
        default:
            log("save: \"%s\" has an unknown kind of value; ignored", key.c_str());
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail(rc);
    if (readOnly) return LoadResult::Ok;

    rc = sqlite3_prepare_v3(_db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return LoadResult::Ok;
}

void UserDefault::closeFile() {
    if (_batchDepth > 0) {
        _batchDepth = 1;
        endBatch();
    }
    if (_upsert) sqlite3_finalize(_upsert);
    _upsert = nullptr;
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

bool UserDefault::moveDamagedFileAside(const std::string& reason) {
    std::string base = _path + ".corrupt-" + timeStamp();
    std::string target = base;
    for (int n = 2; pathExists(target) || pathExists(target + "-wal") || pathExists(target + "-shm"); ++n)
        target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(_path, target, ec);
    if (ec) {
        log("save: \"%s\" is damaged (%s) and could not be moved aside: %s", _path.c_str(),
            reason.c_str(), ec.message().c_str());
        return false;
    }
    // The -wal file belongs to the database: it travels with it, and so does its index.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!pathExists(_path + suffix)) continue;
        fs::rename(_path + suffix, target + suffix, ec);
        if (ec)
            log("save: could not move \"%s%s\" aside: %s", _path.c_str(), suffix, ec.message().c_str());
    }
    log("save: \"%s\" is damaged (%s); it was kept as \"%s\" and play starts from a fresh save",
        _path.c_str(), reason.c_str(), target.c_str());
    return true;
}

template <class T>
const T* UserDefault::find(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return nullptr;
    if (const T* value = std::get_if<T>(&it->second)) return value;
    logOnce("save-kind:" + key, "save: \"%s\" holds another kind of value; reading the default",
            key.c_str());
    return nullptr;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const bool* v = find<bool>(key);
    return v ? *v : defaultValue;
}

std::int32_t UserDefault::getIntegerForKey(const std::string& key, std::int32_t defaultValue) const {
    const std::int64_t* v = find<std::int64_t>(key);
    if (!v) return defaultValue;
    if (*v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max()) {
        logOnce("save-range:" + key, "save: \"%s\" holds %lld, more than 32 bits; reading the default", key.c_str(),
                static_cast<long long>(*v));
        return defaultValue;
    }
    return static_cast<std::int32_t>(*v);
}

std::int64_t UserDefault::getInteger64ForKey(const std::string& key, std::int64_t defaultValue) const {
    const std::int64_t* v = find<std::int64_t>(key);
    return v ? *v : defaultValue;
}

UserDefault::Data UserDefault::getDataForKey(const std::string& key) const {
    const Data* v = find<Data>(key);
    return v ? *v : Data{};
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) { return write(key, value); }

bool UserDefault::setIntegerForKey(const std::string& key, std::int32_t value) {
    return write(key, static_cast<std::int64_t>(value));
}

bool UserDefault::setInteger64ForKey(const std::string& key, std::int64_t value) { return write(key, value); }

bool UserDefault::setDataForKey(const std::string& key, const Data& value) { return write(key, value); }

bool UserDefault::setDataForKey(const std::string& key, const void* bytes, std::size_t size) {
    const auto* begin = static_cast<const unsigned char*>(bytes);
    return write(key, Data(begin, begin + size));
}

namespace {
void (*g_commitListener)(const std::string&) = nullptr;
}  // namespace

void UserDefault::setCommitListener(void (*listener)(const std::string& path)) { g_commitListener = listener; }

void UserDefault::noteCommitted() const {
    if (g_commitListener && _path != kInMemory) g_commitListener(_path);
}

bool UserDefault::write(const std::string& key, Value value) {
    auto it = _values.insert_or_assign(key, std::move(value)).first;
    bool ok = commit(key, it->second);
    if (!ok) {
        _unsaved.insert(key);
        reportWriteFailure(key);
        return false;
    }
    if (_batchDepth > 0) {
        _batchKeys.insert(key);  // saved when the batch commits
        return true;
    }
    _unsaved.erase(key);
    if (!_unsaved.empty()) retryUnsaved();
    if (_unsaved.empty()) noteRecovered();
    // The log is folded back at flushes. A game that never flushes would let it grow without end:
    // past this size (about 16 MB) a write folds it back itself.
    if (_walPages > kWalPagesLimit) {
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        _walPages = 0;
    }
    noteCommitted();
    return true;
}

void UserDefault::beginBatch() {
    if (_batchDepth++ > 0 || !_db || _readOnly) return;  // a read-only store said so when it opened
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Without a transaction each write commits on its own, as outside a batch.
        log("save: \"%s\": could not start a group of writes: %s", _path.c_str(), sqlite3_errmsg(_db));
        _batchDepth = 0;
        _batchFailed = true;  // endBatch has nothing to commit
    }
}

bool UserDefault::endBatch() {
    if (_batchDepth == 0) {
        const bool ok = !_batchFailed;
        _batchFailed = false;
        return ok;
    }
    if (--_batchDepth > 0) return true;
    bool ok = _db && sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        _lastError = _db ? sqlite3_errmsg(_db) : "not open";
        if (_db) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        for (const std::string& key : _batchKeys) _unsaved.insert(key);
        if (!_batchKeys.empty()) reportWriteFailure(*_batchKeys.begin());
    } else {
        for (const std::string& key : _batchKeys) _unsaved.erase(key);
        if (!_unsaved.empty()) retryUnsaved();
        if (_unsaved.empty()) noteRecovered();
        noteCommitted();
    }
    _batchKeys.clear();
    return ok;
}

bool UserDefault::commit(const std::string& key, const Value& value) {
    if (!_db || !_upsert) return false;
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(_upsert, 2, static_cast<int>(value.index()));
    if (const bool* b = std::get_if<bool>(&value)) {
        sqlite3_bind_int(_upsert, 3, *b ? 1 : 0);
    } else if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) {
        sqlite3_bind_int64(_upsert, 3, *i);
    } else {
        const Data& d = std::get<Data>(value);
        if (d.empty())
            sqlite3_bind_zeroblob(_upsert, 3, 0);  // an empty blob, not NULL
        else
            sqlite3_bind_blob(_upsert, 3, d.data(), static_cast<int>(d.size()), SQLITE_STATIC);
    }
    int rc = sqlite3_step(_upsert);
    if (rc != SQLITE_DONE) _lastError = sqlite3_errmsg(_db);
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
    return rc == SQLITE_DONE;
}

bool UserDefault::retryUnsaved() {
    for (auto it = _unsaved.begin(); it != _unsaved.end();) {
        auto value = _values.find(*it);
        if (value != _values.end() && !commit(*it, value->second)) return false;
        it = _unsaved.erase(it);
    }
    return true;
}

void UserDefault::reportWriteFailure(const std::string& key) {
    if (_failing) return;  // one message per run of failures; recovery is announced
    _failing = true;
    log("save: could not write \"%s\" to \"%s\" (%s); it is kept in memory and saved again with "
        "the next write that works",
        key.c_str(), _path.c_str(), _lastError.c_str());
}

bool UserDefault::flush() {
    if (!_db || _readOnly) return false;
    if (_batchDepth > 0) return true;  // the batch's end commits, a flush after it syncs
    if (!retryUnsaved()) {
        reportWriteFailure(*_unsaved.begin());
        return false;
    }
    // A checkpoint syncs the write-ahead log before copying it into the database and syncs the
    // database after, so every commit so far survives power loss.
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc == SQLITE_OK) _walPages = 0;
    if (rc != SQLITE_OK) {
        log("save: could not make \"%s\" durable: %s", _path.c_str(), sqlite3_errmsg(_db));
        return false;
    }
    noteRecovered();
    noteCommitted();
    return true;
}

void UserDefault::noteRecovered() {
    if (!_failing) return;
    log("save: writing to \"%s\" works again; every value is saved", _path.c_str());
    _failing = false;
}

}  // namespace engine
