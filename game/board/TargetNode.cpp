// One target's icon, count and marks.
#include "game/board/TargetNode.h"

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include "game/common/NodeHelpers.h"
#include "game/pieces/PieceKinds.h"

TargetNode::TargetNode() {
    engine::Node* layout = loadLayout("dialog/TargetNode.csb", LayoutPlay::None);
    if (!layout) return;
    addChild(layout);
    _icon = dynamic_cast<engine::Sprite*>(findNamed(layout, "centerCandy"));
    if (_icon) _iconPosition = _icon->getPosition();
    _countLabel = findNamed(layout, "lbl_count");
    if (_countLabel) _countScale = _countLabel->getScaleX();
    _badge = findNamed(layout, "count_badge");
    _doneMark = findNamed(layout, "mark_done");
    _failMark = findNamed(layout, "mark_fail");
}

void TargetNode::fitIcon() {
    engine::SpriteFrame* frame = _icon->getSpriteFrame();
    if (!frame) return;
    // The frame's rectangle is its painted part (the piece sheets are trimmed); its offset says
    // how far that part's centre sits from the frame's.
    engine::Size painted = frame->getRect().size;
    if (frame->isRotated()) painted = engine::Size(painted.height, painted.width);
    const float longer = std::max(painted.width, painted.height);
    if (longer <= 0) return;
    const float scale = kIconExtent / longer;
    _icon->setScale(scale);
    _icon->setPosition(_iconPosition - frame->getOffset() * scale);
}

void TargetNode::fitCount() {
    // A long count shrinks to stay inside its badge, with a little of the badge showing round it.
    _countLabel->setScale(_countScale);
    if (!_badge) return;
    const float room = _badge->getContentSize().width * _badge->getScaleX() - 14;
    const float width = _countLabel->getContentSize().width * _countScale;
    if (width > room && width > 0) _countLabel->setScale(_countScale * room / width);
}

void TargetNode::updateState() {
    if (_icon) {
        _icon->setSpriteFrame(getTargetSpriteName(_targetId));
        fitIcon();
    }
    const bool done = !_failed && _count < 1;
    const bool counting = !_failed && !done;
    if (_failMark) _failMark->setVisible(_failed);
    if (_doneMark) _doneMark->setVisible(done);
    if (_countLabel) {
        _countLabel->setVisible(counting);
        if (counting) {
            setNodeText(_countLabel, decimal(_count));
            fitCount();
        }
    }
    if (_badge) _badge->setVisible(counting);
}

void TargetNode::setCount(int count) {
    _count = count;
    updateState();
}
