// The headless game behind gleamora-sim, its tests and its benchmark.
#include "tools/sim/SimSession.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/runtime/Director.h"
#include "engine/base/TypeName.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"
#include "game/board/Board.h"
#include "game/common/BoosterType.h"
#include "game/common/CandyAndTargetID.h"
#include "game/pieces/Cell.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/scenes/GamePlayScene.h"
#include "game/common/GameState.h"
#include "game/drive/SceneProbe.h"
#include "game/ui/widgets/BonusBoosterNode.h"
#include "game/scenes/bars/BoosterBar.h"
#include "game/ui/widgets/BoosterNode.h"
#include "game/scenes/bars/TargetBar.h"
#include "game/ui/dialogs/GameWinDialog.h"
#include "game/ui/dialogs/OpenLevelDialog.h"
#include "game/ui/Popup.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/pieces/CandySprite.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/TimebombCandySprite.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <typeinfo>

// Plays the game without a person: it starts a level in a real play scene, feeds it taps, keys and
// rewards, and advances the director by fixed frames until the game waits again. Each action takes
// the same path: beginStep opens the recorders, the input is queued or delivered, and finishStep
// runs frames and gathers what happened into a Step. The methods share pointers to the current
// play scene, level, board and bar, which are refreshed when the game changes its scene. A start
// must succeed before any action is used.
SimSession::SimSession() = default;

SimSession::~SimSession() {
    // The director is reset before the session lets go of its scene, the same order as in start.
    if (_scene) {
        engine::Director::getInstance()->reset();
        _scene.reset();
    }
    // The host is a member of this session, so the bridge must not keep its address. It is cleared
    // only if it is still this one, which leaves a host set later by someone else in place.
    if (_recordingHost && NuboBridge::getHost() == &_host) NuboBridge::setHost(nullptr);
}

// Replaces whatever was playing with level `number`. The range is checked before anything is
// touched, so a refused number leaves a running game as it was. With keepAudio the current audio
// engine and host are left alone and steps report no sounds. With runToRest the opening frames are
// played at once and kept as the first step; otherwise the caller has to run them.
bool SimSession::start(LevelManager& catalogue, int number, const bool bonus[3], std::string* error,
                       bool runToRest, bool keepAudio) {
    if (number < 1 || number > catalogue.getLevelCount()) {
        if (error)
            *error = "there is no level " + std::to_string(number) + " (the level file has " +
                     std::to_string(catalogue.getLevelCount()) + " levels)";
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    _scene.reset();  // a session started again plays a new scene
    _audio = nullptr;
    if (!keepAudio) {
        auto audio = std::make_unique<engine::NullAudioEngine>();
        // The plain pointer is taken before the engine is moved away, because the unique_ptr is
        // empty afterwards; the audio engine's holder owns it from then on.
        _audio = audio.get();
        // Every step reads and clears the calls, so all of one step's sounds are kept.
        _audio->setHistoryLimit(std::numeric_limits<std::size_t>::max());
        engine::AudioEngine::setInstance(std::move(audio));
        NuboBridge::setHost(&_host);
        _recordingHost = true;
    }
    _host.clearCalls();  // the new scene's calls belong to the first step
    // A current level of that number is fresh: a play scene leaves a fresh copy behind.
    const std::shared_ptr<Level>& current = catalogue.getCurrentLevel();
    if (!current || current->mLevelNumber != number) catalogue.setCurrentLevel(number);
    {
        // The bonus boosters are chosen on the level-start dialog as a player would choose them
        // (one without stock cannot be chosen); the dialog itself is not shown.
        engine::RefPtr<OpenLevelDialog> chooser = OpenLevelDialog::createWithLevel(catalogue.getCurrentLevel().get());
        for (int j = 0; j < OpenLevelDialog::kBonusBoosterCount; ++j) {
            BonusBoosterNode* node = chooser->_bonusBoosterNodes[j];
            if (bonus[j] && node && node->_count > 0) node->onClicked();
        }
        // The choices are stored before the play scene is created below, and the dialog's
        // reference is dropped at the end of this block.
        chooser->storeBonusChoices();
    }
    _scene = GamePlayScene::createScene(&catalogue);
    _play = GamePlayScene::_instance;
    _level = _play->_level;
    _bonusTimeSeen = false;
    _board = _play->_board;
    _bar = _play->_targetBar;
    // The observer is set before the scene runs, so labels from the very first frame are caught.
    // They are kept only while a step is open, when _labelSink points to its list.
    _play->setScoreLabelObserver([this](int points) {
        if (_labelSink) _labelSink->push_back(points);
    });
    director->runWithScene(_scene.get());
    if (runToRest) _first = runUntilRest();
    return true;
}

bool SimSession::isEnded() const { return GameState::_isEnded; }

std::vector<Popup*> SimSession::openDialogs() { return sceneprobe::openDialogs(); }

// The last open dialog counts as the top one, and its type name is the answer; empty means none is
// open.
std::string SimSession::topDialogName() {
    const std::vector<Popup*> dialogs = openDialogs();
    if (dialogs.empty()) return "";
    const Popup& top = *dialogs.back();
    return engine::typeName(typeid(top));
}

bool SimSession::isAtRest() const {
    // The board first: most frames of a turn are not at rest there, and the scene probe walks the
    // whole scene for open dialogs (every check only reads, so the order changes nothing).
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // While the play scene is running and not paused, the board must wait for the player, be still
    // and have been idle for kRestTime. The idle time is a sum of float frame times that can end a
    // hair short, hence the tolerance of 1e-4. A board that passes still has to satisfy the flow
    // check below, since a dialog may be involved.
    if (_play && _play->getParent() == running && !GameState::_isPaused &&
        !(_board->waitsForPlayer() && _idleTime >= kRestTime - 1e-4f && _board->isStill()))
        return false;
    // Another scene (the map), a pause, or a board at rest: as the flow and its dialogs say.
    return sceneprobe::flowWaitsForPlayer(_play);
}

// Follows the game when it replaces its play scene by itself. Without this the session would go on
// reading the old level, board and bar. The score observer belongs to one play scene, so it has to
// be set again on the new one.
void SimSession::adoptPlayScene() {
    GamePlayScene* current = GamePlayScene::_instance;
    if (!current || current == _play) return;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running || current->getParent() != running) return;  // still coming in
    // _scene moves on together with the pointers below, because they all lead into the scene it
    // holds.
    _scene = running;
    _play = current;
    _level = _play->_level;
    _board = _play->_board;
    _bar = _play->_targetBar;
    _bonusTimeSeen = false;
    _idleTime = 0;
    _play->setScoreLabelObserver([this](int points) {
        if (_labelSink) _labelSink->push_back(points);
    });
}

