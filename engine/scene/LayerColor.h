// A solid-colour rectangle, full screen by default: dimming masks, backgrounds, fades.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    ENGINE_CREATE_FUNC(LayerColor)
    /// `color.a` becomes the layer's opacity; the size defaults to the design size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
};

}  // namespace engine
