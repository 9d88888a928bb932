// Finding and reading content files, and the per-user data folder.
#include "engine/base/FileUtils.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {
namespace {

// Resolves content names to paths by testing candidate folders with stat, and reads and writes
// whole files. Lookups by name go through fullPathForFilename, which remembers hits in _resolved;
// the calls that change the roots or search paths empty that cache and raise _generation. The
// readers that take a name share readWhole, which resolves it, hands the path to readFileAtPath
// and logs a failure. Writing takes a path as given and bypasses the lookup.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// An empty folder yields the bare name, so the default root "" means the working directory. "a"
// and "a/" joined with "b" both give "a/b".
std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : _roots{""} {}

void FileUtils::setContentRoots(const std::vector<std::string>& roots) {
    // An empty list falls back to the single root "", so a lookup has at least one folder to try.
    _roots = roots.empty() ? std::vector<std::string>{""} : roots;
    _resolved.clear();
    ++_generation;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    // Going through addSearchPath drops repeats and keeps the first position: {"a", "b", "a"}
    // becomes a, b.
    for (const auto& p : paths) addSearchPath(p);
    // Needed for an empty list, where the loop above runs no addSearchPath and old answers would
    // survive.
    _resolved.clear();
    ++_generation;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    // A path already present keeps its place, even when front is true, and the cache and
    // generation stay as they are.
    for (const auto& p : _searchPaths)
        if (p == path) return;
    if (front)
        _searchPaths.insert(_searchPaths.begin(), path);
    else
        _searchPaths.push_back(path);
    _resolved.clear();
    ++_generation;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    // Absolute names skip both the search and the cache, so they are checked on disk at each call.
    if (isAbsolute(name)) return isRegularFile(name) ? name : "";
    if (auto it = _resolved.find(name); it != _resolved.end()) return it->second;

    // With search path "music", roots r1 and r2 and the name "a.mp3", the order tried is
    // r1/music/a.mp3, r2/music/a.mp3, r1/a.mp3, r2/a.mp3.
    std::vector<std::string> folders;
    for (const auto& searchPath : _searchPaths) {
        if (isAbsolute(searchPath)) {
            folders.push_back(searchPath);
        } else {
            for (const auto& root : _roots) folders.push_back(joinPath(root, searchPath));
        }
    }
    folders.insert(folders.end(), _roots.begin(), _roots.end());
    for (const auto& folder : folders) {
        std::string candidate = joinPath(folder, name);
        if (isRegularFile(candidate)) {
            _resolved.emplace(name, candidate);
            return candidate;
        }
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::readFileAtPath(const std::string& path, std::string& out, std::string& error, std::size_t limit) {
    out.clear();
    // Non-blocking, so opening a FIFO returns at once instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st;
    // The checks use the open descriptor rather than the path, so they describe the very file that
    // is read below, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        ::close(fd);
        return false;
    }
    // The limit is inclusive: a file of exactly `limit` bytes is read.
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        error = "it is " + std::to_string(st.st_size) + " bytes; files over " + std::to_string(limit) +
                " bytes are not read";
        ::close(fd);
        return false;
    }
    // Only saves reallocations; the loop reads until end of file and does not rely on this size.
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal that interrupts the read is no failure, so this test must come before the
        // general error branch.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            // Drops the part already read, so a caller never gets a truncated file along with a
            // failure.
            out.clear();
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // The file may grow while it is read: the limit holds for what is read, not only the size.
        if (out.size() + static_cast<std::size_t>(n) > limit) {
            error = "it grew past " + std::to_string(limit) + " bytes while being read; files over that are not read";
            out.clear();
            ::close(fd);
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// Both failures log under the same key, so a name first reported as missing stays silent if it
// later exists but cannot be read.
bool FileUtils::readWhole(const std::string& name, std::string& out) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        logOnce("file:" + name, "file not found: \"%s\"", name.c_str());
        return false;
    }
    std::string error;
    if (!readFileAtPath(path, out, error)) {
        logOnce("file:" + name, "cannot read \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    // The result can be ignored because text is still empty after a failure: a missing name leaves
    // it untouched and readFileAtPath clears it.
    readWhole(name, text);
    return text;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
    std::string bytes;
    if (!readWhole(name, bytes)) return {};
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

void FileUtils::letWritesFailPastSizeLimit() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path) const {
    letWritesFailPastSizeLimit();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Closing flushes the stream's buffer while its state can still be tested; left to the
    // destructor, a write error at that point would go unreported.
    if (out) out.close();
    if (!out) {
        log("cannot write \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::createDirectories(const std::string& path) {
    std::error_code ec;
    // The return value is no use here, being false for a folder that already exists, so
    // is_directory decides the outcome.
    fs::create_directories(path, ec);
    if (fs::is_directory(path)) return true;
    // Said once a folder: the save's folder is asked for by the platform's paths and again by the
    // store, with and without a trailing slash.
    std::string key = path;
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    // The "folder:" prefix keeps these keys apart from the "file:" keys in the one set that
    // logOnce uses.
    logOnce("folder:" + key, "cannot create folder \"%s\": %s", path.c_str(),
            ec ? ec.message().c_str() : "not a folder");
    return false;
}

}  // namespace engine