void SimSession::frame(Step& step) {
    // Idle time is time the board's update has spent in one state that waits for the player (Idle,
    // or a booster chosen): the frame whose update brings the board to Idle (from the settled-board
    // changes, say, or from a cancelled booster) ran in another state and does not count.
    const int stateBefore = _board->getState();
    // The state is read before the frame runs, so it can be compared with the one the frame leaves
    // behind.
    engine::Director::getInstance()->stepFrame(_frameTime);
    ++step.frames;
    // The frame has dispatched whatever was queued, so finishStep may judge rest again.
    _inputQueued = false;
    // Adoption comes before the reads below, which must see the new board; it also clears
    // _bonusTimeSeen, so setting that flag earlier would lose it.
    adoptPlayScene();
    if (GameState::_isBonusTime) _bonusTimeSeen = true;
    if (_board->waitsForPlayer() && _board->getState() == stateBefore)
        _idleTime += _frameTime;
    else
        _idleTime = 0;
}

// Opens the recorders for one step. The step must stay where it is until finishStep, since
// _labelSink points into it. Host calls are not cleared here, so calls made between two steps are
// reported with the later one.
void SimSession::beginStep(Step& step) {
    _labelSink = &step.labels;
    if (_audio) _audio->clearCalls();
}

// Runs frames until the game is at rest, `enough` says to stop, or the limit is reached, and then
// moves the recorded sounds and host calls into the step. An empty `enough` means waiting for rest
// alone.
void SimSession::finishStep(Step& step, const std::function<bool()>& enough) {
    const long limit = std::lround(kStuckTime / _frameTime);  // 7200 frames of 1/60 s
    // Queued input forces at least one frame: right after a tap the game still looks at rest, and
    // the step would otherwise end before the tap arrived.
    while (_inputQueued || !(isAtRest() || (enough && enough()))) {
        // The count includes frames that useBooster ran beforehand, so the limit holds for the
        // whole step.
        if (step.frames >= limit) {
            step.stuck = true;
            break;
        }
        frame(step);
    }
    // Only calls named playEffect are reported; other audio calls are left out.
    if (_audio)
        for (const engine::AudioCall& call : _audio->calls())
            if (call.name == "playEffect") step.sounds.push_back(call.file);
    if (_recordingHost) step.host = _host.takeCallTexts();
    // The step is about to leave its caller's scope, so the pointer into it must not remain.
    _labelSink = nullptr;
}

