// The panel at the top of the play scene: the level's targets with their remaining counts, the
// moves left, the score gauge with its three stars, and the raccoon mascot. It also keeps the
// running score and the stars gained.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/pieces/TargetPanel.h"

namespace engine {
class Node;
class ProgressTimer;
}  // namespace engine

class Level;
class TargetNode;

/// The most recently constructed bar is the current one (`_instance`, docs/engine.md,
/// "Singletons"); the scenes and the dialogs reach it there, the board and its pieces through the
/// `TargetPanel` the play scene hands the board. The bar refers to the level without owning it.
class TargetBar : public engine::Layer, public TargetPanel {
public:
    static constexpr int kMaxTargets = 4;
    static constexpr int kStarCount = 3;

    /// A bar for `level` (`initWithLevel`), autoreleased.
    static TargetBar* create(Level* level);

    TargetBar();
    ~TargetBar() override;

    /// The current bar; when there is none, a new one (not initialised), autoreleased.
    static TargetBar* getInstance();

    /// Loads "dialog/TargetBar.csb" and shows `level`'s targets, moves and star thresholds.
    /// Always true.
    bool initWithLevel(Level* level);

    /// One unit of target `index` (0-based) was cleared.
    void notifyTargetStateChanged(int index) override;
    /// One unit was added to target `index` (a spreading obstacle).
    void notifyTargetIncreased(int index) override;
    /// One move was spent.
    void notifyMovesStateChanged() override;
    /// Five more moves (bought or earned).
    void addMoveCount();
    /// Gains the stars whose thresholds `_score` has reached and moves the gauge; called after
    /// points were added to `_score`.
    void updateScore() override;
    /// The two halves of `updateScore`: a run of additions gains each star at the addition that
    /// reaches it, and shows the gauge and the score text once, after the last.
    void updateStars() override;
    void showScore() override;
    /// Animates star `starIndex` (0..2) being gained.
    void showStarGainAnim(int starIndex);
    /// 0: the idle mascot; any other value: the cheering one for 2 seconds, then idle again.
    void showRaccoonAnimation(int kind) override;
    void onEnterTransitionDidFinish() override;

    void addScore(int points) override { _score += points; }
    int targetCount() const override;
    CandyAndTargetID targetIdAt(int index) const override;
    int shownCountAt(int index) const override;
    bool targetIconInWorld(int index, engine::Vec2& world) const override;
    engine::Vec2 movesLabelInWorld() const override;

    Level* _level = nullptr;
    engine::Node* _table = nullptr;  ///< "ui_table"; every element of the bar lives inside it
    int _remainingCounts[kMaxTargets] = {};
    TargetNode* _targetNodes[kMaxTargets] = {};  ///< children of `_table`; null past `_targetCount`
    engine::Node* _movesLabel = nullptr;         ///< "lbl_moveCount"
    /// "lbl_score" and "lbl_level": the score and the level's number in the two capsules under
    /// the bar, so neither stands empty (either may be missing from a layout).
    engine::Node* _scoreLabel = nullptr;
    engine::Node* _levelLabel = nullptr;
    engine::Node* _starUndone[kStarCount] = {};  ///< "star_undone1".."star_undone3"
    engine::Node* _starDone[kStarCount] = {};    ///< "star_done1".."star_done3"
    engine::ProgressTimer* _progress = nullptr;  ///< the score gauge, a child of `_table`
    int _movesLeft = 0;
    int _targetCount = 0;
    int _score = 0;
    int _starCount = 0;
    int _starScores[kStarCount] = {};
    engine::Vec2 _mascotPosition;
    int _mascotZOrder = 0;
    float _mascotScale = 1.0f;
    engine::Node* _mascot = nullptr;  ///< a child of `_table`, or null

    static TargetBar* _instance;
};
