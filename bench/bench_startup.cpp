// bench-links: engine
// Start-up as a player meets it, with a 1500-level file, from the process start until its first
// frame is drawn: gleamora-board headless (the null renderer; there the figure runs to the
// process's end, an upper bound) and offscreen (the SDL software renderer), and the game itself,
// gleamora, offscreen to its start scene's first frame. Offscreen, the frame is done when the
// screenshot file is created, which the programs do before they encode the PNG. First it times
// PngDecoder on every generated PNG, the pixels most of a start waits for.
#include "bench/BenchGoal.h"
#include "engine/render/PngDecoder.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The shipped levels repeated to 1500, the most a level file holds, in a content folder that is
// searched before the real ones.
bool writeLevelFile(const std::string& folder) {
    std::string text = bench::readFile(bench::shippedLevelsPath());
    const std::size_t open = text.find('[', text.find("\"levels\""));
    const std::size_t close = text.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close <= open) return false;
    // Split the array into its top-level objects by brace depth (level files hold no braces in
    // strings).
    std::vector<std::string> levels;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (text[i] == '{' && depth++ == 0) start = i;
        if (text[i] == '}' && --depth == 0) levels.push_back(text.substr(start, i - start + 1));
    }
    if (levels.empty()) return false;
    std::filesystem::create_directories(folder + "/level");
    std::ofstream out(folder + "/level/levels.json", std::ios::binary);
    out << text.substr(0, open + 1);
    for (int i = 0; i < 1500; ++i) out << (i ? ",\n" : "\n") << levels[static_cast<std::size_t>(i) % levels.size()];
    out << "\n" << text.substr(close);
    return static_cast<bool>(out);
}

// Runs `argv` (output thrown away) and gives the time from its start to its end, or, with a
// `watchFolder`, to the moment a file is created in it (the screenshot: the first frame is done).
int timedRun(const std::vector<std::string>& argv, const std::string& watchFolder, double& ms) {
    const int watch = watchFolder.empty() ? -1 : ::inotify_init1(IN_CLOEXEC);
    if (watch >= 0) ::inotify_add_watch(watch, watchFolder.c_str(), IN_CREATE);
    const double begin = bench::now();
    const pid_t pid = bench::spawnQuiet(argv);
    if (pid < 0) return -1;
    double created = -1;
    if (watch >= 0) {
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, 10000) == 1) created = bench::now();
        ::close(watch);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    ms = 1000 * ((created >= 0 ? created : bench::now()) - begin);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Decodes every PNG under `folder` that PngDecoder takes, in the texture's byte order, and prints
// the best of a few decodes of each (the least disturbed by other processes) and their sum.
bool timeDecodes(const std::string& folder) {
    std::vector<std::filesystem::path> pngs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".png") pngs.push_back(entry.path());
    std::sort(pngs.begin(), pngs.end());
    double totalMs = 0, totalPixels = 0, totalBytes = 0;
    std::printf("PngDecoder on the PNGs of %s (best of 5 decodes each)\n", folder.c_str());
    for (const auto& path : pngs) {
        const std::string bytes = bench::readFile(path.string());
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        int w = 0, h = 0;
        if (!engine::PngDecoder::accepts(data, bytes.size(), w, h)) {
            std::printf("  %-40s not 8-bit RGBA: left to the general decoder\n", path.filename().c_str());
            continue;
        }
        std::vector<uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
            const double begin = bench::now();
            std::string why;
            if (!engine::PngDecoder::decode(data, bytes.size(), pixels.data(), w * 4, engine::PngDecoder::Order::BGRA,
                                            &why)) {
                std::fprintf(stderr, "bench_startup: %s does not decode: %s\n", path.c_str(), why.c_str());
                return false;
            }
            best = std::min(best, 1000 * (bench::now() - begin));
        }
        std::printf("  %-40s %5d x %-5d %8.1f kB %7.2f ms\n", path.filename().c_str(), w, h, double(bytes.size()) / 1e3,
                    best);
        totalMs += best;
        totalPixels += double(w) * h;
        totalBytes += double(bytes.size());
    }
    std::printf("  all: %.2f Mpx, %.1f MB, %.1f ms of one processor\n", totalPixels / 1e6, totalBytes / 1e6, totalMs);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Another build's programs, and another generated content tree, may be named, to compare:
    //   bench_startup OTHER/gleamora-board [OTHER/gleamora [OTHER/content]]
    const std::string board = argc > 1 ? argv[1] : GLEAMORA_BOARD_BINARY;
    const std::string game = argc > 2 ? argv[2] : GLEAMORA_GAME_BINARY;
    const std::string generated = argc > 3 ? argv[3] : GLEAMORA_GENERATED_CONTENT;
    if (!timeDecodes(generated)) return 1;
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/gleamora-bench-start-XXXXXX";
    if (!::mkdtemp(&dir[0])) return 1;
    if (!writeLevelFile(dir + "/content")) {
        std::fprintf(stderr, "bench_startup: cannot build a 1500-level file from %s\n", bench::shippedLevelsPath().c_str());
        return 1;
    }
    std::printf("start-up of %s with a 1500-level file (%.1f MB)\n", board.c_str(),
                static_cast<double>(std::filesystem::file_size(dir + "/content/level/levels.json")) / 1e6);
    const std::vector<std::string> common = {board,        "--content",
                                             dir + "/content",             "--content",
                                             GLEAMORA_AUTHORED_CONTENT,    "--content",
                                             generated,                    "--save",
                                             dir + "/save.db",             "--frames",
                                             "1"};
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    struct Mode {
        const char* name;
        std::vector<std::string> extra;
        bool game = false;
    };
    const Mode modes[] = {{"headless", {"--headless"}},
                          {"offscreen", {"--screenshot", dir + "/shot/first.png"}},
                          {"game offscreen", {"--screenshot", dir + "/shot/first.png"}, true}};
    for (const Mode& mode : modes) {
        std::vector<std::string> argv = common;
        if (mode.game) argv[0] = game;
        argv.insert(argv.end(), mode.extra.begin(), mode.extra.end());
        std::vector<double> times;
        const bool shot = mode.extra.size() == 2;
        for (int i = 0; i < 12; ++i) {
            std::filesystem::remove_all(dir + "/shot");
            std::filesystem::create_directories(dir + "/shot");  // holds the screenshot alone
            double ms = 0;
            const int status = timedRun(argv, shot ? dir + "/shot" : "", ms);
            if (status != 0) {
                std::fprintf(stderr, "bench_startup: %s (%s) exited with %d\n", argv[0].c_str(), mode.name, status);
                return 1;
            }
            if (i > 0) times.push_back(ms);  // the first run warms the file cache and makes the save
        }
        std::printf("  %s: median %.1f ms, best %.1f ms, worst %.1f ms of %zu runs\n", mode.name,
                    bench::quantile(times, 0.5), bench::quantile(times, 0), bench::quantile(times, 1.0), times.size());
        bench::report(std::string("start-up to first frame, ") + mode.name + ", median (ms)", bench::quantile(times, 0.5),
                      "ms", 100, false);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
