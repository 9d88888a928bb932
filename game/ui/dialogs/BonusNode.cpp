// BonusNode: a day of the calendar, drawn from its state, reward and day.
#include "game/ui/dialogs/BonusNode.h"

#include "game/common/BoosterType.h"
#include "game/common/NodeHelpers.h"

#include <string>

namespace {

// Loads the day's layout once, in the constructor, and repaints it from the public fields on each
// `updateState`. Setting a field changes nothing on screen by itself, so callers fill in the
// values first and then call it. The state indexes this array directly, so its order must follow
// kCollected, kToday, kLater.
const char* const bnBackNames[3] = {"images/plist/dialog2/bonus_tick.png", "images/plist/dialog2/bonus_collecting.png",
                                    "images/plist/dialog2/bonus_schedule.png"};

/// Gold's penny, then the booster icons.
const char* candyName(int rewardType) {
    // Type 0 and anything outside the booster table fall through to the penny, so the table is
    // never read out of range.
    if (rewardType >= 1 && rewardType < kBoosterTypeCount) return szBoosterSprteNames[rewardType];
    return "images/plist/dialog2/icon_penny.png";
}

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

BonusNode::BonusNode() {
    init();
    engine::Node* root = loadLayout(kLayoutFile, LayoutPlay::None);
    if (!root) return;
    addChild(root);
    _background = findNamed(root, "background");
    _bonusCandy = findNamed(root, "bonusCandy");
    _bonusCountBack = findNamed(root, "bonusCountBack");
    _bonusDay = findNamed(root, "bonusDay");
    _bonusCount = findNamed(root, "bonusCount");
}

BonusNode* BonusNode::create() {
    auto* node = new BonusNode();
    node->autorelease();
    return node;
}

void BonusNode::updateState() {
    // An unknown state keeps the background drawn before.
    if (_state >= kCollected && _state <= kLater) setNodeImage(_background, bnBackNames[_state]);
    setNodeText(_bonusDay, "Day " + std::to_string(_day));
    // The reward fields are not read for a collected day, so they may hold zeros.
    if (_state == kCollected) {
        for (engine::Node* node : {_bonusCandy, _bonusCountBack, _bonusCount}) show(node, false);
        return;
    }
    // Needed when the node is reused: an earlier redraw as collected hid the picture.
    show(_bonusCandy, true);
    setNodeImage(_bonusCandy, candyName(_rewardType));
    const bool several = _rewardCount != 1;
    show(_bonusCountBack, several);
    show(_bonusCount, several);
    if (several) setNodeText(_bonusCount, decimal(_rewardCount));
}
