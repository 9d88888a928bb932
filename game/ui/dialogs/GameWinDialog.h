// The win dialog, in two stages: first the level-completed burst over the dimmed board, then the
// content: the stars earned (revealed one by one), the score, the targets and, for three stars,
// the gold reward.
#pragma once

#include "engine/base/Geometry.h"
#include "game/ui/Popup.h"

class Level;

namespace engine {
namespace ui {
class Button;
}
}  // namespace engine

/// Shown by the play scene, which wires "btn_next" and "btn_close" once they exist (they are built
/// with the content, 0.4 s after the opening effect's last frame) and sets the back key.
class GameWinDialog : public Popup {
public:
    static constexpr const char* kLayoutFile = "dialog/GameWinDlg.csb";
    static constexpr const char* kOpeningEffect = "effect/efx_level_completed.csb";
    static constexpr const char* kStarEffect = "effect/efx_star_done_large.csb";
    /// After the opening effect: the early interstitial's wait, then the content's.
    static constexpr float kAdsDelay = 0.1f;
    static constexpr float kContentDelay = 0.3f;
    /// The stars appear this far apart; each grows from 2x to 1x in 0.3 s, then bursts.
    static constexpr float kStarInterval = 0.5f;
    static constexpr float kStarGrowTime = 0.3f;
    static constexpr float kStarEffectLife = 0.5f;

    /// A new dialog for `level` (not owned; it must outlive the dialog), autoreleased.
    static GameWinDialog* createWithLevel(Level* level);
    /// Starts the opening effect; the content follows by itself. Always true.
    bool initWithLevel(Level* level);
    /// Builds the content: the layout, the level, the score, the targets (all done), the stars
    /// and the reward; then runs `_onContentBuilt`.
    void initUIs();
    /// The star reveal: `node` at `position`, hidden for `delay` seconds, then it shrinks from
    /// twice its size into place and bursts with the large star effect.
    void showEffect(engine::Node* node, const engine::Vec2& position, float delay);

    /// True once the content (and with it the buttons) is built.
    bool hasContent() const { return _content != nullptr; }

    engine::ui::Button* _closeButton = nullptr;  ///< "btn_close"
    engine::ui::Button* _nextButton = nullptr;   ///< "btn_next"
    engine::Node* _levelLabel = nullptr;         ///< "lbl_level": "level N"
    engine::Node* _stars[3] = {};                ///< "star_1".."star_3"
    engine::Node* _scoreLabel = nullptr;         ///< "lbl_score": the target bar's score
    engine::Node* _rewardNode = nullptr;         ///< "node_reward": shown for three stars
    Level* _level = nullptr;
    /// The score shown; the play scene sets it to its target bar's when it opens the dialog.
    int _score = 0;
    /// The opening effect while it plays; null once the content replaced it.
    engine::Node* _effect = nullptr;
    /// Set by the play scene once it has wired the two buttons (tools wait for it).
    bool _buttonsWired = false;
    /// Run once the content is built (the play scene wires the buttons from it when they were not
    /// there yet at its own wiring time).
    Callback _onContentBuilt;

private:
    /// What follows the opening effect's last frame.
    void afterOpeningEffect();

    engine::Node* _content = nullptr;  ///< the loaded layout
};
