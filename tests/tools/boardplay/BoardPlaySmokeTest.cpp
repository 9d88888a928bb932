// gleamora-board offscreen: a level's board drawn over the background, and a level that is not
// there refused with a message.
#include "engine/platform/sdl/internal/ImageLibrary.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the board player; what it writes on stderr goes into `errors` when one is given. Its state
// folder (the analytics file) is `stateHome`, by default one shared by the runs that do not look.
int runBoard(const std::string& arguments, std::string* errors = nullptr,
             const std::string& stateHome = std::string(GLEAMORA_TEST_OUTPUT) + "/boardplay-state") {
    // ctest runs the cases side by side: every run has files of its own.
    static int runs = 0;
    const std::string own = std::to_string(::getpid()) + "-" + std::to_string(++runs);
    const std::string save = std::string(GLEAMORA_TEST_OUTPUT) + "/boardplay-save-" + own + ".db";
    const std::string errorFile = std::string(GLEAMORA_TEST_OUTPUT) + "/boardplay-stderr-" + own + ".txt";
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_STATE_HOME=\"" + stateHome + "\" \"" +
                                GLEAMORA_BOARD + "\" --save \"" + save + "\" " + arguments + " 2>\"" + errorFile + "\"";
    const int status = std::system(command.c_str());
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((save + suffix).c_str());
    if (errors) {
        std::ifstream in(errorFile);
        std::ostringstream all;
        all << in.rdbuf();
        *errors = all.str();
    }
    std::remove(errorFile.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool fileExists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file) std::fclose(file);
    return file != nullptr;
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// The mean colour of the size x size square centred on (x, y).
Rgb meanColour(SDL_Surface* image, int x, int y, int size) {
    Rgb sum;
    const auto* pixels = static_cast<const Uint8*>(image->pixels);
    for (int py = y - size / 2; py < y + size / 2; ++py)
        for (int px = x - size / 2; px < x + size / 2; ++px) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(*reinterpret_cast<const Uint32*>(pixels + py * image->pitch + px * 4), image->format, &r, &g,
                        &b, &a);
            sum.r += r;
            sum.g += g;
            sum.b += b;
        }
    const double n = static_cast<double>(size) * size;
    return {sum.r / n, sum.g / n, sum.b / n};
}

TEST(BoardPlay, ScreenshotShowsTheBoardOverTheBackground) {
    const std::string shot = std::string(GLEAMORA_TEST_OUTPUT) + "/boardplay-level3.png";
    std::remove(shot.c_str());
    ASSERT_EQ(runBoard("--screenshot \"" + shot + "\" --frames 200 --level 3 --seed 3"), 0);
    const engine::ImageFunctions* img = engine::ImageLibrary::get();
    ASSERT_NE(img, nullptr);
    SDL_Surface* loaded = img->Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << SDL_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    // The default window is 384 x 678: level 3's board is centred at about (192, 315) and leaves
    // a strip of bare background at the left edge of the same height.
    ASSERT_EQ(image->w, 384);
    ASSERT_EQ(image->h, 678);
    const Rgb board = meanColour(image, 192, 315, 40);
    const Rgb background = meanColour(image, 14, 315, 20);
    SDL_FreeSurface(image);
    const double difference =
        std::abs(board.r - background.r) + std::abs(board.g - background.g) + std::abs(board.b - background.b);
    EXPECT_GT(difference, 60) << "board " << board.r << "," << board.g << "," << board.b << " background "
                              << background.r << "," << background.g << "," << background.b;
}

TEST(BoardPlay, TheDesktopHostKeepsTheLevelStart) {
    // A state folder of its own: the other cases run beside it and log their own starts.
    const std::string state = std::string(GLEAMORA_TEST_OUTPUT) + "/boardplay-state-levelstart";
    const std::string events = state + "/gleamora/events.jsonl";
    std::remove(events.c_str());
    ASSERT_EQ(runBoard("--headless --frames 5 --level 2", nullptr, state), 0);
    std::ifstream in(events);
    std::string line;
    ASSERT_TRUE(std::getline(in, line)) << "no " << events;
    EXPECT_NE(line.find(R"("level":2,"event":"start","code":0})"), std::string::npos) << line;
    EXPECT_FALSE(std::getline(in, line)) << "one level, one start";
}

// A level the file does not have, or no number at all, is a bad flag: one line that says which
// numbers there are, exit status 2, and no picture.
TEST(BoardPlay, ALevelThatIsNotThereIsRefused) {
    const std::string shot = std::string(GLEAMORA_TEST_OUTPUT) + "/boardplay-missing.png";
    for (const char* level : {"9999", "0", "abc", "-2", "1e3"}) {
        std::remove(shot.c_str());
        std::string errors;
        EXPECT_EQ(runBoard("--screenshot \"" + shot + "\" --frames 5 --level " + level, &errors), 2) << level;
        EXPECT_FALSE(fileExists(shot)) << "no picture for level " << level;
        EXPECT_EQ(errors.rfind(std::string("gleamora-board: --level ") + level + ": level must be a whole number from 1 to ",
                               0),
                  0u)
            << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

// --headless with --screenshot still draws the picture (offscreen needs no window).
TEST(BoardPlay, HeadlessScreenshotIsWritten) {
    const std::string shot = std::string(GLEAMORA_TEST_OUTPUT) + "/boardplay-headless.png";
    std::remove(shot.c_str());
    ASSERT_EQ(runBoard("--headless --screenshot \"" + shot + "\" --frames 3 --level 1"), 0);
    EXPECT_TRUE(fileExists(shot));
    std::remove(shot.c_str());
}

// A full-screen landscape window: the board keeps its proportions in a frame in the middle, and
// the bars beside it are one plain colour.
TEST(BoardPlay, LandscapeWindowIsLetterboxed) {
    const std::string shot = std::string(GLEAMORA_TEST_OUTPUT) + "/boardplay-landscape.png";
    std::remove(shot.c_str());
    ASSERT_EQ(runBoard("--size 1920x1080 --screenshot \"" + shot + "\" --frames 200 --level 1"), 0);
    const engine::ImageFunctions* img = engine::ImageLibrary::get();
    ASSERT_NE(img, nullptr);
    SDL_Surface* loaded = img->Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << SDL_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->w, 1920);
    ASSERT_EQ(image->h, 1080);
    // The bars are one plain colour from top to bottom; the frame between them shows the
    // backdrop, whose colour runs from top to bottom.
    const Rgb corner = meanColour(image, 20, 20, 20);
    double barSpread = 0, frameLow = 1e9, frameHigh = -1e9;
    for (int y = 20; y < 1060; y += 40) {
        for (const int x : {20, 300, 630, 1290, 1620, 1900}) {
            const Rgb bar = meanColour(image, x, y, 16);
            barSpread = std::max(barSpread, std::abs(bar.r - corner.r) + std::abs(bar.g - corner.g) +
                                                std::abs(bar.b - corner.b));
        }
        const Rgb frame = meanColour(image, 664, y, 8);  // just inside the frame's left edge
        frameLow = std::min(frameLow, frame.g);
        frameHigh = std::max(frameHigh, frame.g);
    }
    SDL_FreeSurface(image);
    EXPECT_LT(barSpread, 1.0) << "the bars are plain";
    EXPECT_GT(frameHigh - frameLow, 15) << "the frame shows the backdrop";
    std::remove(shot.c_str());
}

}  // namespace
