// A level played in the window (SDL's dummy video driver, the runner's own loop, clicks pushed as
// SDL events at chosen frames, a long wait before every other tap so hints blink), recorded on its
// win line in events.jsonl, then replayed headless from that line to the same end.
#include "bridges/desktop/DesktopHost.h"
#include "bridges/recording/RecordingHost.h"
#include "engine/base/Sha256.h"
#include "engine/platform/sdl/DesktopRunner.h"
#include "game/drive/LevelRecorder.h"
#include "game/drive/LevelReplay.h"
#include "tests/game/scenes/PlayFlowSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace flowtest;

namespace {

engine::Director* director() { return engine::Director::getInstance(); }

/// What the end of a level shows: the frame, the score, the moves left and every cell's piece.
struct End {
    long frame = -1;
    int score = 0;
    int moves = 0;
    std::vector<int> board;
};

End endOf(long frame) {
    End end;
    end.frame = frame;
    GamePlayScene* play = GamePlayScene::_instance;
    end.score = play->_targetBar->_score;
    end.moves = play->_level->mMovesLeft;
    for (int r = 0; r < play->_board->_rows; ++r)
        for (int c = 0; c < play->_board->_cols; ++c) end.board.push_back(play->_board->_cells[r][c]->_candyId);
    return end;
}

void pushButton(Uint32 type, const engine::Vec2& pixel) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Sint32>(pixel.x);
    e.button.y = static_cast<Sint32>(pixel.y);
    SDL_PushEvent(&e);
}

/// Where a player clicks next: a red group if there is one, else any group; in window pixels.
bool nextClick(engine::Vec2& pixel) {
    Board* board = GamePlayScene::_instance->_board;
    for (bool redOnly : {true, false})
        for (int r = 0; r < board->_rows; ++r)
            for (int c = 0; c < board->_cols; ++c) {
                Cell* cell = board->_cells[r][c];
                if (!cell->_candy || (redOnly && cell->_candyId != 1)) continue;
                List<CandySprite*> group(90);
                if (!board->collectTapGroup(cell, group)) continue;
                pixel = director()->convertDesignToWindow(board->_candyLayer->convertToWorldSpace(board->getCellPos(r, c)));
                return true;
            }
    return false;
}

}  // namespace

TEST_F(PlayFlowTest, ALevelPlayedInTheWindowReplaysHeadlessToTheSameEnd) {
    // Two colours and twelve reds to clear: won in a few taps, with refills drawn all along.
    TinyLevel tiny;
    tiny.candies = {{1, 2, 1, 2, 1}, {2, 1, 2, 1, 2}, {1, 1, 2, 2, 1}, {2, 2, 1, 1, 2}, {1, 2, 1, 2, 1}};
    tiny.color = 1 << 1 | 1 << 2;
    tiny.moves = 20;
    tiny.targets = {{1, 12}};
    const std::string levels = boardtest::levelFileJson(tiny);
    ASSERT_TRUE(engine::FileUtils::createDirectories(dir.file("content/level")));
    std::ofstream(dir.file("content/level/levels.json")) << levels;
    LevelManager::destroyInstance();

    engine::RunOptions options;
    options.contentRoots = {dir.file("content"), GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT};
    options.windowWidth = 192;  // small: every frame is drawn
    options.windowHeight = 339;
    options.sizeGiven = true;
    options.seed = 7;

    DesktopHost desktop(dir.file("events.jsonl"), [] { return false; });
    NuboBridge::setHost(&desktop);
    End played;
    {
        LevelRecorder recorder([] { return LevelRecord::digestOfLevelFile(); }, nullptr);
        desktop.setLevelLogFields([&](int number, int code) {
            if (code == kLevelEventWon) played = endOf(static_cast<long>(director()->getTotalFrames()));
            return recorder.onLevelEvent(number, code);
        });
        AppDelegate app;
        engine::DesktopHooks hooks;
        hooks.unpaced = true;
        hooks.launched = [] { GamePlayScene::startLevel(LevelManager::getInstance(), 1); };
        int frames = 0, wait = 0, upIn = 0, clicks = 0, afterEnd = 0;
        engine::Vec2 pixel;
        hooks.beforeFrame = [&] {
            ++frames;
            GamePlayScene* play = GamePlayScene::_instance;
            if (played.frame >= 0 || frames > 20000) {
                if (++afterEnd == 30) director()->end();
                return;
            }
            if (upIn > 0) {
                if (--upIn == 0) pushButton(SDL_MOUSEBUTTONUP, pixel);
                return;
            }
            if (!play || GameState::_isPaused || GameState::_isEnded || !play->_board->waitsForPlayer() ||
                !play->_board->isStill())
                return;
            if (wait > 0) {
                --wait;
                return;
            }
            if (!nextClick(pixel)) return;
            pushButton(SDL_MOUSEBUTTONDOWN, pixel);
            upIn = 4;  // a click held for a few frames, as a hand does
            wait = ++clicks % 2 ? 250 : 20;
        };
        ASSERT_EQ(engine::runDesktop(app, options, hooks), 0);
        desktop.setLevelLogFields(nullptr);
        ASSERT_GE(played.frame, 0) << "the level was won in the window";
        ASSERT_GE(clicks, 3);
    }
    NuboBridge::setHost(nullptr);

    // The win line holds the record.
    std::ifstream log(dir.file("events.jsonl"));
    std::string line, winLine;
    while (std::getline(log, line))
        if (line.find("\"event\":\"win\"") != std::string::npos) winLine = line;
    LevelRecord record;
    std::string why;
    ASSERT_TRUE(LevelRecord::fromLine(winLine, record, &why)) << why << ": " << winLine;
    EXPECT_EQ(record.random.seed, 7u);
    EXPECT_EQ(record.levels, engine::sha256Hex(levels));
    const long downs = std::count_if(record.input.begin(), record.input.end(),
                                     [](const LevelRecord::Input& in) { return in.kind == LevelRecord::Input::Kind::Down; });
    EXPECT_GE(downs, 3);

    // A fresh game on a fresh save, headless, from the line alone.
    startNextCase();
    LevelManager::destroyInstance();
    engine::FileUtils::getInstance().setContentRoots(options.contentRoots);
    RecordingHost host;
    host.setAdsReady(true);
    NuboBridge::setHost(&host);
    engine::Random::shared().seed(12345);  // the replay puts the generator back itself
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    LevelReplay replay(record);
    ASSERT_TRUE(replay.start(*LevelManager::getInstance(), &why)) << why;
    End replayed;
    for (int i = 0; i < 20000 && replayed.frame < 0; ++i) {
        const long frame = replay.frame();
        replay.beforeFrame();
        director()->stepFrame(HeadlessDriver::kFrameTime);
        for (const std::string& call : host.takeCallTexts())
            if (call == "sendLevelLog 1 1") replayed = endOf(frame);
    }
    ASSERT_GE(replayed.frame, 0) << "the replay wins too";
    EXPECT_EQ(replayed.frame, record.frames) << "on the same frame of the level";
    EXPECT_EQ(replayed.score, played.score);
    EXPECT_EQ(replayed.moves, played.moves);
    EXPECT_EQ(replayed.board, played.board);
    EXPECT_EQ(replay.sent(), record.input.size());
}
