// Plays a level record back: the save set up with the stocks the player brought, the game's
// generator put where it stood, the level started through the fade of the level-start dialog's
// play button, and each recorded input sent at its frame. The window and the headless replay
// both run it, one frame at a time.
#pragma once

#include "game/drive/LevelRecord.h"

#include <cstddef>
#include <string>

class LevelManager;

class LevelReplay {
public:
    explicit LevelReplay(LevelRecord record) : _record(std::move(record)) {}

    /// Gives the saved progress the recorded gold and booster stocks, chooses the recorded bonus
    /// boosters, unlocks the level, puts the generator where it stood and starts the level of
    /// `catalogue` (which must outlive the replay) as its play button does. Call it between
    /// frames, on a save of the replay's own: it writes there. False with a message when the
    /// catalogue has no such level.
    bool start(LevelManager& catalogue, std::string* error);
    /// Before each frame: sends the input recorded for it (the director dispatches it at the
    /// frame's start; a video's end goes to the game at once).
    void beforeFrame();
    /// Every recorded input has been sent and the frames of the record have run.
    bool done() const;
    /// The level's frame that runs next.
    long frame() const;
    /// Inputs sent so far.
    std::size_t sent() const { return _next; }
    const LevelRecord& record() const { return _record; }

private:
    LevelRecord _record;
    bool _started = false;
    unsigned long _startFrame = 0;
    std::size_t _next = 0;
};
