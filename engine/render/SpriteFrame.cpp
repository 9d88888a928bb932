// SpriteFrame geometry: trimming offsets and the texture coordinates of rotated regions.
#include "engine/render/SpriteFrame.h"

namespace engine {

// Describes a region of a sheet and converts it two ways: to its place in the untrimmed image, and
// to texture coordinates for the quad's corners. `create` stores the values unchecked and
// `createWithTexture` fills them in for a whole texture, or with a zero size for a null one.
// `_rect` keeps the unrotated size throughout, so only `getTexCoords` has to treat turned regions
// differently.
SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->_texture = texture;
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    Size size = texture ? texture->getContentSize() : Size();
    return create(texture, Rect({0, 0}, size), false, {}, size);
}

// The offset runs between centres, hence the halves: a 60 x 40 region in a 100 x 80 image with
// offset (5, -10) starts at (25, 10).
Rect SpriteFrame::getTrimmedRectInOriginal() const {
    float w = _rect.size.width, h = _rect.size.height;
    return {(_originalSize.width - w) / 2 + _offset.x, (_originalSize.height - h) / 2 + _offset.y, w, h};
}

void SpriteFrame::getTexCoords(Vec2 out[4]) const {
    float tw = _texture ? static_cast<float>(_texture->getPixelsWide()) : 0;
    float th = _texture ? static_cast<float>(_texture->getPixelsHigh()) : 0;
    if (tw <= 0 || th <= 0) {
        for (int i = 0; i < 4; ++i) out[i] = {};
        return;
    }
    float x = _rect.origin.x, y = _rect.origin.y, w = _rect.size.width, h = _rect.size.height;
    if (!_rotated) {
        float left = x / tw, right = (x + w) / tw, top = y / th, bottom = (y + h) / th;
        out[0] = {left, bottom};
        out[1] = {right, bottom};
        out[2] = {right, top};
        out[3] = {left, top};
    } else {
        // Stored turned 90 degrees clockwise: h wide and w tall on the sheet.
        float left = x / tw, right = (x + h) / tw, top = y / th, bottom = (y + w) / th;
        // The image's bottom edge runs down the region's left side on the sheet, so bottom-left
        // takes the top-left texel corner and the others follow round.
        out[0] = {left, top};      // bottom-left
        out[1] = {left, bottom};   // bottom-right
        out[2] = {right, bottom};  // top-right
        out[3] = {right, top};     // top-left
    }
}

}  // namespace engine
