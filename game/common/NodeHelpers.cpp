// Layout loading and the small node helpers shared by the floors above common.
#include "game/common/NodeHelpers.h"

#include "engine/layout/CSLoader.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

// Builds node trees from layout files, finds nodes in them by name, and changes their text, image
// or parent. Callers hold plain Node pointers, so the setters find the concrete type by
// dynamic_cast, which also lets a null node pass through unchanged. A layout without a timeline is
// still returned, just not animated.
engine::Node* loadLayout(const std::string& file, LayoutPlay play) {
    using engine::layout::CSLoader;
    engine::Node* node = CSLoader::createNode(file);
    if (!node || play == LayoutPlay::None) return node;
    if (engine::layout::ActionTimeline* timeline = CSLoader::createTimeline(file)) {
        node->runAction(timeline);
        switch (play) {
        case LayoutPlay::Once: timeline->gotoFrameAndPlay(0, false); break;
        case LayoutPlay::Loop: timeline->gotoFrameAndPlay(0, true); break;
        case LayoutPlay::LoopNamed: timeline->play("animation0", true); break;
        case LayoutPlay::None: break;
        }
    }
    return node;
}

engine::Node* findNamed(const engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    // A direct child wins over a deeper node of the same name, even one that a depth-first search
    // would reach earlier.
    if (engine::Node* child = root->getChildByName(name)) return child;
    return root->findChild(name);
}

void setNodeText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text);
    else if (auto* bm = dynamic_cast<engine::ui::TextBMFont*>(node)) bm->setString(text);
    else if (auto* widget = dynamic_cast<engine::ui::Text*>(node)) widget->setString(text);
}

void setNodeImage(engine::Node* node, const std::string& frameName) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setSpriteFrame(frameName);
    else if (auto* image = dynamic_cast<engine::ui::ImageView*>(node)) image->loadTexture(frameName);
}

std::string decimal(int value) { return std::to_string(value); }

void moveToLayer(engine::Node* node, engine::Node* layer) {
    if (!node || !layer || node->getParent() == layer) return;
    engine::Vec2 at = node->getPosition();
    // Converted while the old parent is still attached, since the position is relative to it; a
    // node without a parent keeps its coordinates as they are.
    if (engine::Node* parent = node->getParent()) at = layer->convertToNodeSpace(parent->convertToWorldSpace(at));
    // Removal drops the parent's reference, which could otherwise destroy the node before the
    // layer takes it.
    engine::RefPtr<engine::Node> keep(node);  // over the move
    // Passing false keeps the node's running actions.
    node->removeFromParentAndCleanup(false);
    node->setPosition(at);
    layer->addChild(node);
}
