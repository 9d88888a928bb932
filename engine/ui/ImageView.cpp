// ImageView: one frame stretched over the content box.
#include "engine/ui/ImageView.h"

#include "engine/scene/SpriteFrameCache.h"

namespace engine::ui {

// Looks up one frame by name and draws it over the content box, mirrored by the flip flags.
ImageView* ImageView::create(const std::string& image) {
    ImageView* view = create();
    view->loadTexture(image);
    return view;
}

void ImageView::loadTexture(const std::string& image, TextureResType) {
    _frame = SpriteFrameCache::getInstance().frameForImage(image);
    // Loading resets any size set earlier; an image that is not found leaves the size but clears
    // the frame.
    if (_frame) setContentSize(_frame->getOriginalSize());
}

void ImageView::draw(Renderer& renderer, const AffineTransform& m) {
    drawFrame(renderer, m, _frame.get(), 1, _flipX, _flipY);
}

}  // namespace engine::ui
