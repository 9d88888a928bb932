// The layers' include rules, checked on the source tree: the include roots of the build stop one
// layer from reaching another's folder, but the system's libraries sit in /usr/include for every
// target and the engine is one include root, so only a look at the sources keeps SDL out of the
// game, the engine's floors in order and its private headers inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The C++17 standard library and the C headers it carries.
const std::set<std::string> kStandardHeaders = {
    "algorithm", "any", "array", "atomic", "bitset", "cassert", "cctype", "cerrno", "cfloat",
    "charconv", "chrono", "cinttypes", "climits", "clocale", "cmath", "complex",
    "condition_variable", "csetjmp", "csignal", "cstdarg", "cstddef", "cstdint", "cstdio",
    "cstdlib", "cstring", "ctime", "cuchar", "cwchar", "cwctype", "deque", "exception",
    "execution", "filesystem", "forward_list", "fstream", "functional", "future",
    "initializer_list", "iomanip", "ios", "iosfwd", "iostream", "istream", "iterator", "limits",
    "list", "locale", "map", "memory", "memory_resource", "mutex", "new", "numeric", "optional",
    "ostream", "queue", "random", "ratio", "regex", "scoped_allocator", "set", "shared_mutex",
    "sstream", "stack", "stdexcept", "streambuf", "string", "string_view", "system_error",
    "thread", "tuple", "type_traits", "typeindex", "typeinfo", "unordered_map", "unordered_set",
    "utility", "valarray", "variant", "vector"};

// The game reads files and the clock only through the engine and runs on one thread.
const std::set<std::string> kStandardHeadersNotForTheGame = {"filesystem", "fstream", "chrono",
                                                             "thread", "future"};

// One include as its line spells it, not as a resolved path: the rules compare this text, so they
// see a layer only when the header is written from the source root, as in "game/board/Board.h".
// includesOf fills it and breach judges it.
struct Include {
    std::string header;  // without the brackets or quotes
    // Decides which rules can apply: the SDL, emscripten and JNI checks match angled includes,
    // while the checks between layers and floors match quoted ones.
    bool angled;
    // Counted from 1; it goes into the report so that a breach can be found in its file.
    int line;
};

// The header of a line `#include <...>` or `#include "..."` (spaces allowed around the '#').
bool parseInclude(const std::string& text, std::string& header, bool& angled) {
    // Traced on "  #  include <vector>": the '#' is at 2, "include" at 5, the '<' at 13 and the
    // '>' at 20, so the header is the 6 characters from 14. On failure the header is left
    // untouched, but angled may already have changed, so callers read both only after true.
    std::size_t at = text.find_first_not_of(" \t");
    // A blank line gives npos, which must be ruled out before it is used as an index.
    if (at == std::string::npos || text[at] != '#') return false;
    at = text.find_first_not_of(" \t", at + 1);
    // compare stops at the end of a short line, so "#if" simply differs from "include".
    if (at == std::string::npos || text.compare(at, 7, "include") != 0) return false;
    at = text.find_first_not_of(" \t", at + 7);
    // The next character must open a header name. This turns away "#include_next <x>", where it is
    // '_', and an include through a macro, while "#include<vector>" with no space passes.
    if (at == std::string::npos || (text[at] != '<' && text[at] != '"')) return false;
    angled = text[at] == '<';
    // The closing mark has to match the opening one; whatever follows it, such as a trailing
    // comment, is ignored.
    const std::size_t end = text.find(angled ? '>' : '"', at + 1);
    if (end == std::string::npos) return false;
    header = text.substr(at + 1, end - at - 1);
    return true;
}

