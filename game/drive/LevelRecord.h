// One level as it was played: where the game's generator stood, the level file it was played on,
// the stocks the player brought and every input with its frame. The desktop writes it into the
// level's line of events.jsonl; a replay reads it back and plays the same game.
#pragma once

#include "engine/base/Random.h"

#include <string>
#include <vector>

struct LevelRecord {
    /// One input as the game's frame dispatched it. Frames count from the level's start: frame 0
    /// is the first frame after the one that built the play scene.
    struct Input {
        enum class Kind { Down, Move, Up, Cancel, Key, Scroll, Video, Hover };
        long frame = 0;
        Kind kind = Kind::Down;
        float x = 0, y = 0;  ///< design points (touches, scrolls, the mouse's hover)
        int code = 0;        ///< the key's code; the video's tag
        bool on = false;     ///< the key went down; the video was watched to the end
        float lines = 0;     ///< scroll notches
    };

    int level = 0;
    engine::Random::State random;  ///< the game's generator before the level's first draw
    std::string levels;            ///< SHA-256 of the level file's bytes, as sha256sum prints it
    bool bonus[3] = {};            ///< the bonus boosters placed: rocket, bomb, colour cube
    int gold = 0;                  ///< the gold and the five booster stocks at the start
    int boosters[5] = {};
    std::vector<Input> input;
    long frames = 0;  ///< frames from the start to the win, the loss or the way out

    /// The record as JSON members to write inside the level's line (no braces, no leading comma):
    /// "seed":7,"draws":1234,"levels":"…","bonus":[0,0,0],"gold":120,"boosters":[3,3,3,3,3],
    /// "frames":900,"input":[[61,"down",384,600.5],[66,"up",384,600.5],...].
    std::string jsonFields() const;
    /// Reads a record from one line of events.jsonl. False with the reason in `why` when the line
    /// is not JSON or holds no level record (a start line has none).
    static bool fromLine(const std::string& line, LevelRecord& out, std::string* why);

    /// SHA-256 of the level file the catalogue loads ("level/levels.json" in the content folders,
    /// as LevelManager::load reads it); "" when there is none.
    static std::string digestOfLevelFile();
};
