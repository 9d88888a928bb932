// One table of hostile inputs given to the real tools: deep nesting of every nested format, a PNG
// header that asks for gigabytes, files that are not regular files or are too large, saves that
// cannot be written, out-of-range piece values. Each row must end with its message and its exit
// status: no crash, no hang, nothing left behind.
#include "engine/base/UserDefault.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The limit counts for each call of run by itself, so the probe in copyForOtherUser has its own 60
// seconds as well.
constexpr int kTimeoutSeconds = 60;

// How a run ended, filled in by run. Of killedByUs and timedOut at most one is set, since both
// kills leave the waiting loop at once.
struct Outcome {
    // Set only by a kill that the row asked for with killAfterMs. A kill at the timeout sets
    // timedOut instead, so a hang is never taken for a planned kill.
    bool killedByUs = false;
    bool exited = false;
    // Holds the exit status only when exited is true, and otherwise stays -1, which no row
    // expects.
    int code = -1;
    int signal = 0;
    bool timedOut = false;
    std::string out, err;
};

// A file that is missing or empty gives an empty string, so a tool that printed nothing needs no
// special case.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Runs `argv` with `env` added, stdout and stderr kept in files of `scratch`, killed after the
// timeout so a hang fails the row instead of the whole suite.
// A `fileSizeLimit` above 0 makes every write past that size fail, as on a full disk.
// A `killAfterMs` above 0 kills the tool with SIGKILL after that long, as a player's kill would.
Outcome run(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& scratch,
            rlim_t fileSizeLimit = 0, int killAfterMs = 0) {
    // Files are used rather than pipes, so a tool that prints a lot cannot block on a full pipe
    // while the parent is only polling for its end.
    const std::string outPath = scratch + "/stdout", errPath = scratch + "/stderr";
    pid_t pid = ::fork();
    if (pid == 0) {
        // The limit is set in the child after the fork, so it binds the tool and not the test
        // process. It survives execv.
        if (fileSizeLimit > 0) {
            // SIGXFSZ keeps its default (death): the tool itself must turn a write past the limit
            // into a failed write with its message.
            ::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // Opened before execv, with the rights of the test's own user, so a tool started through
        // setpriv needs no right to create them. A file-size limit counts for these two files too:
        // a row with 16 KiB also caps what the tool can print.
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // putenv keeps the pointer and copies nothing. The strings belong to env, which stays
        // alive in the child until execv has taken the environment over.
        for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
        // execv wants an array of pointers that ends with a null pointer. The pointers lead into
        // argv, which must not change before the call. If execv fails, the child ends with 127, a
        // status no row expects, so a tool that is not there cannot pass.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    Outcome o;
    const auto started = std::chrono::steady_clock::now();
    // The deadline holds for runs with killAfterMs too. The steady clock keeps a change of the
    // system time from cutting a run short or drawing it out.
    const auto deadline = started + std::chrono::seconds(kTimeoutSeconds);
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the tool still runs. Asking this before looking at the clock
        // lets a tool that has already ended count as ended by itself, even when its kill time has
        // passed as well.
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        // After SIGKILL, which a process cannot catch, the second waitpid may block: it collects
        // the child, so no zombie is left and status is filled in.
        if (killAfterMs > 0 && std::chrono::steady_clock::now() > started + std::chrono::milliseconds(killAfterMs)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            o.killedByUs = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            o.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A timeout never counts as an exit, even if the tool happened to end just before the signal
    // reached it.
    o.exited = !o.timedOut && WIFEXITED(status);
    o.code = o.exited ? WEXITSTATUS(status) : -1;
    o.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // Read only after the child has been collected, so the tool can no longer be writing to these
    // files.
    o.out = readAll(outPath);
    o.err = readAll(errPath);
    return o;
}

// A 10 by 9 grid of `value`, with `centre` at row 1, column 1.
std::string grid(int value, int centre) {
    std::string rows = "[";
    for (int r = 0; r < 10; ++r) {
        rows += r ? ",[" : "[";
        // Rows and columns count from 0 here, while the tools' messages count from 1: the centre
        // at r 1, c 1 is the one they call row 2, column 2.
        for (int c = 0; c < 9; ++c) rows += (c ? "," : "") + std::to_string(r == 1 && c == 1 ? centre : value);
        rows += "]";
    }
    return rows + "]";
}

// A 3 by 3 level: every candy `candy`, the centre one `centre`.
std::string tinyLevel(int candy = 0, int centre = 0, int source = 0) {
    // The grids keep their full 10 by 9 size although Height and Width are 3, so only the top left
    // corner is the board. The kill row searches this text for the movecount and color fields
    // exactly as spelled here, so a change must be made in both places.
    return "{\"levels\":[{\"Height\":3,\"Width\":3,\"movecount\":5,\"color\":7,\"cells\":" + grid(0, 0) +
           ",\"candies\":" + grid(candy, centre) +
           ",\"scores\":[100,200,300],\"targets\":[{\"target\":149,\"count\":1}]," +
           "\"mLevelCandySource\":" + std::to_string(source) + ",\"mWaterHeight\":-1}]}";
}

// Each step adds an object and an array, so the JSON is nested about twice as deep as `depth`: 2
// gives {"root":{"children":[{"children":[{}]}]}}. The text is valid JSON, so only its depth can
// be refused.
std::string deepLayout(int depth) {
    std::string text = "{\"root\":";
    for (int i = 0; i < depth; ++i) text += "{\"children\":[";
    text += "{}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "}";
}

// Each dictionary is the value of the key k in the one around it, and the innermost holds a
// string. All tags are closed, so the depth is the only thing wrong with the file.
std::string deepPlist(int depth) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i) text += "<dict><key>k</key>";
    text += "<string>x</string>";
    for (int i = 0; i < depth; ++i) text += "</dict>";
    return text + "</plist>";
}

