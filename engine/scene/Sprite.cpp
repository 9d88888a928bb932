// Sprite: one frame drawn as one quad (its trimmed part).
#include "engine/scene/Sprite.h"

#include "engine/render/internal/QuadBuilder.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

// Resolves an image name, frame or texture to a single SpriteFrame and submits it for drawing. The
// name and texture setters go through the frame-pointer overload of setSpriteFrame, which keeps
// the frame, the content size and the stored name in step. The factories ignore a failed lookup,
// so callers still get a sprite, and draw returns early while it has no frame.
bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    if (!init()) return false;
    setSpriteFrame(frameName);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

Sprite* Sprite::create(const std::string& image) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(image);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) { return create(frameName); }

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createWithSpriteFrame(texture ? SpriteFrame::createWithTexture(texture) : nullptr);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    _frame = frame;
    _frameName.clear();
    // A null frame leaves the content size as it was, so clearing the image does not collapse the
    // node's geometry.
    if (frame) setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().frameForImage(name);
    setSpriteFrame(frame);
    // Stored only after the call above, because that overload clears the name.
    if (frame) _frameName = name;
}

void Sprite::setTexture(Texture* texture) {
    setSpriteFrame(texture ? SpriteFrame::createWithTexture(texture) : nullptr);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_frame) return;
    FrameDraw d;
    d.frame = _frame.get();
    // Taken from the frame, not the node, so a later setContentSize does not change the size
    // passed on.
    d.size = _frame->getOriginalSize();
    d.flipX = _flipX;
    d.flipY = _flipY;
    d.color = displayedColor4B(getDisplayedColor(), getDisplayedOpacity());
    d.blend = _blend;
    emitFrame(renderer, nodeToWorld, d);
}

}  // namespace engine
