// Layout nodes read from JSON: each key looked up once per file, with the loader's fallbacks.
#include "engine/layout/LayoutNode.h"

#include "engine/layout/LayoutFile.h"

namespace engine::layout {

namespace {

using Value = rapidjson::Value;

const Value* member(const Value& v, const char* key) {
    auto it = v.FindMember(key);
    return it == v.MemberEnd() ? nullptr : &it->value;
}

std::string str(const Value& v, const char* key, const char* fallback = "") {
    const Value* m = member(v, key);
    return m && m->IsString() ? std::string(m->GetString(), m->GetStringLength()) : fallback;
}

bool flag(const Value& v, const char* key, bool fallback) {
    const Value* m = member(v, key);
    return m && m->IsBool() ? m->GetBool() : fallback;
}

bool number(const Value& v, const char* key, float& out) {
    const Value* m = member(v, key);
    if (!m || !m->IsNumber()) return false;
    out = m->GetFloat();
    return true;
}

bool pair(const Value& v, const char* key, Vec2& out) {
    const Value* m = member(v, key);
    if (!m || !m->IsArray() || m->Size() < 2 || !(*m)[0].IsNumber() || !(*m)[1].IsNumber()) return false;
    out = {(*m)[0].GetFloat(), (*m)[1].GetFloat()};
    return true;
}

TextHAlignment alignment(const Value& v) {
    std::string a = str(v, "align", "left");
    return a == "center" || a == "centre" ? TextHAlignment::Center
           : a == "right"                 ? TextHAlignment::Right
                                          : TextHAlignment::Left;
}

struct KindName {
    const char* name;
    LayoutNode::Kind kind;
};

const KindName kKinds[] = {
    {"Node", LayoutNode::Kind::Node},
    {"Sprite", LayoutNode::Kind::Sprite},
    {"ImageView", LayoutNode::Kind::ImageView},
    {"Button", LayoutNode::Kind::Button},
    {"CheckBox", LayoutNode::Kind::CheckBox},
    {"Text", LayoutNode::Kind::Text},
    {"TextBMFont", LayoutNode::Kind::TextBMFont},
    {"Label", LayoutNode::Kind::Label},
    {"LoadingBar", LayoutNode::Kind::LoadingBar},
    {"ParticleSystem", LayoutNode::Kind::ParticleSystem},
    {"LayerColor", LayoutNode::Kind::LayerColor},
    {"Layout", LayoutNode::Kind::Layout},
};

void readOwnKeys(const Value& v, LayoutNode& n) {
    using Kind = LayoutNode::Kind;
    switch (n.kind) {
    case Kind::Sprite:
    case Kind::ImageView:
        n.images[0] = str(v, "image");
        n.flipX = flag(v, "flipX", false);
        n.flipY = flag(v, "flipY", false);
        n.additive = n.kind == Kind::Sprite && str(v, "blend") == "additive";
        break;
    case Kind::Button:
        n.images[0] = str(v, "normal");
        n.images[1] = str(v, "pressed");
        n.images[2] = str(v, "disabled");
        if (v.HasMember("font")) n.has |= LayoutNode::kFont;
        n.font = str(v, "font");
        n.text = str(v, "text");
        if (const Value* c = member(v, "textColor"); c && readColor(*c, n.textColor)) n.has |= LayoutNode::kTextColor;
        n.enabled = flag(v, "enabled", true);
        n.bright = flag(v, "bright", true);
        break;
    case Kind::CheckBox:
        n.images[0] = str(v, "background");
        n.images[1] = str(v, "backgroundSelected");
        n.images[2] = str(v, "cross");
        n.images[3] = str(v, "backgroundDisabled");
        n.images[4] = str(v, "crossDisabled");
        n.selected = flag(v, "selected", false);
        n.enabled = flag(v, "enabled", true);
        break;
    case Kind::Text:
    case Kind::TextBMFont:
    case Kind::Label:
        n.font = str(v, "font");
        n.text = str(v, "text");
        n.align = alignment(v);
        if (number(v, "width", n.width)) n.has |= LayoutNode::kWidth;
        n.wrap = flag(v, "wrap", false);
        break;
    case Kind::LoadingBar:
        n.images[0] = str(v, "image");
        if (number(v, "percent", n.percent)) n.has |= LayoutNode::kPercent;
        n.directionRight = str(v, "direction") == "right";
        break;
    case Kind::ParticleSystem: {
        n.images[0] = str(v, "file");
        std::string position = str(v, "positionType");
        n.hasPositionType = true;
        if (position == "free") n.positionType = ParticlePositionType::Free;
        else if (position == "relative") n.positionType = ParticlePositionType::Relative;
        else if (position == "grouped") n.positionType = ParticlePositionType::Grouped;
        else n.hasPositionType = false;
        n.additive = str(v, "blend") == "additive";
        n.autoStart = flag(v, "autoStart", true);
        break;
    }
    case Kind::Layout: {
        n.images[0] = str(v, "file");
        const Value* play = member(v, "play");
        n.loop = flag(v, "loop", true);
        if (play && play->IsNull()) n.play = LayoutNode::Play::Stopped;
        else n.animation = play && play->IsString() ? play->GetString() : "animation0";
        break;
    }
    case Kind::Bare:
    case Kind::Node:
    case Kind::LayerColor:
    case Kind::Unknown: break;
    }
}

void readCommonKeys(const Value& v, LayoutNode& n) {
    if (const Value* m = member(v, "name"); m && m->IsString()) {
        n.name = m->GetString();
        n.has |= LayoutNode::kName;
    }
    if (const Value* t = member(v, "tag"); t && t->IsInt()) {
        n.tag = t->GetInt();
        n.has |= LayoutNode::kTag;
    }
    if (pair(v, "position", n.position)) n.has |= LayoutNode::kPosition;
    if (pair(v, "anchor", n.anchor)) n.has |= LayoutNode::kAnchor;
    if (pair(v, "size", n.size)) n.has |= LayoutNode::kSize;
    float s = 0;
    if (number(v, "scale", s)) {
        n.scale = {s, s};
        n.has |= LayoutNode::kScale;
    } else if (pair(v, "scale", n.scale)) {
        n.has |= LayoutNode::kScalePair;
    }
    if (number(v, "scaleX", n.scaleX)) n.has |= LayoutNode::kScaleX;
    if (number(v, "scaleY", n.scaleY)) n.has |= LayoutNode::kScaleY;
    if (number(v, "rotation", n.rotation)) n.has |= LayoutNode::kRotation;
    if (const Value* z = member(v, "z"); z && z->IsInt()) {
        n.z = z->GetInt();
        n.has |= LayoutNode::kZ;
    }
    if (const Value* m = member(v, "visible"); m && m->IsBool()) {
        n.visible = m->GetBool();
        n.has |= LayoutNode::kVisible;
    }
    if (number(v, "opacity", s)) {
        n.opacity = static_cast<uint8_t>(clampf(s, 0.f, 255.f));
        n.has |= LayoutNode::kOpacity;
    }
    if (const Value* c = member(v, "color"); c && readColor(*c, n.color)) n.has |= LayoutNode::kColor;
}

}  // namespace

LayoutNode LayoutNode::read(const Value& v) {
    LayoutNode n;
    if (!v.IsObject()) {
        n.kind = Kind::Bare;
        return n;
    }
    n.type = str(v, "type", "Node");
    n.kind = Kind::Unknown;
    for (const KindName& k : kKinds) {
        if (n.type == k.name) n.kind = k.kind;
    }
    readOwnKeys(v, n);
    readCommonKeys(v, n);
    if (const Value* children = member(v, "children"); children && children->IsArray()) {
        n.children.reserve(children->Size());
        for (const Value& child : children->GetArray()) n.children.push_back(read(child));
    }
    return n;
}

}  // namespace engine::layout
