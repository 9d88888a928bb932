// A level button: hidden, locked or unlocked with its stars.
#include "game/scenes/map/LevelButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/LevelManager.h"
#include "game/progress/GameData.h"

#include <string>

// Looks up the parts of one level node once and keeps plain pointers to them; any part may be
// missing, so later calls test for null. `setLevel` can be called again and again as the segment
// is renumbered, and it therefore sets visibility and enabling anew for the state it shows.
LevelButton::LevelButton(engine::Node* levelNode)
    : _node(levelNode),
      _button(dynamic_cast<engine::ui::Button*>(levelNode->getChildByName("button"))),
      _label(levelNode->getChildByName("label")),
      _stars{levelNode->getChildByName("star_1"), levelNode->getChildByName("star_2"),
             levelNode->getChildByName("star_3")} {}

void LevelButton::setLevel(int level) {
    GameData* data = GameData::getInstance();
    // The node is named after the level it shows, so a script finds a level's label and stars.
    _node->setName("level_" + std::to_string(level));
    if (level < 1 || level > LevelManager::getInstance()->getLevelCount()) {
        _node->setVisible(false);
        return;
    }
    _node->setVisible(true);
    // A locked level stays on the map as a disabled button, with its number and stars hidden.
    if (level > data->getTopLevel()) {
        if (_button) _button->setEnabled(false);
        if (_label) _label->setVisible(false);
        for (engine::Node* star : _stars)
            if (star) star->setVisible(false);
        return;
    }
    if (_button) {
        _button->setVisible(true);
        _button->setEnabled(true);
        _button->setTag(level);
    }
    if (_label) {
        _label->setVisible(true);
        if (auto* text = dynamic_cast<engine::ui::Text*>(_label)) text->setString(std::to_string(level));
    }
    // With 2 stored stars all three are visible, the first two white and the third dimmed; with 0
    // none is visible.
    const int stars = data->getLevelStar(level);
    for (int i = 0; i < 3; ++i) {
        if (!_stars[i]) continue;
        const bool earned = stars >= i + 1;
        _stars[i]->setVisible(stars >= 1);
        _stars[i]->setColor(earned ? engine::Color3B::WHITE : kUnearnedStar);
        _stars[i]->setOpacity(earned ? 255 : kUnearnedStarOpacity);
    }
}

// Without a button there is no tag to read, and -1 matches no level.
int LevelButton::getLevel() const { return _button ? _button->getTag() : -1; }

void LevelButton::setListener(const std::function<void(engine::Node*)>& callback) {
    if (!_button) return;
    // The callback is copied into the listener, so the caller's function need not outlive this
    // call.
    _button->addClickEventListener([callback](engine::Ref* sender) { callback(static_cast<engine::Node*>(sender)); });
}
