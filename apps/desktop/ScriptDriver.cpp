// The script driver: the commands of a script, played through the game's headless driver, and the
// state lines.
#include "apps/desktop/ScriptDriver.h"

#include "bridges/recording/RecordingHost.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "engine/platform/sdl/DesktopRunner.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/RunOptions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/board/Board.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/drive/BoardGrid.h"
#include "game/drive/HeadlessDriver.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/progress/SoundManager.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/bars/TargetBar.h"
#include "game/scenes/map/LevelSelectScene.h"
#include "game/ui/Popup.h"
#include "game/ui/dialogs/StoreDialog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <typeinfo>
#include <vector>

namespace {

engine::Director* director() { return engine::Director::getInstance(); }

/// The longest `wait`, and as many frames for `frames`: a thousand times what a command may take
/// to come to rest, far past any level, and still over within minutes.
constexpr long kMaxWaitSeconds = static_cast<long>(HeadlessDriver::kStuckTime) * 1000;
constexpr long kMaxFrames = kMaxWaitSeconds * 60;
/// The furthest `clock +` moves the clock: a hundred years of days.
constexpr long long kMaxClockSeconds = 100LL * 365 * 86400;

/// The class name of a node, as the code names it.
std::string className(const engine::Node* node) { return engine::typeName(typeid(*node)); }

/// Nothing is left of the line: no extra word, no letters after a number ("2x").
bool ended(std::istringstream& words) {
    words >> std::ws;
    return words.eof();
}

/// As `ended`, but the line may end in the word "nowait", which sets `nowait`.
bool endedMaybeNowait(std::istringstream& words, bool& nowait) {
    if (ended(words)) return true;
    std::string word;
    words >> word;
    nowait = word == "nowait";
    return nowait && ended(words);
}

/// The text a node shows: a label's, a text widget's, a button's title; none for other nodes.
std::optional<std::string> shownText(const engine::Node* node) {
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) return label->getString();
    if (const auto* text = dynamic_cast<const engine::ui::Text*>(node)) return text->getString();
    if (const auto* button = dynamic_cast<const engine::ui::Button*>(node); button && !button->getTitleText().empty())
        return button->getTitleText();
    return std::nullopt;
}

/// The name of the picture a sprite shows ("" when it shows none); nothing for other nodes.
std::optional<std::string> shownPicture(const engine::Node* node) {
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node)) return sprite->getSpriteFrameName();
    return std::nullopt;
}

/// A word of the script as a message shows it: a long one is cut (at a whole character) so a
/// line of garbage does not flood the terminal.
std::string quoted(const std::string& word) {
    constexpr std::size_t kShown = 40;
    if (word.size() <= kShown) return "\"" + word + "\"";
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + word.substr(0, cut) + "...\" (" + std::to_string(word.size()) + " bytes)";
}

/// The longest line a script may have: far past any command, and what a file without line ends
/// (or standard input from /dev/zero) stops at.
constexpr std::size_t kMaxLineBytes = 4096;

enum class LineRead { Line, End, TooLong };

/// Reads one line (without its end) of at most kMaxLineBytes; a longer one is not read further.
LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) return line.empty() ? LineRead::End : LineRead::Line;
        if (c == '\n') return LineRead::Line;
        if (line.size() == kMaxLineBytes) return LineRead::TooLong;
        line += static_cast<char>(c);
    }
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // A label's text may hold any byte; JSON allows no raw control character.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += escape;
        } else {
            out += c;
        }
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

class ScriptRun {
public:
    ScriptRun(engine::Application& app, const engine::RunOptions& options, std::ostream& out, std::string name)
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
        for (_line = 1; status == 0 && !director()->isEnded(); ++_line) {
            const LineRead read = readLine(script, line);
            if (read == LineRead::End) break;
            if (read == LineRead::TooLong)
                return fail(2, "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
            // Read on, it would end the line's words early, and its message too.
            if (line.find('\0') != std::string::npos) return fail(2, "the line holds a NUL byte (is this a text file?)");
            std::istringstream words(line);
            std::string command;
            if (!(words >> command) || command[0] == '#') continue;
            _nowait = false;
            status = runCommand(command, words);
            if (status == 0) status = afterCommand(command);
        }
        return status;
    }

