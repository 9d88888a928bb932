// One node of a layout file read once into the values the loader sets, so that building a tree
// again (an effect for every exploding jewel) costs the nodes and their setters, not JSON lookups.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/BMFont.h"
#include "engine/scene/ParticleConfig.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::layout {

struct LayoutNode {
    /// `Bare` is an entry that is not a JSON object: a plain node with nothing set on it.
    enum class Kind : uint8_t {
        Bare, Node, Sprite, ImageView, Button, CheckBox, Text, TextBMFont, Label, LoadingBar,
        ParticleSystem, LayerColor, Layout, Unknown
    };
    /// The common keys a file gives, as bits of `has`.
    enum Has : uint32_t {
        kName = 1u << 0, kTag = 1u << 1, kPosition = 1u << 2, kAnchor = 1u << 3, kSize = 1u << 4,
        kScale = 1u << 5, kScalePair = 1u << 6, kScaleX = 1u << 7, kScaleY = 1u << 8,
        kRotation = 1u << 9, kZ = 1u << 10, kVisible = 1u << 11, kOpacity = 1u << 12, kColor = 1u << 13,
        // the class's own keys
        kFont = 1u << 14, kTextColor = 1u << 15, kWidth = 1u << 16, kPercent = 1u << 17
    };
    enum class Play : uint8_t { Named, Stopped };

    Kind kind = Kind::Node;
    uint32_t has = 0;
    std::string type;  ///< as written, for the message about an unknown type

    std::string name;
    int tag = 0;
    int z = 0;
    Vec2 position, anchor, size, scale;
    float scaleX = 1, scaleY = 1, rotation = 0;
    bool visible = true;
    uint8_t opacity = 255;
    Color3B color;

    /// The class's images and files: Sprite, ImageView, LoadingBar "image"; ParticleSystem and
    /// Layout "file"; Button normal, pressed, disabled; CheckBox background, backgroundSelected,
    /// cross, backgroundDisabled, crossDisabled.
    std::string images[5];
    std::string text, font;
    Color3B textColor;
    TextHAlignment align = TextHAlignment::Left;
    float width = 0, percent = 0;
    bool flipX = false, flipY = false, additive = false;
    bool enabled = true, bright = true, selected = false, wrap = false, directionRight = false;
    bool autoStart = true;
    bool hasPositionType = false;
    ParticlePositionType positionType = ParticlePositionType::Free;
    Play play = Play::Named;
    bool loop = true;
    std::string animation;  ///< the nested layout's animation to play

    std::vector<LayoutNode> children;

    /// Reads a node and its children. Nothing is reported here: what is wrong with a node is told
    /// each time a tree is built from it.
    static LayoutNode read(const rapidjson::Value& v);
};

}  // namespace engine::layout