// 96 bytes: a PNG signature and a header chunk that says 65536 by 65536 pixels.
std::string hugeHeaderPng() {
    // The lengths are given by hand because the parts hold zero bytes, and a string built from the
    // bare literal would stop at the first one. The parts are 8, 8 and 13 bytes long, 29 in all,
    // and zeros fill the rest up to 96.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    png += std::string("\x00\x00\x00\x0dIHDR", 8);
    png += std::string("\x00\x01\x00\x00\x00\x01\x00\x00\x08\x06\x00\x00\x00", 13);
    png.resize(96, '\0');
    return png;
}

std::string oversized(const std::string& head) {
    std::string text = head;
    // 17 << 20 is 17825792 bytes, the size the font row expects in its message, and is over the
    // limit of 16777216. Padding with spaces keeps a JSON head valid, so the size alone must cause
    // the refusal.
    text.resize((17u << 20), ' ');
    return text;
}

// Writes a save from inside the test process and closes it again. Without destroyInstance the
// store would still be open when the tool starts, which is the situation the row about a second
// copy sets up on purpose.
void makeSave(const std::string& path, const std::vector<std::pair<std::string, int>>& values) {
    engine::UserDefault& store = engine::UserDefault::open(path);
    for (const auto& [key, value] : values) store.setIntegerForKey(key, value);
    store.flush();
    engine::UserDefault::destroyInstance();
}

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    // The search goes on one character after each hit, so overlapping hits count as well.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The values are indexes into the tools array in the test below, so both must keep the same order.
enum class Tool { Sim, Board, Save, Game };

// One line of the table. The rows fill the fields by position, so a new field belongs at the end
// with a default. A row that needs a late field must spell out those before it, as in "nullptr,
// false, {}, 32 * 1024".
struct Row {
    const char* name;
    Tool tool;
    /// Writes the row's files under the folder and returns the tool's arguments after the binary
    /// (paths may use the folder).
    std::function<std::vector<std::string>(const std::string& dir)> setUp;
    int exitCode;
    const char* message;  ///< must appear on stderr ("" for none)
    /// Further checks on the outcome (optional).
    std::function<void(const Outcome&, const std::string& dir)> check = nullptr;
    bool asOtherUser = false;  ///< run as an unprivileged user (a read-only folder binds only them)
    std::vector<std::string> env = {};
    rlim_t fileSizeLimit = 0;  ///< writes past this many bytes fail, as on a full disk
    int killAfterMs = 0;       ///< killed with SIGKILL after this long (then no exit status is expected)
};

