// bench-links: engine
// Start-up as a player meets it: gleamora-board with a 1500-level file, from the process start
// until its first frame is drawn and it has exited (so the figure is an upper bound), headless
// (the null renderer) and offscreen (the SDL software renderer, every sheet decoded, the frame
// written as a PNG).
#include "bench/BenchGoal.h"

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

}  // namespace

int main() {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/gleamora-bench-start-XXXXXX";
    if (!::mkdtemp(&dir[0])) return 1;
    if (!writeLevelFile(dir + "/content")) {
        std::fprintf(stderr, "bench_startup: cannot build a 1500-level file from %s\n", bench::shippedLevelsPath().c_str());
        return 1;
    }
    std::printf("start-up of gleamora-board with a 1500-level file (%.1f MB)\n",
                static_cast<double>(std::filesystem::file_size(dir + "/content/level/levels.json")) / 1e6);
    const std::vector<std::string> common = {GLEAMORA_BOARD_BINARY,        "--content",
                                             dir + "/content",             "--content",
                                             GLEAMORA_AUTHORED_CONTENT,    "--content",
                                             GLEAMORA_GENERATED_CONTENT,   "--save",
                                             dir + "/save.db",             "--frames",
                                             "1"};
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    struct Mode {
        const char* name;
        std::vector<std::string> extra;
    };
    const Mode modes[] = {{"headless", {"--headless"}}, {"offscreen", {"--screenshot", dir + "/first.png"}}};
    for (const Mode& mode : modes) {
        std::vector<std::string> argv = common;
        argv.insert(argv.end(), mode.extra.begin(), mode.extra.end());
        std::vector<double> times;
        for (int i = 0; i < 12; ++i) {
            std::string out;
            const double begin = bench::now();
            const int status = bench::runCapture(argv, out);
            const double ms = 1000 * (bench::now() - begin);
            if (status != 0) {
                std::fprintf(stderr, "bench_startup: gleamora-board (%s) exited with %d\n", mode.name, status);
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