    /// What runs between a command and the next line: nothing in the background (the host runs
    /// no frame there), only the frame that hands its input to the game after `nowait`, nothing
    /// after a look at a game a `nowait` left moving (it is seen as it stands), else frames until
    /// the game is at rest.
    int afterCommand(const std::string& command) {
        static const char* const kLooks[] = {"state", "text", "picture", "shown", "host", "screenshot"};
        if (_background) return 0;
        if (_nowait) {
            _driver.runInputFrame();
            _moving = true;
            return 0;
        }
        if (_moving && std::find(std::begin(kLooks), std::end(kLooks), command) != std::end(kLooks)) return 0;
        _moving = false;
        if (settle()) return 0;
        return fail(3, "the game did not come to rest within " + std::to_string(std::lround(HeadlessDriver::kStuckTime)) + " s");
    }

    /// Why `command` cannot run now, or "": input and game time wait for the game to be in
    /// front, and a tap (or another finger) for the finger that is down to be lifted.
    std::string notNow(const std::string& command) const {
        static const char* const kTouching[] = {"tap", "hover", "press", "cell", "level", "down"};
        static const char* const kInFront[] = {"tap",  "hover", "press", "cell", "level", "down",
                                               "up",   "back",  "key",   "wait", "frames"};
        auto among = [&command](const auto& names) {
            return std::find(std::begin(names), std::end(names), command) != std::end(names);
        };
        if (_background && among(kInFront)) return command + " cannot run while the game is in the background (foreground first)";
        if (_touchDown && among(kTouching)) return command + " cannot run while a touch is down (up X Y first)";
        return "";
    }

