// OpenLevelDialog: the level, its best stars, its targets, the bonus boosters, and play.
#include "game/ui/dialogs/OpenLevelDialog.h"

#include "engine/ui/Button.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/common/BonusBoosterType.h"
#include "game/common/NodeHelpers.h"
#include "game/progress/GameData.h"
#include "game/progress/SoundManager.h"
#include "game/ui/dialogs/TargetRow.h"
#include "game/ui/widgets/BonusBoosterNode.h"

#include <algorithm>
#include <string>

// Prepares a level start and hands it over. initWithLevel() clears the earlier booster choices in
// GameData, then fills the layout with the best stars, the targets and one BonusBoosterNode per
// booster type. While the dialog is open the toggles live in those nodes; onClickPlay() copies
// them to GameData and then calls _onPlay, so whatever it starts can read them.
OpenLevelDialog* OpenLevelDialog::createWithLevel(Level* level) {
    auto* dialog = new OpenLevelDialog();
    dialog->initWithLevel(level);
    dialog->autorelease();
    return dialog;
}

bool OpenLevelDialog::initWithLevel(Level* level) {
    initWithMask(true, kMaskColor);
    _level = level;
    _levelNumber = level ? level->mLevelNumber : 0;
    GameData* data = GameData::getInstance();
    // A choice left from a dialog closed without playing does not carry over to this start.
    data->clearBonusBoosterSelection();

    // Without its layout the dialog still dims the screen and offers the bonus boosters.
    _root = loadLayout(kLayoutFile, LayoutPlay::None);
    if (!_root) _root = engine::Node::create();
    addChild(_root);

    _playButton = dynamic_cast<engine::ui::Button*>(findNamed(_root, "btn_play"));
    if (_playButton) _playButton->addClickEventListener([this](engine::Ref* sender) { onClickPlay(sender); });
    _closeButton = dynamic_cast<engine::ui::Button*>(findNamed(_root, "btn_close"));
    if (_closeButton)
        _closeButton->addClickEventListener([this](engine::Ref*) {
            SoundManager::playEffectSound(SoundEffect::playbtn);
            close();
        });

    // The best result decides how many stars show: with 2, star_1 and star_2 are visible and
    // star_3 is hidden. Without a level none are.
    const int best = level ? data->getLevelStar(_levelNumber) : 0;
    for (int i = 0; i < kStarCount; ++i) {
        _stars[i] = findNamed(_root, "star_" + std::to_string(i + 1));
        if (_stars[i]) _stars[i]->setVisible(i < best);
    }

    _levelLabel = findNamed(_root, "lbl_level");
    setNodeText(_levelLabel, "level " + decimal(_levelNumber));

    TargetRowEntry entries[4];
    const int count = level ? std::clamp(level->mTargetCount, 0, 4) : 0;
    for (int i = 0; i < count; ++i) entries[i] = {level->mTargets[i].target, level->mTargets[i].count, false};
    layOutTargetRow(_root, entries, count, _targetNodes);

    // Counts from 1 because j is also cast to BonusBoosterType, while the array counts from 0:
    // booster 2 is named "bonus_2" and sits in slot 1.
    for (int j = 1; j <= kBonusBoosterCount; ++j) {
        engine::Node* placeholder = findNamed(_root, "BonusBooster" + std::to_string(j));
        auto* node = BonusBoosterNode::create();
        node->setName("bonus_" + std::to_string(j));  // by BonusBoosterType
        if (placeholder) {
            // The layout's placeholder just lends its position; without one the node keeps its
            // default place.
            placeholder->setVisible(false);
            node->setPosition(placeholder->getPosition());
        }
        node->_type = j;
        node->_count = data->getBonusBoosterCount(static_cast<BonusBoosterType>(j));
        // Comes after _type and _count are assigned, so the node's refresh works from this
        // booster's values.
        node->updateState();
        _root->addChild(node);
        _bonusBoosterNodes[j - 1] = node;
    }
    return true;
}

void OpenLevelDialog::storeBonusChoices() const {
    GameData* data = GameData::getInstance();
    for (int j = 1; j <= kBonusBoosterCount; ++j) {
        const BonusBoosterNode* node = _bonusBoosterNodes[j - 1];
        // Writes true or false for every type, so a toggle that is off overwrites an earlier
        // choice. A missing node counts as not selected.
        data->setBonusBoosterSelected(static_cast<BonusBoosterType>(j), node && node->_selected);
    }
}

void OpenLevelDialog::onClickPlay(engine::Ref*) {
    if (isClosing()) return;  // a second tap during the slide out starts nothing twice
    SoundManager::playEffectSound(SoundEffect::playbtn);
    close();
    // Must precede _onPlay, which may start the level at once and would otherwise find the choices
    // still cleared.
    storeBonusChoices();
    LevelManager* catalogue = _catalogue ? _catalogue : LevelManager::getInstance();
    if (_onPlay) _onPlay(catalogue, _levelNumber);
}
