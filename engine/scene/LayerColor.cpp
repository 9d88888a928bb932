// LayerColor: one solid quad over its content box.
#include "engine/scene/LayerColor.h"

#include "engine/render/internal/QuadBuilder.h"

namespace engine {

// Fills a layer's content box with one quad of a single colour. The layer starts out black and as
// large as the design area; the create overloads build on one another to set first the colour,
// with its alpha as opacity, and then the size.
bool LayerColor::init() {
    if (!Layer::init()) return false;
    setColor(Color3B::BLACK);
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* layer = create();
    layer->setColor(Color3B(color.r, color.g, color.b));
    layer->setOpacity(color.a);
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = create(color);
    layer->setContentSize({width, height});
    return layer;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    // An empty box or a fully transparent layer emits no quad.
    if (size.width <= 0 || size.height <= 0 || getDisplayedOpacity() == 0) return;
    emitRect(renderer, nodeToWorld, Rect({0, 0}, size), displayedColor4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace engine