    int runCommand(const std::string& command, std::istringstream& words) {
        if (const std::string why = notNow(command); !why.empty()) return fail(2, why);
        if (command == "tap") {
            float x = 0, y = 0;
            if (!(words >> x >> y) || !endedMaybeNowait(words, _nowait)) return fail(2, "tap needs X Y and nothing more (but nowait)");
            _driver.sendTap({x, y});
            return 0;
        }
        if (command == "down" || command == "up") {
            float x = 0, y = 0;
            if (!(words >> x >> y) || !endedMaybeNowait(words, _nowait))
                return fail(2, command + " needs X Y and nothing more (but nowait)");
            if (command == "down") {
                _driver.sendTouch(engine::TouchPhase::Began, {x, y});
                _touchDown = true;
                return 0;
            }
            if (!_touchDown) return fail(2, "up needs a touch that is down (down X Y first)");
            // The finger moves to where it is lifted, as a mouse does with its button held.
            _driver.sendTouch(engine::TouchPhase::Moved, {x, y});
            _driver.sendTouch(engine::TouchPhase::Ended, {x, y});
            _touchDown = false;
            return 0;
        }
        if (command == "hover") {
            float x = 0, y = 0;
            if (!(words >> x >> y) || !ended(words)) return fail(2, "hover needs X Y and nothing more");
            engine::Director::getInstance()->queueMouseMove({x, y});
            return 0;
        }
        if (command == "press") {
            std::string name;
            if (!(words >> name) || !endedMaybeNowait(words, _nowait)) return fail(2, "press needs one NAME (and maybe nowait)");
            // The top-most visible widget of that name, or path ("booster_1/chkBox").
            const std::vector<engine::Node*> nodes = HeadlessDriver::nodesOnScreen(name);
            const auto widget = std::find_if(nodes.begin(), nodes.end(), [](const engine::Node* node) {
                return dynamic_cast<const engine::ui::Widget*>(node) && HeadlessDriver::visibleInTree(node);
            });
            if (widget == nodes.end()) return fail(2, "no visible widget called " + quoted(name));
            _driver.sendTapOn(*widget);
            return 0;
        }
        if (command == "cell") {
            int row = -1, column = -1;
            if (!(words >> row >> column) || !endedMaybeNowait(words, _nowait))
                return fail(2, "cell needs R C and nothing more (but nowait)");
            GamePlayScene* play = GamePlayScene::_instance;
            if (!play || play != HeadlessDriver::shownLayer() || !play->_board) return fail(2, "cell works in the play scene only");
            Board* board = play->_board;
            if (row < 0 || column < 0 || row >= board->_rows || column >= board->_cols)
                return fail(2, "the board has no cell " + std::to_string(row) + " " + std::to_string(column));
            _driver.sendTapOnCell(row, column);
            return 0;
        }
        if (command == "level") {
            int level = 0;
            if (!(words >> level) || !ended(words)) return fail(2, "level needs one whole number N");
            return tapLevel(level);
        }
        if (command == "back") {
            if (!ended(words)) return fail(2, "back takes nothing more");
            _driver.sendBack();
            return 0;
        }
        if (command == "key") {
            std::string name;
            if (!(words >> name) || !ended(words)) return fail(2, "key needs one NAME");
            const engine::KeyCode key = engine::desktopKeyNamed(name);
            if (key == engine::KeyCode::None)
                return fail(2, "no key the game hears is called " + quoted(name) +
                                   " (Left, Right, Up, Down, Return, Space, Escape, Backspace, 1..9, pad:a, ...)");
            _driver.sendKey(key);
            return 0;
        }
        if (command == "wait") {
            float seconds = -1;
            if (!(words >> seconds) || !endedMaybeNowait(words, _nowait) || !(seconds >= 0) || seconds > kMaxWaitSeconds)
                return fail(2, "wait needs SECONDS from 0 to " + std::to_string(kMaxWaitSeconds) + " (and maybe nowait)");
            _driver.runFrames(static_cast<long>(std::lround(seconds / HeadlessDriver::kFrameTime)));
            return 0;
        }
        if (command == "frames") {
            long count = -1;
            if (!(words >> count) || !endedMaybeNowait(words, _nowait) || count < 0 || count > kMaxFrames)
                return fail(2, "frames needs a whole number N from 0 to " + std::to_string(kMaxFrames) + " (and maybe nowait)");
            _driver.runFrames(count);
            return 0;
        }
        if (command == "screenshot") {
            std::string file;
            if (!(words >> file) || !ended(words)) return fail(2, "screenshot needs one FILE");
            return screenshot(file);
        }
        if (command == "state") {
            std::string part;
            const bool board = static_cast<bool>(words >> part);
            if ((board && part != "board") || !ended(words)) return fail(2, "state takes nothing more (but board)");
            _out << stateLine(board) << std::endl;
            return 0;
        }
        if (command == "text" || command == "picture" || command == "shown") {
            std::string name;
            if (!(words >> name) || !ended(words)) return fail(2, command + " needs one NAME");
            if (command == "text") return printShownPart(name, shownText, "text");
            if (command == "picture") return printShownPart(name, shownPicture, "picture");
            return printShown(name);
        }
        if (command == "host") {
            if (!ended(words)) return fail(2, "host takes nothing more");
            const std::vector<std::string> calls = _host.takeCallTexts();
            _out << "[";
            for (std::size_t i = 0; i < calls.size(); ++i) _out << (i ? "," : "") << jsonString(calls[i]);
            _out << "]" << std::endl;
            return 0;
        }
        if (command == "background" || command == "foreground") {
            if (!ended(words)) return fail(2, command + " takes nothing more");
            const bool away = command == "background";
            if (away == _background)
                return fail(2, std::string("the game is ") + (away ? "already" : "not") + " in the background");
            _background = away;
            if (away) {
                // As the desktop host does: a touch cannot end while the game is away.
                if (_touchDown) _driver.sendTouch(engine::TouchPhase::Cancelled, {});
                _touchDown = false;
                _app.applicationDidEnterBackground();
            } else {
                _app.applicationWillEnterForeground();
            }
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
            const std::string wrong = "clock needs +SECONDS from 0 to " + std::to_string(kMaxClockSeconds);
            std::string amount;
            if (!(words >> amount) || !ended(words) || amount.size() < 2 || amount[0] != '+' ||
                !std::isdigit(static_cast<unsigned char>(amount[1])))
                return fail(2, wrong);
            char* end = nullptr;
            errno = 0;
            const long long seconds = std::strtoll(amount.c_str() + 1, &end, 10);
            if (*end || errno == ERANGE || seconds > kMaxClockSeconds) return fail(2, wrong);
            engine::setWallClockForTesting(engine::wallClockNow() + seconds);
            return 0;
        }
        return fail(2, "unknown command " + quoted(command));
    }

    int fail(int status, const std::string& message) {
        engine::log("gleamora: %s:%d: %s", _name.c_str(), _line, message.c_str());
        return status;
    }

