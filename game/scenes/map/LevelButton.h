// One level button of the map: the clickable node, its number and its three stars.
#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <functional>

namespace engine {
class Node;
namespace ui {
class Button;
}
}  // namespace engine

/// A wrapper over a level node of the map's layout ("button", "label", "star_1".."star_3"); it is
/// never added to the scene graph and is owned by its segment. The nodes belong to the layout.
class LevelButton {
public:
    explicit LevelButton(engine::Node* levelNode);

    /// Shows `level`: hidden beyond the catalogue, locked (visible, disabled, no number or stars)
    /// above the top level, else enabled with its number and stored stars. The button's tag is the level.
    /// A level with a star or more shows all three, the ones not earned dimmed (`kUnearnedStar`),
    /// so a lone star reads as one of three and not as a stray decoration.
    void setLevel(int level);

    static constexpr engine::Color3B kUnearnedStar{90, 90, 120};
    static constexpr std::uint8_t kUnearnedStarOpacity = 150;
    int getLevel() const;
    void setListener(const std::function<void(engine::Node* sender)>& callback);

    engine::Node* _node;
    engine::ui::Button* _button;
    engine::Node* _label;
    engine::Node* _stars[3];
};
