// A time bomb (61..66): a coloured piece whose countdown drops at the end of every turn; the level
// is lost when it runs out.
#pragma once

#include "game/pieces/CandySprite.h"

namespace engine {
class Label;
}

class TimebombCandySprite final : public CandySprite {
public:
    /// The base initialisation, then the count label (a child; null until made).
    bool initWithType(CandyAndTargetID id, PieceBoard* board) override;
    /// Redraws without the count label: a time bomb redrawn later shows no number.
    void updateImage() override;
    bool isEffectiveToNeighbors() const override { return true; }
    /// One move less on the countdown; the level is lost when it runs out.
    void onTurnEnd(TurnEnd& turn) override {
        if (!decTime()) turn.timeRanOut = true;
    }

    /// Sets the countdown and shows it.
    virtual void setTime(int time);
    /// Lowers the countdown by one, never below 0, shows it, and returns whether it is still
    /// above 0.
    virtual bool decTime();

    engine::Label* _timeLabel = nullptr;  ///< a child of the piece, not owned separately
    int _time = 0;
};
