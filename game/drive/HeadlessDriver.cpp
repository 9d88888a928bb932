// The headless driver: a level's play scene (or the application's scenes) run by the Director with
// fixed frames, the input a player gives, the one rule of rest, and probes of the running scene.
#include "game/drive/HeadlessDriver.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Design.h"
#include "engine/base/TypeName.h"
#include "engine/runtime/Director.h"
#include "engine/scene/TransitionScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "game/board/Board.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/common/BoosterType.h"
#include "game/common/GameState.h"
#include "game/progress/NuboBridge.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/bars/BoosterBar.h"
#include "game/scenes/bars/TargetBar.h"
#include "game/scenes/map/BgSegment.h"
#include "game/scenes/map/LevelButton.h"
#include "game/scenes/map/LevelSelectScene.h"
#include "game/ui/Popup.h"
#include "game/ui/dialogs/GameWinDialog.h"
#include "game/ui/dialogs/OpenLevelDialog.h"
#include "game/ui/widgets/BonusBoosterNode.h"
#include "game/ui/widgets/BoosterNode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <typeinfo>

namespace {

engine::Director* director() { return engine::Director::getInstance(); }

void collect(engine::Node* node, std::vector<engine::Node*>& out) {
    out.push_back(node);
    std::vector<engine::Node*> children(node->getChildren().begin(), node->getChildren().end());
    std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    for (engine::Node* child : children) collect(child, out);
}

// Where a node comes in the drawing order: from the root down, each node's z order and place
// among its siblings (siblings of one z order are drawn in the order they were added). False when
// the node is not in the tree under `root`.
bool drawingPath(const engine::Node* node, const engine::Node* root, std::vector<std::pair<int, std::size_t>>& path) {
    path.clear();
    for (; node != root; node = node->getParent()) {
        const engine::Node* parent = node->getParent();
        if (!parent) return false;
        const std::vector<engine::Node*>& siblings = parent->getChildren();
        const auto place = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), node) - siblings.begin());
        path.emplace_back(node->getLocalZOrder(), place);
    }
    std::reverse(path.begin(), path.end());
    return true;
}

bool isInside(const engine::Node* node, const engine::Node* ancestor) {
    for (; node; node = node->getParent())
        if (node == ancestor) return true;
    return false;
}

bool isVisibleWidget(const engine::Node* node, const std::string& name) {
    return node->getName() == name && dynamic_cast<const engine::ui::Widget*>(node) && HeadlessDriver::visibleInTree(node);
}

// Nothing but the player moves the game on, as far as scenes and dialogs go: no scene
// transition, no dialog dropping in or sliding out, no win dialog still building its buttons,
// and, when `play` is the running scene's, no lose dialog on its way and no result still to come
// (the end check and the bonus phase of a level that has ended).
bool flowWaitsForPlayer(const GamePlayScene* play) {
    engine::Scene* running = director()->getRunningScene();
    if (!running || dynamic_cast<engine::TransitionScene*>(running)) return false;
    for (Popup* dialog : HeadlessDriver::openDialogs()) {
        if (dialog->isShowing() || dialog->isClosing()) return false;
        if (auto* win = dynamic_cast<GameWinDialog*>(dialog); win && !win->_buttonsWired) return false;
    }
    if (!play || play->getParent() != running) return true;
    if (play->isLoseDialogPending()) return false;
    return !(GameState::_isEnded && !GameState::_isPaused);
}

}  // namespace

HeadlessDriver::HeadlessDriver(RestHold hold) : _hold(hold) {}

HeadlessDriver::~HeadlessDriver() {
    if (_scene) {
        director()->reset();
        _scene.reset();
    }
}

bool HeadlessDriver::start(LevelManager& catalogue, int number, const bool bonus[3], std::string* error,
                           bool runToRest, bool keepAudio) {
    if (number < 1 || number > catalogue.getLevelCount()) {
        if (error)
            *error = "there is no level " + std::to_string(number) + " (the level file has " +
                     std::to_string(catalogue.getLevelCount()) + " levels)";
        return false;
    }
    director()->reset();
    _scene.reset();  // a driver started again plays a new scene
    _started = true;
    _audio = nullptr;
    if (!keepAudio) {
        auto audio = std::make_unique<engine::NullAudioEngine>();
        // Every step reads and clears the calls, so all of one step's sounds are kept.
        audio->setHistoryLimit(std::numeric_limits<std::size_t>::max());
        _audio = audio.get();
        engine::AudioEngine::setInstance(std::move(audio));
    }
    if (_takeHostCalls) _takeHostCalls();  // the new scene's calls belong to the first step
    {
        // The bonus boosters are chosen on the level-start dialog as a player would choose them
        // (one without stock cannot be chosen); the dialog itself is not shown.
        engine::RefPtr<OpenLevelDialog> chooser = OpenLevelDialog::createWithLevel(catalogue.prepareLevel(number).get());
        for (int j = 0; j < OpenLevelDialog::kBonusBoosterCount; ++j) {
            BonusBoosterNode* node = chooser->_bonusBoosterNodes[j];
            if (bonus[j] && node && node->_count > 0) node->onClicked();
        }
        chooser->storeBonusChoices();
    }
    _scene = GamePlayScene::createScene(&catalogue, number);
    adopt(GamePlayScene::_instance);
    _idleTime = 0;
    director()->runWithScene(_scene.get());
    if (runToRest) _first = runUntilRest();
    return true;
}

