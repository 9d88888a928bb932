// Text widgets drawn with bitmap fonts: Text (a label widget) and TextBMFont.
#pragma once

#include "engine/scene/BitmapText.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// The content size follows the text. `fontName` is a ".fnt" bitmap font; a font that is missing
/// keeps the text and draws nothing.
class Text : public Widget {
public:
    ENGINE_CREATE_FUNC(Text)
    /// `fontSize` scales the font's own size when above 0 and the font has a line height.
    static Text* create(const std::string& text, const std::string& fontName, float fontSize = 0);

    void setString(const std::string& text);
    const std::string& getString() const { return _text.getString(); }
    size_t getStringLength() const { return decodeUtf8(_text.getString()).size(); }
    void setFontName(const std::string& fntFile);
    const std::string& getFontName() const { return _text.getFontFile(); }
    void setTextHorizontalAlignment(TextHAlignment align);
    TextHAlignment getTextHorizontalAlignment() const { return _text.getAlignment(); }
    /// Lines are aligned inside this width (0: the widest line).
    void setTextAreaWidth(float width);
    /// Breaks long lines between words to fit the text area width (see BitmapText::setWrap).
    void setTextAreaWrap(bool wrap);
    void setTextColor(const Color4B& color);
    Color4B getTextColor() const { return Color4B(getColor(), getOpacity()); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    void updateSize();
    BitmapText _text;
};

class TextBMFont : public Text {
public:
    ENGINE_CREATE_FUNC(TextBMFont)
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    void setFntFile(const std::string& fntFile) { setFontName(fntFile); }
};

}  // namespace engine::ui
