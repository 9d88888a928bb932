// The record of each level played, from the director's input and the game's level events.
#include "game/drive/LevelRecorder.h"

#include "engine/runtime/Director.h"
#include "game/board/Board.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/scenes/GamePlayScene.h"

#include <utility>

namespace {

engine::Director* director() { return engine::Director::getInstance(); }

LevelRecord::Input fromQueued(const engine::Director::QueuedInput& queued) {
    using Queued = engine::Director::QueuedInput;
    using Kind = LevelRecord::Input::Kind;
    LevelRecord::Input in;
    in.x = queued.point.x;
    in.y = queued.point.y;
    switch (queued.kind) {
        case Queued::Kind::Touch:
            in.kind = queued.phase == engine::TouchPhase::Began   ? Kind::Down
                      : queued.phase == engine::TouchPhase::Moved ? Kind::Move
                      : queued.phase == engine::TouchPhase::Ended ? Kind::Up
                                                                  : Kind::Cancel;
            break;
        case Queued::Kind::Key:
            in.kind = Kind::Key;
            in.code = static_cast<int>(queued.key);
            in.on = queued.pressed;
            break;
        case Queued::Kind::Scroll:
            in.kind = Kind::Scroll;
            in.lines = queued.lines;
            break;
        case Queued::Kind::MouseMove: in.kind = Kind::Hover; break;
    }
    return in;
}

}  // namespace

LevelRecorder::LevelRecorder(std::function<std::string()> levelsDigest, std::function<void(const LevelRecord&)> onLeft)
    : _digest(std::move(levelsDigest)), _onLeft(std::move(onLeft)) {
    director()->setInputObserver([this](const engine::Director::QueuedInput& queued) {
        checkLeft();
        if (!_open) return;
        // The mouse moving hides the keys' focus and cursor, so that the next key only shows them
        // again: the first move after a key is kept. The others only light the group under the
        // mouse, nothing a game depends on.
        const bool hover = queued.kind == engine::Director::QueuedInput::Kind::MouseMove;
        if (hover && !_keySinceHover) return;
        _keySinceHover = !hover && (_keySinceHover || queued.kind == engine::Director::QueuedInput::Kind::Key);
        add(fromQueued(queued));
    });
}

LevelRecorder::~LevelRecorder() { director()->setInputObserver(nullptr); }

long LevelRecorder::levelFrame() const {
    return static_cast<long>(director()->getTotalFrames()) - static_cast<long>(_startFrame);
}

void LevelRecorder::add(LevelRecord::Input input) {
    input.frame = levelFrame();
    // Input later in the frame that built the scene belongs to the scene before it.
    if (input.frame < 0) return;
    // A drag moves once a frame at most, as the last point of that frame: it is all a frame sees.
    if (input.kind == LevelRecord::Input::Kind::Move && !_record.input.empty() &&
        _record.input.back().kind == LevelRecord::Input::Kind::Move && _record.input.back().frame == input.frame) {
        _record.input.back() = input;
        return;
    }
    _record.input.push_back(input);
}

void LevelRecorder::checkLeft() {
    if (_open && GamePlayScene::_instance != _scene) close();
}

void LevelRecorder::closeAsLeft() {
    if (_open) close();
}

void LevelRecorder::close() {
    _open = false;
    _record.frames = levelFrame();
    if (_onLeft) _onLeft(_record);
}

std::string LevelRecorder::onLevelEvent(int level, int code) {
    checkLeft();  // a new play scene has taken over from an open record's
    if (code == kLevelEventStarted) {
        GamePlayScene* play = GamePlayScene::_instance;
        _open = play != nullptr;
        if (!play) return "";
        _scene = play;
        _record = LevelRecord();
        _keySinceHover = false;
        _record.level = level;
        _record.random = play->_randomAtStart;
        if (_digest) _record.levels = _digest();
        for (int i = 0; i < 3; ++i)
            _record.bonus[i] = play->_board && play->_board->_bonusBoosters.has(static_cast<BonusBoosterType>(i + 1));
        GameData* data = GameData::getInstance();
        _record.gold = data->getTotalGold();
        for (int i = 0; i < 5; ++i) _record.boosters[i] = data->getBoosterCount(static_cast<BoosterType>(i + 1));
        // The scene is built inside a frame (a button's tap) or between frames (a tool): its first
        // frame is the next one either way.
        _startFrame = director()->getTotalFrames() + (director()->isInFrame() ? 1 : 0);
        // The end of a rewarded video for moves changes the game: it is kept with its frame.
        std::function<void(bool)> pay = NuboBridge::_moveVideoReward;
        NuboBridge::_moveVideoReward = [this, pay, play](bool completed) {
            if (_open && _scene == play) {
                LevelRecord::Input in;
                in.kind = LevelRecord::Input::Kind::Video;
                in.code = kRewardVideoTagMoves;
                in.on = completed;
                add(in);
            }
            if (pay) pay(completed);
        };
        return "";
    }
    if (!_open || (code != kLevelEventWon && code != kLevelEventLost)) return "";
    _open = false;
    _record.frames = levelFrame();
    return _record.jsonFields();
}