// Runs no frame at all if the game is already at rest, but still collects the host calls that are
// waiting.
SimSession::Step SimSession::runUntilRest() {
    Step step;
    beginStep(step);
    finishStep(step);
    return step;
}

SimSession::Step SimSession::tap(int row, int column) { return tapUntil(row, column, {}); }

// Taps the middle of a cell as a finger would and judges the tap by the move counter: from 20
// moves to 19 it was accepted, at 20 still it was not. `enough` can end the step before the board
// has settled.
SimSession::Step SimSession::tapUntil(int row, int column, const std::function<bool()>& enough) {
    const int movesBefore = _level->mMovesLeft;
    // Cell positions are relative to the candy layer, while the director takes taps in world
    // coordinates.
    const engine::Vec2 centre = _board->_candyLayer->convertToWorldSpace(_board->getCellPos(row, column));
    engine::Director::getInstance()->queueTap(centre);
    _idleTime = 0;  // the tap is dispatched in the next frame: rest is judged from there on
    _inputQueued = true;
    Step step;
    beginStep(step);
    finishStep(step, enough);
    step.accepted = _level->mMovesLeft < movesBefore;
    return step;
}

// Node-local coordinates start at the lower left corner, so half the size is the middle;
// converting that point takes the node's place and scale on screen into account.
void SimSession::tapCentre(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    engine::Director::getInstance()->queueTap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

// Looks for a visible widget of that name in the top dialog only. If there is none, `found`
// becomes false, nothing is tapped and the step just runs to rest.
SimSession::Step SimSession::press(const std::string& name, bool* found) {
    const std::vector<Popup*> dialogs = openDialogs();
    engine::Node* widget = nullptr;
    if (!dialogs.empty()) {
        // The loop does not stop at the first match: the last one in drawing order lies on top and
        // is the one a tap would meet.
        for (engine::Node* node : sceneprobe::inDrawingOrder(dialogs.back()))
            if (node->getName() == name && dynamic_cast<engine::ui::Widget*>(node) && sceneprobe::visibleInTree(node))
                widget = node;
    }
    if (found) *found = widget != nullptr;
    if (widget) {
        tapCentre(widget);
        _idleTime = 0;
        _inputQueued = true;
    }
    return runUntilRest();
}

// A key stroke is a press and a release, so both are queued, in this order.
SimSession::Step SimSession::back() {
    engine::Director::getInstance()->queueKey(engine::KeyCode::Back, true);
    engine::Director::getInstance()->queueKey(engine::KeyCode::Back, false);
    _idleTime = 0;
    _inputQueued = true;
    return runUntilRest();
}

// The button is tapped only if it exists and is visible; otherwise `found` is false and the game
// merely runs to rest.
SimSession::Step SimSession::pauseButton(bool* found) {
    engine::Node* button = _play && _play->_pauseButton && sceneprobe::visibleInTree(_play->_pauseButton) ? _play->_pauseButton : nullptr;
    if (found) *found = button != nullptr;
    if (button) {
        tapCentre(button);
        _idleTime = 0;
        _inputQueued = true;
    }
    return runUntilRest();
}

// The result is handed to the host directly instead of through the input queue, so recording has
// to be open first to catch what the delivery sets off. Clearing the idle time makes a board in
// play wait its full rest time again.
SimSession::Step SimSession::reward(int tag, bool completed) {
    Step step;
    beginStep(step);
    _host.deliverRewardedVideo(completed, tag);
    _idleTime = 0;
    finishStep(step);
    return step;
}

// Queues a tap on the booster's check box, or nothing if the bar has no such booster. It does not
// set _inputQueued, so the caller has to run a frame itself, as useBooster does.
void SimSession::tapBoosterButton(int type) {
    BoosterNode* node = _play->_boosterBar ? _play->_boosterBar->nodeOf(type) : nullptr;
    if (!node || !node->_checkBox) return;
    const engine::Size size = node->_checkBox->getContentSize();
    engine::Director::getInstance()->queueTap(
        node->_checkBox->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

// Uses a booster in up to three frames before the usual wait: one for its button, one for the cell
// and one to cancel. Success is read from the stock: from 2 to 1 the booster was used, while a
// cancelled choice leaves 2.
SimSession::Step SimSession::useBooster(int type, int row, int column) {
    const int stockBefore = boosterStock(type);
    Step step;
    beginStep(step);
    _idleTime = 0;
    tapBoosterButton(type);
    frame(step);
    // The shuffler acts without a cell. For the others BoosterMode shows that the button took the
    // tap; in any other state a tap on the cell would be an ordinary move.
    if (type != static_cast<int>(BoosterType::Shuffler) && _board->getState() == BoosterMode && !isEnded()) {
        engine::Director::getInstance()->queueTap(
            _board->_candyLayer->convertToWorldSpace(_board->getCellPos(row, column)));
        frame(step);
        // Still in this mode, the board would keep waiting for a cell and the next plain tap would
        // be taken as the booster's aim.
        if (_board->getState() == BoosterMode) {
            tapBoosterButton(type);  // the booster does not take that cell: the choice is cancelled
            frame(step);
        }
    }
    finishStep(step);
    step.accepted = boosterStock(type) < stockBefore;
    return step;
}

// Reads the count held by the booster bar's node; a booster without a node counts as 0.
int SimSession::boosterStock(int type) const {
    BoosterNode* node = _play && _play->_boosterBar ? _play->_boosterBar->nodeOf(type) : nullptr;
    return node ? node->_count : 0;
}

// Mixes the live state of the game with the record in `result`, so it should be called right after
// the step and before another one runs.
std::string SimSession::lineJson(int step, int row, int column, const Step& result, bool hasTap,
                                 bool hasCell) const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    const Level& level = *_level;
    const Board& board = *_board;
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
    if (hasTap)
        out.Bool(result.accepted);
    else
        out.Null();
    out.Key("state");
    out.String(boardStateName(board.getState()));
    out.Key("movesLeft");
    out.Int(level.mMovesLeft);
    out.Key("score");
    out.Int(_bar->_score);
    out.Key("stars");
    out.Int(_bar->_starCount);
    out.Key("labels");
    out.StartArray();
    for (int points : result.labels) out.Int(points);
    out.EndArray();
    out.Key("targets");
    out.StartArray();
    // Stops at kMaxTargets even if the level's own count is larger.
    for (int i = 0; i < level.mTargetCount && i < kMaxTargets; ++i) {
        out.StartObject();
        out.Key("id");
        out.Int(level.mTargets[i].target);
        out.Key("count");
        out.Int(level.mTargets[i].count);
        out.Key("remaining");
        out.Int(_bar->_remainingCounts[i]);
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

    // The grids are most of a line: each is written as one piece of JSON text, as the writer
    // would write it, without the writer's bookkeeping for every number.
    std::vector<char> text(static_cast<std::size_t>(board._rows) * (board._cols * 12 + 3) + 2);
    auto grid = [&](const char* key, auto value) {
        out.Key(key);
        char* at = text.data();
        *at++ = '[';
        for (int r = 0; r < board._rows; ++r) {
            if (r > 0) *at++ = ',';
            *at++ = '[';
            for (int c = 0; c < board._cols; ++c) {
                if (c > 0) *at++ = ',';
                // The result's error code is ignored because 11 characters hold any int, even
                // -2147483648.
                at = std::to_chars(at, at + 11, value(board._cells[r][c])).ptr;
            }
            *at++ = ']';
        }
        *at++ = ']';
        out.RawValue(text.data(), static_cast<std::size_t>(at - text.data()), rapidjson::kArrayType);
    };
    // A hole is written as -1 whatever piece id its cell holds.
    grid("grid", [](const Cell* cell) { return cell->_isHole ? -1 : cell->_candyId; });
    grid("wired", [](const Cell* cell) { return cell->_isWired ? 1 : 0; });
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
            // A bomb is listed only at the cell it names as its own, so it cannot appear under two
            // positions.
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
    // Type 0 has no name and therefore no key.
    for (int type = 1; type < kBoosterTypeCount; ++type) {
        out.Key(boosterName(type));
        out.Int(boosterStock(type));
    }
    out.EndObject();
    out.Key("bonusTime");
    out.Bool(_bonusTimeSeen);
    out.Key("host");
    out.StartArray();
    for (const std::string& call : result.host) out.String(call.c_str());
    out.EndArray();
    out.Key("dialog");
    const std::string dialog = topDialogName();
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

namespace {
// The position in this table is the booster type, so its order must match the numbering of the
// types.
const char* const kBoosterNames[kBoosterTypeCount] = {nullptr, "hammer", "shuffler", "row", "column", "cube"};
}  // namespace

const char* SimSession::boosterName(int type) {
    return type >= 1 && type < kBoosterTypeCount ? kBoosterNames[type] : nullptr;
}

// Gives 0 for an unknown name, which callers can test since no booster has that type.
int SimSession::boosterType(const std::string& name) {
    for (int type = 1; type < kBoosterTypeCount; ++type)
        if (name == kBoosterNames[type]) return type;
    return 0;
}
