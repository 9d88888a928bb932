// The loader as it read layouts before their nodes were prepared: trees built straight from the
// JSON, kept to check that building from the prepared nodes gives the same trees.
#include "tests/engine/layout/ReferenceLayoutBuilder.h"

#include "engine/base/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/internal/LayoutFile.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

namespace layouttest {

using namespace engine;
using namespace engine::layout;

namespace {

using Value = rapidjson::Value;

// The game's deepest effect nests three files; this leaves room and bounds the tree's depth.
constexpr std::size_t kMaxNestedFiles = 16;

// Gives nullptr only when the key is absent. A key holding JSON null still gives a pointer, and
// the "play" handling in buildNested() rests on that difference. The pointer leads into the parsed
// document, so it is good only while that document lives.
const Value* member(const Value& v, const char* key) {
    auto it = v.FindMember(key);
    return it == v.MemberEnd() ? nullptr : &it->value;
}

// A value of the wrong type counts as absent: "image": 5 reads as the fallback. The length is
// passed along so a string with a zero character inside is not cut short.
std::string str(const Value& v, const char* key, const std::string& fallback = "") {
    const Value* m = member(v, key);
    return m && m->IsString() ? std::string(m->GetString(), m->GetStringLength()) : fallback;
}

// Only a JSON true or false counts; 0 or 1 gives the fallback.
bool flag(const Value& v, const char* key, bool fallback) {
    const Value* m = member(v, key);
    return m && m->IsBool() ? m->GetBool() : fallback;
}

// Writes `out` only on success, so a caller can preset its default and ignore the result, as the
// Label branch does with a width of 0.
bool number(const Value& v, const char* key, float& out) {
    const Value* m = member(v, key);
    if (!m || !m->IsNumber()) return false;
    out = m->GetFloat();
    return true;
}

// Needs an array that starts with two numbers; further elements are ignored. On failure `out`
// keeps its value, which is how applyCommon() keeps the default anchor.
bool pair(const Value& v, const char* key, Vec2& out) {
    const Value* m = member(v, key);
    if (!m || !m->IsArray() || m->Size() < 2 || !(*m)[0].IsNumber() || !(*m)[1].IsNumber()) return false;
    out = {(*m)[0].GetFloat(), (*m)[1].GetFloat()};
    return true;
}

// Both spellings of centre are taken; an absent or unknown word means left.
TextHAlignment alignment(const Value& v) {
    std::string a = str(v, "align", "left");
    return a == "center" || a == "centre" ? TextHAlignment::Center
           : a == "right"                 ? TextHAlignment::Right
                                          : TextHAlignment::Left;
}

// Builds a tree by recursion: build() makes the node its "type" asks for, applyCommon() sets the
// properties the types share, and the children follow. A "Layout" goes through buildNested(),
// which calls build() again on another file's root. `_stack` names the files being built at that
// moment, outermost first.
class Builder {
public:
    explicit Builder(std::vector<std::string>& stack) : _stack(stack) {}

