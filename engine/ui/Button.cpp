// Button: picks the image of its state.
#include "engine/ui/Button.h"

#include "engine/render/internal/QuadBuilder.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine::ui {

// Chooses one of up to three images each time it draws, according to the widget's state, and lays
// the title centred over it. Loading the normal image also sets the content size, and draw reads
// that size back to centre the title, so a size set by hand has to come after the load.
bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    _title.setAlignment(TextHAlignment::Center);
    return true;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* button = create();
    button->loadTextures(normal, pressed, disabled);
    return button;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& name, TextureResType) {
    _normal = SpriteFrameCache::getInstance().frameForImage(name);
    // A name that gives no frame leaves the content size as it was.
    if (_normal) setContentSize(_normal->getOriginalSize());
}

void Button::loadTexturePressed(const std::string& name, TextureResType) {
    _pressed = SpriteFrameCache::getInstance().frameForImage(name);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType) {
    _disabled = SpriteFrameCache::getInstance().frameForImage(name);
}

void Button::setTitleText(const std::string& text) { _title.setString(text); }

void Button::setTitleFontName(const std::string& fntFile) { _title.setFont(fntFile); }

void Button::draw(Renderer& renderer, const AffineTransform& m) {
    // Dimmed counts as disabled here, so such a button ignores the highlight and neither shows its
    // pressed image nor zooms.
    bool disabled = !isEnabled() || !isBright();
    float zoom = 1;
    const SpriteFrame* frame = _normal.get();
    if (disabled && _disabled) {
        frame = _disabled.get();
    } else if (!disabled && isHighlighted()) {
        if (_pressed) frame = _pressed.get();
        else zoom = _zoomScale;
    }
    drawFrame(renderer, m, frame, zoom);
    if (_title.getFont() && !_title.getString().empty()) {
        Size text = _title.getSize();
        const Size& size = getContentSize();
        Color3B c = getDisplayedColor();
        // Each channel is the product of both tints scaled back to 0..255 and cut to a whole
        // number: 200 with 128 gives 25600 / 255, so 100.
        Color4B color(uint8_t(c.r * _titleColor.r / 255), uint8_t(c.g * _titleColor.g / 255),
                      uint8_t(c.b * _titleColor.b / 255), getDisplayedOpacity());
        _title.draw(renderer, m, {(size.width - text.width) / 2, (size.height - text.height) / 2}, color);
    }
}

}  // namespace engine::ui
