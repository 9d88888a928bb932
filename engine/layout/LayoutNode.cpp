// Layout nodes read from JSON: each node's members looked at once, with the loader's fallbacks.
#include "engine/layout/internal/LayoutNode.h"

#include "engine/layout/internal/LayoutFile.h"

#include <string_view>
#include <unordered_map>

namespace engine::layout {

namespace {

using Value = rapidjson::Value;

// Every key a node may have. A node's members are looked at once, each name found in a table,
// and the first of a repeated key is the one used, as a lookup by name would find it.
enum Key {
    // The order must match kKeyNames, as each value is the index of its name there. kKeyCount
    // stays last, since it sizes both that table and the array in Keys.
    kType, kName, kTag, kPosition, kAnchor, kSize, kScale, kScaleX, kScaleY, kRotation, kZ, kVisible,
    kOpacity, kColor, kChildren, kImage, kFlipX, kFlipY, kBlend, kNormal, kPressed, kDisabled, kFontKey,
    kText, kTextColorKey, kEnabled, kBright, kBackground, kBackgroundSelected, kCross, kBackgroundDisabled,
    kCrossDisabled, kSelected, kAlign, kWidthKey, kWrap, kPercentKey, kDirection, kFile, kPositionType,
    kAutoStart, kPlay, kLoop, kKeyCount
};

// Add a name here at the same position as its Key. A swapped pair would compile and read one key's
// value as the other's; a missing name would leave a null pointer at the end, from which Keys
// cannot make a string_view.
const char* const kKeyNames[kKeyCount] = {
    "type", "name", "tag", "position", "anchor", "size", "scale", "scaleX", "scaleY", "rotation", "z", "visible",
    "opacity", "color", "children", "image", "flipX", "flipY", "blend", "normal", "pressed", "disabled", "font",
    "text", "textColor", "enabled", "bright", "background", "backgroundSelected", "cross", "backgroundDisabled",
    "crossDisabled", "selected", "align", "width", "wrap", "percent", "direction", "file", "positionType",
    "autoStart", "play", "loop"};

// One pointer per known key into the JSON object, null when the key is absent. Nothing is copied,
// so the object must outlive this. The readers treat a value of the wrong type like a missing one:
// they return the fallback, or return false and leave `out` alone.
class Keys {
public:
    explicit Keys(const Value& object) {
        // Built on the first call and shared by later ones. Its views point at the string literals
        // of kKeyNames, which last as long as the program.
        static const std::unordered_map<std::string_view, Key> ids = [] {
            std::unordered_map<std::string_view, Key> m;
            for (int k = 0; k < kKeyCount; ++k) m.emplace(kKeyNames[k], static_cast<Key>(k));
            return m;
        }();
        for (const auto& m : object.GetObject()) {
            auto id = ids.find(std::string_view(m.name.GetString(), m.name.GetStringLength()));
            // Names not in the table are passed over without a message; "tracks" is one of them,
            // read separately by the timeline's Collector.
            if (id != ids.end() && !_values[id->second]) _values[id->second] = &m.value;
        }
    }
    // Tells an absent key (null pointer) from one written as JSON null (pointer to a null value),
    // which "play" depends on.
    const Value* operator[](Key k) const { return _values[k]; }

