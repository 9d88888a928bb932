// The level-start dialog: the level's number, the best stars earned on it, its targets and the
// three bonus boosters the player may switch on for this start; its play button starts the level.
#pragma once

#include "game/ui/Popup.h"

class BonusBoosterNode;
class Level;
class LevelManager;
class TargetNode;

namespace engine {
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

/// Opened by the map when a level is chosen, and by the play scene for a replay or the next level
/// (which then rewires "btn_close" to lead to the map). The bonus-booster choices made here live in
/// saved progress's memory only: opening the dialog clears them, play stores the toggles.
class OpenLevelDialog : public Popup {
public:
    static constexpr const char* kLayoutFile = "dialog/OpenLevelDlg.csb";
    static constexpr int kStarCount = 3;
    static constexpr int kBonusBoosterCount = 3;

    /// A new dialog for `level` (not owned; it must outlive the dialog), autoreleased.
    static OpenLevelDialog* createWithLevel(Level* level);
    /// Builds the dialog for `level`. Always true.
    bool initWithLevel(Level* level);

    /// The play button: the click, the dialog closes, the toggles go into saved progress, and
    /// `_onPlay` starts this dialog's level.
    void onClickPlay(engine::Ref* sender);
    /// Copies the three toggles (rocket, bomb, colour cube) into saved progress, where the play
    /// scene reads them and hands them to the board that fills the level.
    void storeBonusChoices() const;

    engine::ui::Button* _closeButton = nullptr;  ///< "btn_close": the click and close
    engine::ui::Button* _playButton = nullptr;   ///< "btn_play": onClickPlay
    Level* _level = nullptr;
    /// The number of the level shown, what the play button starts (0 without a level); kept apart
    /// from `_level`, which the catalogue may let go while the dialog is open.
    int _levelNumber = 0;
    TargetNode* _targetNodes[4] = {};
    engine::Node* _levelLabel = nullptr;  ///< "lbl_level": "level N"
    engine::Node* _root = nullptr;        ///< the loaded layout
    engine::Node* _stars[kStarCount] = {};  ///< "star_1".."star_3": the best stars so far
    BonusBoosterNode* _bonusBoosterNodes[kBonusBoosterCount] = {};
    /// The catalogue the play button plays from; null: the process-wide one. The play scene sets
    /// its own, so that a replay or the next level comes from the catalogue it was built from.
    LevelManager* _catalogue = nullptr;
    /// What the play button starts, with the catalogue to play from and the level's number: the
    /// map and the play scene that open the dialog set it to the play scene's start
    /// (`GamePlayScene::startLevel`).
    std::function<void(LevelManager*, int number)> _onPlay;
};
