// The booster bar: the five boosters, choosing and cancelling one, the shuffle, the purchase hook.
#include "game/scenes/bars/BoosterBar.h"

#include "engine/runtime/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Focus.h"
#include "game/board/Board.h"
#include "game/common/NodeHelpers.h"
#include "game/progress/GameData.h"
#include "game/ui/widgets/BoosterNode.h"

#include <string>

BoosterBar* BoosterBar::_instance = nullptr;

namespace {
constexpr int kDimZOrder = -1000;
const engine::Vec2 kClickedEffectOffset(5, 2);
const engine::Color3B kUnusableTint(120, 120, 135);

// A booster that cannot be used now shows its icon and count dimmed, over its grey plate.
void showUsable(BoosterNode* node, bool usable) {
    const engine::Color3B tint = usable ? engine::Color3B::WHITE : kUnusableTint;
    const engine::Color3B now = node->getColor();
    if (now.r != tint.r || now.g != tint.g || now.b != tint.b) node->setColor(tint);
}
}  // namespace

BoosterBar::BoosterBar() { _instance = this; }

BoosterBar::~BoosterBar() {
    if (_instance == this) _instance = nullptr;
}

BoosterBar* BoosterBar::create(Level* level) {
    auto* bar = new BoosterBar();
    bar->initWithLevel(level);
    bar->autorelease();
    return bar;
}

BoosterBar* BoosterBar::getInstance() {
    if (!_instance) (new BoosterBar())->autorelease();  // registers itself
    return _instance;
}

bool BoosterBar::initWithLevel(Level* level) {
    init();
    _level = level;

    engine::Node* root = loadLayout("dialog/BoosterBar.csb", LayoutPlay::None);
    if (root) addChild(root);
    engine::Node* table = root ? findNamed(root, "ui_table") : nullptr;
    if (!table) {
        // Without the layout the bar still keeps the stocks and the choice; it just shows little.
        table = engine::Node::create();
        addChild(table);
    }
    _pauseButton = dynamic_cast<engine::ui::Button*>(table->getChildByName("btn_pause"));

    GameData* data = GameData::getInstance();
    for (int i = 0; i < kBoosterCount; ++i) {
        BoosterNode* node = BoosterNode::create();
        node->_type = i + 1;
        node->_count = data->getBoosterCount(static_cast<BoosterType>(i + 1));
        node->updateState();
        node->_bar = this;
        node->setName("booster_" + std::to_string(i + 1));  // by BoosterType, for scripts and tests
        if (engine::Node* placeholder = table->getChildByName("Booster" + std::to_string(i + 1))) {
            node->setPosition(placeholder->getPosition());
            placeholder->removeFromParent();
        }
        table->addChild(node);
        _boosterNodes[i] = node;
    }
    for (int i = 0; i < kBoosterCount; ++i)
        if (engine::ui::CheckBox* box = _boosterNodes[i]->_checkBox)
            box->addEventListener([this, i](engine::Ref*, engine::ui::CheckBox::EventType event) {
                onCheckBoxEvent(i, event);
            });

    // The veil darkens what lies behind the bar's content (the backdrop, the bar's panel is above
    // it); the board is drawn above the whole bar and stays bright, so the cells read clearly.
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    _dimLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150));
    _dimLayer->setContentSize(window);
    _dimLayer->setIgnoreAnchorPointForPosition(false);
    _dimLayer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _dimLayer->setPosition(engine::Vec2(window.width / 2, window.height / 2));
    _dimLayer->setScale(4);
    _dimLayer->setVisible(false);
    addChild(_dimLayer, kDimZOrder);

    _clickedEffect = loadLayout("effect/efx_booster_clicked.csb", LayoutPlay::Loop);
    if (!_clickedEffect) _clickedEffect = engine::Node::create();
    _clickedEffect->setVisible(false);
    table->addChild(_clickedEffect);
    return true;
}

BoosterNode* BoosterBar::nodeOf(int type) const {
    return type >= 1 && type <= kBoosterCount ? _boosterNodes[type - 1] : nullptr;
}

void BoosterBar::showBoosterSpent(int type) {
    if (BoosterNode* node = nodeOf(type)) {
        node->_count -= 1;
        node->updateState();
    }
}

void BoosterBar::addStock(BoosterType type, int units) {
    if (BoosterNode* node = nodeOf(static_cast<int>(type))) {
        node->_count += units;
        node->updateState();
    }
}

void BoosterBar::setEnabled(bool enabled) {
    if (_dimLayer) _dimLayer->setVisible(false);
    if (_clickedEffect) _clickedEffect->setVisible(false);
    for (BoosterNode* node : _boosterNodes) {
        if (!node || !node->_checkBox) continue;
        node->_checkBox->setSelected(false);
        node->_checkBox->setEnabled(enabled);
        showUsable(node, enabled);
    }
    if (enabled && _board) _board->setState(Idle);
}

void BoosterBar::tapBooster(int type) {
    BoosterNode* node = nodeOf(type);
    // A hidden or disabled button ignores the tap, as it ignores the pointer's.
    if (node && node->_checkBox) engine::ui::Focus::tapCentre(node->_checkBox);
}

void BoosterBar::tapNextBooster(int step) {
    const bool aiming = _board && _board->getState() == BoosterMode && nodeOf(_selectedBooster);
    const int chosen = aiming ? _selectedBooster : (step > 0 ? 0 : kBoosterCount + 1);
    int next = chosen + step;
    if (next < 1) next = kBoosterCount;
    if (next > kBoosterCount) next = 1;
    if (aiming) tapBooster(chosen);  // the choice is cancelled, every booster usable again
    tapBooster(next);
}

void BoosterBar::onCheckBoxEvent(int index, engine::ui::CheckBox::EventType event) {
    BoosterNode* node = _boosterNodes[index];
    if (event == engine::ui::CheckBox::EventType::UNSELECTED) {
        setEnabled(true);  // the chosen booster tapped again: the choice is cancelled
        return;
    }
    if (node->_count > 0) {
        boosterClicked(static_cast<BoosterType>(node->_type));
        return;
    }
    // Nothing was chosen; the purchase dialog (if any) takes over.
    if (node->_checkBox) node->_checkBox->setSelected(false);
    if (_openPurchaseDialog) _openPurchaseDialog(static_cast<BoosterType>(node->_type));
}

void BoosterBar::boosterClicked(BoosterType type) {
    _selectedBooster = static_cast<int>(type);
    if (type == BoosterType::Shuffler) {
        BoosterNode* node = nodeOf(_selectedBooster);
        if (_board) {
            _board->setState(Shuffling);
            _board->shakeCandies();
        }
        if (node) {
            if (node->_checkBox) node->_checkBox->setSelected(false);
            node->_count -= 1;
            node->updateState();
        }
        GameData::getInstance()->decreaseBooster(type);
        if (_board) _board->showPraise(TextType::Shuffle);
        return;
    }
    if (_board) _board->setState(BoosterMode);
    for (BoosterNode* node : _boosterNodes) {
        if (!node || !node->_checkBox) continue;
        const bool chosen = node->_type == _selectedBooster;
        showUsable(node, chosen);
        if (chosen) {
            node->_checkBox->setEnabled(true);
            if (_dimLayer) _dimLayer->setVisible(true);
            if (_clickedEffect) {
                _clickedEffect->setVisible(true);
                _clickedEffect->setPosition(node->getPosition() + kClickedEffectOffset);
            }
        } else {
            node->_checkBox->setEnabled(false);
        }
    }
}
