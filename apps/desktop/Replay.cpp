// The replay of a recorded level: the record found and checked, a save of its own, the level
// played back frame by frame in the window or headless.
#include "apps/desktop/Replay.h"

#include "apps/desktop/ScriptDriver.h"
#include "bridges/recording/RecordingHost.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/sdl/DesktopRunner.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/RunOptions.h"
#include "game/board/LevelManager.h"
#include "game/drive/HeadlessDriver.h"
#include "game/drive/LevelRecord.h"
#include "game/drive/LevelReplay.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

engine::Director* director() { return engine::Director::getInstance(); }

// The returned 2 lets a caller print and leave in one statement; it is the exit status for a
// record that is missing, unreadable, from another level file or refused at the start.
int fail(const std::string& message) {
    std::cerr << "gleamora: --replay: " << message << "\n";
    return 2;
}

// Empty text counts as no number, so a `where` that ends in a bare colon is taken whole as a file
// name. The cast matters because isdigit is undefined for negative char values.
bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

/// The record `where` ("FILE" or "FILE:LINE") names, or a message.
bool findRecord(const std::string& where, LevelRecord& record, std::string& why) {
    std::string file = where;
    long wanted = 0;  // 0: the last record of the file
    std::error_code error;
    const std::size_t colon = where.rfind(':');
    if (!fs::exists(where, error) && colon != std::string::npos && allDigits(where.substr(colon + 1))) {
        file = where.substr(0, colon);
        wanted = std::strtol(where.c_str() + colon + 1, nullptr, 10);
        if (wanted < 1) {
            why = "line numbers start at 1";
            return false;
        }
    }
    if (!fs::is_regular_file(file, error)) {
        why = "cannot read " + file + ": " + (fs::exists(file, error) ? "not a regular file" : "no such file");
        return false;
    }
    std::ifstream in(file);
    if (!in) {
        why = "cannot read " + file;
        return false;
    }
    std::string line, reason;
    long number = 0, found = 0;
    // Without a wanted line the whole file is read and each good record replaces the one before,
    // so the last one stays; lines that do not parse are passed over. With a wanted line, a parse
    // failure there is an error and reading stops at it.
    while (std::getline(in, line)) {
        ++number;
        if (wanted && number != wanted) continue;
        LevelRecord candidate;
        if (LevelRecord::fromLine(line, candidate, &reason)) {
            record = std::move(candidate);
            found = number;
        } else if (wanted) {
            why = "line " + std::to_string(number) + " of " + file + " is not a level record: " + reason +
                  " (the record of a level is on its win, loss or left line)";
            return false;
        }
        if (wanted) break;
    }
    if (wanted && number < wanted) {
        why = file + " has " + std::to_string(number) + " lines, not " + std::to_string(wanted);
        return false;
    }
    if (!found) {
        why = file + " holds no level record (a level's win, loss or left line)";
        return false;
    }
    std::cerr << "gleamora: replaying level " << record.level << " from line " << found << " of " << file << "\n";
    return true;
}

/// A save of the replay's own, gone with it: a replay never touches the player's progress.
class ReplaySave {
public:
    ReplaySave() {
        std::string pattern = (fs::temp_directory_path() / "gleamora-replay-XXXXXX").string();
        // mkstemp creates the file and writes the unique name over the X's in `pattern`. Only the
        // name is needed, so the descriptor is closed at once; on failure `_path` stays empty,
        // which runReplay checks.
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            _path = pattern;
        }
    }
    ~ReplaySave() {
        if (_path.empty()) return;
        std::error_code ignored;
        // The empty suffix removes the save itself, the others the side files that share its name.
        // The error_code overload keeps a missing one from throwing out of the destructor.
        for (const char* end : {"", "-wal", "-shm", "-journal", ".lock"}) fs::remove(_path + end, ignored);
    }
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

