// One bonus booster of the level-start dialog: icon, stock or tick, and its toggle.
#include "game/ui/widgets/BonusBoosterNode.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/common/BonusBoosterType.h"
#include "game/common/NodeHelpers.h"
#include "game/progress/SoundManager.h"

// Finds the widget's parts once and lets updateState redraw them from _type, _count and _selected.
// A click flips _selected and goes through the same redraw, so count and tick never show together.
// If the layout fails to load, the part pointers stay null and updateState skips them.
BonusBoosterNode::BonusBoosterNode() {
    engine::Node* layout = loadLayout("dialog/BonusBoosterNode.csb", LayoutPlay::None);
    if (!layout) return;
    addChild(layout);
    _icon = dynamic_cast<engine::Sprite*>(findNamed(layout, "centerCandy"));
    _countLabel = findNamed(layout, "lbl_count");
    _countBack = findNamed(layout, "lblCountBack");
    _button = dynamic_cast<engine::ui::Button*>(findNamed(layout, "btn"));
    _tickIcon = findNamed(layout, "icon_tick");
    if (_button)
        _button->addClickEventListener([this](engine::Ref*) {
            SoundManager::playEffectSound(SoundEffect::playbtn);
            onClicked();
        });
}

void BonusBoosterNode::updateState() {
    // An invalid type falls back to entry 0, the same picture that an empty stock shows.
    const int index = isValidBonusBooster(static_cast<BonusBoosterType>(_type)) ? _type : 0;
    const bool inStock = _count > 0;
    // Writes the correction back to the field, so a count of -2 reads as 0 afterwards.
    if (!inStock) _count = 0;
    if (_icon) {
        _icon->setSpriteFrame(szBonusBoosterSpriteNames[inStock ? index : 0]);
        _icon->setVisible(true);
    }
    if (_button) _button->setEnabled(inStock);
    // With a stock of 3, the count shows until the booster is chosen, then the tick replaces it.
    const bool showCount = inStock && !_selected;
    if (_countLabel) {
        _countLabel->setVisible(showCount);
        if (showCount) setNodeText(_countLabel, decimal(_count));
    }
    if (_countBack) _countBack->setVisible(showCount);
    if (_tickIcon) _tickIcon->setVisible(inStock && _selected);
}

void BonusBoosterNode::onClicked() {
    _selected = !_selected;
    updateState();
}
