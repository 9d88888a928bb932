// The fade through a colour between two scenes.
#include "engine/scene/TransitionFade.h"

#include "engine/base/ActionTime.h"
#include "engine/base/Design.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Times a fade and draws it over whichever scene is current. Each update adds to the elapsed time,
// from which visit picks the scene and getCoverOpacity the strength of the cover, so both switch
// at half the duration. Reaching the end only marks the transition finished.
TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade;
    transition->_color = color;
    return autoreleasedIf(transition, transition->initWithDuration(duration, scene));
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    _elapsed = 0;
    scheduleUpdate();
}

void TransitionFade::update(float dt) {
    _elapsed += dt;
    if (_elapsed >= getDuration() - kActionTimeEpsilon) finish();
}

uint8_t TransitionFade::getCoverOpacity() const {
    const float half = getDuration() / 2;
    // A zero duration would otherwise divide by zero below.
    if (half <= 0) return 0;
    // With a duration of 1, elapsed 0.25 gives 0.25 / 0.5 = 0.5, and 0.75 gives 1 - 0.25 / 0.5 =
    // 0.5; both round to opacity 128.
    float cover = _elapsed < half ? _elapsed / half : 1 - (_elapsed - half) / half;
    return static_cast<uint8_t>(std::lround(clampf(cover, 0.0f, 1.0f) * 255));
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Without an outgoing scene the incoming one shows from the start, under the same cover.
    Scene* shown = _elapsed < getDuration() / 2 && getOutScene() ? getOutScene() : getInScene();
    if (shown) shown->visit(renderer, parentToWorld);
    if (renderer.discardsQuads()) return;

    const Size size = design::size();
    const Color4B color(_color, getCoverOpacity());
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        quad.vertices[i].position = parentToWorld.apply(corners[i]);
        quad.vertices[i].color = color;
    }
    // Drawn after the scene's own visit, so the cover lies on top.
    renderer.drawQuad(quad);
}

}  // namespace engine