int replayHeadless(engine::Application& app, const engine::RunOptions& options, LevelReplay& replay,
                   std::ostream& out) {
    engine::applyRunOptions(options);
    director()->setRenderer(nullptr);
    if (!app.applicationDidFinishLaunching()) return 1;
    std::string why;
    // The replay starts only after the launch has succeeded; a refusal here becomes status 2, and
    // runReplay still resets the director and restores the host.
    if (!replay.start(*LevelManager::getInstance(), &why)) return fail(why);
    HeadlessDriver driver(HeadlessDriver::RestHold::Game);  // follows the play scene the replay starts
    using Kind = LevelRecord::Input::Kind;
    // A state line after each input that finishes a gesture (a touch's end, a key, a video's end).
    while (!replay.done() && !director()->isEnded()) {
        // The inputs this frame sends are those from `before` up to the new sent(): if it goes
        // from 4 to 6, inputs 4 and 5 are looked at. The line is printed after the frame has run,
        // and once even when both finish a gesture.
        const std::size_t before = replay.sent();
        replay.beforeFrame();
        driver.runFrames(1);
        bool finished = false;
        for (std::size_t i = before; i < replay.sent(); ++i) {
            const Kind kind = replay.record().input[i].kind;
            finished = finished || kind == Kind::Up || kind == Kind::Cancel || kind == Kind::Key ||
                       kind == Kind::Video || kind == Kind::Scroll;
        }
        if (finished) out << scriptStateLine() << std::endl;
    }
    // The last input may leave the game moving, so it is run to rest before the final state line,
    // which is printed even when the game is stuck.
    const HeadlessDriver::Step rest = driver.runUntilRest();
    out << scriptStateLine() << std::endl;
    return rest.stuck ? 3 : 0;
}

}  // namespace

int runReplay(engine::Application& app, const engine::RunOptions& given, const std::string& where,
              const std::function<std::string()>& levelsDigest, std::ostream& out) {
    LevelRecord record;
    std::string why;
    if (!findRecord(where, record, why)) return fail(why);

    engine::RunOptions options = given;
    // Declared before the game runs, so its destructor removes the files on every return below,
    // including the one for a differing level file.
    ReplaySave save;
    if (save.path().empty()) {
        std::cerr << "gleamora: --replay: cannot make a save file for the replay in "
                  << fs::temp_directory_path().string() << "\n";
        return 1;
    }
    options.savePath = save.path();

    // The level file is checked before anything runs: a replay on another file is another game.
    if (!options.contentRoots.empty()) engine::FileUtils::getInstance().setContentRoots(options.contentRoots);
    // The content roots are set just above, so the digest is taken with this run's roots in force.
    // An empty `levelsDigest` falls back to the record class's own digest.
    const std::string digest = levelsDigest ? levelsDigest() : LevelRecord::digestOfLevelFile();
    if (digest != record.levels)
        return fail("level " + std::to_string(record.level) + " was recorded on another level file (sha256 " +
                    record.levels + "); this game plays " +
                    (digest.empty() ? std::string("none") : "sha256 " + digest));

    // The host answers as the desktop's does, with nothing shown and nothing logged: the videos'
    // ends come from the record.
    RecordingHost host;
    host.setAdsReady(true);
    // `host` is a local, so the previous pointer must be put back before this function returns.
    HostBridge* previous = NuboBridge::getHost();
    NuboBridge::setHost(&host);
    LevelReplay replay(record);
    int status = 0;
    if (options.headless) {
        status = replayHeadless(app, options, replay, out);
        director()->reset();
    } else {
        engine::DesktopHooks hooks;
        bool started = true;
        // The hook returns nothing, so a refused start is kept in `started` and turned into status
        // 2 after runDesktop returns. It begins as true so that a launch that never gets this far
        // keeps runDesktop's own status.
        hooks.launched = [&] { started = replay.start(*LevelManager::getInstance(), &why); };
        hooks.beforeFrame = [&] { replay.beforeFrame(); };
        // False until the last recorded input has been played, which keeps live input from mixing
        // with the record.
        hooks.takesInput = [&] { return replay.done(); };
        status = engine::runDesktop(app, options, hooks);
        if (!started) status = fail(why);
    }
    NuboBridge::setHost(previous);
    // The save is closed before its files go.
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
    return status;
}
