// Game-wide flags of the level in progress, read by the board and the play scene.
#pragma once

class GameState {
public:
    static bool _isPaused;     ///< a dialog covers the level; the board ignores touches
    static bool _isEnded;      ///< the level is over (won or lost); the board stops
    static bool _isBonusTime;  ///< the closing bonus phase has started

    /// Clears all three flags; called when a new level starts.
    static void reset() { _isPaused = _isEnded = _isBonusTime = false; }
};