void HeadlessDriver::adopt(GamePlayScene* play) {
    _play = play;
    _level = play ? play->_level : nullptr;
    _board = play ? play->_board : nullptr;
    _bar = play ? play->_targetBar : nullptr;
    if (!_started || !play) return;
    _bonusTimeSeen = false;
    _play->setScoreLabelObserver([this](int points) {
        if (_labelSink) _labelSink->push_back(points);
    });
}

void HeadlessDriver::followPlayScene() {
    GamePlayScene* current = GamePlayScene::_instance;
    if (current == _play) return;
    if (!_started) {
        adopt(current);  // the scene that was left is gone: its instance pointer went with it
        return;
    }
    engine::Scene* running = director()->getRunningScene();
    if (!current || !running || current->getParent() != running) return;  // still coming in
    _scene = running;
    adopt(current);
    _idleTime = 0;
}

bool HeadlessDriver::isEnded() const { return GameState::_isEnded; }

bool HeadlessDriver::waitsForPlayer() const {
    engine::Scene* running = director()->getRunningScene();
    if (!running) return true;
    // The board first: most frames of a turn are not at rest there, and the scene probe walks the
    // whole scene for open dialogs (every check only reads, so the order changes nothing).
    if (_play && _play->getParent() == running && !GameState::_isPaused && !GameState::_isEnded &&
        !(_board->waitsForPlayer() && _board->isStill()))
        return false;
    // Another scene (the map), a pause, or a board at rest: as the flow and its dialogs say.
    return flowWaitsForPlayer(_play);
}

bool HeadlessDriver::isAtRest() const {
    if (_hold == RestHold::Game) return _waitingFrames >= std::lround(kRestTime / _frameTime);
    engine::Scene* running = director()->getRunningScene();
    // A running game's board must also have stayed idle; a paused one waits as its dialogs do.
    if (_play && _play->getParent() == running && !GameState::_isPaused && _idleTime < kRestTime - 1e-4f)
        return false;
    return waitsForPlayer();
}

void HeadlessDriver::frame(Step& step) {
    // Idle time is time the board's update has spent in one state that waits for the player (Idle,
    // or a booster chosen): the frame whose update brings the board to Idle (from the settled-board
    // changes, say, or from a cancelled booster) ran in another state and does not count.
    const int stateBefore = _board ? _board->getState() : -1;
    director()->stepFrame(_frameTime);
    ++step.frames;
    _inputQueued = false;
    followPlayScene();
    if (GameState::_isBonusTime) _bonusTimeSeen = true;
    if (_board && _board->waitsForPlayer() && _board->getState() == stateBefore)
        _idleTime += _frameTime;
    else
        _idleTime = 0;
    if (_hold == RestHold::Game) _waitingFrames = waitsForPlayer() ? _waitingFrames + 1 : 0;
}

void HeadlessDriver::beginStep(Step& step) {
    _labelSink = &step.labels;
    _waitingFrames = 0;
    if (_audio) _audio->clearCalls();
}

void HeadlessDriver::finishStep(Step& step, const std::function<bool()>& enough) {
    const long limit = std::lround(kStuckTime / _frameTime);  // 7200 frames of 1/60 s
    while (_inputQueued || !(isAtRest() || (enough && enough()))) {
        if (step.frames >= limit) {
            step.stuck = true;
            break;
        }
        if (director()->isEnded()) break;  // the game quit itself: nothing more will move
        frame(step);
    }
    if (_audio)
        for (const engine::AudioCall& call : _audio->calls())
            if (call.name == "playEffect") step.sounds.push_back(call.file);
    if (_takeHostCalls) step.host = _takeHostCalls();
    _labelSink = nullptr;
}

HeadlessDriver::Step HeadlessDriver::runUntilRest() {
    Step step;
    beginStep(step);
    finishStep(step);
    return step;
}

