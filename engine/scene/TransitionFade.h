// Fades the outgoing scene to a colour (black by default), then the incoming scene in from it.
#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {

/// The first half of `duration` covers the outgoing scene with the colour, the second half
/// uncovers the incoming one. The cover is drawn as one untextured quad over the design area.
class TransitionFade : public TransitionScene {
public:
    /// Null when `scene` is null or the duration is negative.
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);

    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    /// The cover's opacity now: 0 at either end, 255 at the middle.
    uint8_t getCoverOpacity() const;

private:
    float _elapsed = 0;
    Color3B _color = Color3B::BLACK;
};

}  // namespace engine
