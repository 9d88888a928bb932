// CSLoader: node trees built from the nodes a layout file was read into.
#include "engine/layout/CSLoader.h"

#include "engine/base/Log.h"
#include "engine/layout/internal/LayoutFile.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <set>
#include <vector>

namespace engine::layout {

namespace {

// The game's deepest effect nests three files; this leaves room and bounds the tree's depth.
constexpr std::size_t kMaxNestedFiles = 16;
// The depth limit alone does not bound a tree: a file that includes another ten times at each of
// 16 levels asks for 10^16 copies. The game's largest tree (the level map) has 321 nodes and
// includes 4 files; these bounds are far above that and keep any tree to a moment's work.
constexpr std::size_t kMaxTreeNodes = 20000;
constexpr std::size_t kMaxTreeIncludes = 1000;

class Builder {
public:
    // The stack is borrowed, and so are the names in it: each pointed-to string must outlive the
    // build of its file.
    explicit Builder(std::vector<const std::string*>& stack) : _stack(stack) {}

    Node* build(const LayoutNode& n, const std::string& file) {
        using Kind = LayoutNode::Kind;
        ++_nodes;
        if (n.kind == Kind::Bare) return Node::create();
        Node* node = nullptr;
        Vec2 defaultAnchor(0.5f, 0.5f);
        switch (n.kind) {
        case Kind::Bare:
        case Kind::Node:
            node = Node::create();
            defaultAnchor = {0, 0};
            break;
        case Kind::Sprite: {
            Sprite* sprite = Sprite::create();
            sprite->setSpriteFrame(n.images[0]);
            sprite->setFlippedX(n.flipX);
            sprite->setFlippedY(n.flipY);
            if (n.additive) sprite->setBlendMode(BlendMode::Additive);
            node = sprite;
            break;
        }
        case Kind::ImageView: {
            ui::ImageView* image = ui::ImageView::create();
            image->loadTexture(n.images[0]);
            image->setFlippedX(n.flipX);
            image->setFlippedY(n.flipY);
            node = image;
            break;
        }
        case Kind::Button: {
            ui::Button* button = ui::Button::create(n.images[0], n.images[1], n.images[2]);
            if (n.has & LayoutNode::kFont) button->setTitleFontName(n.font);
            button->setTitleText(n.text);
            if (n.has & LayoutNode::kTextColor) button->setTitleColor(n.textColor);
            button->setEnabled(n.enabled);
            button->setBright(n.bright);
            node = button;
            break;
        }
        case Kind::CheckBox: {
            ui::CheckBox* box =
                ui::CheckBox::create(n.images[0], n.images[1], n.images[2], n.images[3], n.images[4]);
            box->setSelected(n.selected);
            box->setEnabled(n.enabled);
            node = box;
            break;
        }
        case Kind::Text:
        case Kind::TextBMFont: {
            ui::Text* text = n.kind == Kind::Text ? ui::Text::create() : ui::TextBMFont::create();
            text->setFontName(n.font);
            text->setTextHorizontalAlignment(n.align);
            if (n.has & LayoutNode::kWidth) text->setTextAreaWidth(n.width);
            text->setTextAreaWrap(n.wrap);
            text->setString(n.text);
            node = text;
            break;
        }
        case Kind::Label: {
            Label* label = Label::createWithBMFont(n.font, n.text, n.align, n.width);
            label->setWrap(n.wrap);
            node = label;
            break;
        }
        case Kind::LoadingBar: {
            ui::LoadingBar* bar = ui::LoadingBar::create(n.images[0]);
            if (n.has & LayoutNode::kPercent) bar->setPercent(n.percent);
            if (n.directionRight) bar->setDirection(ui::LoadingBar::Direction::RIGHT);
            node = bar;
            break;
        }
        case Kind::ParticleSystem: {
            const std::string& plist = n.images[0];
            ParticleSystem* particles = plist.empty() ? nullptr : ParticleSystem::create(plist);
            if (!particles) particles = ParticleSystem::create();
            if (n.hasPositionType) particles->setPositionType(n.positionType);
            if (n.additive) particles->setBlendMode(BlendMode::Additive);
            if (!n.autoStart) particles->stopSystem();
            node = particles;
            break;
        }
        case Kind::LayerColor: {
            LayerColor* layer = LayerColor::create();
            layer->setIgnoreAnchorPointForPosition(false);
            layer->setContentSize({0, 0});
            node = layer;
            defaultAnchor = {0, 0};
            break;
        }
        case Kind::Layout:
            node = buildNested(n, file);
            defaultAnchor = node->getAnchorPoint();
            break;
        case Kind::Unknown:
            log("layout \"%s\": unknown node type \"%s\" (loaded as a plain node)", file.c_str(), n.type.c_str());
            node = Node::create();
            defaultAnchor = {0, 0};
            break;
        }
        applyCommon(*node, n, defaultAnchor);
        for (const LayoutNode& child : n.children) {
            if (overBound()) break;
            Node* c = build(child, file);
            node->addChild(c, c->getLocalZOrder());
        }
        return node;
    }

private:
    Node* buildNested(const LayoutNode& n, const std::string& file) {
        const std::string& nested = n.images[0];
        // Refused includes count too, so a tree that asks for endless copies reports only once.
        ++_includes;
        if (overBound()) return Node::create();
        auto same = [&nested](const std::string* f) { return *f == nested; };
        // Each of these is said once a tree for each file and include: a file that includes the
        // next ten times would otherwise repeat it for every copy.
        auto firstTime = [&] { return _refused.insert(file + '\n' + nested).second; };
        if (std::find_if(_stack.begin(), _stack.end(), same) != _stack.end()) {
            if (firstTime())
                log("layout \"%s\" includes \"%s\", which includes it again (skipped)", file.c_str(), nested.c_str());
            return Node::create();
        }
        // Distinct files can still chain without end (a.csb includes b.csb includes c.csb ...).
        if (_stack.size() >= kMaxNestedFiles) {
            if (firstTime())
                log("layout \"%s\": layouts nested more than %zu files deep (\"%s\" skipped)", file.c_str(),
                    kMaxNestedFiles, nested.c_str());
            return Node::create();
        }
        auto parsed = LayoutFile::load(nested);
        if (!parsed) return Node::create();
        _stack.push_back(&nested);
        Node* node = build(parsed->root, nested);
        _stack.pop_back();
        if (!parsed->timeline.tracks.empty()) {
            ActionTimeline* timeline = ActionTimeline::create(parsed);
            timeline->setTag(n.has & LayoutNode::kTag ? n.tag : node->getTag());
            node->runAction(timeline);
            if (n.play == LayoutNode::Play::Named && !timeline->play(n.animation, n.loop))
                timeline->gotoFrameAndPlay(0, n.loop);
        }
        return node;
    }

