// A node that shows its children only inside a rectangle of its own space: the water of the
// board stays inside the board's frame however far its waves reach.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class ClippingRectangleNode : public Node {
public:
    ENGINE_CREATE_FUNC(ClippingRectangleNode)

    /// The visible part, in this node's coordinates.
    void setClippingRegion(const Rect& region) { _region = region; }
    const Rect& getClippingRegion() const { return _region; }
    /// Off: the children draw everywhere, as under a plain node.
    void setClippingEnabled(bool enabled) { _enabled = enabled; }
    bool isClippingEnabled() const { return _enabled; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    Rect _region;
    bool _enabled = true;
};

}  // namespace engine
