// GameLoseDialog: the level and its targets, reached or missed.
#include "game/ui/dialogs/GameLoseDialog.h"

#include "engine/ui/Button.h"
#include "game/board/Level.h"
#include "game/scenes/bars/TargetBar.h"
#include "game/board/TargetNode.h"
#include "game/ui/dialogs/TargetRow.h"
#include "game/common/NodeHelpers.h"

#include <algorithm>

GameLoseDialog::GameLoseDialog() {
    initWithMask(true, kMaskColor);
    engine::Node* root = loadLayout(kLayoutFile, LayoutPlay::None);
    if (!root) return;
    addChild(root);
    _closeButton = dynamic_cast<engine::ui::Button*>(findNamed(root, "btn_close"));
    _replayButton = dynamic_cast<engine::ui::Button*>(findNamed(root, "btn_replay"));
    _levelLabel = findNamed(root, "lbl_level");

    const TargetBar* bar = TargetBar::_instance;
    TargetRowEntry entries[4];
    int count = 0;
    if (bar) {
        count = std::clamp(bar->_targetCount, 0, 4);
        for (int i = 0; i < count; ++i) {
            const TargetNode* shown = bar->_targetNodes[i];
            const int missing = shown ? std::max(shown->_count, 0) : 0;
            entries[i] = {shown ? shown->_targetId : 0, missing, missing > 0};
        }
    }
    layOutTargetRow(root, entries, count, _targetNodes);
    setNodeText(_levelLabel, "Level " + decimal(bar && bar->_level ? bar->_level->mLevelNumber : 0));
}

GameLoseDialog* GameLoseDialog::create() {
    auto* dialog = new GameLoseDialog();
    dialog->autorelease();
    return dialog;
}
