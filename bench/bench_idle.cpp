// bench-links: engine PkgConfig::SDL2
// The game's window at rest, as a laptop on battery meets it: `gleamora` in a window on an Xvfb
// display of its own (no GPU: the renderer the game picks there, OpenGL on the CPU or SDL's
// software one), its process's CPU time sampled over 15 s on the start scene, the map, level 1's
// start dialog and level 1 itself, reached by clicks sent through XTest. Without Xvfb
// (`scripts/deps.sh bench` installs it) it says so and measures nothing.
#include "bench/BenchGoal.h"

#include <SDL.h>

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 384, kHeight = 678;  // half the design size: a design point is two pixels
constexpr double kSampleSeconds = 15;
constexpr double kGoalPercent = 2;
// The peers of this game's kind (swell-foop, klickety) hold 111-136 MB in the same window: about
// 130 MB, and the goal is to stay within a fifth of that.
constexpr double kGoalMegabytes = 156;

void stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        ::usleep(20000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

/// User plus system time of the process so far, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

/// Percent of one core the process spent over `seconds` from now.
double sampleCpu(pid_t pid, double seconds) {
    const double t0 = bench::now(), c0 = cpuSeconds(pid);
    ::usleep(static_cast<useconds_t>(seconds * 1e6));
    const double t1 = bench::now(), c1 = cpuSeconds(pid);
    if (c0 < 0 || c1 < 0) return -1;
    return 100 * (c1 - c0) / (t1 - t0);
}

/// The process's resident size in MB (VmRSS), or -1.
double residentMegabytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // in kB
    return -1;
}

/// Clicks on the display through XTest, loaded at run time (the build needs no X headers).
class Clicker {
public:
    explicit Clicker(const std::string& display) {
        _x11 = ::dlopen("libX11.so.6", RTLD_NOW);
        _xtst = ::dlopen("libXtst.so.6", RTLD_NOW);
        if (!_x11 || !_xtst) return;
        auto open = reinterpret_cast<void* (*)(const char*)>(::dlsym(_x11, "XOpenDisplay"));
        _flush = reinterpret_cast<int (*)(void*)>(::dlsym(_x11, "XFlush"));
        _closeDisplay = reinterpret_cast<int (*)(void*)>(::dlsym(_x11, "XCloseDisplay"));
        _motion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(::dlsym(_xtst, "XTestFakeMotionEvent"));
        _button = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(::dlsym(_xtst, "XTestFakeButtonEvent"));
        if (open && _flush && _closeDisplay && _motion && _button) _display = open(display.c_str());
    }
    ~Clicker() {
        if (_display) _closeDisplay(_display);
    }
    bool ok() const { return _display != nullptr; }
    /// A click at design point (x, y up): the window sits at the screen's corner, as large as it.
    void click(double x, double y) {
        const int px = static_cast<int>(x * kWidth / 768), py = static_cast<int>((1356 - y) * kHeight / 1356);
        _motion(_display, 0, px, py, 0);
        _flush(_display);
        ::usleep(50000);
        _button(_display, 1, 1, 0);
        _flush(_display);
        ::usleep(80000);
        _button(_display, 1, 0, 0);
        _flush(_display);
    }

private:
    void* _x11 = nullptr;
    void* _xtst = nullptr;
    void* _display = nullptr;
    int (*_flush)(void*) = nullptr;
    int (*_closeDisplay)(void*) = nullptr;
    int (*_motion)(void*, int, int, int, unsigned long) = nullptr;
    int (*_button)(void*, unsigned, int, unsigned long) = nullptr;
};

/// Starts Xvfb on a free display with a screen the window's size; its number, or -1.
int startXvfb(const std::string& xvfb, pid_t& pid) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (FILE* null = std::fopen("/dev/null", "w")) ::dup2(fileno(null), 2);
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
        ::execl(xvfb.c_str(), xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    return number.empty() ? -1 : std::atoi(number.c_str());
}