void HeadlessDriver::runFrames(long count) {
    for (long i = 0; i < count && !director()->isEnded(); ++i) {
        director()->stepFrame(_frameTime);
        followPlayScene();
    }
}

void HeadlessDriver::runInputFrame() {
    if (!_inputQueued || director()->isEnded()) return;
    Step step;
    frame(step);
}

void HeadlessDriver::inputSent() {
    _idleTime = 0;
    _inputQueued = true;
}

void HeadlessDriver::sendTap(engine::Vec2 point) {
    director()->queueTap(point);
    inputSent();
}

void HeadlessDriver::sendTouch(engine::TouchPhase phase, engine::Vec2 point) {
    director()->queueTouch(phase, point);
    inputSent();
}

void HeadlessDriver::sendTapOn(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    sendTap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

void HeadlessDriver::sendTapOnCell(int row, int column) {
    sendTap(_board->_candyLayer->convertToWorldSpace(_board->getCellPos(row, column)));
}

void HeadlessDriver::sendBack() { sendKey(engine::KeyCode::Back); }

void HeadlessDriver::sendKey(engine::KeyCode key) {
    director()->queueKey(key, true);
    director()->queueKey(key, false);
    inputSent();
}

HeadlessDriver::MapTap HeadlessDriver::sendTapOnMapLevel(int number) {
    // Where a finger leaves the strip: the level's button this far above the bottom of the screen.
    constexpr float kButtonHeightOnScreen = 452;
    constexpr float kScrollStep = 200;
    LevelSelectScene* map = LevelSelectScene::getInstance();
    if (!map || map != shownLayer()) return MapTap::NoMap;
    engine::ui::ScrollView* view = map->_scrollView;
    const float contentHeight = view->getContainer()->getContentSize().height;
    const float target = std::clamp(map->getOffsetForLevel(number) + map->_baseHeight - kButtonHeightOnScreen, 0.0f,
                                    std::max(0.0f, contentHeight - engine::design::kHeight));
    float y = -view->getContentOffset().y;
    while (std::abs(y - target) > 0.5f) {
        y += std::clamp(target - y, -kScrollStep, kScrollStep);
        view->setContentOffset({0, -y});
    }
    for (int s = 0; s < map->_segments.count(); ++s) {
        const BgSegment* segment = map->_segments[s];
        for (int b = 0; b < segment->_buttons.count(); ++b) {
            const LevelButton* button = segment->_buttons[b];
            if (segment->_firstLevel + b != number) continue;
            if (!button->_node->isVisible()) return MapTap::NoLevel;
            if (!button->_button->isEnabled()) return MapTap::Locked;
            sendTapOn(button->_button);
            return MapTap::Tapped;
        }
    }
    return MapTap::NotFound;
}

HeadlessDriver::Step HeadlessDriver::tap(int row, int column) { return tapUntil(row, column, {}); }

HeadlessDriver::Step HeadlessDriver::tapUntil(int row, int column, const std::function<bool()>& enough) {
    const int movesBefore = _level->mMovesLeft;
    sendTapOnCell(row, column);  // dispatched in the next frame: rest is judged from there on
    Step step;
    beginStep(step);
    finishStep(step, enough);
    step.accepted = _level->mMovesLeft < movesBefore;
    return step;
}

HeadlessDriver::Step HeadlessDriver::press(const std::string& name, bool* found) {
    engine::Node* widget = widgetOfTopDialog(name);
    if (found) *found = widget != nullptr;
    if (widget) sendTapOn(widget);
    return runUntilRest();
}

HeadlessDriver::Step HeadlessDriver::back() {
    sendBack();
    return runUntilRest();
}

HeadlessDriver::Step HeadlessDriver::pauseButton(bool* found) {
    engine::Node* button = _play && _play->_pauseButton && visibleInTree(_play->_pauseButton) ? _play->_pauseButton : nullptr;
    if (found) *found = button != nullptr;
    if (button) sendTapOn(button);
    return runUntilRest();
}

HeadlessDriver::Step HeadlessDriver::reward(int tag, bool completed) {
    Step step;
    beginStep(step);
    NuboBridge::rewardedVideoOnRedward(completed, tag);
    _idleTime = 0;
    finishStep(step);
    return step;
}

void HeadlessDriver::tapBoosterButton(int type) {
    BoosterNode* node = _play->_boosterBar ? _play->_boosterBar->nodeOf(type) : nullptr;
    if (!node || !node->_checkBox) return;
    const engine::Size size = node->_checkBox->getContentSize();
    director()->queueTap(node->_checkBox->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

HeadlessDriver::Step HeadlessDriver::useBooster(int type, int row, int column) {
    const int stockBefore = boosterStock(type);
    Step step;
    beginStep(step);
    _idleTime = 0;
    tapBoosterButton(type);
    frame(step);
    if (type != static_cast<int>(BoosterType::Shuffler) && _board->getState() == BoosterMode && !isEnded()) {
        director()->queueTap(_board->_candyLayer->convertToWorldSpace(_board->getCellPos(row, column)));
        frame(step);
        if (_board->getState() == BoosterMode) {
            tapBoosterButton(type);  // the booster does not take that cell: the choice is cancelled
            frame(step);
        }
    }
    finishStep(step);
    step.accepted = boosterStock(type) < stockBefore;
    return step;
}

int HeadlessDriver::boosterStock(int type) const {
    BoosterNode* node = _play && _play->_boosterBar ? _play->_boosterBar->nodeOf(type) : nullptr;
    return node ? node->_count : 0;
}

engine::Scene* HeadlessDriver::shownScene() {
    engine::Scene* scene = director()->getRunningScene();
    if (auto* fade = dynamic_cast<engine::TransitionScene*>(scene)) return fade->getInScene();
    return scene;
}

engine::Node* HeadlessDriver::shownLayer() {
    engine::Scene* scene = shownScene();
    return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
}

std::vector<engine::Node*> HeadlessDriver::inDrawingOrder(engine::Node* root) {
    std::vector<engine::Node*> nodes;
    if (root) collect(root, nodes);
    return nodes;
}

bool HeadlessDriver::visibleInTree(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

std::vector<Popup*> HeadlessDriver::openDialogs() {
    // The dialogs are found among the popups that exist, not by walking the scene: the same
    // order as the drawing order's walk (a parent before its children, siblings by z order, then
    // by when they were added), at the cost of a few parent chains.
    const engine::Node* running = director()->getRunningScene();
    std::vector<std::pair<std::vector<std::pair<int, std::size_t>>, Popup*>> found;
    if (running)
        for (Popup* popup : Popup::alive()) {
            std::vector<std::pair<int, std::size_t>> path;
            if (drawingPath(popup, running, path)) found.emplace_back(std::move(path), popup);
        }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Popup*> dialogs;
    for (const auto& entry : found) dialogs.push_back(entry.second);
    return dialogs;
}

std::string HeadlessDriver::topDialogName() {
    const std::vector<Popup*> dialogs = openDialogs();
    if (dialogs.empty()) return "";
    const Popup& top = *dialogs.back();
    return engine::typeName(typeid(top));
}

engine::Node* HeadlessDriver::widgetOfTopDialog(const std::string& name) {
    const std::vector<Popup*> dialogs = openDialogs();
    engine::Node* widget = nullptr;
    if (!dialogs.empty())
        for (engine::Node* node : inDrawingOrder(dialogs.back()))
            if (isVisibleWidget(node, name)) widget = node;
    return widget;
}

engine::Node* HeadlessDriver::widgetOnScreen(const std::string& name) {
    const std::vector<engine::Node*> found =
        onScreenTopFirst([&name](const engine::Node* node) { return isVisibleWidget(node, name); });
    return found.empty() ? nullptr : found.front();
}

std::vector<engine::Node*> HeadlessDriver::nodesOnScreen(const std::string& path) {
    std::vector<std::string> names;
    for (std::size_t from = 0;;) {
        const std::size_t to = path.find('/', from);
        names.push_back(path.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return onScreenTopFirst([&names](const engine::Node* node) {
        if (node->getName() != names.back()) return false;
        // The names before the last one, matched on the way up, the nearest ancestor first.
        std::size_t left = names.size() - 1;
        for (const engine::Node* up = node->getParent(); up && left > 0; up = up->getParent())
            if (up->getName() == names[left - 1]) --left;
        return left == 0;
    });
}

std::vector<engine::Node*> HeadlessDriver::onScreenTopFirst(const std::function<bool(const engine::Node*)>& pick) {
    const std::vector<engine::Node*> nodes = inDrawingOrder(shownScene());
    const std::vector<Popup*> dialogs = openDialogs();
    // The nodes of the top dialog rank first, then those of the dialogs below it, then the rest
    // of the scene; among equals the one drawn last is on top.
    std::vector<std::pair<int, engine::Node*>> ranked;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        engine::Node* node = nodes[i];
        if (!pick(node)) continue;
        int dialog = 0;
        for (std::size_t d = 0; d < dialogs.size(); ++d)
            if (isInside(node, dialogs[d])) dialog = static_cast<int>(d) + 1;
        ranked.emplace_back(dialog * static_cast<int>(nodes.size()) + static_cast<int>(i), node);
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<engine::Node*> found;
    for (const auto& entry : ranked) found.push_back(entry.second);
    return found;
}
