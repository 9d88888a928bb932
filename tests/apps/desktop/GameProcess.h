// The desktop game run as a process by the tests: its standard output line by line, its exit
// status and what it said on standard error.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace apptest {

struct GameRun {
    int status = -1;
    std::vector<std::string> lines;  ///< standard output, line by line
    std::string errors;
};

/// Runs the game with `flags` (a shell's words), its standard error into `errorsFile`.
inline GameRun runGame(const std::string& flags, const std::string& errorsFile) {
    const std::string command = std::string(GLEAMORA_GAME) + " " + flags + " 2>" + errorsFile;
    GameRun run;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        run.lines.push_back(line);
    }
    const int status = ::pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errorsFile);
    run.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

}  // namespace apptest
