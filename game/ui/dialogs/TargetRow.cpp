// Laying out a dialog's row of targets.
#include "game/ui/dialogs/TargetRow.h"

#include "game/board/TargetNode.h"
#include "game/common/NodeHelpers.h"

#include <algorithm>
#include <string>

// Clears the four output slots before anything can return, so the caller never reads an old
// pointer. One loop then visits all four positions, hiding each placeholder before skipping those
// past the count, and fills a widget's fields before calling updateState on it.
void layOutTargetRow(engine::Node* root, const TargetRowEntry* entries, int count, TargetNode* nodes[4]) {
    for (int i = 0; i < 4; ++i) nodes[i] = nullptr;
    engine::Node* box = findNamed(root, "TargetNodeBox");
    if (!box) return;
    count = std::clamp(count, 0, 4);
    for (int i = 0; i < 4; ++i) {
        engine::Node* placeholder = findNamed(box, "Target" + std::to_string(i + 1));
        if (placeholder) placeholder->setVisible(false);
        if (i >= count) continue;
        auto* node = TargetNode::create();
        node->setName("target_" + std::to_string(i + 1));  // as the target bar names its targets
        node->_targetId = entries[i].id;
        node->_count = entries[i].count;
        node->_failed = entries[i].failed;
        node->updateState();
        // Three targets land at x = -100, 0 and 100; 2.0f keeps the half that integer division
        // would drop.
        node->setPosition((i + 0.5f - count / 2.0f) * kTargetRowSpacing, placeholder ? placeholder->getPositionY() : 0);
        box->addChild(node);
        nodes[i] = node;
    }
}