    // Only values present in the file are set, so on a nested layout the including node overrides
    // what it names and the rest of the included root stands.
    static void applyCommon(Node& node, const LayoutNode& n, const Vec2& defaultAnchor) {
        if (n.has & LayoutNode::kName) node.setName(n.name);
        if (n.has & LayoutNode::kTag) node.setTag(n.tag);
        if (n.has & LayoutNode::kPosition) node.setPosition(n.position);
        node.setAnchorPoint(n.has & LayoutNode::kAnchor ? n.anchor : defaultAnchor);
        if (n.has & LayoutNode::kSize) node.setContentSize({n.size.x, n.size.y});
        if (n.has & LayoutNode::kScale) node.setScale(n.scale.x);
        else if (n.has & LayoutNode::kScalePair) node.setScale(n.scale.x, n.scale.y);
        // Single axes come after the common scale and win over it: scale 2 with scaleX 0.5 gives
        // 0.5 by 2.
        if (n.has & LayoutNode::kScaleX) node.setScaleX(n.scaleX);
        if (n.has & LayoutNode::kScaleY) node.setScaleY(n.scaleY);
        if (n.has & LayoutNode::kRotation) node.setRotation(n.rotation);
        if (n.has & LayoutNode::kZ) node.setLocalZOrder(n.z);
        node.setVisible(n.has & LayoutNode::kVisible ? n.visible : node.isVisible());
        if (n.has & LayoutNode::kOpacity) node.setOpacity(n.opacity);
        if (n.has & LayoutNode::kColor) node.setColor(n.color);
    }

    // True once the tree has as many nodes or includes as one tree may have; says so once, naming
    // the file the tree was asked for. What is built so far stays; the rest is left out.
    bool overBound() {
        const bool nodes = _nodes >= kMaxTreeNodes, includes = _includes > kMaxTreeIncludes;
        if (!nodes && !includes) return false;
        if (!_cut && nodes)
            log("layout \"%s\": more than %zu nodes in one tree (the rest is left out)", _stack.front()->c_str(),
                kMaxTreeNodes);
        else if (!_cut)
            log("layout \"%s\": more than %zu layout files included in one tree (the rest is left out)",
                _stack.front()->c_str(), kMaxTreeIncludes);
        _cut = true;
        return true;
    }

    std::vector<const std::string*>& _stack;
    std::size_t _nodes = 0;
    std::size_t _includes = 0;
    bool _cut = false;
    std::set<std::string> _refused;  ///< "file\nincluded file" of the includes refused so far
};

}  // namespace

Node* CSLoader::createNode(const std::string& file) {
    auto parsed = LayoutFile::load(file);
    if (!parsed) return nullptr;
    // The outermost file goes on the stack first, so a file that includes itself is caught at the
    // first level.
    std::vector<const std::string*> stack{&file};
    // Unlike included files, the outermost one gets no running timeline here; callers run one from
    // createTimeline().
    return Builder(stack).build(parsed->root, file);
}

ActionTimeline* CSLoader::createTimeline(const std::string& file) {
    auto parsed = LayoutFile::load(file);
    if (!parsed) return nullptr;
    return ActionTimeline::create(parsed);
}

// Timelines already made hold their own reference to the parsed file and go on working with the
// old content.
void CSLoader::purgeCache() {
    LayoutFile::clearCache();
    ParticleConfig::purgeCache();
}

}  // namespace engine::layout
