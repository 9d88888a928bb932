// One image inside a texture: the region on the sheet, whether it is stored turned, and where the
// trimmed region sits inside the untrimmed image.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    /// `rect`: the region on the texture in pixels, with its unrotated size (a rotated region
    /// covers rect.size.height x rect.size.width on the sheet). `offset`: from the untrimmed
    /// centre to the trimmed centre, y up. `originalSize`: the untrimmed size.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    /// The whole texture as one untrimmed frame.
    static SpriteFrame* createWithTexture(Texture* texture);

    Texture* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    /// Where the trimmed region sits inside the untrimmed image, in points from its lower-left.
    Rect getTrimmedRectInOriginal() const;
    /// Normalised texture coordinates of the frame's corners, in quad order (bottom-left,
    /// bottom-right, top-right, top-left), with the sheet's y pointing down.
    void getTexCoords(Vec2 out[4]) const;

private:
    SpriteFrame() = default;
    RefPtr<Texture> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace engine
