// A push button: normal, pressed and disabled images, an optional bitmap-font title.
#pragma once

#include "engine/render/SpriteFrame.h"
#include "engine/scene/BitmapText.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// Touch-enabled and swallowing. Without a pressed image the normal one is drawn zoomed while
/// pressed; without a disabled image a disabled or dimmed button draws its normal one. The
/// content size follows the normal image unless set afterwards.
class Button : public Widget {
public:
    ENGINE_CREATE_FUNC(Button)
    /// Images are frame names or image files.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "",
                      TextureResType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType = TextureResType::LOCAL);

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return _title.getString(); }
    /// A ".fnt" bitmap font.
    void setTitleFontName(const std::string& fntFile);
    void setTitleColor(const Color3B& color) { _titleColor = color; }
    const Color3B& getTitleColor() const { return _titleColor; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    RefPtr<SpriteFrame> _normal, _pressed, _disabled;
    BitmapText _title;
    Color3B _titleColor = Color3B::WHITE;
    float _zoomScale = 1.1f;
};

}  // namespace engine::ui
