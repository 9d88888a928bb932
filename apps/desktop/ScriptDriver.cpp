// The script driver: commands, rest detection, finding widgets on screen, state lines.
#include "apps/desktop/ScriptDriver.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/RunOptions.h"
#include "engine/platform/sdl/DesktopRunner.h"
#include "engine/base/Clock.h"
#include "engine/base/Design.h"
#include "engine/runtime/Director.h"
#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "bridges/recording/RecordingHost.h"
#include "game/board/Board.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/scenes/GamePlayScene.h"
#include "game/common/GameState.h"
#include "game/drive/SceneProbe.h"
#include "game/scenes/bars/TargetBar.h"
#include "game/ui/Popup.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/progress/SoundManager.h"
#include "game/ui/dialogs/StoreDialog.h"
#include "game/scenes/map/BgSegment.h"
#include "game/scenes/map/LevelButton.h"
#include "game/scenes/map/LevelSelectScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <typeinfo>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;
/// Game time a command may take to come to rest before the script stops.
constexpr float kRestLimit = 120.0f;
/// Frames in a row the scene must stay still to count as at rest.
constexpr int kStillFrames = 6;

engine::Director* director() { return engine::Director::getInstance(); }

/// The class name of a node, as the code names it.
std::string className(const engine::Node* node) { return engine::typeName(typeid(*node)); }

/// The scene the player sees: during a fade, the scene coming in.
engine::Scene* shownScene() {
    engine::Scene* scene = director()->getRunningScene();
    if (auto* fade = dynamic_cast<engine::TransitionScene*>(scene)) return fade->getInScene();
    return scene;
}

/// The layer a scene holds (its first child), or null.
engine::Node* sceneLayer() {
    engine::Scene* scene = shownScene();
    return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
}

/// Nothing is left of the line: no extra word, no letters after a number ("2x").
bool ended(std::istringstream& words) {
    words >> std::ws;
    return words.eof();
}

