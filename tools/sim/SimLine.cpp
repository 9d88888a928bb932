// gleamora-sim's output: the JSON line of a step, read from the driver's game.
#include "tools/sim/SimLine.h"

#include "game/board/Board.h"
#include "game/board/Level.h"
#include "game/common/BoosterType.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/GameState.h"
#include "game/drive/BoardGrid.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"
#include "game/pieces/TimebombCandySprite.h"
#include "game/progress/GameData.h"
#include "game/scenes/bars/TargetBar.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <typeinfo>

namespace simline {

namespace {
// Writes one step of a headless game as a JSON object, and turns booster types into names and
// back. Board, score, targets and dialog are read live from the driver's game, while labels,
// sounds, host calls and the frame count come from the step's result. A line therefore has to be
// made before the game moves on, or its halves would describe different moments. The name table is
// indexed by booster type; slot 0 is null because 0 stands for no booster.
const char* const kBoosterNames[kBoosterTypeCount] = {nullptr, "hammer", "shuffler", "row", "column", "cube"};
}  // namespace

std::string lineJson(const HeadlessDriver& driver, int step, int row, int column, const HeadlessDriver::Step& result,
                     bool hasTap, bool hasCell) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    // These pointers are followed without a test, so the driver must have a level in play.
    const Level& level = *driver.level();
    const Board& board = *driver.board();
    const TargetBar& bar = *driver.targetBar();
    out.StartObject();
    out.Key("step");
    out.Int(step);
    out.Key("tap");
    if (hasTap && hasCell) {
        out.StartArray();
        out.Int(row);
        out.Int(column);
        out.EndArray();
    } else {
        out.Null();
    }
    out.Key("accepted");
    // This depends on hasTap alone: a shuffle, which has no cell, gets a null tap but still a true
    // or false here.
    if (hasTap)
        out.Bool(result.accepted);
    else
        out.Null();
    out.Key("state");
    out.String(boardStateName(board.getState()));
    out.Key("movesLeft");
    out.Int(level.mMovesLeft);
    out.Key("score");
    out.Int(bar._score);
    out.Key("stars");
    out.Int(bar._starCount);
    out.Key("labels");
    out.StartArray();
    for (int points : result.labels) out.Int(points);
    out.EndArray();
    out.Key("targets");
    out.StartArray();
    // The index pairs the level's target with the bar's remaining count, and the loop stops at
    // kMaxTargets even if the level claims more.
    for (int i = 0; i < level.mTargetCount && i < kMaxTargets; ++i) {
        out.StartObject();
        out.Key("id");
        out.Int(level.mTargets[i].target);
        out.Key("count");
        out.Int(level.mTargets[i].count);
        out.Key("remaining");
        out.Int(bar._remainingCounts[i]);
        out.EndObject();
    }
    out.EndArray();
    out.Key("failed");
    out.Bool(level.mFailed);
    out.Key("success");
    out.Bool(level.isSuccess());
    out.Key("ended");
    out.Bool(GameState::_isEnded);
    out.Key("waterHeight");
    out.Int(board._waterHeight);

    std::string text;
    // The rows are built as finished JSON and passed on raw. The writer does not check raw text,
    // so appendRows must leave exactly one well-formed array. `value` is a plain function pointer,
    // so the lambdas given to it cannot capture anything.
    auto grid = [&](const char* key, int (*value)(const Cell*)) {
        out.Key(key);
        text.clear();
        boardgrid::appendRows(text, board, value);
        out.RawValue(text.data(), text.size(), rapidjson::kArrayType);
    };
    grid("grid", boardgrid::pieceValue);
    grid("wired", [](const Cell* cell) { return cell->_isWired ? 1 : 0; });
    // Bubbles are counted, not flagged: a cell with two bubble covers gives 2, and other covers
    // add nothing.
    grid("bubbles", [](const Cell* cell) {
        int bubbles = 0;
        for (const CandySprite* cover : cell->_covers)
            if (cover->_type == CandyID::Bubble) ++bubbles;
        return bubbles;
    });

    out.Key("timebombs");
    out.StartArray();
    for (int r = 0; r < board._rows; ++r)
        for (int c = 0; c < board._cols; ++c) {
            const Cell* cell = board._cells[r][c];
            // The class is final: its exact type is the cheap test.
            if (!cell->_candy || typeid(*cell->_candy) != typeid(TimebombCandySprite)) continue;
            const auto* bomb = static_cast<const TimebombCandySprite*>(cell->_candy);
            // Only the cell that the bomb names as its own reports it, so a bomb reached from a
            // second cell is not listed twice.
            if (bomb->_cell != cell) continue;
            out.StartArray();
            out.Int(r);
            out.Int(c);
            out.Int(bomb->_time);
            out.EndArray();
        }
    out.EndArray();
    out.Key("sounds");
    out.StartArray();
    for (const std::string& sound : result.sounds) out.String(sound.c_str());
    out.EndArray();
    out.Key("boosters");
    out.StartObject();
    // Starts at 1 because slot 0 has no name to use as a key.
    for (int type = 1; type < kBoosterTypeCount; ++type) {
        out.Key(boosterName(type));
        out.Int(driver.boosterStock(type));
    }
    out.EndObject();
    out.Key("bonusTime");
    out.Bool(driver.bonusTimeSeen());
    out.Key("host");
    out.StartArray();
    for (const std::string& call : result.host) out.String(call.c_str());
    out.EndArray();
    out.Key("dialog");
    const std::string dialog = HeadlessDriver::topDialogName();
    // An empty name means that no dialog is open, and is written as null instead of an empty
    // string.
    if (dialog.empty())
        out.Null();
    else
        out.String(dialog.c_str());
    out.Key("gold");
    out.Int(GameData::getInstance()->getTotalGold());
    out.Key("paused");
    out.Bool(GameState::_isPaused);
    out.Key("frames");
    out.Int(result.frames);
    if (result.stuck) {
        out.Key("stuck");
        out.Bool(true);
    }
    out.EndObject();
    return buffer.GetString();
}


const char* boosterName(int type) {
    return type >= 1 && type < kBoosterTypeCount ? kBoosterNames[type] : nullptr;
}

// The search skips slot 0, since comparing a std::string with a null pointer is undefined.
int boosterType(const std::string& name) {
    for (int type = 1; type < kBoosterTypeCount; ++type)
        if (name == kBoosterNames[type]) return type;
    return 0;
}

}  // namespace simline
