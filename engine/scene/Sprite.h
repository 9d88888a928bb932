// A node that draws one image: a sprite-sheet frame or a whole image file.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

/// Content size is the frame's untrimmed size; the anchor starts in the middle. A sprite whose
/// frame or file is missing still exists (so the code that made it carries on) and draws nothing;
/// the name is reported once.
class Sprite : public Node {
public:
    ENGINE_CREATE_FUNC(Sprite)
    /// A frame of a loaded sheet, else an image file of that name.
    static Sprite* create(const std::string& image);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);

    bool init() override;
    /// For subclasses: init() with this frame (or image file).
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithFile(const std::string& file) { return initWithSpriteFrameName(file); }
    bool initWithSpriteFrame(SpriteFrame* frame);

    /// A frame given as such has no name: getSpriteFrameName() becomes "".
    void setSpriteFrame(SpriteFrame* frame);
    /// Looks the name up as a frame, then as a file; a missing name clears the image.
    void setSpriteFrame(const std::string& name);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    /// The name of the frame (or image file) shown, as it was set by name; "" when the sprite
    /// shows nothing (a missing name too) or a frame or texture given as such. Tools and tests ask
    /// which picture a sprite whose picture is swapped shows now.
    const std::string& getSpriteFrameName() const { return _frameName; }
    void setTexture(Texture* texture);
    Texture* getTexture() const { return _frame ? _frame->getTexture() : nullptr; }

    void setFlippedX(bool flipped) { _flipX = flipped; }
    void setFlippedY(bool flipped) { _flipY = flipped; }
    bool isFlippedX() const { return _flipX; }
    bool isFlippedY() const { return _flipY; }
    void setBlendMode(BlendMode blend) { _blend = blend; }
    BlendMode getBlendMode() const { return _blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    RefPtr<SpriteFrame> _frame;
    std::string _frameName;
    bool _flipX = false, _flipY = false;
    BlendMode _blend = BlendMode::Alpha;
};

}  // namespace engine