// Reads plain lines without preprocessing: an include inside an #if that is off still counts,
// while one behind // does not, because its first character is no '#'. A file that cannot be
// opened gives an empty list.
std::vector<Include> includesOf(const fs::path& file) {
    std::vector<Include> found;
    std::ifstream in(file);
    // Reused from line to line; push_back copies the header, so the next match does not alter
    // those already found.
    std::string text, header;
    bool angled = false;
    for (int line = 1; std::getline(in, text); ++line)
        if (parseInclude(text, header, angled)) found.push_back({header, angled, line});
    return found;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    // compare clamps to the length of s, so a string shorter than the prefix is unequal rather
    // than out of range.
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool isSdl(const Include& inc) {
    // The match is on the start of the name and is case-sensitive, so SDL.h, SDL_ttf.h and
    // SDL2/SDL.h all count.
    return inc.angled && (startsWith(inc.header, "SDL") || startsWith(inc.header, "SDL2/"));
}

bool inSdlFolder(const std::string& rel) {
    // The slashes on both sides ask for a whole folder name at any depth below the layer:
    // engine/platform/sdl/O.cpp matches, while a file called sdl.cpp does not. It relies on rel
    // being written with forward slashes.
    return rel.find("/sdl/") != std::string::npos;
}

// The browser's platform and program: the only places that know they run in a page.
bool isEmscripten(const Include& inc) {
    return inc.angled && (inc.header == "emscripten.h" || startsWith(inc.header, "emscripten/"));
}

// In the engine such a folder opens the way to both emscripten and SDL; in bridges and programs it
// opens the way to emscripten alone.
bool inWebFolder(const std::string& rel) { return rel.find("/web/") != std::string::npos; }

// The engine's private headers sit in internal/ folders: only the engine (and its tests) use them.
bool isEngineInternal(const Include& inc) {
    // The header needs the engine's prefix as well as the folder, so an internal/ folder of
    // another layer is not caught here.
    return !inc.angled && startsWith(inc.header, "engine/") && inc.header.find("/internal/") != std::string::npos;
}

bool isJni(const Include& inc) { return inc.angled && inc.header == "jni.h"; }

// A floor of a layer: its folders, and whether they may include each other (render/ and audio/
// stand side by side and know nothing of each other).
struct Floor {
    std::vector<std::string> folders;
    // Read only when two different folders share a floor, so it has no effect on a floor with a
    // single folder.
    bool foldersMeet;
};

// The floors of the engine and of the game, bottom to top: a file may include its own floor and the
// floors below it.
const std::vector<Floor> kEngineFloors = {{{"base"}, true},  {{"render", "audio"}, false},
                                          {{"scene"}, true}, {{"actions"}, true}, {{"runtime"}, true},
                                          {{"ui"}, true},    {{"layout"}, true}, {{"platform"}, true}};
// The position in the list is the rank, from common at 0 to drive at 6, so moving an entry changes
// what its files may include. A new folder has to be entered here before its files can include
// game headers.
const std::vector<Floor> kGameFloors = {{{"common"}, true}, {{"progress"}, true}, {{"pieces"}, true},
                                        {{"board"}, true},  {{"ui"}, true},       {{"scenes"}, true},
                                        {{"drive"}, true}};

// The index serves as the height: in the engine base is 0, render and audio are both 1, and
// platform is 7. A folder that is not listed, or the empty name from folderIn, gives -1.
int floorOf(const std::vector<Floor>& floors, const std::string& folder) {
    for (std::size_t i = 0; i < floors.size(); ++i)
        if (std::find(floors[i].folders.begin(), floors[i].folders.end(), folder) != floors[i].folders.end())
            return int(i);
    return -1;
}

// The folder under the layer of a path "<layer>/<folder>/...", or "".
std::string folderIn(const std::string& layer, const std::string& path) {
    // The added slash keeps a folder whose name merely begins with the layer's name from counting
    // as that layer.
    if (!startsWith(path, layer + "/")) return "";
    // For "engine/platform/sdl/U.cpp" the search starts at 7 and finds the slash at 15, which
    // leaves "platform". Deeper folders do not matter, so sdl/ ranks with platform; a file lying
    // directly in the layer has no folder and gives "".
    const std::size_t end = path.find('/', layer.size() + 1);
    return end == std::string::npos ? "" : path.substr(layer.size() + 1, end - layer.size() - 1);
}

// Why a quoted include of the file's own layer breaks that layer's floors, or "".
std::string floorBreach(const std::string& layer, const std::vector<Floor>& floors, const std::string& rel,
                        const Include& inc) {
    // Floors order a layer only within itself: a game file that includes an engine header leaves
    // here, whatever its floor.
    if (inc.angled || !startsWith(inc.header, layer + "/")) return "";
    const std::string from = folderIn(layer, rel), to = folderIn(layer, inc.header);
    // For engine/base/A.cpp including engine/scene/Node.h, a is 0 and b is 2, so the include
    // reaches up and is refused; the other way round it is allowed.
    const int a = floorOf(floors, from), b = floorOf(floors, to);
    // Has to come before floors[a] is read below, since -1 is no index. Either side can cause it,
    // the including file or the header.
    if (a < 0 || b < 0) return "a folder on no " + layer + " floor";
    if (b > a) return "the " + layer + "'s " + from + " floor reaches up to " + to;
    // A folder may include its own headers even where the floor's folders may not meet, hence the
    // test that the names differ.
    if (b == a && from != to && !floors[a].foldersMeet) return from + " and " + to + " stand side by side";
    return "";
}

// Why the include breaks its layer's rule, or an empty string when it keeps it.
std::string breach(const std::string& rel, const Include& inc) {
    // The first matching rule gives the reason, so an include is reported once and the order of
    // the checks decides the wording. Rules that hold across layers come first.
    const std::string layer = rel.substr(0, rel.find('/'));
    // The benchmarks measure the tools' sessions as users run them, so they may include tools.
    if (!inc.angled && startsWith(inc.header, "tools/") && layer != "tools" && layer != "bench")
        return "includes a tool";
    // Must run before the game's branch, which accepts a header that starts with "engine/". The
    // engine's own files pass here, but their floors still apply: base including layout/internal
    // is refused as reaching up.
    if (layer != "engine" && isEngineInternal(inc)) return "an engine-private header (internal/)";
    if (layer == "engine") {
        if (!inc.angled && (startsWith(inc.header, "game/") || startsWith(inc.header, "bridges/") ||
                            startsWith(inc.header, "apps/")))
            return "the engine includes the game, a bridge or a program";
        // The web platform is built on the SDL back ends.
        if (isSdl(inc) && !inSdlFolder(rel) && !inWebFolder(rel)) return "SDL outside an sdl/ folder";
        // An sdl/ folder is not enough here, although it is for SDL: engine/platform/sdl/Z.cpp may
        // not include emscripten/html5.h.
        if (isEmscripten(inc) && !inWebFolder(rel)) return "emscripten outside a web/ folder";
        // Angled includes that passed the checks above, such as sqlite3.h, come back from here as
        // allowed.
        return floorBreach("engine", kEngineFloors, rel, inc);
    }
    // Bridges and programs have no floors; what these checks do not name falls through to the
    // final return, such as a program including a bridge.
    if (layer == "bridges" || layer == "apps") {
        if (layer == "bridges" && !inc.angled && startsWith(inc.header, "apps/")) return "a bridge includes a program";
        // The desktop/ folder is what counts in these two layers; being in a web/ or an sdl/
        // folder does not admit SDL here.
        if (isSdl(inc) && rel.find("/desktop/") == std::string::npos) return "SDL outside a desktop/ folder";
        if (isJni(inc) && rel.find("/jni/") == std::string::npos) return "JNI outside a jni/ folder";
        if (isEmscripten(inc) && !inWebFolder(rel)) return "emscripten outside a web/ folder";
    }
    // The game works from a list of what is allowed, so a library nobody thought of is refused
    // without a rule of its own.
    if (layer == "game") {
        if (inc.angled) {
            if (startsWith(inc.header, "rapidjson/")) return "";
            // The C spellings are not in the set: the game has to write cmath, as math.h is
            // refused.
            if (!kStandardHeaders.count(inc.header)) return "not the engine, RapidJSON or the standard library";
            // These headers are in the standard set too, so they pass the test above and need this
            // second one: fstream is stopped here, sqlite3.h before.
            if (kStandardHeadersNotForTheGame.count(inc.header))
                return "files, the clock and threads go through the engine";
        } else if (!startsWith(inc.header, "game/") && !startsWith(inc.header, "engine/")) {
            // A quoted header must carry its full path from the source root; a bare "Board.h" is
            // refused even when it lies beside the file.
            return "not the engine, RapidJSON or the standard library";
        }
        return floorBreach("game", kGameFloors, rel, inc);
    }
    return "";
}

// Walks the layers, passes each include to breach and returns one line per breach, "file:line:
// header: reason". An empty result means that the rules are kept.
std::vector<std::string> includeViolations(const fs::path& root) {
    std::vector<std::string> found;
    for (const char* layer : {"engine", "game", "bridges", "apps", "tools", "bench"}) {
        // A scratch tree holds only the layer its case wrote, and the directory iterator would
        // throw on a folder that does not exist.
        if (!fs::exists(root / layer)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            // The path tests in breach and its helpers need this form: relative, so that the layer
            // comes first, and with forward slashes on every platform.
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            for (const Include& inc : includesOf(entry.path())) {
                const std::string why = breach(rel, inc);
                if (!why.empty())
                    found.push_back(rel + ":" + std::to_string(inc.line) + ": " + inc.header + ": " + why);
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A small source tree in the temporary folder, so that the rules can be tried on includes the real
// tree must not have. The cases write a file, run includeViolations on _root and read the report.
class IncludeRulesScratchTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so the two tests of this fixture can run at the
        // same time without clearing each other's files.
        _root = fs::temp_directory_path() /
                ("gleamora-layers-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left; a path that does not exist is no error for
        // remove_all.
        fs::remove_all(_root);
    }
    void TearDown() override { fs::remove_all(_root); }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((_root / rel).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the tree is scanned.
        std::ofstream(_root / rel) << text;
    }
    fs::path _root;
};

}  // namespace

// Joins the breaches into one message, so a single run shows them all instead of stopping at the
// first.
TEST(IncludeRules, TheSourceTreeKeepsThem) {
    const auto found = includeViolations(GLEAMORA_SOURCE_ROOT);
    std::string list;
    for (const auto& f : found) list += f + "\n";
    EXPECT_TRUE(found.empty()) << list;
}

// Checks only whether an include is refused and where it is reported; the wording of the reasons
// is left to the next test.
TEST_F(IncludeRulesScratchTree, EveryWrongIncludeIsNamed) {
    struct Case {
        const char* file;
        const char* include;
        bool wrong;
    };
    const Case cases[] = {
        {"game/board/A.cpp", "#include <SDL2/SDL.h>", true},
        {"game/board/A.cpp", "#include <SDL.h>", true},
        {"game/ui/dialogs/B.cpp", "#include <sqlite3.h>", true},
        {"game/progress/C.cpp", "#include <pugixml.hpp>", true},
        {"game/progress/D.cpp", "#include \"tools/sim/SimArguments.h\"", true},
        {"game/progress/E.cpp", "#include <jni.h>", true},
        {"game/progress/F.cpp", "#include <fstream>", true},
        {"game/progress/G.cpp", "#include \"bridges/desktop/DesktopHost.h\"", true},
        {"engine/base/H.cpp", "#include \"game/board/Board.h\"", true},
        {"engine/base/I.cpp", "#include <SDL.h>", true},
        {"engine/base/J.cpp", "#include \"tools/sim/SimArguments.h\"", true},
        {"bridges/jni/K.cpp", "#include \"tools/sim/SimArguments.h\"", true},
        {"game/board/R.cpp", "#include \"engine/render/internal/QuadBuilder.h\"", true},
        {"tools/sim/S.cpp", "#include \"engine/layout/internal/LayoutFile.h\"", true},
        {"bridges/desktop/T.cpp", "#include \"engine/platform/sdl/internal/RuntimeLibrary.h\"", true},
        {"bench/U.cpp", "#include \"engine/layout/internal/SampleCache.h\"", true},
        {"engine/scene/V.cpp", "#include \"engine/render/internal/QuadBuilder.h\"", false},
        {"tools/sim/W.cpp", "#include \"engine/layout/CSLoader.h\"", false},
        {"bench/X.cpp", "#include \"tools/sim/SimArguments.h\"", false},
        {"game/drive/R.cpp", "#include \"tools/sim/SimLine.h\"", true},
        {"game/drive/S.cpp", "#include \"bridges/recording/RecordingHost.h\"", true},
        {"game/drive/T.cpp", "#include \"game/scenes/GamePlayScene.h\"", false},
        {"game/board/L.cpp", "#include <vector>", false},
        {"game/board/M.cpp", "#include <rapidjson/document.h>", false},
        {"game/board/N.cpp", "#include \"engine/base/Ref.h\"", false},
        {"engine/platform/sdl/O.cpp", "#include <SDL.h>", false},
        {"engine/base/P.cpp", "#include <sqlite3.h>", false},
        {"bridges/jni/Q.cpp", "#include <jni.h>", false},
        {"game/scenes/Y.cpp", "#include <emscripten.h>", true},
        {"engine/platform/sdl/Z.cpp", "#include <emscripten/html5.h>", true},
        {"engine/platform/web/a.cpp", "#include <emscripten.h>", false},
        {"engine/platform/web/b.cpp", "#include <SDL.h>", false},
    };
    for (const Case& c : cases) {
        // Each case needs an empty tree: a wrong file left by an earlier case would make an
        // allowed include look refused. write creates the folders again.
        fs::remove_all(_root);
        write(c.file, std::string("// a file\n") + c.include + "\n");
        const auto found = includeViolations(_root);
        EXPECT_EQ(!found.empty(), c.wrong) << c.file << ": " << c.include;
        // EXPECT_EQ lets the test go on after a failure, so found may be empty here and found[0]
        // must be guarded.
        if (c.wrong && !found.empty()) {
            // rfind with start 0 can match only at the very beginning, so this asks whether the
            // report starts with the file and line.
            EXPECT_EQ(found[0].rfind(std::string(c.file) + ":2: ", 0), 0u) << found[0];
        }
    }
}

// Each wrong include of the engine's and the game's floors and of the bridges and programs, with the reason the
// test must give; an empty reason is an include the rules allow.
TEST_F(IncludeRulesScratchTree, TheFloorsAndProgramsNameEachWrongInclude) {
    struct Case {
        const char* file;
        const char* include;
        // A part of the expected message, not the whole of it: "an engine-private header" also
        // matches the reason that goes on with "(internal/)".
        const char* why;
    };
    const Case cases[] = {
        // The engine's floors.
        {"engine/base/A.cpp", "#include \"engine/scene/Node.h\"", "engine's base floor reaches up to scene"},
        {"engine/base/B.cpp", "#include \"engine/render/Texture.h\"", "engine's base floor reaches up to render"},
        {"engine/render/C.cpp", "#include \"engine/scene/SpriteFrameCache.h\"", "engine's render floor reaches up to scene"},
        {"engine/render/D.cpp", "#include \"engine/audio/AudioEngine.h\"", "render and audio stand side by side"},
        {"engine/audio/E.cpp", "#include \"engine/render/Renderer.h\"", "audio and render stand side by side"},
        {"engine/scene/F.cpp", "#include \"engine/runtime/Director.h\"", "engine's scene floor reaches up to runtime"},
        {"engine/scene/G.h", "#include \"engine/runtime/Scheduler.h\"", "engine's scene floor reaches up to runtime"},
        {"engine/actions/H.cpp", "#include \"engine/runtime/EventDispatcher.h\"", "engine's actions floor reaches up to runtime"},
        {"engine/runtime/I.cpp", "#include \"engine/ui/Widget.h\"", "engine's runtime floor reaches up to ui"},
        {"engine/ui/J.cpp", "#include \"engine/layout/CSLoader.h\"", "engine's ui floor reaches up to layout"},
        {"engine/layout/K.cpp", "#include \"engine/platform/Platform.h\"", "engine's layout floor reaches up to platform"},
        {"engine/base/L.cpp", "#include \"engine/layout/internal/SampleCache.h\"", "engine's base floor reaches up to layout"},
        {"engine/gadgets/M.cpp", "#include \"engine/base/Ref.h\"", "a folder on no engine floor"},
        {"engine/runtime/N.cpp", "#include \"apps/desktop/ScriptDriver.h\"", "the engine includes the game, a bridge or a program"},
        {"engine/base/O.cpp", "#include \"bridges/recording/RecordingHost.h\"", "the engine includes the game, a bridge or a program"},
        {"engine/scene/P.cpp", "#include \"engine/actions/Action.h\"", "engine's scene floor reaches up to actions"},
        {"engine/actions/Q.cpp", "#include \"engine/scene/Node.h\"", ""},
        {"engine/scene/R.cpp", "#include \"engine/render/internal/QuadBuilder.h\"", ""},
        {"engine/runtime/S.cpp", "#include \"engine/scene/Scene.h\"", ""},
        {"engine/ui/T.cpp", "#include \"engine/runtime/Director.h\"", ""},
        {"engine/platform/sdl/U.cpp", "#include \"engine/runtime/HeadlessRunner.h\"", ""},
        {"engine/platform/linux/V.cpp", "#include \"engine/base/UserDefault.h\"", ""},
        // The game's floors.
        {"game/common/h.cpp", "#include \"game/progress/GameData.h\"", "game's common floor reaches up to progress"},
        {"game/progress/i.cpp", "#include \"game/pieces/CandySprite.h\"", "game's progress floor reaches up to pieces"},
        {"game/pieces/j.cpp", "#include \"game/board/Board.h\"", "game's pieces floor reaches up to board"},
        {"game/board/k.cpp", "#include \"game/scenes/bars/TargetBar.h\"", "game's board floor reaches up to scenes"},
        {"game/board/l.cpp", "#include \"game/ui/Popup.h\"", "game's board floor reaches up to ui"},
        {"game/ui/dialogs/m.cpp", "#include \"game/scenes/GamePlayScene.h\"", "game's ui floor reaches up to scenes"},
        {"game/scenes/n.cpp", "#include \"game/drive/HeadlessDriver.h\"", "game's scenes floor reaches up to drive"},
        {"game/flow/o.cpp", "#include \"game/board/Board.h\"", "a folder on no game floor"},
        {"game/scenes/map/p.cpp", "#include \"game/ui/dialogs/OpenLevelDialog.h\"", ""},
        {"game/board/q.cpp", "#include \"game/pieces/PieceBoard.h\"", ""},
        {"game/drive/r.cpp", "#include \"game/scenes/GamePlayScene.h\"", ""},
        {"game/pieces/s.cpp", "#include \"engine/scene/Sprite.h\"", ""},
        // The bridges and the programs.
        {"bridges/desktop/W.cpp", "#include \"apps/desktop/ScriptDriver.h\"", "a bridge includes a program"},
        {"bridges/recording/X.cpp", "#include <jni.h>", "JNI outside a jni/ folder"},
        {"bridges/recording/Y.cpp", "#include <SDL.h>", "SDL outside a desktop/ folder"},
        {"apps/jni/Z.cpp", "#include <SDL.h>", "SDL outside a desktop/ folder"},
        {"apps/desktop/a.cpp", "#include \"tools/sim/SimArguments.h\"", "includes a tool"},
        {"apps/desktop/b.cpp", "#include \"engine/layout/internal/LayoutFile.h\"", "an engine-private header"},
        {"game/progress/c.cpp", "#include \"apps/jni/JniGame.h\"", "not the engine, RapidJSON or the standard library"},
        {"apps/desktop/d.cpp", "#include \"bridges/desktop/DesktopHost.h\"", ""},
        {"apps/desktop/e.cpp", "#include <SDL.h>", ""},
        {"apps/jni/f.cpp", "#include <jni.h>", ""},
        {"apps/desktop/h.cpp", "#include <emscripten.h>", "emscripten outside a web/ folder"},
        {"engine/platform/linux/i.cpp", "#include <emscripten.h>", "emscripten outside a web/ folder"},
        {"apps/web/j.cpp", "#include <emscripten.h>", ""},
        {"bridges/desktop/g.cpp", "#include \"game/progress/HostBridge.h\"", ""},
    };
    for (const Case& c : cases) {
        fs::remove_all(_root);
        write(c.file, std::string("// a file\n") + c.include + "\n");
        const auto found = includeViolations(_root);
        if (!*c.why) {
            EXPECT_TRUE(found.empty()) << c.file << ": " << c.include << ": " << (found.empty() ? "" : found[0]);
            continue;
        }
        // ASSERT, because found[0] is read next; a failure therefore ends the remaining cases too.
        // Exactly one line is due, as the tree has one file with one include and breach gives a
        // single reason.
        ASSERT_EQ(found.size(), 1u) << c.file << ": " << c.include;
        EXPECT_EQ(found[0].rfind(std::string(c.file) + ":2: ", 0), 0u) << found[0];
        // For the first case the whole line is "engine/base/A.cpp:2: engine/scene/Node.h: the
        // engine's base floor reaches up to scene".
        EXPECT_NE(found[0].find(c.why), std::string::npos) << found[0];
    }
}
