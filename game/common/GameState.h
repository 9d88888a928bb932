// Game-wide flags of the level in progress, read by the board and the play scene.
#pragma once

class GameState {
public:
    static inline bool _isPaused = false;     ///< a dialog covers the level; the board ignores touches
    static inline bool _isEnded = false;      ///< the level is over (won or lost); the board stops
    static inline bool _isBonusTime = false;  ///< the closing bonus phase has started

    /// Clears all three flags; called when a new level starts.
    static void reset() { _isPaused = _isEnded = _isBonusTime = false; }
};
