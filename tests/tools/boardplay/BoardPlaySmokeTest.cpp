// gleamora-board offscreen: a level's board drawn over the background, and a level that is not
// there refused with a message.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

int runBoard(const std::string& arguments) {
    const std::string save = std::string(GLEAMORA_TEST_OUTPUT) + "/boardplay-save.db";
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_STATE_HOME=\"") + GLEAMORA_TEST_OUTPUT +
                                "/boardplay-state\" \"" + GLEAMORA_BOARD +
                                "\" --save \"" + save + "\" " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((save + suffix).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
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
    const std::string events = std::string(GLEAMORA_TEST_OUTPUT) + "/boardplay-state/gleamora/events.jsonl";
    std::remove(events.c_str());
    ASSERT_EQ(runBoard("--headless --frames 5 --level 2"), 0);
    std::ifstream in(events);
    std::string line;
    ASSERT_TRUE(std::getline(in, line)) << "no " << events;
    EXPECT_NE(line.find(R"("level":2,"event":"start","code":0})"), std::string::npos) << line;
    EXPECT_FALSE(std::getline(in, line)) << "one level, one start";
}

TEST(BoardPlay, ALevelThatIsNotThereIsRefused) {
    const std::string shot = std::string(GLEAMORA_TEST_OUTPUT) + "/boardplay-missing.png";
    std::remove(shot.c_str());
    EXPECT_EQ(runBoard("--screenshot \"" + shot + "\" --frames 5 --level 9999"), 1);
    std::FILE* file = std::fopen(shot.c_str(), "rb");
    EXPECT_EQ(file, nullptr) << "no picture for a level that is not there";
    if (file) std::fclose(file);
}

}  // namespace
