// What the user-facing benchmarks share: the shipped level file, the fixed taps they play, a
// clock, child processes, and the line that prints a figure as a ratio to its goal.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace bench {

/// Forty taps spread over the largest board (rows 0..9, columns 0..8), the same for every level
/// and every benchmark: some hit groups, some miss, as a player's would.
inline std::vector<std::pair<int, int>> fixedTaps() {
    std::vector<std::pair<int, int>> taps;
    unsigned long state = 1;
    for (int i = 0; i < 40; ++i) {
        state = (state * 1103515245UL + 12345UL) % 2147483648UL;
        taps.emplace_back(static_cast<int>((state / 65536) % 10), static_cast<int>((state / 16) % 9));
    }
    return taps;
}

inline std::string tapsText(const std::vector<std::pair<int, int>>& taps) {
    std::string text;
    for (const auto& [row, column] : taps) text += std::to_string(row) + "," + std::to_string(column) + " ";
    return text;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

/// The level file the game ships, whatever it holds today.
inline std::string shippedLevelsPath() { return std::string(GLEAMORA_AUTHORED_CONTENT) + "/level/levels.json"; }

inline double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Starts `argv` with its output thrown away and `env` ("NAME=value") added to its environment;
/// its process id, or -1.
inline pid_t spawnQuiet(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    if (FILE* null = std::fopen("/dev/null", "w")) {
        ::dup2(fileno(null), 1);
        ::dup2(fileno(null), 2);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
}

/// Runs `argv` with stdout captured (stderr to /dev/null); returns its exit status, or -1.
inline int runCapture(const std::vector<std::string>& argv, std::string& out) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        if (FILE* null = std::fopen("/dev/null", "w")) ::dup2(fileno(null), 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    out.clear();
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The value at fraction `q` (0..1) of the sorted samples (nearest rank).
inline double quantile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    std::size_t rank = static_cast<std::size_t>(q * static_cast<double>(samples.size()) + 0.999999);
    rank = std::min(std::max<std::size_t>(rank, 1), samples.size());
    return samples[rank - 1];
}

/// One line per figure: its value, its goal and the ratio of the two, oriented so that a ratio of
/// 1 or more always means the goal is met.
inline bool report(const std::string& what, double value, const std::string& unit, double goal, bool higherIsBetter) {
    const double ratio = higherIsBetter ? value / goal : (value > 0 ? goal / value : 1e9);
    const bool met = ratio >= 1;
    std::printf("%-58s %10.2f %-4s goal %s%g %-4s ratio %5.2f  %s\n", what.c_str(), value, unit.c_str(),
                higherIsBetter ? ">= " : "<= ", goal, unit.c_str(), ratio, met ? "met" : "NOT MET");
    std::fflush(stdout);
    return met;
}

}  // namespace bench
