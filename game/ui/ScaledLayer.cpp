// ScaledLayer: the one-axis wrapper that keeps a child's proportions, and its anchored position.
#include "game/ui/ScaledLayer.h"

#include "engine/runtime/Director.h"

#include <algorithm>

namespace pro {

// Reads once how far the view stretches each axis, then gives each child its own wrapper whose
// scale on one axis cancels the difference between the two factors. `init` has to run before
// `addChildLayout`, which works only from the stored sizes and factors. Until then the ratio is 1
// and no child is corrected.
bool ScaledLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Director* director = engine::Director::getInstance();
    _frameSize = director->getFrameSize();
    _designSize = director->getWinSize();
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    _aspectRatio = _scaleY / _scaleX;
    return true;
}

engine::Node* ScaledLayer::addChildLayout(engine::Node* node, ScaleMode mode, const engine::Vec2& position,
                                          VerticalAnchor v, HorizontalAnchor h, int zOrder) {
    if (!node) return nullptr;
    engine::Node* wrapper = engine::Node::create();
    node->setPosition(0, 0);
    wrapper->addChild(node);
    engine::Vec2 out = position;

    const float r = _aspectRatio;
    const bool fit = mode == ScaleMode::Fit, fill = mode == ScaleMode::Fill;
    if (r != 1.0f && (fit || fill)) {
        const float m = fit ? std::min(_scaleX, _scaleY) : std::max(_scaleX, _scaleY);
        if ((fit && r > 1) || (fill && r < 1)) {
            // The vertical axis is stretched more than the uniform factor: squeeze it back.
            wrapper->setScale(1, 1 / r);
            // On a 768 x 1695 frame, r is 1.25 and m is 1 for Fit. A child at y 1256, 100 below
            // the design top, gets (1695 - 100) / 1.25 = 1276, which the view stretches to 1595:
            // again 100 below the top.
            if (v == VerticalAnchor::Top)
                out.y = (_frameSize.height - (_designSize.height - position.y) * m) / _scaleY;
            else if (v == VerticalAnchor::Bottom)
                out.y = m * position.y / _scaleY;
        } else {
            // In both cases that end here m is `_scaleY`, and `_scaleX` * r gives that same
            // factor.
            wrapper->setScale(r, 1);
            if (h == HorizontalAnchor::Right)
                out.x = (_frameSize.width - (_designSize.width - position.x) * m) / _scaleX;
            else if (h == HorizontalAnchor::Left)
                out.x = m * position.x / _scaleX;
        }
    }
    wrapper->setPosition(out);
    addChild(wrapper, zOrder);
    return wrapper;
}

}  // namespace pro
