// The one headless driver of the game: starts a level (or follows the application's own scenes),
// taps cells, points and widgets, sends the back key, runs fixed 1/60 s frames until the game is
// at rest, and probes the running scene. gleamora-sim, the script driver, the bots, the tests and
// the benchmarks all play through it. Without `start`, the driver plays whatever the Director runs
// (an application the caller launched) and follows its play scene while there is one, without
// holding it.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Event.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <string>
#include <vector>

class Board;
class Popup;
class GamePlayScene;
class Level;
class LevelManager;
class TargetBar;

namespace engine {
class NullAudioEngine;
class Node;
}  // namespace engine

class HeadlessDriver {
public:
    static constexpr float kFrameTime = 1.0f / 60;
    /// Game time a step may take to come to rest before it counts as stuck.
    static constexpr float kStuckTime = 120.0f;
    /// Game time the game must have waited for the player before it counts as at rest (six frames).
    static constexpr float kRestTime = 0.1f;

    /// How the rest is held. Both wait for the same thing (`waitsForPlayer`) for kRestTime; they
    /// differ in which frames count, and each tool's contract fixes its own, because the frames a
    /// step runs show in its output (gleamora-sim's `frames`, the script driver's pictures).
    enum class RestHold {
        /// The board's update has run kRestTime in one waiting state (the frame that brought it
        /// there does not count); scenes and dialogs only need to wait at that moment, so a step
        /// that is already at rest runs no frame (docs/sim.md).
        Board,
        /// The whole game has waited for the player kRestTime of frames in a row, counted afresh
        /// at every step, so every step runs at least that many frames (docs/script.md).
        Game,
    };

    /// What happened during one step (the start, or one input and everything it set off).
    struct Step {
        int frames = 0;
        bool stuck = false;
        bool accepted = false;
        std::vector<int> labels;
        std::vector<std::string> sounds;
        /// The host bridge's calls during the step, in order, as "method arg arg" (only with a
        /// source of host calls, `setHostCallSource`).
        std::vector<std::string> host;
    };

    explicit HeadlessDriver(RestHold hold = RestHold::Board);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    /// Makes level `number` (1-based) the current level of `catalogue` unless it already is (a
    /// current level is always fresh), runs a play scene for it as a game does and, unless
    /// `runToRest` is false, runs it to its first rest. `bonus` holds the three bonus-booster
    /// choices (rocket, bomb, colour cube), chosen as the level-start dialog chooses them. The
    /// Director is reset first. False with a message when there is no such level. The driver holds
    /// the play scene (and the next one the player starts) until it ends, so a level that was left
    /// can still be read. Unless `keepAudio`, a recording null audio engine takes the sound, and
    /// each step lists its effects; `keepAudio` leaves the current one (a front end with real
    /// sound). `catalogue` must outlive the driver.
    bool start(LevelManager& catalogue, int number, const bool bonus[3], std::string* error,
               bool runToRest = true, bool keepAudio = false);
    /// Where each step's host calls come from: a recording host's "take the calls so far". The
    /// host itself is the caller's (NuboBridge::setHost); without a source steps list no calls.
    void setHostCallSource(std::function<std::vector<std::string>()> takeCalls) { _takeHostCalls = std::move(takeCalls); }

    /// The first step: frames from the start to the first rest (or the end).
    const Step& firstStep() const { return _first; }
    /// Taps the centre of cell (row, column) and runs until rest or the end. `accepted`: it spent a
    /// move.
    Step tap(int row, int column);
    /// As `tap`, but stops at the first frame after the tap's dispatch at which `enough` holds
    /// (or at rest): for a look ahead that needs neither the rest, the dialogs nor the bonus phase.
    Step tapUntil(int row, int column, const std::function<bool()>& enough);
    /// Taps the button of booster `type` (1..5) on the booster bar as a player would and runs until
    /// rest or the end. An aimed booster that the button chose is then used on cell (row, column);
    /// when it does not take that cell, its button is tapped again, which cancels the choice. A
    /// button that chose nothing (no stock: the purchase is offered) taps no cell. `accepted` is
    /// whether the booster took effect (its stock went down).
    Step useBooster(int type, int row, int column);
    /// Taps the centre of the visible widget called `name` in the top-most open dialog and runs
    /// until rest; `found` tells whether there was such a widget (without one nothing is tapped).
    Step press(const std::string& name, bool* found = nullptr);
    /// Sends the back key (pressed and released) and runs until rest.
    Step back();
    /// Taps the booster bar's pause button and runs until rest; `found` as for `press`.
    Step pauseButton(bool* found = nullptr);
    /// The host reports that the rewarded video of `tag` ended (`completed`: watched to the end),
    /// on the game's thread as a real host does; then runs until rest.
    Step reward(int tag, bool completed);
    /// Runs frames until at rest, or until kStuckTime of game time have passed (then the step is
    /// stuck). Input sent before it is dispatched by its first frame.
    Step runUntilRest();
    /// Runs `count` frames (fewer when the game ends itself), whatever the game does.
    void runFrames(long count);
    /// Runs the one frame that hands the input sent so far to the game, without waiting for rest
    /// (nothing when no input waits): input sent while the game is still moving.
    void runInputFrame();

