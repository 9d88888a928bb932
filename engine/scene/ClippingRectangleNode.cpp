// ClippingRectangleNode: the renderer's clip around the children's drawing.
#include "engine/scene/ClippingRectangleNode.h"

#include "engine/render/Renderer.h"

namespace engine {

// Draws the node and its children between a push and a pop of the renderer's clip, with the region
// taken to world space; a hidden node touches no clip.
void ClippingRectangleNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!_enabled) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    const AffineTransform world = getNodeToParentTransform().concat(parentToWorld);
    renderer.pushClip(world.applyToRect(_region));
    // Node::visit applies this node's own transform itself, so it gets parentToWorld and not
    // world.
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace engine
