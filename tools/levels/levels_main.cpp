// gleamora-levels: the level designer's checker. "check FILE" reads a level file as the game does and
// prints every fault and warning, one line each (docs/level-design.md); only faults fail it.
#include "game/board/LevelManager.h"
#include "tools/levels/LevelChecker.h"
#include "tools/levels/ToolSetup.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

namespace {
// Runs one check of a level file and turns the outcome into an exit status. The arguments are
// parsed, the file is read as text and loaded into the checker, and each of these stages returns
// early with its own message, so the check runs only on a file that loaded. Problem lines go to
// stdout and the closing count to stderr, which lets a caller pipe the list alone. Warnings by
// themselves still end with status 0.
constexpr int kExitProblems = 1;
constexpr int kExitUnreadable = 2;
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks Gleamora level files (docs/level-design.md)."};
    app.require_subcommand(1);
    CLI::App* check = app.add_subcommand("check", "report every fault of a level file, one line each");
    std::string file;
    bool noPlay = false;
    check->add_option("FILE", file, "the level file")->required();
    check->add_flag("--no-play", noPlay, "skip starting each level to look at its opening board");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
        // would end with status 2.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "gleamora-levels: " << e.what() << "\n";
        return kExitUnreadable;
    }

    std::string text;
    if (!readTextFile(file, text)) {
        std::cerr << "gleamora-levels: cannot read \"" << file << "\"\n";
        return kExitUnreadable;
    }
    LevelChecker checker;
    std::string error;
    if (!checker.load(text, file, &error)) {
        std::cerr << "gleamora-levels: " << error << "\n";
        return kExitUnreadable;
    }
    useBuiltInContent();
    std::vector<LevelProblem> problems;
    {
        // The inner block ends both objects before any result is reported, while the list of
        // problems outlives them.
        ToolStore store("levels");
        QuietStderr quiet;
        problems = checker.check(!noPlay);
    }
    size_t faults = 0, warnings = 0;
    for (const LevelProblem& p : problems) {
        std::printf("%s\n", p.line().c_str());
        ++(p.warning ? warnings : faults);
    }
    // stdout is buffered when it goes to a pipe or a file, so the flush keeps the list ahead of
    // the summary on stderr.
    std::fflush(stdout);
    const std::string warned =
        warnings == 0 ? "" : " (" + std::to_string(warnings) + " warning" + (warnings == 1 ? "" : "s") + ")";
    if (faults > 0) {
        std::fprintf(stderr, "gleamora-levels: %zu problem%s in %d levels of \"%s\"%s\n", faults, faults == 1 ? "" : "s",
                     checker.catalogue().getLevelCount(), file.c_str(), warned.c_str());
        return kExitProblems;
    }
    std::fprintf(stderr, "gleamora-levels: %d levels of \"%s\" are fine%s\n", checker.catalogue().getLevelCount(),
                 file.c_str(), warned.c_str());
    return 0;
}