    std::string str(Key k, const char* fallback = "") const {
        const Value* m = _values[k];
        return m && m->IsString() ? std::string(m->GetString(), m->GetStringLength()) : fallback;
    }
    bool flag(Key k, bool fallback) const {
        const Value* m = _values[k];
        return m && m->IsBool() ? m->GetBool() : fallback;
    }
    bool number(Key k, float& out) const {
        const Value* m = _values[k];
        if (!m || !m->IsNumber()) return false;
        out = m->GetFloat();
        return true;
    }
    bool pair(Key k, Vec2& out) const {
        const Value* m = _values[k];
        if (!m || !m->IsArray() || m->Size() < 2 || !(*m)[0].IsNumber() || !(*m)[1].IsNumber()) return false;
        out = {(*m)[0].GetFloat(), (*m)[1].GetFloat()};
        return true;
    }
    bool color(Key k, Color3B& out) const { return _values[k] && readColor(*_values[k], out); }
    // Accepts JSON integers only: 3 is read, 3.0 is not.
    bool integer(Key k, int& out) const {
        const Value* m = _values[k];
        if (!m || !m->IsInt()) return false;
        out = m->GetInt();
        return true;
    }

private:
    const Value* _values[kKeyCount] = {};
};

// Takes both spellings of centre. A missing or unknown word gives left.
TextHAlignment alignment(const Keys& v) {
    std::string a = v.str(kAlign, "left");
    return a == "center" || a == "centre" ? TextHAlignment::Center
           : a == "right"                 ? TextHAlignment::Right
                                          : TextHAlignment::Left;
}

struct KindName {
    const char* name;
    LayoutNode::Kind kind;
};

// Bare and Unknown are not here because no "type" selects them; LayoutNode::read sets them itself.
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

// Reads the keys that depend on the kind, so `n.kind` must be set first. The slots of `images`
// change meaning with the kind, and whoever builds the node must use the same order. Bits in `has`
// mark values the file really gave, as opposed to defaults.
void readOwnKeys(const Keys& v, LayoutNode& n) {
    using Kind = LayoutNode::Kind;
    switch (n.kind) {
    case Kind::Sprite:
    case Kind::ImageView:
        n.images[0] = v.str(kImage);
        n.flipX = v.flag(kFlipX, false);
        n.flipY = v.flag(kFlipY, false);
        // Only sprites take "blend" here; on an ImageView it is ignored.
        n.additive = n.kind == Kind::Sprite && v.str(kBlend) == "additive";
        break;
    case Kind::Button:
        n.images[0] = v.str(kNormal);
        n.images[1] = v.str(kPressed);
        n.images[2] = v.str(kDisabled);
        // Set when the key is present, whatever its type, so an empty font can be told from no
        // font. The text colour's bit, by contrast, needs a readable colour.
        if (v[kFontKey]) n.has |= LayoutNode::kFont;
        n.font = v.str(kFontKey);
        n.text = v.str(kText);
        if (v.color(kTextColorKey, n.textColor)) n.has |= LayoutNode::kTextColor;
        n.enabled = v.flag(kEnabled, true);
        n.bright = v.flag(kBright, true);
        break;
    case Kind::CheckBox:
        // Slot order: background, selected background, cross, then the disabled background and
        // cross.
        n.images[0] = v.str(kBackground);
        n.images[1] = v.str(kBackgroundSelected);
        n.images[2] = v.str(kCross);
        n.images[3] = v.str(kBackgroundDisabled);
        n.images[4] = v.str(kCrossDisabled);
        n.selected = v.flag(kSelected, false);
        n.enabled = v.flag(kEnabled, true);
        break;
    case Kind::Text:
    case Kind::TextBMFont:
    case Kind::Label:
        n.font = v.str(kFontKey);
        n.text = v.str(kText);
        n.align = alignment(v);
        if (v.number(kWidthKey, n.width)) n.has |= LayoutNode::kWidth;
        n.wrap = v.flag(kWrap, false);
        break;
    case Kind::LoadingBar:
        n.images[0] = v.str(kImage);
        if (v.number(kPercentKey, n.percent)) n.has |= LayoutNode::kPercent;
        n.directionRight = v.str(kDirection) == "right";
        break;
    case Kind::ParticleSystem: {
        n.images[0] = v.str(kFile);
        std::string position = v.str(kPositionType);
        // Assumed true, then cleared by the last branch when the value is missing or not one of
        // the three words.
        n.hasPositionType = true;
        if (position == "free") n.positionType = ParticlePositionType::Free;
        else if (position == "relative") n.positionType = ParticlePositionType::Relative;
        else if (position == "grouped") n.positionType = ParticlePositionType::Grouped;
        else n.hasPositionType = false;
        n.additive = v.str(kBlend) == "additive";
        n.autoStart = v.flag(kAutoStart, true);
        break;
    }
    case Kind::Layout: {
        n.images[0] = v.str(kFile);
        const Value* play = v[kPlay];
        n.loop = v.flag(kLoop, true);
        // JSON null means stopped. A string names the animation to play, so "walk" plays "walk". A
        // missing key or another type plays "animation0", the name LayoutFile::parse gives the
        // whole timeline of a file that names no animations.
        if (play && play->IsNull()) n.play = LayoutNode::Play::Stopped;
        else n.animation = play && play->IsString() ? play->GetString() : "animation0";
        break;
    }
    case Kind::Bare:
    case Kind::Node:
    case Kind::LayerColor:
    // These have no keys of their own; an unknown type still gets its common keys and children.
    case Kind::Unknown: break;
    }
}

// Reads what every kind may have. A `has` bit is set only when the value was present and of the
// right type, so a node builder can leave the other properties alone.
void readCommonKeys(const Keys& v, LayoutNode& n) {
    if (const Value* m = v[kName]; m && m->IsString()) {
        n.name = m->GetString();
        n.has |= LayoutNode::kName;
    }
    if (v.integer(kTag, n.tag)) n.has |= LayoutNode::kTag;
    if (v.pair(kPosition, n.position)) n.has |= LayoutNode::kPosition;
    if (v.pair(kAnchor, n.anchor)) n.has |= LayoutNode::kAnchor;
    if (v.pair(kSize, n.size)) n.has |= LayoutNode::kSize;
    float s = 0;
    // "scale" is a number or a pair, with a separate bit for each form: 2 gives (2, 2) with
    // kScale, [2, 3] gives (2, 3) with kScalePair.
    if (v.number(kScale, s)) {
        n.scale = {s, s};
        n.has |= LayoutNode::kScale;
    } else if (v.pair(kScale, n.scale)) {
        n.has |= LayoutNode::kScalePair;
    }
    // Kept apart from "scale", not merged into it; a file may give both, and each has its own bit.
    if (v.number(kScaleX, n.scaleX)) n.has |= LayoutNode::kScaleX;
    if (v.number(kScaleY, n.scaleY)) n.has |= LayoutNode::kScaleY;
    if (v.number(kRotation, n.rotation)) n.has |= LayoutNode::kRotation;
    if (v.integer(kZ, n.z)) n.has |= LayoutNode::kZ;
    if (const Value* m = v[kVisible]; m && m->IsBool()) {
        n.visible = m->GetBool();
        n.has |= LayoutNode::kVisible;
    }
    if (v.number(kOpacity, s)) {
        // Clamped before the cast, because converting an out-of-range float to uint8_t is
        // undefined. The fraction is cut, not rounded: 127.9 gives 127, 300 gives 255.
        n.opacity = static_cast<uint8_t>(clampf(s, 0.f, 255.f));
        n.has |= LayoutNode::kOpacity;
    }
    if (v.color(kColor, n.color)) n.has |= LayoutNode::kColor;
}

}  // namespace

// Reads a node and, by recursion, everything below it. A value that is not an object gives a Bare
// node instead of being dropped, so each child keeps its place in the array.
LayoutNode LayoutNode::read(const Value& v) {
    LayoutNode n;
    if (!v.IsObject()) {
        n.kind = Kind::Bare;
        return n;
    }
    Keys keys(v);
    // A node without a "type" is a plain Node. A name not in kKinds leaves the kind Unknown, with
    // the name kept in `type`.
    n.type = keys.str(kType, "Node");
    n.kind = Kind::Unknown;
    for (const KindName& k : kKinds) {
        if (n.type == k.name) n.kind = k.kind;
    }
    // Has to follow the search above, since it switches on the kind found there.
    readOwnKeys(keys, n);
    readCommonKeys(keys, n);
    if (const Value* children = keys[kChildren]; children && children->IsArray()) {
        n.children.reserve(children->Size());
        // One entry per array element, in file order, so positions here agree with the "#n" steps
        // of track paths.
        for (const Value& child : children->GetArray()) n.children.push_back(read(child));
    }
    return n;
}

}  // namespace engine::layout
