// LoadingBar: a part of the image, from one side.
#include "engine/ui/LoadingBar.h"

#include "engine/render/internal/QuadBuilder.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine::ui {

// Draws a slice of one image, its width following a percentage and its side the direction. Loading
// sets the content size to the image's own, and without a frame nothing is drawn.
LoadingBar* LoadingBar::create(const std::string& image, float percent) {
    LoadingBar* bar = create();
    bar->loadTexture(image);
    bar->setPercent(percent);
    return bar;
}

void LoadingBar::loadTexture(const std::string& image, TextureResType) {
    _frame = SpriteFrameCache::getInstance().frameForImage(image);
    if (_frame) setContentSize(_frame->getOriginalSize());
}

void LoadingBar::setPercent(float percent) { _percent = clampf(percent, 0.0f, 100.0f); }

void LoadingBar::draw(Renderer& renderer, const AffineTransform& m) {
    if (!_frame || _percent <= 0) return;
    Size original = _frame->getOriginalSize();
    float w = original.width * _percent / 100;
    FrameDraw d;
    d.frame = _frame.get();
    d.size = getContentSize();
    // The slice is measured in the image's original size: at 25 percent of a width of 200 it is 50
    // wide, from 0 to 50 for LEFT and from 150 to 200 for RIGHT.
    d.part = _direction == Direction::LEFT ? Rect(0, 0, w, original.height)
                                           : Rect(original.width - w, 0, w, original.height);
    d.color = displayedColor4B(getDisplayedColor(), getDisplayedOpacity());
    emitFrame(renderer, m, d);
}

}  // namespace engine::ui