    // `file` serves the log messages and is handed down unchanged to the children. A value that is
    // not an object becomes a plain node with no properties read, so one bad child does not stop
    // its siblings from being built.
    Node* build(const Value& v, const std::string& file) {
        if (!v.IsObject()) return Node::create();
        std::string type = str(v, "type", "Node");
        Node* node = nullptr;
        // applyCommon() sets the anchor even when the JSON has none, so each type needs the right
        // default here: the centre, unless a branch below changes it to the corner or to a nested
        // root's own anchor.
        Vec2 defaultAnchor(0.5f, 0.5f);
        if (type == "Node") {
            node = Node::create();
            defaultAnchor = {0, 0};
        } else if (type == "Sprite") {
            Sprite* sprite = Sprite::create();
            sprite->setSpriteFrame(str(v, "image"));
            sprite->setFlippedX(flag(v, "flipX", false));
            sprite->setFlippedY(flag(v, "flipY", false));
            if (str(v, "blend") == "additive") sprite->setBlendMode(BlendMode::Additive);
            node = sprite;
        } else if (type == "ImageView") {
            ui::ImageView* image = ui::ImageView::create();
            image->loadTexture(str(v, "image"));
            image->setFlippedX(flag(v, "flipX", false));
            image->setFlippedY(flag(v, "flipY", false));
            node = image;
        } else if (type == "Button") {
            ui::Button* button = ui::Button::create(str(v, "normal"), str(v, "pressed"), str(v, "disabled"));
            // Set only when the key is there, since str() would otherwise give an empty name and
            // replace the font the button starts with.
            if (v.HasMember("font")) button->setTitleFontName(str(v, "font"));
            button->setTitleText(str(v, "text"));
            if (const Value* c = member(v, "textColor")) {
                Color3B color;
                if (readColor(*c, color)) button->setTitleColor(color);
            }
            button->setEnabled(flag(v, "enabled", true));
            button->setBright(flag(v, "bright", true));
            node = button;
        } else if (type == "CheckBox") {
            ui::CheckBox* box = ui::CheckBox::create(str(v, "background"), str(v, "backgroundSelected"),
                                                     str(v, "cross"), str(v, "backgroundDisabled"),
                                                     str(v, "crossDisabled"));
            box->setSelected(flag(v, "selected", false));
            box->setEnabled(flag(v, "enabled", true));
            node = box;
        } else if (type == "Text" || type == "TextBMFont") {
            ui::Text* text = type == "Text" ? ui::Text::create() : ui::TextBMFont::create();
            text->setFontName(str(v, "font"));
            text->setTextHorizontalAlignment(alignment(v));
            float width = 0;
            if (number(v, "width", width)) text->setTextAreaWidth(width);
            text->setTextAreaWrap(flag(v, "wrap", false));
            text->setString(str(v, "text"));
            node = text;
        } else if (type == "Label") {
            float width = 0;
            // The result is ignored on purpose: without a "width" the preset 0 goes to the label.
            number(v, "width", width);
            Label* label = Label::createWithBMFont(str(v, "font"), str(v, "text"), alignment(v), width);
            label->setWrap(flag(v, "wrap", false));
            node = label;
        } else if (type == "LoadingBar") {
            ui::LoadingBar* bar = ui::LoadingBar::create(str(v, "image"));
            float percent = 0;
            if (number(v, "percent", percent)) bar->setPercent(percent);
            if (str(v, "direction") == "right") bar->setDirection(ui::LoadingBar::Direction::RIGHT);
            node = bar;
        } else if (type == "ParticleSystem") {
            std::string plist = str(v, "file");
            // An empty name is not tried, and a file that gives no system is replaced by a bare
            // one, so the node keeps its place in the tree with its name, tag and children.
            ParticleSystem* particles = plist.empty() ? nullptr : ParticleSystem::create(plist);
            if (!particles) particles = ParticleSystem::create();
            std::string position = str(v, "positionType");
            if (position == "free") particles->setPositionType(ParticlePositionType::Free);
            else if (position == "relative") particles->setPositionType(ParticlePositionType::Relative);
            else if (position == "grouped") particles->setPositionType(ParticlePositionType::Grouped);
            if (str(v, "blend") == "additive") particles->setBlendMode(BlendMode::Additive);
            if (!flag(v, "autoStart", true)) particles->stopSystem();
            node = particles;
        } else if (type == "LayerColor") {
            LayerColor* layer = LayerColor::create();
            layer->setIgnoreAnchorPointForPosition(false);
            // The size stays zero unless applyCommon() finds a "size".
            layer->setContentSize({0, 0});
            node = layer;
            defaultAnchor = {0, 0};
        } else if (type == "Layout") {
            // The nested root already has the properties of its own file, and applyCommon() then
            // lays the keys of `v` over them. Its anchor is taken as the default so that an
            // include without an "anchor" does not move it back to the centre. Children of `v` are
            // added after the root's own.
            node = buildNested(v, file);
            defaultAnchor = node->getAnchorPoint();
        } else {
            log("layout \"%s\": unknown node type \"%s\" (loaded as a plain node)", file.c_str(), type.c_str());
            node = Node::create();
            defaultAnchor = {0, 0};
        }
        applyCommon(*node, v, defaultAnchor);
        if (const Value* children = member(v, "children"); children && children->IsArray()) {
            for (const Value& child : children->GetArray()) {
                Node* c = build(child, file);
                // build() has already given the child its "z", so the same value is passed on as
                // its order among the siblings.
                node->addChild(c, c->getLocalZOrder());
            }
        }
        return node;
    }

private:
    // Each way out gives a node, a plain one when the file is refused or does not load, because
    // build() reads the result's anchor at once.
    Node* buildNested(const Value& v, const std::string& file) {
        std::string nested = str(v, "file");
        // The whole stack is searched, so a longer circle such as a, b, a is caught too. Two
        // includes of b side by side in a are fine, since b is popped before the second one
        // begins.
        if (std::find(_stack.begin(), _stack.end(), nested) != _stack.end()) {
            log("layout \"%s\" includes \"%s\", which includes it again (skipped)", file.c_str(), nested.c_str());
            return Node::create();
        }
        // Distinct files can still chain without end (a.csb includes b.csb includes c.csb ...).
        if (_stack.size() >= kMaxNestedFiles) {
            // The top file is the first entry, so fifteen includes fit beneath it, one inside the
            // other, and the sixteenth is refused.
            log("layout \"%s\": layouts nested more than %zu files deep (\"%s\" skipped)", file.c_str(),
                kMaxNestedFiles, nested.c_str());
            return Node::create();
        }
        auto parsed = LayoutFile::load(nested);
        if (!parsed) return Node::create();
        // The name must be on the stack for exactly as long as its root is being built; left
        // there, it would make a later include of the same file look like a circle.
        _stack.push_back(nested);
        Node* node = build(*member(parsed->document, "root"), nested);
        _stack.pop_back();
        if (!parsed->timeline.tracks.empty()) {
            ActionTimeline* timeline = ActionTimeline::create(parsed);
            int tag = Node::INVALID_TAG;
            // applyCommon() has not run for `v` yet, so the node still carries the nested root's
            // tag. Reading `v` first gives the timeline the tag the node will end up with: with 7
            // in `v` and 3 in the root it gets 7, and without a tag in `v` it gets 3.
            if (const Value* t = member(v, "tag"); t && t->IsInt()) tag = t->GetInt();
            else tag = node->getTag();
            timeline->setTag(tag);
            node->runAction(timeline);
            const Value* play = member(v, "play");
            bool loop = flag(v, "loop", true);
            // An absent "play" starts "animation0", a string starts the animation of that name,
            // and an explicit null leaves the timeline attached but not started here.
            if (!play || !play->IsNull()) {
                std::string name = play && play->IsString() ? play->GetString() : "animation0";
                // When play() turns the name down, the timeline runs from frame 0 with the same
                // looping.
                if (!timeline->play(name, loop)) timeline->gotoFrameAndPlay(0, loop);
            }
        }
        return node;
    }

