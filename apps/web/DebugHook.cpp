// What the page's tests (tests/web) read and do through Module: the shown scene and dialog, the
// level being played, where a widget or a cell is on the page, and taps on cells. The same probes
// the headless driver reads, so a test waits for the game rather than for pixels.
#include "engine/audio/AudioEngine.h"
#include "engine/base/TypeName.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/board/Board.h"
#include "game/board/Level.h"
#include "game/common/GameState.h"
#include "game/drive/HeadlessDriver.h"
#include "game/progress/GameData.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/bars/TargetBar.h"
#include "game/scenes/map/BgSegment.h"
#include "game/scenes/map/LevelButton.h"
#include "game/scenes/map/LevelSelectScene.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <typeinfo>

namespace {

std::string g_text;  // the last answer, valid until the next call

const char* answer(std::string text) {
    g_text = std::move(text);
    return g_text.c_str();
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A design point as the canvas's CSS pixels from its top-left corner.
std::string pointJson(const engine::Vec2& design) {
    const engine::Vec2 window = engine::Director::getInstance()->convertDesignToWindow(design);
    char text[64];
    std::snprintf(text, sizeof text, "{\"x\":%.1f,\"y\":%.1f}", window.x, window.y);
    return text;
}

Board* playedBoard() {
    GamePlayScene* play = GamePlayScene::_instance;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return play && running && play->getParent() == running ? play->_board : nullptr;
}

}  // namespace

extern "C" {

/// {"scene": the shown layer's class, "dialog": the top dialog's class or "", "gold", "topLevel",
/// "frame" (the design's frame on the canvas: left, top, width, height), "music" (the tune plays),
/// and in a level: "level", "moves", "score", "stars", "state", "waiting" (the board waits for a
/// tap and nothing moves), "ended", "bonus", "grid" (as gleamora-sim's)}.
EMSCRIPTEN_KEEPALIVE const char* gleamora_probe() {
    engine::Node* layer = HeadlessDriver::shownLayer();
    std::string json = "{\"scene\":" + quoted(layer ? engine::typeName(typeid(*layer)) : "");
    json += ",\"dialog\":" + quoted(HeadlessDriver::topDialogName());
    GameData* data = GameData::getInstance();
    json += ",\"gold\":" + std::to_string(data->getTotalGold());
    json += ",\"topLevel\":" + std::to_string(data->getTopLevel());
    // The design's frame on the canvas, in its CSS pixels: left, top, width, height.
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 topLeft = director->convertDesignToWindow(engine::Vec2(0, engine::Director::kDesignHeight));
    const engine::Vec2 bottomRight = director->convertDesignToWindow(engine::Vec2(engine::Director::kDesignWidth, 0));
    char frame[96];
    std::snprintf(frame, sizeof frame, ",\"frame\":[%.1f,%.1f,%.1f,%.1f]", topLeft.x, topLeft.y, bottomRight.x - topLeft.x,
                  bottomRight.y - topLeft.y);
    json += frame;
    json += std::string(",\"music\":") + (engine::AudioEngine::getInstance().isBackgroundMusicPlaying() ? "true" : "false");
    if (Board* board = playedBoard()) {
        GamePlayScene* play = GamePlayScene::_instance;
        const Level* level = play->_level;
        json += ",\"level\":" + std::to_string(level->mLevelNumber);
        json += ",\"moves\":" + std::to_string(level->mMovesLeft);
        json += ",\"score\":" + std::to_string(play->_targetBar ? play->_targetBar->_score : 0);
        json += ",\"stars\":" + std::to_string(level->mStar);
        json += ",\"state\":" + std::to_string(board->getState());
        json += std::string(",\"waiting\":") +
                (board->waitsForPlayer() && board->isStill() && !GameState::_isPaused ? "true" : "false");
        json += std::string(",\"ended\":") + (GameState::_isEnded ? "true" : "false");
        json += std::string(",\"bonus\":") + (GameState::_isBonusTime ? "true" : "false");
        // As gleamora-sim's "grid": each cell's piece kind, -1 for a hole.
        json += ",\"grid\":[";
        for (int r = 0; r < board->_rows; ++r) {
            json += r ? ",[" : "[";
            for (int c = 0; c < board->_cols; ++c) {
                const Cell* cell = board->_cells[r][c];
                json += (c ? "," : "") + std::to_string(cell->_isHole ? -1 : cell->_candyId);
            }
            json += "]";
        }
        json += "]";
    }
    return answer(json + "}");
}

/// Where the top-most visible widget called `name` is on the canvas (dialogs first), or "null".
EMSCRIPTEN_KEEPALIVE const char* gleamora_widget_point(const char* name) {
    engine::Node* widget = HeadlessDriver::widgetOnScreen(name);
    if (!widget) return answer("null");
    const engine::Size size = widget->getContentSize();
    return answer(pointJson(widget->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2))));
}

/// Where the button of level `number` is on the map's strip as it stands, or "null" (no map, no
/// such button among those built, or one the player cannot tap: hidden or locked).
EMSCRIPTEN_KEEPALIVE const char* gleamora_level_point(int number) {
    LevelSelectScene* map = LevelSelectScene::getInstance();
    if (!map || map != HeadlessDriver::shownLayer()) return answer("null");
    for (int s = 0; s < map->_segments.count(); ++s) {
        const BgSegment* segment = map->_segments[s];
        const int b = number - segment->_firstLevel;
        if (b < 0 || b >= segment->_buttons.count()) continue;
        const LevelButton* button = segment->_buttons[b];
        if (!HeadlessDriver::visibleInTree(button->_node) || !button->_button->isEnabled()) return answer("null");
        const engine::Size size = button->_button->getContentSize();
        return answer(pointJson(button->_button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2))));
    }
    return answer("null");
}

/// Where the centre of cell (row, column) of the board being played is on the canvas, or "null".
EMSCRIPTEN_KEEPALIVE const char* gleamora_cell_point(int row, int column) {
    Board* board = playedBoard();
    if (!board) return answer("null");
    return answer(pointJson(board->_candyLayer->convertToWorldSpace(board->getCellPos(row, column))));
}

/// Taps the centre of cell (row, column) in the next frame, as a finger would; false without a board.
EMSCRIPTEN_KEEPALIVE int gleamora_tap_cell(int row, int column) {
    Board* board = playedBoard();
    if (!board) return 0;
    engine::Director::getInstance()->queueTap(board->_candyLayer->convertToWorldSpace(board->getCellPos(row, column)));
    return 1;
}

}  // extern "C"
