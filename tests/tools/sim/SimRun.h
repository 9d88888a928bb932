// Running gleamora-sim as its users do: a command line in, the lines it prints and its exit code out.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <array>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace simtest {

struct SimRun {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::vector<std::string> errors;  ///< the lines written to stderr
};

// Runs the tool with `arguments` (already quoted for the shell); stderr is kept apart.
inline SimRun sim(const std::string& arguments) {
    SimRun run;
    char errorFile[] = "/tmp/gleamora-sim-stderr-XXXXXX";
    const int fd = ::mkstemp(errorFile);
    if (fd < 0) return run;
    ::close(fd);
    const std::string command =
        std::string("\"") + GLEAMORA_SIM + "\" " + arguments + " 2>\"" + errorFile + "\"";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) {
        std::remove(errorFile);
        return run;
    }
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
    if (FILE* errors = std::fopen(errorFile, "r")) {
        while (std::fgets(chunk.data(), chunk.size(), errors)) {
            std::string text = chunk.data();
            if (!text.empty() && text.back() == '\n') text.pop_back();
            run.errors.push_back(text);
        }
        std::fclose(errors);
    }
    std::remove(errorFile);
    return run;
}

inline rapidjson::Document parse(const std::string& line) {
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    return doc;
}

}  // namespace simtest
