// Running gleamora-sim as its users do: a command line in, the lines it prints and its exit code out.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace simtest {

struct SimRun {
    int exitCode = -1;
    std::vector<std::string> lines;
};

// Runs the tool with `arguments` (already quoted for the shell); stderr is dropped.
inline SimRun sim(const std::string& arguments) {
    SimRun run;
    const std::string command = std::string("\"") + GLEAMORA_SIM + "\" " + arguments + " 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return run;
    std::string line;
    std::array<char, 4096> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), out)) {
        line += chunk.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            run.lines.push_back(line);
            line.clear();
        }
    }
    const int status = ::pclose(out);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline rapidjson::Document parse(const std::string& line) {
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    return doc;
}

}  // namespace simtest
