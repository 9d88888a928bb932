// Records every level played: the generator's state before the level's first draw, the stocks
// the player brought, and each input the game's frames dispatch (touches, keys, scrolls) or the
// host reports (the end of a rewarded video), with its frame counted from the level's start. The
// desktop writes the record into the level's line of events.jsonl; a replay plays it back.
#pragma once

#include "game/drive/LevelRecord.h"

#include <functional>
#include <string>

class GamePlayScene;

/// Listens to the director's input from construction to destruction (one recorder at a time).
/// The play scene it records is named by the level events the game sends: a start opens a record
/// of the play scene being built, a win or a loss closes it.
class LevelRecorder {
public:
    /// `levelsDigest` names the level file the game plays (its SHA-256), asked at each start.
    /// `onLeft` is told of a level left without a win or a loss (the way out to the map, a
    /// restart, the window closed).
    LevelRecorder(std::function<std::string()> levelsDigest, std::function<void(const LevelRecord&)> onLeft);
    ~LevelRecorder();
    LevelRecorder(const LevelRecorder&) = delete;
    LevelRecorder& operator=(const LevelRecorder&) = delete;

    /// A level event of the game (0 start, 1 win, 2 loss), as the host hears it. A start opens a
    /// record of the play scene now being built (closing an open one as left); a win or a loss
    /// closes the open record and returns its fields for the event's line. "" otherwise.
    std::string onLevelEvent(int level, int code);
    /// Closes a record whose play scene has gone as left. Called by every input and every event.
    void checkLeft();
    /// Closes an open record as left whether or not its scene is there: the game stops (call it
    /// before the director leaves the scenes, while its frames still count).
    void closeAsLeft();

    /// The record being made, if one is open.
    const LevelRecord* openRecord() const { return _open ? &_record : nullptr; }

private:
    long levelFrame() const;
    void close();
    void add(LevelRecord::Input input);

    std::function<std::string()> _digest;
    std::function<void(const LevelRecord&)> _onLeft;
    bool _open = false;
    LevelRecord _record;
    const GamePlayScene* _scene = nullptr;
    unsigned long _startFrame = 0;  ///< the director's number of the level's frame 0
    bool _keySinceHover = false;    ///< a key came since the last mouse move kept
};
