// Analytics lines appended to the state folder.
#include "bridges/desktop/AnalyticsLog.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

// An empty folder has to stay an empty path, which append takes as nowhere to write; joined to the
// name it would become a file in the working directory. The folder needs its trailing slash, since
// the name is added without one.
std::string AnalyticsLog::defaultPath() {
    const std::string folder = engine::platform::userStateFolder();
    return folder.empty() ? std::string() : folder + "events.jsonl";
}

// Opens and closes the file for each event, so nothing is held between calls. The first failure
// puts its reason in why, and an empty why at the end means the whole line was written.
bool AnalyticsLog::append(int level, int code, std::int64_t time, const std::string& fields) {
    if (_path.empty()) {
        engine::logOnce("analytics:nowhere", "desktop host: no $XDG_STATE_HOME or $HOME: level events are not kept");
        return false;
    }
    const char* event = code == 0   ? "start"
                        : code == 1 ? "win"
                        : code == 2 ? "loss"
                        : code == kLeftCode ? "left"
                                            : "other";
    std::error_code error;
    const fs::path folder = fs::path(_path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, error);
    engine::FileUtils::letWritesFailPastSizeLimit();
    // Anything but a regular file is refused: a FIFO in the file's place would stop the frame
    // until someone reads it. The open is non-blocking and checked again, for a file swapped
    // between the look and the open.
    struct stat st;
    std::string why;
    if (::stat(_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
    const int fd =
        why.empty() ? ::open(_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644) : -1;
    // The folder's error comes first because it is the earlier cause; open alone would only report
    // a missing path.
    if (why.empty() && fd < 0) why = error ? error.message() : std::strerror(errno);
    if (fd >= 0 && ::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) why = "not a regular file";
    if (fd >= 0 && why.empty()) {
        // With level 3, code 1 and fields "moves":12 the line ends in
        // "level":3,"event":"win","code":1,"moves":12}. The fields go in verbatim, so they need
        // valid JSON and no leading comma.
        const std::string line = "{\"time\":" + std::to_string(time) + ",\"level\":" + std::to_string(level) +
                                 ",\"event\":\"" + event + "\",\"code\":" + std::to_string(code) +
                                 (fields.empty() ? "" : "," + fields) + "}\n";
        ssize_t written = -1;
        // A signal that interrupts the write before any byte went out gives EINTR, and only then
        // is the line sent again.
        do written = ::write(fd, line.data(), line.size());
        while (written < 0 && errno == EINTR);
        if (written != static_cast<ssize_t>(line.size())) why = written < 0 ? std::strerror(errno) : "short write";
    }
    if (fd >= 0) ::close(fd);
    if (!why.empty()) {
        engine::logOnce("analytics:" + _path, "desktop host: cannot append level events to %s: %s; playing on",
                        _path.c_str(), why.c_str());
        return false;
    }
    return true;
}
