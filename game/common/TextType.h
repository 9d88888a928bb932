// Which praise text the board shows over the play field.
#pragma once

enum class TextType {
    Praise = 0,     ///< a random compliment after a turn worth more than 999 points
    Shuffle = 1,    ///< the board is about to be shuffled
    BonusTime = 2,  ///< the closing bonus phase starts
};
