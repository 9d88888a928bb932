// The layers' include rules, checked on the source tree: the include roots of the build stop one
// layer from reaching another's folder, but the system's libraries sit in /usr/include for every
// target, so only a look at the sources keeps SDL out of the game and the engine's core.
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

struct Include {
    std::string header;  // without the brackets or quotes
    bool angled;
    int line;
};

// The header of a line `#include <...>` or `#include "..."` (spaces allowed around the '#').
bool parseInclude(const std::string& text, std::string& header, bool& angled) {
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos || text[at] != '#') return false;
    at = text.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || text.compare(at, 7, "include") != 0) return false;
    at = text.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (text[at] != '<' && text[at] != '"')) return false;
    angled = text[at] == '<';
    const std::size_t end = text.find(angled ? '>' : '"', at + 1);
    if (end == std::string::npos) return false;
    header = text.substr(at + 1, end - at - 1);
    return true;
}

std::vector<Include> includesOf(const fs::path& file) {
    std::vector<Include> found;
    std::ifstream in(file);
    std::string text, header;
    bool angled = false;
    for (int line = 1; std::getline(in, text); ++line)
        if (parseInclude(text, header, angled)) found.push_back({header, angled, line});
    return found;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool isSdl(const Include& inc) {
    return inc.angled && (startsWith(inc.header, "SDL") || startsWith(inc.header, "SDL2/"));
}

bool inSdlFolder(const std::string& rel) {
    return rel.find("/sdl/") != std::string::npos;
}

// The engine's private headers sit in internal/ folders: only the engine (and its tests) use them.
bool isEngineInternal(const Include& inc) {
    return !inc.angled && startsWith(inc.header, "engine/") && inc.header.find("/internal/") != std::string::npos;
}

// Why the include breaks its layer's rule, or an empty string when it keeps it.
std::string breach(const std::string& rel, const Include& inc) {
    const std::string layer = rel.substr(0, rel.find('/'));
    // The benchmarks measure the tools' sessions as users run them, so they may include tools.
    if (!inc.angled && startsWith(inc.header, "tools/") && layer != "tools" && layer != "bench")
        return "includes a tool";
    if (layer != "engine" && isEngineInternal(inc)) return "an engine-private header (internal/)";
    if (layer == "engine") {
        if (!inc.angled && (startsWith(inc.header, "game/") || startsWith(inc.header, "host/")))
            return "the engine includes the game or a host";
        if (isSdl(inc) && !inSdlFolder(rel)) return "SDL outside an sdl/ folder";
    }
    if (layer == "game") {
        if (inc.angled) {
            if (startsWith(inc.header, "rapidjson/")) return "";
            if (!kStandardHeaders.count(inc.header)) return "not the engine, RapidJSON or the standard library";
            if (kStandardHeadersNotForTheGame.count(inc.header))
                return "files, the clock and threads go through the engine";
        } else if (!startsWith(inc.header, "game/") && !startsWith(inc.header, "engine/")) {
            return "not the engine, RapidJSON or the standard library";
        }
    }
    return "";
}

std::vector<std::string> includeViolations(const fs::path& root) {
    std::vector<std::string> found;
    for (const char* layer : {"engine", "game", "host", "tools", "bench"}) {
        if (!fs::exists(root / layer)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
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

class IncludeRulesScratchTree : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() /
                ("gleamora-layers-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_root);
    }
    void TearDown() override { fs::remove_all(_root); }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((_root / rel).parent_path());
        std::ofstream(_root / rel) << text;
    }
    fs::path _root;
};

}  // namespace

TEST(IncludeRules, TheSourceTreeKeepsThem) {
    const auto found = includeViolations(GLEAMORA_SOURCE_ROOT);
    std::string list;
    for (const auto& f : found) list += f + "\n";
    EXPECT_TRUE(found.empty()) << list;
}

TEST_F(IncludeRulesScratchTree, EveryWrongIncludeIsNamed) {
    struct Case {
        const char* file;
        const char* include;
        bool wrong;
    };
    const Case cases[] = {
        {"game/board/A.cpp", "#include <SDL2/SDL.h>", true},
        {"game/board/A.cpp", "#include <SDL.h>", true},
        {"game/flow/dialogs/B.cpp", "#include <sqlite3.h>", true},
        {"game/meta/C.cpp", "#include <pugixml.hpp>", true},
        {"game/meta/D.cpp", "#include \"tools/sim/SimSession.h\"", true},
        {"game/meta/E.cpp", "#include <jni.h>", true},
        {"game/meta/F.cpp", "#include <fstream>", true},
        {"game/meta/G.cpp", "#include \"host/desktop/DesktopHost.h\"", true},
        {"engine/core/H.cpp", "#include \"game/board/Board.h\"", true},
        {"engine/core/I.cpp", "#include <SDL.h>", true},
        {"engine/core/J.cpp", "#include \"tools/sim/SimSession.h\"", true},
        {"host/jni/K.cpp", "#include \"tools/sim/SimSession.h\"", true},
        {"game/board/R.cpp", "#include \"engine/render/internal/QuadBuilder.h\"", true},
        {"tools/sim/S.cpp", "#include \"engine/layout/internal/LayoutFile.h\"", true},
        {"host/desktop/T.cpp", "#include \"engine/platform/sdl/internal/RuntimeLibrary.h\"", true},
        {"bench/U.cpp", "#include \"engine/layout/internal/SampleCache.h\"", true},
        {"engine/scene/V.cpp", "#include \"engine/render/internal/QuadBuilder.h\"", false},
        {"tools/sim/W.cpp", "#include \"engine/layout/CSLoader.h\"", false},
        {"bench/X.cpp", "#include \"tools/sim/SimSession.h\"", false},
        {"game/board/L.cpp", "#include <vector>", false},
        {"game/board/M.cpp", "#include <rapidjson/document.h>", false},
        {"game/board/N.cpp", "#include \"engine/base/Ref.h\"", false},
        {"engine/render/sdl/O.cpp", "#include <SDL.h>", false},
        {"engine/core/P.cpp", "#include <sqlite3.h>", false},
        {"host/jni/Q.cpp", "#include <jni.h>", false},
    };
    for (const Case& c : cases) {
        fs::remove_all(_root);
        write(c.file, std::string("// a file\n") + c.include + "\n");
        const auto found = includeViolations(_root);
        EXPECT_EQ(!found.empty(), c.wrong) << c.file << ": " << c.include;
        if (c.wrong && !found.empty()) {
            EXPECT_EQ(found[0].rfind(std::string(c.file) + ":2: ", 0), 0u) << found[0];
        }
    }
}