    /// Runs frames until the game is at rest (docs/script.md); false when it is not within the limit.
    bool settle() { return !_driver.runUntilRest().stuck; }

    /// Scrolls the map to level `level` as a finger would and taps its button.
    int tapLevel(int level) {
        const std::string number = std::to_string(level);
        switch (_driver.sendTapOnMapLevel(level)) {
            case HeadlessDriver::MapTap::Tapped: return 0;
            case HeadlessDriver::MapTap::NoMap: return fail(2, "level works on the map only");
            case HeadlessDriver::MapTap::NoLevel: return fail(2, "there is no level " + number);
            case HeadlessDriver::MapTap::Locked: return fail(2, "level " + number + " is locked");
            case HeadlessDriver::MapTap::NotFound: break;
        }
        return fail(2, "level " + number + " is not on the map");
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

    /// The nodes of the scene called `name` (a path "a/b" allowed), the top-most first; none is
    /// a fault of the script.
    std::vector<engine::Node*> named(const std::string& name, int& status) {
        std::vector<engine::Node*> nodes = HeadlessDriver::nodesOnScreen(name);
        status = nodes.empty() ? fail(2, "nothing called " + quoted(name) + " in the scene") : 0;
        return nodes;
    }

    /// Prints, as a JSON string, what `part` finds on the top-most shown node called `name` that
    /// has one (its text, its picture); `what` names the part in the message when none has.
    int printShownPart(const std::string& name, std::optional<std::string> (*part)(const engine::Node*),
                       const std::string& what) {
        int status = 0;
        bool seen = false;
        for (engine::Node* node : named(name, status)) {
            if (!HeadlessDriver::visibleInTree(node)) continue;
            seen = true;
            if (const std::optional<std::string> found = part(node)) {
                _out << jsonString(*found) << std::endl;
                return 0;
            }
        }
        if (status != 0) return status;
        return fail(2, seen ? quoted(name) + " shows no " + what : "nothing called " + quoted(name) + " is shown");
    }

    int printShown(const std::string& name) {
        int status = 0;
        bool shown = false;
        for (engine::Node* node : named(name, status)) shown = shown || HeadlessDriver::visibleInTree(node);
        if (status != 0) return status;
        _out << (shown ? "true" : "false") << std::endl;
        return 0;
    }

public:
    static std::string stateLine(bool withBoard) {
        GameData* data = GameData::getInstance();
        std::ostringstream o;
        engine::Node* layer = HeadlessDriver::shownLayer();
        o << "{\"scene\":" << (layer ? jsonString(className(layer)) : "null") << ",\"dialogs\":[";
        const std::vector<Popup*> dialogs = HeadlessDriver::openDialogs();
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
        if (withBoard) {
            // The piece grid as gleamora-sim prints it; no board outside the play scene.
            std::string rows = "null";
            if (GamePlayScene* play = GamePlayScene::_instance; play && play == layer && play->_board) {
                rows.clear();
                boardgrid::appendRows(rows, *play->_board, boardgrid::pieceValue);
            }
            o << ",\"board\":" << rows;
        }
        o << "}";
        return o.str();
    }

private:
    engine::Application& _app;
    const engine::RunOptions& _options;
    std::ostream& _out;
    std::string _name;
    int _line = 0;
    /// The command read does not wait for rest (its "nowait").
    bool _nowait = false;
    /// A `nowait` command left the game as it was, perhaps moving, and no command since waited
    /// for rest.
    bool _moving = false;
    /// `background` sent the game away: the host runs no frames until `foreground`.
    bool _background = false;
    /// `down` put a finger on the screen that no `up` has lifted yet.
    bool _touchDown = false;
    std::unique_ptr<engine::SdlRenderer> _renderer;
    ScriptHost _host;
    /// Follows the application's scenes; a rest holds when everything has waited for the player
    /// for a few frames in a row.
    HeadlessDriver _driver{HeadlessDriver::RestHold::Game};
};

}  // namespace

std::string scriptStateLine(bool withBoard) { return ScriptRun::stateLine(withBoard); }

int runScript(engine::Application& app, const engine::RunOptions& options, std::istream& script, std::ostream& out,
              const std::string& scriptName) {
    engine::applyRunOptions(options);
    return ScriptRun(app, options, out, scriptName).run(script);
}
