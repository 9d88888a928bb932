// A level record played back frame by frame.
#include "game/drive/LevelReplay.h"

#include "engine/runtime/Director.h"
#include "game/board/LevelManager.h"
#include "game/common/LevelNumbers.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/scenes/GamePlayScene.h"

#include <algorithm>

namespace {

// Replays a level record by setting up the save and the generator, starting the level, and then
// feeding the recorded inputs to the director. start must succeed first; after it, beforeFrame is
// to be called ahead of each frame, until done returns true. Both measure time with frame, which
// counts from the start frame noted by start, and an index into the input list marks what is still
// to be sent.
engine::Director* director() { return engine::Director::getInstance(); }

}  // namespace

bool LevelReplay::start(LevelManager& catalogue, std::string* error) {
    // Checked before anything is written, so a refused level leaves the save and the generator
    // untouched.
    if (_record.level < 1 || _record.level > catalogue.getLevelCount()) {
        if (error)
            *error = "there is no level " + std::to_string(_record.level) + " in the level file (it has " +
                     std::to_string(catalogue.getLevelCount()) + " levels)";
        return false;
    }
    GameData* data = GameData::getInstance();
    {
        // Lives to the closing brace: it spans all the changes to the save and has ended before
        // the level starts.
        GameData::Batch batch(*data);
        data->setTotalGold(_record.gold);
        for (int i = 0; i < 5; ++i) {
            const auto type = static_cast<BoosterType>(i + 1);
            // A negative stock counts as zero. With 3 wanted, a stock of 1 gets 2 more and a stock
            // of 5 is lowered twice.
            const int want = std::max(0, _record.boosters[i]);
            if (data->getBoosterCount(type) < want) data->addBooster(type, want - data->getBoosterCount(type));
            while (data->getBoosterCount(type) > want) data->decreaseBooster(type);
        }
        // A recorded choice was made with stock: a replay's own save has the starting stock.
        for (int i = 0; i < 3; ++i) data->setBonusBoosterSelected(static_cast<BonusBoosterType>(i + 1), _record.bonus[i]);
        while (data->getTopLevel() < _record.level && data->getTopLevel() < kMaxLevel) data->incTopLevel();
    }
    // Restored just before the level starts, so that its draws continue from the recorded state.
    engine::Random::shared().restore(_record.random);
    // Between frames the fade starts at once, as it does at the safe point of the frame whose tap
    // built the scene: the level's frame 0 is the next one in both.
    _startFrame = director()->getTotalFrames() + (director()->isInFrame() ? 1 : 0);
    GamePlayScene::startLevel(&catalogue, _record.level);
    _started = true;
    _next = 0;
    return true;
}

long LevelReplay::frame() const {
    // Both counts become signed before the subtraction: after a start inside a frame the result is
    // -1 for the rest of that frame, where an unsigned one would wrap round.
    return static_cast<long>(director()->getTotalFrames()) - static_cast<long>(_startFrame);
}

void LevelReplay::beforeFrame() {
    if (!_started) return;
    using Kind = LevelRecord::Input::Kind;
    const long now = frame();
    // Inputs go out in list order. With inputs at frames 61 and 66, the call at 61 sends the first
    // and stops at the second; an input whose frame has already passed is sent at once.
    while (_next < _record.input.size() && _record.input[_next].frame <= now) {
        const LevelRecord::Input& in = _record.input[_next++];
        const engine::Vec2 point(in.x, in.y);
        switch (in.kind) {
            case Kind::Down: director()->queueTouch(engine::TouchPhase::Began, point); break;
            case Kind::Move: director()->queueTouch(engine::TouchPhase::Moved, point); break;
            case Kind::Up: director()->queueTouch(engine::TouchPhase::Ended, point); break;
            case Kind::Cancel: director()->queueTouch(engine::TouchPhase::Cancelled, point); break;
            case Kind::Key: director()->queueKey(static_cast<engine::KeyCode>(in.code), in.on); break;
            case Kind::Scroll: director()->queueScroll(point, in.lines); break;
            case Kind::Video: NuboBridge::rewardedVideoOnRedward(in.on, in.code); break;
            case Kind::Hover: director()->queueMouseMove(point); break;
        }
    }
}

// Sending the last input is not enough: a record of 900 frames with its last input at 66 is done
// only when frame() reaches 900.
bool LevelReplay::done() const { return _started && _next >= _record.input.size() && frame() >= _record.frames; }
