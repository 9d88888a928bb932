// A headless game of one level: the game's play scene driven by the Director with fixed 1/60 s
// frames, with the null renderer and the recording null audio engine.
#pragma once

#include "engine/scene/Scene.h"
#include "bridges/recording/RecordingHost.h"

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

class SimSession {
public:
    static constexpr float kFrameTime = 1.0f / 60;
    /// Game time a step may take before it counts as stuck.
    static constexpr float kStuckTime = 120.0f;
    /// Game time the board must spend in Idle, still, before it counts as at rest.
    static constexpr float kRestTime = 0.1f;

    /// What happened during one step (the start, or one tap and everything it set off).
    struct Step {
        int frames = 0;
        bool stuck = false;
        bool accepted = false;
        std::vector<int> labels;
        std::vector<std::string> sounds;
        /// The host bridge's calls during the step, in order, as "method arg arg".
        std::vector<std::string> host;
    };

    SimSession();
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    /// Makes level `number` (1-based) the current level of `catalogue` unless it already is (a
    /// current level is always fresh), runs a play scene for it
    /// as a game does and, unless `runToRest` is false, runs it to its first rest. `bonus` holds
    /// the three bonus-booster choices (rocket, bomb, colour cube). The Director is reset first.
    /// False with a message when there is no such level. `keepAudio` leaves the current audio
    /// engine and the host bridge's back end in place (a front end with real sound and its own host
    /// that drives the frames itself); then no sounds and no host calls are recorded. Otherwise the
    /// session's recording host answers the bridge until the session ends. `catalogue` must outlive
    /// the session.
    bool start(LevelManager& catalogue, int number, const bool bonus[3], std::string* error,
               bool runToRest = true, bool keepAudio = false);
    /// The first step: frames from the start to the first rest (or the end).
    const Step& firstStep() const { return _first; }
    /// Taps the centre of cell (row, column) and runs until rest or the end.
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
    /// The host reports that the rewarded video of `tag` ended (`completed`: watched to the end);
    /// then runs until rest.
    Step reward(int tag, bool completed);
    /// Queues a tap on the centre of the button of booster `type` (1..5); the next frame
    /// dispatches it. Nothing when the bar has no such button.
    void tapBoosterButton(int type);
    /// Game time each frame advances: 1/60 s unless set. The bot's look-ahead copies, which only need
    /// to see where a tap leads, take longer frames to get there in fewer.
    void setFrameTime(float seconds) { _frameTime = seconds; }
    /// Runs frames until at rest (docs/sim.md), or until 120 s of game time have passed (then
    /// the step is stuck).
    Step runUntilRest();

    /// The open dialogs of the running scene, from the bottom to the top-most.
    static std::vector<Popup*> openDialogs();
    /// The class name of the top-most open dialog, or "" when none is open.
    static std::string topDialogName();

    /// The stock booster `type` (1..5) shows on the booster bar; 0 for any other type.
    int boosterStock(int type) const;
    /// The name of booster `type` in the simulator's interface ("hammer", "shuffler", "row",
    /// "column", "cube"), or null for any other type; `boosterType` is its inverse (0 for none).
    static const char* boosterName(int type);
    static int boosterType(const std::string& name);

    bool isAtRest() const;
    bool isEnded() const;
    /// One JSON object (no newline) for a step; `tap` and `accepted` are null unless `hasTap`, and
    /// `tap` is null too for a step that taps no cell (the shuffle). Only a stuck step carries
    /// "stuck" (true).
    std::string lineJson(int step, int row, int column, const Step& result, bool hasTap, bool hasCell = true) const;

    Board* board() const { return _board; }
    Level* level() const { return _level; }
    TargetBar* targetBar() const { return _bar; }
    GamePlayScene* playScene() const { return _play; }
    /// The recording audio engine; null when started with `keepAudio`.
    engine::NullAudioEngine* audio() const { return _audio; }
    /// The recording host: set its answers before start (gleamora-sim's --ads), or before the
    /// dialog that asks.
    RecordingHost& host() { return _host; }

private:
    void frame(Step& step);
    void beginStep(Step& step);
    /// Runs frames until rest (or `enough`), the end, or the stuck limit, and collects the step's
    /// sounds.
    void finishStep(Step& step, const std::function<bool()>& enough = {});
    /// Queues a tap on the centre of `node`.
    static void tapCentre(const engine::Node* node);
    /// Follows the game to a new play scene (a replay, the next level) once it is running.
    void adoptPlayScene();

    engine::RefPtr<engine::Scene> _scene;
    GamePlayScene* _play = nullptr;  ///< the scene's only child
    Level* _level = nullptr;         ///< the play scene's
    Board* _board = nullptr;
    TargetBar* _bar = nullptr;
    engine::NullAudioEngine* _audio = nullptr;
    RecordingHost _host;
    bool _recordingHost = false;  ///< whether `_host` is the bridge's back end
    float _idleTime = 0;
    float _frameTime = kFrameTime;
    bool _bonusTimeSeen = false;  ///< the bonus phase has run (or runs) in this level
    Step _first;
    std::vector<int>* _labelSink = nullptr;
    /// Input was queued for the step: it runs at least the frame that dispatches it.
    bool _inputQueued = false;
};
