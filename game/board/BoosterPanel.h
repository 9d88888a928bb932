// What the board tells the booster bar and asks of it: which booster was chosen, when the boosters
// may be used, and that a booster was spent.
#pragma once

/// Implemented by the booster bar; the play scene hands it to the board (`Board::_boosterBar`).
/// A board without one has no booster chosen.
class BoosterPanel {
public:
    virtual ~BoosterPanel() = default;

    /// The `BoosterType` chosen last, 0 for none.
    virtual int getSelectedBooster() const = 0;
    /// Enabled while the board waits for a tap; enabling also returns the board to idle.
    virtual void setEnabled(bool enabled) = 0;
    /// Booster `type` was used on the board: its node shows one fewer.
    virtual void showBoosterSpent(int type) = 0;
};