// Names the row's own content folder ahead of the built-in ones, and creates it even for a row
// that puts nothing there. The save goes into the row's folder too, so board runs share no
// progress.
std::vector<std::string> boardArgs(const std::string& dir, std::vector<std::string> more) {
    fs::create_directories(dir + "/content");
    std::vector<std::string> args = {"--content", dir + "/content", "--content", GLEAMORA_AUTHORED_CONTENT,
                                     "--content", GLEAMORA_GENERATED_CONTENT, "--save", dir + "/save.db"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Put in front of a command to run it without root's rights: user and group 65534 and no further
// groups. The closing "--" ends setpriv's own options, so those of the tool are not read as its
// own.
const std::vector<std::string> kAsNobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                            "--"};

// The other user may not be able to enter the checkout (one inside a folder made by mktemp -d, say),
// so it runs a copy of the tool and of the built-in content made in the row's folder. Adds the
// copied content to `args` and returns the copy's path, or "" with `why` when the other user
// cannot run even the copy (the row's folder itself out of its reach).
std::string copyForOtherUser(const std::string& tool, const std::string& dir, std::vector<std::string>& args,
                             std::string& why) {
    const std::string root = dir + "/for-other-user";
    const std::string copy = root + "/" + fs::path(tool).filename().string();
    // One error code goes through all the steps. Each step runs only while it is clear, so the
    // first failure is the one reported in `why`.
    std::error_code error;
    fs::create_directories(root, error);
    if (!error) fs::copy_file(tool, copy, fs::copy_options::overwrite_existing, error);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{GLEAMORA_AUTHORED_CONTENT, "/authored"},
                                   {GLEAMORA_GENERATED_CONTENT, "/generated"}}) {
        if (!error) fs::copy(from, root + to, fs::copy_options::recursive, error);
        // The copies have to be named on the command line, as the other user may have no access to
        // the content in the checkout.
        args.insert(args.end(), {"--content", root + to});
    }
    if (error) {
        why = "cannot copy the tool and its content to " + root + ": " + error.message();
        return "";
    }
    ::chmod(root.c_str(), 0755);
    // Asks as the other user whether the copy can be run and the content read, since root's own
    // view of the permissions says nothing about that. Any status but 0 counts as no, including
    // 127 when setpriv itself cannot be started.
    std::vector<std::string> probe = kAsNobody;
    probe.insert(probe.end(), {"/usr/bin/test", "-x", copy, "-a", "-r", root + "/authored"});
    if (run(probe, {}, root).code != 0) {
        why = "user nobody cannot reach " + root + " (is the temporary folder, TMPDIR, open to other users?)";
        return "";
    }
    return copy;
}

std::vector<std::string> screenshot(const std::string& dir) {
    return {"--screenshot", dir + "/shot.png", "--frames", "30", "--level", "1"};
}

}  // namespace