    // Apart from the anchor, a property without a usable key is left as it is. A nested root
    // therefore keeps what its own file set wherever the including value says nothing.
    void applyCommon(Node& node, const Value& v, const Vec2& defaultAnchor) {
        if (const Value* n = member(v, "name"); n && n->IsString()) node.setName(n->GetString());
        if (const Value* t = member(v, "tag"); t && t->IsInt()) node.setTag(t->GetInt());
        Vec2 p;
        if (pair(v, "position", p)) node.setPosition(p);
        Vec2 anchor = defaultAnchor;
        pair(v, "anchor", anchor);
        node.setAnchorPoint(anchor);
        Vec2 size;
        if (pair(v, "size", size)) node.setContentSize({size.x, size.y});
        float s = 0;
        // "scale" may be one number or a pair, and "scaleX" and "scaleY" come later so that they
        // win: a scale of 2 with a scaleX of 3 gives 3 across and 2 up.
        if (number(v, "scale", s)) node.setScale(s);
        else if (pair(v, "scale", p)) node.setScale(p.x, p.y);
        if (number(v, "scaleX", s)) node.setScaleX(s);
        if (number(v, "scaleY", s)) node.setScaleY(s);
        if (number(v, "rotation", s)) node.setRotation(s);
        if (const Value* z = member(v, "z"); z && z->IsInt()) node.setLocalZOrder(z->GetInt());
        // The fallback is the node's present state, so a nested root hidden by its own file stays
        // hidden unless `v` has a "visible".
        node.setVisible(flag(v, "visible", node.isVisible()));
        // Clamped before the cast, because converting a float outside the range of uint8_t is
        // undefined: 300 becomes 255 and -5 becomes 0.
        if (number(v, "opacity", s)) node.setOpacity(static_cast<uint8_t>(clampf(s, 0.f, 255.f)));
        if (const Value* c = member(v, "color")) {
            Color3B color;
            if (readColor(*c, color)) node.setColor(color);
        }
    }

    // Borrowed from the caller, so the vector must outlive the builder.
    std::vector<std::string>& _stack;
};

}  // namespace

// The stack starts with the top file, so a layout that includes itself is caught at its first
// include. A top file that does not load gives nullptr, where a nested one gives a plain node.
// Timelines are attached only in buildNested(), so the top file's own is not run here.
Node* buildFromJson(const std::string& file) {
    auto parsed = LayoutFile::load(file);
    if (!parsed) return nullptr;
    std::vector<std::string> stack{file};
    return Builder(stack).build(*member(parsed->document, "root"), file);
}

}  // namespace layouttest
