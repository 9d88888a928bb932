// An image as a widget (touchable when asked), stretched over its content size.
#pragma once

#include "engine/render/SpriteFrame.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class ImageView : public Widget {
public:
    ENGINE_CREATE_FUNC(ImageView)
    /// A frame name or an image file; the content size becomes the image's.
    static ImageView* create(const std::string& image);
    void loadTexture(const std::string& image, TextureResType = TextureResType::LOCAL);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    void setFlippedX(bool flipped) { _flipX = flipped; }
    void setFlippedY(bool flipped) { _flipY = flipped; }
    bool isFlippedX() const { return _flipX; }
    bool isFlippedY() const { return _flipY; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    RefPtr<SpriteFrame> _frame;
    bool _flipX = false, _flipY = false;
};

}  // namespace engine::ui
