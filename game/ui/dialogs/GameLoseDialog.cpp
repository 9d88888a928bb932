// GameLoseDialog: the level and its targets, reached or missed.
#include "game/ui/dialogs/GameLoseDialog.h"

#include "engine/ui/Button.h"
#include "game/board/TargetNode.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/TargetPanel.h"
#include "game/ui/dialogs/TargetRow.h"

#include <algorithm>

// Turns the target bar into up to four row entries, each with the count still missing, and lays
// them out under the level's number. The bar is only read here and no pointer to it is kept, so it
// need not outlive the constructor.
GameLoseDialog::GameLoseDialog(const TargetPanel* bar, int levelNumber) {
    initWithMask(true, kMaskColor);
    engine::Node* root = loadLayout(kLayoutFile, LayoutPlay::None);
    if (!root) return;
    addChild(root);
    _closeButton = dynamic_cast<engine::ui::Button*>(findNamed(root, "btn_close"));
    _replayButton = dynamic_cast<engine::ui::Button*>(findNamed(root, "btn_replay"));
    _levelLabel = findNamed(root, "lbl_level");

    TargetRowEntry entries[4];
    int count = 0;
    if (bar) {
        // Both `entries` and `_targetNodes` hold four, so further targets are dropped.
        count = std::clamp(bar->targetCount(), 0, 4);
        for (int i = 0; i < count; ++i) {
            // A shown count of 3 gives 3 missing and a missed target; 0 or less gives 0 and a
            // reached one.
            const int missing = std::max(bar->shownCountAt(i), 0);
            entries[i] = {bar->targetIdAt(i), missing, missing > 0};
        }
    }
    layOutTargetRow(root, entries, count, _targetNodes);
    setNodeText(_levelLabel, "Level " + decimal(levelNumber));
}

GameLoseDialog* GameLoseDialog::create(const TargetPanel* targets, int levelNumber) {
    auto* dialog = new GameLoseDialog(targets, levelNumber);
    dialog->autorelease();
    return dialog;
}