/// What SDL picks on that display for an accelerated renderer, as the game asks for one.
std::string rendererName(const std::string& display) {
    ::setenv("DISPLAY", display.c_str(), 1);
    std::string name = "none";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return name;
    if (SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN)) {
        SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
        SDL_RendererInfo info{};
        if (r && SDL_GetRendererInfo(r, &info) == 0) name = info.name;
        if (r) SDL_DestroyRenderer(r);
        SDL_DestroyWindow(w);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string binary = argc > 1 ? argv[1] : GLEAMORA_GAME_BINARY;
    std::string xvfb;
    for (const char* candidate : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
        if (::access(candidate, X_OK) == 0) xvfb = candidate;
    if (xvfb.empty()) {
        std::printf("bench_idle: no Xvfb (scripts/deps.sh bench installs it): the window at rest is not measured\n");
        return 0;
    }
    pid_t server = -1;
    const int number = startXvfb(xvfb, server);
    if (number < 0) {
        std::printf("bench_idle: Xvfb did not start\n");
        stop(server);
        return 1;
    }
    const std::string display = ":" + std::to_string(number);
    const fs::path folder = fs::temp_directory_path() / ("gleamora-bench-idle-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::printf("bench_idle: %s in a %dx%d window on Xvfb %s, renderer %s\n", binary.c_str(), kWidth, kHeight,
                display.c_str(), rendererName(display).c_str());
    auto clicker = std::make_unique<Clicker>(display);
    if (!clicker->ok()) {
        std::printf("bench_idle: cannot send clicks (libX11/libXtst)\n");
        stop(server);
        return 1;
    }
    bool ok = true;
    // One game in a new save with `content` searched first; `play` clicks and measures in it.
    auto game = [&](const std::string& content, const std::function<void(pid_t)>& play) {
        fs::remove_all(folder / "state");
        fs::remove(folder / "save.db");
        std::vector<std::string> argv = {binary, "--save", (folder / "save.db").string(), "--size",
                                         std::to_string(kWidth) + "x" + std::to_string(kHeight)};
        if (!content.empty()) argv.insert(argv.end(), {"--content", content});
        const pid_t pid = bench::spawnQuiet(argv, {"DISPLAY=" + display, "XDG_STATE_HOME=" + (folder / "state").string(),
                                                   "XDG_DATA_HOME=" + (folder / "data").string()});
        play(pid);
        // The play scene reports the level's start to the events log: the clicks did land.
        const std::string events = bench::readFile((folder / "state" / "gleamora" / "events.jsonl").string());
        if (events.find("start") == std::string::npos) {
            std::printf("bench_idle: level 1 did not start (no start event): the clicks missed\n");
            ok = false;
        }
        stop(pid);
    };
    auto place = [&](pid_t pid, const char* what, double settleSeconds) {
        ::usleep(static_cast<useconds_t>(settleSeconds * 1e6));
        const double percent = sampleCpu(pid, kSampleSeconds);
        if (percent < 0) {
            std::printf("bench_idle: the game is gone (%s)\n", what);
            ok = false;
            return;
        }
        bench::report(std::string("window at rest, ") + what + ", CPU of one core", percent, "%", kGoalPercent, false);
        bench::report(std::string("window at rest, ") + what + ", resident memory", residentMegabytes(pid), "MB",
                      kGoalMegabytes, false);
    };
    // Where the buttons stand in a new save (design points): the start scene's play button, level
    // 1 on the map, the start dialog's play button.
    auto toLevel = [&](pid_t pid, bool measure) {
        if (measure) place(pid, "start scene", 4);
        else ::usleep(4000000);
        clicker->click(384, 430);
        if (measure) place(pid, "map", 3);
        else ::usleep(3000000);
        clicker->click(450.5, 424);
        if (measure) place(pid, "level 1's start dialog", 3);
        else ::usleep(3000000);
        clicker->click(384, 398);
    };
    game("", [&](pid_t pid) {
        toLevel(pid, true);
        place(pid, "level 1", 5);
    });
    // A level whose colour cube (the middle cell) lies beside a rocket: the heaviest kind of turn.
    game(std::string(GLEAMORA_TEST_FIXTURES) + "/big-turn", [&](pid_t pid) {
        toLevel(pid, false);
        place(pid, "a level before a big turn", 5);
        clicker->click(384, 678);
        place(pid, "the level after the turn (cube and rocket)", 8);
    });
    clicker.reset();  // before the server goes: Xlib ends a process whose display is lost
    stop(server);
    std::error_code error;
    fs::remove_all(folder, error);
    return ok ? 0 : 1;
}
