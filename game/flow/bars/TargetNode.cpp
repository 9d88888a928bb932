// One target's icon, count and marks.
#include "game/flow/bars/TargetNode.h"

#include "engine/scene/Sprite.h"
#include "game/pieces/Layouts.h"

// The parts are looked up by name in the layout; `updateState` tests each pointer, so a part that
// is not found is simply not updated.
TargetNode::TargetNode() {
    engine::Node* layout = loadLayout("dialog/TargetNode.csb", LayoutPlay::None);
    if (!layout) return;
    addChild(layout);
    _icon = dynamic_cast<engine::Sprite*>(findNamed(layout, "centerCandy"));
    _countLabel = findNamed(layout, "lbl_count");
    _doneMark = findNamed(layout, "mark_done");
    _failMark = findNamed(layout, "mark_fail");
}

void TargetNode::updateState() {
    if (_icon) _icon->setSpriteFrame(getTargetSpriteName(_targetId));
    // Failure wins over the count: a failed target with count 0 shows the fail mark, not the done
    // mark. Unfailed, 0 or less shows the done mark and 3 shows the number.
    const bool done = !_failed && _count < 1;
    const bool counting = !_failed && !done;
    if (_failMark) _failMark->setVisible(_failed);
    if (_doneMark) _doneMark->setVisible(done);
    if (_countLabel) {
        _countLabel->setVisible(counting);
        if (counting) setNodeText(_countLabel, decimal(_count));
    }
}

void TargetNode::setCount(int count) {
    _count = count;
    updateState();
}
