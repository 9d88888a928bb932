// Finding and reading content files by their runtime names ("level/levels.json", "jewel.mp3"),
// and the per-user data folder.
//
// A name is looked up in the search paths, in order. An absolute search path stands for itself; a
// relative one ("music") is looked up under each content root, in root order. The content roots
// themselves are always searched after the search paths, so adding "music" still finds
// "level/levels.json" at a root. Content roots default to the working directory; the front ends
// set the authored and the generated content trees.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    /// The folders that hold content trees, searched in this order. Relative roots are taken
    /// against the working directory.
    void setContentRoots(const std::vector<std::string>& roots);
    const std::vector<std::string>& getContentRoots() const { return _roots; }

    void setSearchPaths(const std::vector<std::string>& paths);
    /// Appends `path`, or puts it first when `front` is true. A path already present is not added
    /// twice.
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    /// Changes whenever the roots or search paths change: a cache of lookups keyed on it knows
    /// when its answers may have gone stale.
    unsigned long getSearchGeneration() const { return _generation; }

    /// The path of the first regular file called `name` in search order; an absolute name that
    /// exists is returned as it is. "" when no such file exists.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    /// Content files are read whole into memory; a file larger than this is refused with a message
    /// rather than read (the level file of 1500 levels is a few megabytes).
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    /// The whole file as text; "" when it is missing, unreadable, not a regular file or larger
    /// than kMaxFileBytes (reported once per name).
    std::string getStringFromFile(const std::string& name) const;
    /// The whole file as bytes; empty when it is missing or unreadable (reported once per name).
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;
    /// Writes `data` to the file at `path` (not looked up), replacing it; false with a message on
    /// failure.
    bool writeStringToFile(const std::string& data, const std::string& path) const;

    /// Reads the file at `path` (not looked up) whole into `out`. Refuses, with `error` set, what is
    /// not a regular file (a folder, a FIFO, a device such as /dev/zero) and a file larger than
    /// `limit` bytes; a FIFO is never waited on.
    static bool readFileAtPath(const std::string& path, std::string& out, std::string& error,
                               std::size_t limit = kMaxFileBytes);

    /// Creates the folder and its parents if missing; true when it exists afterwards. A folder that
    /// cannot be made is reported once (with or without a trailing slash, it is one folder).
    static bool createDirectories(const std::string& path);
    /// A write past the process's file-size limit (`ulimit -f`) raises SIGXFSZ, whose default is
    /// to kill the process without a word. Every writer (the save, screenshots, logs) calls this
    /// before it writes, so such a write fails with EFBIG and the writer says what was not
    /// written. Process-wide; calling it again changes nothing.
    static void letWritesFailPastSizeLimit();

private:
    FileUtils();
    bool readWhole(const std::string& name, std::string& out) const;

    std::vector<std::string> _roots;
    std::vector<std::string> _searchPaths;
    // Names already resolved; cleared whenever the roots or search paths change. Misses are not
    // kept, so a file that appears later (generated content) is found.
    mutable std::unordered_map<std::string, std::string> _resolved;
    unsigned long _generation = 0;
};

}  // namespace engine
