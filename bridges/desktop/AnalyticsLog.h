// The desktop's level analytics: one JSON line per event appended to a file, so a level designer
// can count starts, wins and losses per level with a line of shell.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

class AnalyticsLog {
public:
    /// events.jsonl in the platform's state folder ($XDG_STATE_HOME/gleamora/, else
    /// ~/.local/state/gleamora/); "" when neither that nor $HOME is set.
    static std::string defaultPath();

    /// Appends to `path`, creating its folder on the first event; "" writes nothing.
    explicit AnalyticsLog(std::string path) : _path(std::move(path)) {}

    /// A level left without a win or a loss (the desktop's own event; the game sends none).
    static constexpr int kLeftCode = -1;

    /// {"time":1700000000,"level":3,"event":"start","code":0}: `code` is the game's event number
    /// (0 start, 1 win, 2 loss) or kLeftCode ("left"); any other number is written as the event
    /// "other". `fields`, when not empty, are JSON members written after "code" (a level's record
    /// of play). False (with a message on stderr, once per path) when the line could not be
    /// written, or when the path is not a regular file (a FIFO, a device, a folder): such a path
    /// is never waited on.
    bool append(int level, int code, std::int64_t time, const std::string& fields = "");

    const std::string& path() const { return _path; }

private:
    std::string _path;
};
