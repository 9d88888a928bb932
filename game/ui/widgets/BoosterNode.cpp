// One booster of the booster bar: icon, stock, plus sign.
#include "game/ui/widgets/BoosterNode.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "game/common/BoosterType.h"
#include "game/common/NodeHelpers.h"

#include <algorithm>

// Looks up the parts and measures the layout's own icon before any other picture replaces it.
// updateState then swaps in the picture for _type and scales it to that measured size, so icons of
// different sizes fill the same space.
BoosterNode::BoosterNode() {
    engine::Node* layout = loadLayout("dialog/BoosterNode.csb", LayoutPlay::None);
    if (!layout) return;
    addChild(layout);
    _checkBox = dynamic_cast<engine::ui::CheckBox*>(findNamed(layout, "chkBox"));
    if (!_checkBox) return;
    _icon = dynamic_cast<engine::Sprite*>(findNamed(_checkBox, "centerCandy"));
    _countLabel = findNamed(_checkBox, "lbl_count");
    _plusIcon = findNamed(_checkBox, "icon_plus");
    if (_icon) {
        const engine::Size size = _icon->getContentSize();
        // An 80 by 60 icon at scale 0.5 gives a box of 40.
        _iconBox = std::max(size.width, size.height) * _icon->getScaleX();
    }
}

void BoosterNode::updateState() {
    const int index = isValidBooster(static_cast<BoosterType>(_type)) ? _type : 0;
    if (_icon) {
        _icon->setSpriteFrame(gBoostSpriteNames[index]);
        const engine::Size size = _icon->getContentSize();
        const float longest = std::max(size.width, size.height);
        // With a box of 40, a picture whose longest side is 96 gets a scale of about 0.42. The
        // checks avoid dividing by zero and shrinking the icon to nothing.
        if (_iconBox > 0 && longest > 0) _icon->setScale(_iconBox / longest);
    }
    const bool inStock = _count > 0;
    if (_countLabel) {
        _countLabel->setVisible(inStock);
        if (inStock) setNodeText(_countLabel, decimal(_count));
    }
    if (_plusIcon) _plusIcon->setVisible(!inStock);
}