    /// Input for the next frame, without running it (then `runUntilRest`). A touch that begins and
    /// ends at `point` (design points).
    void sendTap(engine::Vec2 point);
    /// One half of a touch at `point` (design points): a finger put down, moved, lifted, or a
    /// touch the host cancels.
    void sendTouch(engine::TouchPhase phase, engine::Vec2 point);
    /// A tap on the centre of `node`.
    void sendTapOn(const engine::Node* node);
    /// A tap on the centre of cell (row, column) of the play scene's board (there must be one).
    void sendTapOnCell(int row, int column);
    /// The back key, pressed and released.
    void sendBack();
    /// A key (or a gamepad button, as the keys it sends), pressed and released.
    void sendKey(engine::KeyCode key);
    /// How a tap on a level of the map went.
    enum class MapTap {
        Tapped,
        NoMap,     ///< the map is not the scene shown
        NoLevel,   ///< the level file has no such level (its button is hidden)
        Locked,    ///< the level is not unlocked yet
        NotFound,  ///< no button of the map's strip shows that level
    };
    /// On the map: scrolls to level `number` as a finger would (in steps of 200 points, so the
    /// strip renumbers itself as for a drag) and taps its button, when it may be tapped.
    MapTap sendTapOnMapLevel(int number);
    /// Queues a tap on the centre of the button of booster `type` (1..5) for the next frame, as
    /// one part of a booster's use; nothing when the bar has no such button.
    void tapBoosterButton(int type);
    /// Game time each frame advances: 1/60 s unless set. The bot's look-ahead copies, which only
    /// need to see where a tap leads, take longer frames to get there in fewer.
    void setFrameTime(float seconds) { _frameTime = seconds; }

    /// The game waits for the player: no scene transition, no dialog dropping in or sliding out,
    /// no result of an ended level still on its way; and, in a running play scene that is not
    /// paused, a board idle (or aimed with a booster) with nothing exploding, moving or flying.
    bool waitsForPlayer() const;
    /// It has waited long enough, as the driver's rest hold counts it.
    bool isAtRest() const;
    bool isEnded() const;

    Board* board() const { return _board; }
    Level* level() const { return _level; }
    TargetBar* targetBar() const { return _bar; }
    /// The play scene being played (the running one, or the one that was left), or null.
    GamePlayScene* playScene() const { return _play; }
    /// The bonus phase after a win is running or has run in the level being played.
    bool bonusTimeSeen() const { return _bonusTimeSeen; }
    /// The recording audio engine; null when the driver did not install one.
    engine::NullAudioEngine* audio() const { return _audio; }
    /// The stock booster `type` (1..5) shows on the booster bar; 0 for any other type.
    int boosterStock(int type) const;

    // Probes of the running scene, for any driver of the game.

    /// The scene the player sees: during a fade, the scene coming in.
    static engine::Scene* shownScene();
    /// The layer the shown scene holds (its first child), or null.
    static engine::Node* shownLayer();
    /// `root` and every node below it in drawing order (children by z order, in insertion order
    /// among equals): the last of them is drawn on top.
    static std::vector<engine::Node*> inDrawingOrder(engine::Node* root);
    /// The node and all its ancestors are visible.
    static bool visibleInTree(const engine::Node* node);
    /// The dialogs of the running scene from bottom to top (a dialog sliding out is still there).
    static std::vector<Popup*> openDialogs();
    /// The class name of the top-most open dialog, or "" when none is open.
    static std::string topDialogName();
    /// The top-most visible widget called `name` in the top-most open dialog, or null.
    static engine::Node* widgetOfTopDialog(const std::string& name);
    /// The top-most visible widget called `name` on screen, those of the open dialogs first (the
    /// top dialog before the ones below), then the rest of the scene; or null.
    static engine::Node* widgetOnScreen(const std::string& name);
    /// Every node of the shown scene called `path`, shown or not, the top-most first (ranked as
    /// `widgetOnScreen` ranks widgets). A path "a/b" names a node called "b" below (at any depth)
    /// a node called "a", and so on for longer paths: the way to pick one of several nodes of one
    /// name ("booster_1/icon_plus").
    static std::vector<engine::Node*> nodesOnScreen(const std::string& path);

private:
    /// The nodes of the shown scene that `pick` takes, the top-most first.
    static std::vector<engine::Node*> onScreenTopFirst(const std::function<bool(const engine::Node*)>& pick);
    void frame(Step& step);
    void beginStep(Step& step);
    /// Runs frames until rest (or `enough`), the end, or the stuck limit, and collects the step's
    /// sounds and host calls.
    void finishStep(Step& step, const std::function<bool()>& enough = {});
    /// Input was sent: the rest is judged afresh from the frame that dispatches it.
    void inputSent();
    /// Takes the play scene the game runs now: a replay or the next level once it is running
    /// (a started level), or whatever play scene exists (a followed application).
    void followPlayScene();
    void adopt(GamePlayScene* play);

    RestHold _hold;
    bool _started = false;           ///< `start` was called: the driver holds its play scene
    engine::RefPtr<engine::Scene> _scene;
    GamePlayScene* _play = nullptr;  ///< the scene's only child
    Level* _level = nullptr;         ///< the play scene's
    Board* _board = nullptr;
    TargetBar* _bar = nullptr;
    engine::NullAudioEngine* _audio = nullptr;
    std::function<std::vector<std::string>()> _takeHostCalls;
    /// Game time the board's update has spent in one waiting state (RestHold::Board).
    float _idleTime = 0;
    /// Frames in a row the game has waited for the player in this step (RestHold::Game).
    int _waitingFrames = 0;
    float _frameTime = kFrameTime;
    bool _bonusTimeSeen = false;
    Step _first;
    std::vector<int>* _labelSink = nullptr;
    /// Input was queued for the step: it runs at least the frame that dispatches it.
    bool _inputQueued = false;
};
