// A headless game of one level: the game's play scene driven by the Director with fixed 1/60 s
// frames, with the null renderer and the recording null audio engine.
#pragma once

#include <string>
#include <vector>

class Board;
class GamePlayScene;
class Level;
class LevelManager;
class TargetBar;

namespace engine {
class NullAudioEngine;
class Scene;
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
    };

    SimSession();
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    /// Makes level `number` (1-based) the current level of `catalogue`, runs a play scene for it
    /// as a game does and, unless `runToRest` is false, runs it to its first rest. `bonus` holds
    /// the three bonus-booster choices (rocket, bomb, colour cube). The Director is reset first.
    /// False with a message when there is no such level. `keepAudio` leaves the current audio
    /// engine in place (a front end with real sound that drives the frames itself); then no sounds
    /// are recorded. `catalogue` must outlive the session.
    bool start(LevelManager& catalogue, int number, const bool bonus[3], std::string* error,
               bool runToRest = true, bool keepAudio = false);
    /// The first step: frames from the start to the first rest (or the end).
    const Step& firstStep() const { return _first; }
    /// Taps the centre of cell (row, column) and runs until rest or the end.
    Step tap(int row, int column);
    /// Runs frames until the board is at rest or the game has ended, or until 120 s of game time
    /// have passed (then the step is stuck).
    Step runUntilRest();

    bool isAtRest() const;
    bool isEnded() const;
    /// One JSON object (no newline) for a step; `tap` and `accepted` are null unless `hasTap`.
    /// Only a stuck step carries "stuck" (true).
    std::string lineJson(int step, int row, int column, const Step& result, bool hasTap) const;

    Board* board() const { return _board; }
    Level* level() const { return _level; }
    TargetBar* targetBar() const { return _bar; }
    GamePlayScene* playScene() const { return _play; }
    /// The recording audio engine; null when started with `keepAudio`.
    engine::NullAudioEngine* audio() const { return _audio; }

private:
    void frame(Step& step);

    engine::Scene* _scene = nullptr;
    GamePlayScene* _play = nullptr;  ///< the scene's only child
    Level* _level = nullptr;         ///< the play scene's
    Board* _board = nullptr;
    TargetBar* _bar = nullptr;
    engine::NullAudioEngine* _audio = nullptr;
    float _idleTime = 0;
    Step _first;
    std::vector<int>* _labelSink = nullptr;
};