bool isInside(const engine::Node* node, const engine::Node* ancestor) {
    for (; node; node = node->getParent())
        if (node == ancestor) return true;
    return false;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

/// The script's host: it records and answers as the recording host does, and its exit prompt is
/// the game's own exit dialog on the map, so a script can play on or quit.
class ScriptHost : public RecordingHost {
public:
    void callStaticVoidMethod(const char* classPath, const char* method) override {
        RecordingHost::callStaticVoidMethod(classPath, method);
        if (std::string(method) == "exitAlert" && LevelSelectScene::_instance)
            LevelSelectScene::_instance->showExitDialog();
    }
};

class Driver {
public:
    Driver(engine::Application& app, const engine::RunOptions& options, std::ostream& out, std::string name)
        : _app(app), _options(options), _out(out), _name(std::move(name)) {}

    int run(std::istream& script) {
        // The script's host answers ad queries as `ads` says and reports videos when `reward` says.
        HostBridge* previousHost = NuboBridge::getHost();
        NuboBridge::setHost(&_host);
        const int status = runLines(script);
        director()->reset();
        NuboBridge::setHost(previousHost);
        return status;
    }

private:
    int runLines(std::istream& script) {
        director()->setRenderer(nullptr);
        if (!_app.applicationDidFinishLaunching()) return 1;
        int status = settle() ? 0 : 3;
        std::string line;
        // A game that has ended (its quit button) reads no more lines.
        for (_line = 1; status == 0 && !director()->isEnded() && std::getline(script, line); ++_line) {
            std::istringstream words(line);
            std::string command;
            if (!(words >> command) || command[0] == '#') continue;
            status = runCommand(command, words);
            if (status == 0 && !settle()) status = fail(3, "the game did not come to rest within 120 s");
        }
        return status;
    }

    int runCommand(const std::string& command, std::istringstream& words) {
        if (command == "tap") {
            float x = 0, y = 0;
            if (!(words >> x >> y) || !ended(words)) return fail(2, "tap needs X Y and nothing more");
            director()->queueTap({x, y});
            return 0;
        }
        if (command == "press") {
            std::string name;
            if (!(words >> name) || !ended(words)) return fail(2, "press needs one NAME");
            engine::Node* widget = findWidget(name);
            if (!widget) return fail(2, "no visible widget called \"" + name + "\"");
            const engine::Size size = widget->getContentSize();
            director()->queueTap(widget->convertToWorldSpace({size.width / 2, size.height / 2}));
            return 0;
        }
        if (command == "cell") {
            int row = -1, column = -1;
            if (!(words >> row >> column) || !ended(words)) return fail(2, "cell needs R C and nothing more");
            GamePlayScene* play = GamePlayScene::_instance;
            if (!play || play != sceneLayer() || !play->_board) return fail(2, "cell works in the play scene only");
            Board* board = play->_board;
            if (row < 0 || column < 0 || row >= board->_rows || column >= board->_cols)
                return fail(2, "the board has no cell " + std::to_string(row) + " " + std::to_string(column));
            director()->queueTap(board->_candyLayer->convertToWorldSpace(board->getCellPos(row, column)));
            return 0;
        }
        if (command == "level") {
            int level = 0;
            if (!(words >> level) || !ended(words)) return fail(2, "level needs one whole number N");
            return tapLevel(level);
        }
        if (command == "back") {
            if (!ended(words)) return fail(2, "back takes nothing more");
            director()->queueKey(engine::KeyCode::Back, true);
            director()->queueKey(engine::KeyCode::Back, false);
            return 0;
        }
        if (command == "wait") {
            float seconds = -1;
            if (!(words >> seconds) || !ended(words) || !(seconds >= 0) || seconds > kRestLimit * 1000)
                return fail(2, "wait needs SECONDS (0 or more)");
            steps(static_cast<long>(std::lround(seconds / kFrame)));
            return 0;
        }
        if (command == "frames") {
            long count = -1;
            if (!(words >> count) || !ended(words) || count < 0) return fail(2, "frames needs a whole number N (0 or more)");
            steps(count);
            return 0;
        }
        if (command == "screenshot") {
            std::string file;
            if (!(words >> file) || !ended(words)) return fail(2, "screenshot needs one FILE");
            return screenshot(file);
        }
        if (command == "state") {
            if (!ended(words)) return fail(2, "state takes nothing more");
            _out << stateLine() << std::endl;
            return 0;
        }
        if (command == "ads") {
            std::string answer;
            if (!(words >> answer) || !ended(words) || (answer != "ready" && answer != "none"))
                return fail(2, "ads needs ready or none");
            _host.setAdsReady(answer == "ready");
            return 0;
        }
        if (command == "reward") {
            int tag = 0, watched = -1;
            if (!(words >> tag >> watched) || !ended(words) || (watched != 0 && watched != 1))
                return fail(2, "reward needs TAG 0|1");
            _host.deliverRewardedVideo(watched == 1, tag);
            return 0;
        }
        if (command == "clock") {
            std::string amount;
            if (!(words >> amount) || !ended(words) || amount.size() < 2 || amount[0] != '+')
                return fail(2, "clock needs +SECONDS");
            char* end = nullptr;
            const long long seconds = std::strtoll(amount.c_str() + 1, &end, 10);
            if (*end || seconds < 0) return fail(2, "clock needs +SECONDS");
            engine::setWallClockForTesting(engine::wallClockNow() + seconds);
            return 0;
        }
        return fail(2, "unknown command \"" + command + "\"");
    }

    int fail(int status, const std::string& message) {
        engine::log("gleamora: %s:%d: %s", _name.c_str(), _line, message.c_str());
        return status;
    }

    void steps(long count) {
        for (long i = 0; i < count && !director()->isEnded(); ++i) director()->stepFrame(kFrame);
    }

    /// Nothing moves of itself: the scenes and dialogs wait for the player (as the simulator
    /// judges them), and so does the board. Held for a few frames in a row.
    static bool still() {
        if (!director()->getRunningScene()) return true;
        if (!sceneprobe::flowWaitsForPlayer(GamePlayScene::_instance)) return false;
        // A board is at rest when idle with nothing moving; a paused or ended game waits for the player.
        if (GamePlayScene* play = GamePlayScene::_instance)
            if (play->_board && !GameState::_isPaused && !GameState::_isEnded)
                // Idle, or a booster aimed and waiting for its cell: both wait for the player.
                return play->_board->waitsForPlayer() && play->_board->isStill();
        return true;
    }

    /// Runs frames until the scene is at rest; false when it is not within the limit.
    bool settle() {
        const long limit = std::lround(kRestLimit / kFrame);
        int stillFrames = 0;
        for (long i = 0; i < limit; ++i) {
            if (director()->isEnded()) return true;
            director()->stepFrame(kFrame);
            stillFrames = still() ? stillFrames + 1 : 0;
            if (stillFrames >= kStillFrames) return true;
        }
        return false;
    }

    /// The top-most visible widget called `name`, those of the open dialogs first.
    static engine::Node* findWidget(const std::string& name) {
        const std::vector<engine::Node*> nodes = sceneprobe::inDrawingOrder(shownScene());
        const std::vector<Popup*> dialogs = sceneprobe::openDialogs();
        engine::Node* best = nullptr;
        int bestRank = -1;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            engine::Node* node = nodes[i];
            if (node->getName() != name || !dynamic_cast<engine::ui::Widget*>(node) || !sceneprobe::visibleInTree(node)) continue;
            int dialog = 0;
            for (std::size_t d = 0; d < dialogs.size(); ++d)
                if (isInside(node, dialogs[d])) dialog = static_cast<int>(d) + 1;
            const int rank = dialog * static_cast<int>(nodes.size()) + static_cast<int>(i);
            if (rank > bestRank) {
                best = node;
                bestRank = rank;
            }
        }
        return best;
    }

    /// Scrolls the map to level `level` as a finger would and taps its button.
    int tapLevel(int level) {
        LevelSelectScene* map = LevelSelectScene::getInstance();
        if (!map || map != sceneLayer()) return fail(2, "level works on the map only");
        engine::ui::ScrollView* view = map->_scrollView;
        const float contentHeight = view->getContainer()->getContentSize().height;
        const float target = std::clamp(map->getOffsetForLevel(level) + map->_baseHeight - 452, 0.0f,
                                        std::max(0.0f, contentHeight - engine::design::kHeight));
        float y = -view->getContentOffset().y;
        while (std::abs(y - target) > 0.5f) {
            y += std::clamp(target - y, -200.0f, 200.0f);
            view->setContentOffset({0, -y});
        }
        for (int s = 0; s < map->_segments.count(); ++s) {
            const BgSegment* segment = map->_segments[s];
            for (int b = 0; b < segment->_buttons.count(); ++b) {
                const LevelButton* button = segment->_buttons[b];
                if (segment->_firstLevel + b != level) continue;
                if (!button->_node->isVisible()) return fail(2, "there is no level " + std::to_string(level));
                if (!button->_button->isEnabled()) return fail(2, "level " + std::to_string(level) + " is locked");
                const engine::Size size = button->_button->getContentSize();
                director()->queueTap(button->_button->convertToWorldSpace({size.width / 2, size.height / 2}));
                return 0;
            }
        }
        return fail(2, "level " + std::to_string(level) + " is not on the map");
    }

    int screenshot(const std::string& file) {
        if (!_renderer) _renderer = engine::SdlRenderer::createOffscreen(_options.windowWidth, _options.windowHeight);
        if (!_renderer) return fail(1, "cannot draw offscreen for a screenshot");
        const engine::Size frame = director()->getFrameSize();
        const engine::Vec2 origin = director()->getFrameOrigin();
        // The same frame of the design's proportions as a window of that size would show.
        engine::setDesktopFrame({static_cast<float>(_options.windowWidth), static_cast<float>(_options.windowHeight)},
                                _options.windowWidth, _options.windowHeight, *_renderer);
        director()->setRenderer(_renderer.get());
        director()->drawScene();
        director()->setRenderer(nullptr);
        director()->setFrameSize(frame);
        director()->setFrameOrigin(origin);
        if (!_renderer->savePNG(file)) return fail(1, "cannot write the screenshot " + file);
        return 0;
    }

    std::string stateLine() const {
        GameData* data = GameData::getInstance();
        std::ostringstream o;
        engine::Node* layer = sceneLayer();
        o << "{\"scene\":" << (layer ? jsonString(className(layer)) : "null") << ",\"dialogs\":[";
        const std::vector<Popup*> dialogs = sceneprobe::openDialogs();
        for (std::size_t i = 0; i < dialogs.size(); ++i) o << (i ? "," : "") << jsonString(className(dialogs[i]));
        o << "],\"gold\":" << data->getTotalGold() << ",\"stars\":" << data->getTotalStar()
          << ",\"topLevel\":" << data->getTopLevel() << ",\"level\":";
        // The level being played, else the one the map has chosen.
        const GamePlayScene* play = GamePlayScene::_instance;
        const auto& current = LevelManager::getInstance()->getCurrentLevel();
        if (play && play == layer && play->_level)
            o << play->_level->mLevelNumber;
        else if (current)
            o << current->mLevelNumber;
        else
            o << "null";
        o << ",\"music\":" << (SoundManager::_bgMusicOn ? "true" : "false")
          << ",\"effects\":" << (SoundManager::_effectsOn ? "true" : "false")
          << ",\"dailyStreak\":" << data->getSequenceDayCount();
        // The open store's counters: the rewards of each ads kind left today.
        if (StoreDialog::_instance)
            o << ",\"store\":{\"interstitialsLeft\":" << data->getTodayAvailableAds(0)
              << ",\"videosLeft\":" << data->getTodayAvailableAds(1) << "}";
        if (GamePlayScene* play = GamePlayScene::_instance; play && play == layer && play->_level) {
            o << ",\"movesLeft\":" << play->_level->mMovesLeft
              << ",\"score\":" << (play->_targetBar ? play->_targetBar->_score : 0)
              << ",\"boardState\":" << jsonString(play->_board ? boardStateName(play->_board->getState()) : "");
        }
        o << "}";
        return o.str();
    }

    engine::Application& _app;
    const engine::RunOptions& _options;
    std::ostream& _out;
    std::string _name;
    int _line = 0;
    std::unique_ptr<engine::SdlRenderer> _renderer;
    ScriptHost _host;
};

}  // namespace

int runScript(engine::Application& app, const engine::RunOptions& options, std::istream& script, std::ostream& out,
              const std::string& scriptName) {
    engine::applyRunOptions(options);
    return Driver(app, options, out, scriptName).run(script);
}