TEST(HostileInput, EveryRowEndsWithItsMessage) {
    // The first two rows capture this string by reference, so it must outlive the table.
    const std::string deepLevels(1000000, '[');
    const Row rows[] = {
        {"a level file of a million [", Tool::Sim,
         [&](const std::string& d) {
             writeFile(d + "/deep.json", deepLevels);
             // A level file that cannot be used ends the tool with status 2. Broken layouts,
             // sprite sheets, pictures and fonts further down only bring a message, and the run
             // still ends with 0.
             return std::vector<std::string>{"--levels", d + "/deep.json", "--level", "1"};
         },
         2, "nested more than 128 levels deep"},
        {"the board player given a level file of a million [", Tool::Board,
         [&](const std::string& d) {
             writeFile(d + "/content/level/levels.json", deepLevels);
             return boardArgs(d, screenshot(d));
         },
         2, "\"level/levels.json\": not valid JSON (arrays and objects nested more than 128 levels deep"},
        {"a layout nested 30,000 children deep", Tool::Sim,
         [](const std::string& d) {
             writeFile(d + "/content/level/levels.json", tinyLevel());
             // 30,000 children make over 60,000 levels of arrays and objects against a limit of
             // 128. The level beside it is sound, so the run must get through its taps without the
             // layout.
             writeFile(d + "/content/effect/board_effect.csb", deepLayout(30000));
             return std::vector<std::string>{"--content", d + "/content", "--level", "1", "--taps", "0,0 1,1"};
         },
         0, "layout \"effect/board_effect.csb\": arrays and objects nested more than 128 levels deep"},
        {"the board player given a layout nested 30,000 deep", Tool::Board,
         [](const std::string& d) {
             writeFile(d + "/content/effect/board_effect.csb", deepLayout(30000));
             return boardArgs(d, screenshot(d));
         },
         0, "layout \"effect/board_effect.csb\": arrays and objects nested"},
        {"a layout that includes layouts 40 files deep", Tool::Sim,
         [](const std::string& d) {
             writeFile(d + "/content/level/levels.json", tinyLevel());
             // board_effect includes chain1, chain1 includes chain2, and so on up to chain39,
             // which names a chain40 that is never written. The limit of 16 files must stop the
             // reading long before that.
             for (int i = 0; i < 40; ++i)
                 writeFile(d + "/content/effect/" + (i ? "chain" + std::to_string(i) : std::string("board_effect")) +
                               ".csb",
                           "{\"root\":{\"children\":[{\"type\":\"Layout\",\"file\":\"effect/chain" +
                               std::to_string(i + 1) + ".csb\"}]}}");
             return std::vector<std::string>{"--content", d + "/content", "--level", "1"};
         },
         0, "layouts nested more than 16 files deep"},
        {"a layout that includes the next ten times, 15 files deep", Tool::Sim,
         [](const std::string& d) {
             writeFile(d + "/content/level/levels.json", tinyLevel());
             // The longest path is board_effect, fan1 to fan14 and fan15: 16 files, which the
             // depth limit still allows. Ten includes a file would make 10 to the power of 15
             // copies of fan15, so only the limit on the number of included files can end this.
             for (int i = 0; i < 15; ++i) {
                 std::string children;
                 for (int copy = 0; copy < 10; ++copy)
                     children += std::string(copy ? "," : "") + "{\"type\":\"Layout\",\"file\":\"effect/fan" +
                                 std::to_string(i + 1) + ".csb\"}";
                 writeFile(d + "/content/effect/" + (i ? "fan" + std::to_string(i) : std::string("board_effect")) +
                               ".csb",
                           "{\"root\":{\"children\":[" + children + "]}}");
             }
             writeFile(d + "/content/effect/fan15.csb", "{\"root\":{}}");
             return std::vector<std::string>{"--content", d + "/content", "--level", "1", "--taps", "0,0"};
         },
         0, "layout \"effect/board_effect.csb\": more than 1000 layout files included in one tree",
         [](const Outcome& o, const std::string&) {
             // Counts the lines on stderr. The limit is met deep inside a tree with ten branches a
             // file, so a message from each branch would give far more than 50.
             EXPECT_LT(countOf(o.err, "\n"), 50) << "one message a tree, not one a copy";
         }},
        {"a layout of 30,000 nodes side by side", Tool::Sim,
         [](const std::string& d) {
             writeFile(d + "/content/level/levels.json", tinyLevel());
             // The first node has no comma before it and the loop adds 29,999 more, 30,000 in all
             // against a limit of 20,000. The tree is shallow, so the depth limits play no part.
             std::string children = "{}";
             for (int i = 1; i < 30000; ++i) children += ",{}";
             writeFile(d + "/content/effect/board_effect.csb", "{\"root\":{\"children\":[" + children + "]}}");
             return std::vector<std::string>{"--content", d + "/content", "--level", "1"};
         },
         0, "layout \"effect/board_effect.csb\": more than 20000 nodes in one tree"},
        {"a sprite sheet nested 100,000 dictionaries deep", Tool::Board,
         [](const std::string& d) {
             writeFile(d + "/content/images/plist/img_tile.plist", deepPlist(100000));
             return boardArgs(d, screenshot(d));
         },
         0, "sprite sheet \"images/plist/img_tile.plist\": elements nested more than 64 levels deep"},
        {"a 96-byte PNG whose header says 65536 by 65536", Tool::Board,
         [](const std::string& d) {
             // The size must be refused from the header alone: at four bytes a pixel, 65536 by
             // 65536 would take 16 GiB.
             writeFile(d + "/content/images/plist/img_tile.png", hugeHeaderPng());
             return boardArgs(d, screenshot(d));
         },
         0, "its header says 65536 by 65536 pixels"},
        {"a bitmap font of 17 MB", Tool::Sim,
         [](const std::string& d) {
             writeFile(d + "/content/level/levels.json", tinyLevel(0, 61));  // a time bomb shows its font
             writeFile(d + "/content/Font/fnt_bomb.fnt", oversized("info face=x\n"));
             return std::vector<std::string>{"--content", d + "/content", "--level", "1"};
         },
         0, "Font/fnt_bomb.fnt\": it is 17825792 bytes; files over 16777216 bytes are not read"},
        {"a level file of 17 MB", Tool::Sim,
         [](const std::string& d) {
             // Without the padding this would be valid JSON with an empty list of levels, so the
             // expected message shows that the size is checked.
             writeFile(d + "/big.json", oversized("{\"levels\":[]}"));
             return std::vector<std::string>{"--levels", d + "/big.json", "--level", "1"};
         },
         2, "files over 16777216 bytes are not read"},
        {"--levels /dev/zero", Tool::Sim,
         [](const std::string&) { return std::vector<std::string>{"--levels", "/dev/zero", "--level", "1"}; }, 2,
         "cannot read \"/dev/zero\": not a regular file"},
        {"--levels naming a FIFO nobody writes to", Tool::Sim,
         [](const std::string& d) {
             ::mkfifo((d + "/fifo").c_str(), 0600);
             // A plain open for reading waits on a FIFO until somebody writes to it. A tool that
             // did so would hang here and fail the row through timedOut.
             return std::vector<std::string>{"--levels", d + "/fifo", "--level", "1"};
         },
         2, "not a regular file"},
        {"--levels naming a folder", Tool::Sim,
         [](const std::string& d) { return std::vector<std::string>{"--levels", d, "--level", "1"}; }, 2,
         "a folder, not a file"},
        {"--save /dev/null", Tool::Sim,
         [](const std::string&) {
             return std::vector<std::string>{"--save", "/dev/null", "--level", "1", "--taps", "0,0"};
         },
         0, "save: \"/dev/null\" is not a regular file; progress will not be saved this session",
         [](const Outcome&, const std::string&) { EXPECT_FALSE(fs::exists("/dev/null-journal")); }},
        {"--save naming a FIFO", Tool::Sim,
         [](const std::string& d) {
             ::mkfifo((d + "/save.db").c_str(), 0600);
             return std::vector<std::string>{"--save", d + "/save.db", "--level", "1"};
         },
         0, "is not a regular file"},
        {"--screenshot to a full disk", Tool::Board,
         [](const std::string& d) { return boardArgs(d, screenshot(d)); }, 1, "shot.png\" not written: File too large",
         [](const Outcome&, const std::string& d) { EXPECT_FALSE(fs::exists(d + "/shot.png")) << "half a picture"; },
         false, {}, 64 * 1024},
        {"a save past a file-size limit, written by gleamora-save", Tool::Save,
         [](const std::string& d) {
             std::vector<std::string> args = {d + "/save.db"};
             // 400 keys, star1=3 to star400=3, are meant to outgrow the limit of 32 KiB. The
             // expected message stops after "star", so the row does not depend on which key is the
             // first to fail.
             for (int level = 1; level <= 400; ++level) args.push_back("star" + std::to_string(level) + "=3");
             return args;
         },
         1, "save: could not write \"star", nullptr, false, {}, 32 * 1024},
        {"a save past a file-size limit, in gleamora-sim", Tool::Sim,
         [](const std::string& d) {
             return std::vector<std::string>{"--save", d + "/save.db", "--level", "1", "--taps", "0,0 1,1"};
         },
         0, "progress will not be saved this session", nullptr, false, {}, 16 * 1024},
        {"a save past a file-size limit, in the game", Tool::Game,
         [](const std::string& d) {
             // The script goes into a level and taps a cell, then prints the state. The check
             // looks for the play scene in that output, which shows that the game went on although
             // its save could not be written.
             writeFile(d + "/play.script", "press btn_play\nlevel 1\npress btn_play\ncell 0 0\nstate\n");
             return std::vector<std::string>{"--headless", "--save", d + "/save.db", "--script", d + "/play.script"};
         },
         0, "progress will not be saved this session",
         [](const Outcome& o, const std::string&) {
             EXPECT_NE(o.out.find("\"scene\":\"GamePlayScene\""), std::string::npos) << "played on: " << o.out;
         },
         false, {"XDG_STATE_HOME=__DIR__/state", "XDG_DATA_HOME=__DIR__/data"}, 16 * 1024},
        {"--screenshot with an empty name", Tool::Board,
         [](const std::string& d) { return boardArgs(d, {"--screenshot", "", "--frames", "5", "--level", "1"}); }, 2,
         "--screenshot: needs the name of the PNG file to write"},
        {"a candy value of -1", Tool::Sim,
         [](const std::string& d) {
             writeFile(d + "/level.json", tinyLevel(1, -1));
             return std::vector<std::string>{"--levels", d + "/level.json", "--level", "1"};
         },
         0, "level 1: the candy value -1 at row 2, column 2 names no piece (identifier -1); its piece is read as 0",
         [](const Outcome& o, const std::string&) {
             // Only the text from the grid up to "wired" is searched, because a -1 elsewhere in
             // the output would say nothing about holes.
             const auto from = o.out.find("\"grid\":"), to = o.out.find("\"wired\":");
             ASSERT_NE(from, std::string::npos) << o.out;
             EXPECT_EQ(o.out.substr(from, to - from).find("-1"), std::string::npos)
                 << "no hole marker on a board without holes: " << o.out;
         }},
        {"a goal-only identifier as a piece", Tool::Sim,
         [](const std::string& d) {
             writeFile(d + "/level.json", tinyLevel(1, 3150));  // 150 under a bubble
             return std::vector<std::string>{"--levels", d + "/level.json", "--level", "1"};
         },
         0, "the candy value 3150 at row 2, column 2 names no piece (identifier 150)"},
        {"a refill source naming no piece", Tool::Sim,
         [](const std::string& d) {
             // The pieces are all 0 and valid. Only the third argument, the refill source, is out
             // of range.
             writeFile(d + "/level.json", tinyLevel(0, 0, 999));
             return std::vector<std::string>{"--levels", d + "/level.json", "--level", "1"};
         },
         0, "\"mLevelCandySource\" 999 names no piece; the refill has no extra piece (0)"},
        {"a dead board whose only tappable piece is a caged bomb", Tool::Sim,
         [](const std::string& d) {
             // Circles join nothing and no shuffle can change that; the bomb's cage refuses taps.
             writeFile(d + "/level.json", tinyLevel(129, 10000 + 126));
             // The tap 1,1 hits the centre, which is the caged bomb.
             return std::vector<std::string>{"--levels", d + "/level.json", "--level", "1", "--taps", "1,1"};
         },
         0, "",
         [](const Outcome& o, const std::string&) {
             EXPECT_NE(o.out.find("\"failed\":true,\"success\":false,\"ended\":true"), std::string::npos)
                 << "the board is lost, not left waiting for a tap it refuses: " << o.out;
         }},
        {"--bonus with an empty stock", Tool::Sim,
         [](const std::string& d) {
             makeSave(d + "/save.db", {{"bonusBoosterRotor", 0}});
             return std::vector<std::string>{"--save", d + "/save.db", "--level", "1", "--bonus", "rocket"};
         },
         0, "--bonus rocket: the save has none left; it is not placed",
         [](const Outcome& o, const std::string& d) {
             // 124 is the number by which a placed rocket is known in the output. The row about a
             // second copy expects it to be there.
             EXPECT_EQ(o.out.find("124"), std::string::npos) << o.out;
             engine::UserDefault& store = engine::UserDefault::open(d + "/save.db");
             // The fallback of -1 tells a key that is gone from a stored 0: the stock must still
             // be in the file and must not have dropped below zero.
             EXPECT_EQ(store.getIntegerForKey("bonusBoosterRotor", -1), 0);
             engine::UserDefault::destroyInstance();
         }},
        {"a save in a folder that cannot be written", Tool::Sim,
         [](const std::string& d) {
             const std::string folder = d + "/readonly";
             fs::create_directories(folder);
             // The save has to be made before the folder loses its write permission. The file
             // itself stays writable for all, so only the folder stands in the way.
             makeSave(folder + "/save.db", {{"bonusBoosterRotor", 0}});
             ::chmod(folder.c_str(), 0555);
             ::chmod((folder + "/save.db").c_str(), 0666);
             return std::vector<std::string>{"--save", folder + "/save.db", "--level", "1", "--bonus", "rocket"};
         },
         0, "can be read but not written",
         [](const Outcome& o, const std::string&) {
             // The stock of 0 was read from the file: progress is shown.
             EXPECT_NE(o.err.find("the save has none left"), std::string::npos) << o.err;
             // One message about the save is expected for the whole run. The line on the empty
             // stock does not count, as it has no colon after "save".
             EXPECT_EQ(countOf(o.err, "save:"), 1) << o.err;
         },
         true},
        {"a save file that is read-only", Tool::Sim,
         [](const std::string& d) {
             // The stock of 0 is written while the file can still be changed. The folder is then
             // opened to all, so the refusal can come only from the file's own permissions.
             makeSave(d + "/save.db", {{"bonusBoosterRotor", 0}});
             ::chmod((d + "/save.db").c_str(), 0444);
             ::chmod(d.c_str(), 0777);  // the folder can be written: only the file cannot
             return std::vector<std::string>{"--save", d + "/save.db", "--level", "1", "--bonus", "rocket",
                                             "--taps", "0,0"};
         },
         0, "can be read but not written (the file is read-only)",
         [](const Outcome& o, const std::string&) {
             EXPECT_EQ(countOf(o.err, "save:"), 1) << "one message, and no promise of a later write: " << o.err;
         },
         true},
        {"a second copy of the game on a save another copy has open", Tool::Sim,
         [](const std::string& d) {
             // Copy A stays open through the run: level 4, 59 gold, 2 rockets.
             engine::UserDefault& copyA = engine::UserDefault::open(d + "/save.db");
             copyA.setIntegerForKey("toplevel", 4);
             copyA.setIntegerForKey("TotalGold", 59);
             copyA.setIntegerForKey("bonusBoosterRotor", 2);
             // Puts the three values into the file before the tool starts, as the tool cannot see
             // what copy A holds only in memory.
             copyA.flush();
             return std::vector<std::string>{"--save", d + "/save.db", "--level", "1", "--bonus", "rocket",
                                             "--taps", "0,0 1,1 2,2"};
         },
         0, "is in use by another copy of the game; this copy shows its progress but saves nothing",
         [](const Outcome& o, const std::string& d) {
             EXPECT_EQ(countOf(o.err, "save:"), 1) << o.err;
             EXPECT_NE(o.out.find("124"), std::string::npos) << "A's rocket was read and placed: " << o.out;
             // Copy A must be closed before the save is opened again, so that the values come from
             // the file. As setUp leaves the store open, this row depends on its check to close
             // it.
             engine::UserDefault::destroyInstance();  // copy A ends
             engine::UserDefault& next = engine::UserDefault::open(d + "/save.db");
             EXPECT_EQ(next.getIntegerForKey("toplevel", 1), 4);
             EXPECT_EQ(next.getIntegerForKey("TotalGold", 0), 59);
             EXPECT_EQ(next.getIntegerForKey("bonusBoosterRotor", 0), 2) << "B's rocket was not written";
             engine::UserDefault::destroyInstance();
         }},
        {"a sim run without --save killed halfway leaves no file", Tool::Sim,
         [](const std::string& d) {
             fs::create_directories(d + "/tmp");
             // Red only and moves without end: every tap explodes, so the run lasts until killed.
             std::string level = tinyLevel(1, 1);
             const std::string usual = "\"movecount\":5,\"color\":7";
             // If tinyLevel no longer holds the text in `usual`, find gives npos and replace
             // throws, so the row cannot quietly run with the short level.
             level.replace(level.find(usual), usual.size(), "\"movecount\":999999,\"color\":1");
             writeFile(d + "/level.json", level);
             std::string taps;
             // The taps go round the nine cells: 0,0 1,0 2,0 0,1 and so on to 2,2, then again from
             // 0,0. At 4 bytes each they make one argument of 80,000 bytes. Linux refuses a single
             // argument over 128 KiB with 4 KiB pages, so the count cannot be raised freely.
             for (int i = 0; i < 20000; ++i) taps += std::to_string(i % 3) + "," + std::to_string(i / 3 % 3) + " ";
             return std::vector<std::string>{"--levels", d + "/level.json", "--level", "1", "--taps", taps};
         },
         0, "",
         [](const Outcome& o, const std::string& d) {
             // Without this the row would prove nothing: a tool that ends in time may have removed
             // its files in the normal way. TMPDIR points to this folder, so a temporary file made
             // there would be found.
             EXPECT_TRUE(o.killedByUs) << "the run ended before it could be killed";
             EXPECT_TRUE(fs::is_empty(d + "/tmp"));
         },
         false, {"TMPDIR=__DIR__/tmp"}, 0, 300},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new folder, so no file or save of one row can reach the next.
        testsupport::TempDir dir;
        ::chmod(dir.path().c_str(), 0755);  // the other user must reach the files
        const char* const tools[] = {GLEAMORA_SIM, GLEAMORA_BOARD, GLEAMORA_SAVE_TOOL, GLEAMORA_GAME};
        std::string tool = tools[static_cast<int>(row.tool)];
        // Must come before the command is put together: it writes the files the tool reads, and
        // copyForOtherUser adds to the arguments it returns.
        std::vector<std::string> args = row.setUp(dir.path());
        std::vector<std::string> argv;
        // Root is not bound by file permissions, so as root these rows would miss their case.
        // Under an ordinary user the permissions hold already, and the tool runs directly.
        if (row.asOtherUser && ::geteuid() == 0) {
            std::string why;
            tool = copyForOtherUser(tool, dir.path(), args, why);
            if (tool.empty()) {
                std::printf("[  SKIPPED ] the row \"%s\": %s\n", row.name, why.c_str());
                // Leaves out this row only. GTEST_SKIP would return from the test and drop all the
                // rows after it.
                continue;
            }
            argv = kAsNobody;
        }
        argv.push_back(tool);
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
        for (std::string e : row.env) {
            // The folder's name is not known when the table is built, so rows write __DIR__, 7
            // characters, in its place. The loop works on a copy of each string, and the table
            // stays as it is.
            if (auto at = e.find("__DIR__"); at != std::string::npos) e.replace(at, 7, dir.path());
            env.push_back(e);
        }
        // The captured output has a folder of its own, apart from the files the row and the tool
        // make.
        const std::string scratch = dir.file("run");
        fs::create_directories(scratch);
        ::chmod(scratch.c_str(), 0777);
        const Outcome o = run(argv, env, scratch, row.fileSizeLimit, row.killAfterMs);
        EXPECT_FALSE(o.timedOut) << "hung";
        // After a planned kill the signal is expected and there is no status to compare. After a
        // timeout both checks still run and fail along with the one above.
        if (!o.killedByUs) {
            EXPECT_EQ(o.signal, 0) << "killed by signal " << o.signal << "\n" << o.err.substr(0, 2000);
            EXPECT_EQ(o.code, row.exitCode) << o.err.substr(0, 2000);
        }
        // An empty message means that stderr is not checked here. It does not demand that the tool
        // printed nothing.
        if (*row.message) {
            EXPECT_NE(o.err.find(row.message), std::string::npos) << o.err.substr(0, 2000);
        }
        if (row.check) row.check(o, dir.path());
        ::chmod((dir.path() + "/readonly").c_str(), 0755);  // so the folder can be removed
    }
}
