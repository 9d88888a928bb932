// Text and TextBMFont: widgets around BitmapText.
#include "engine/ui/Text.h"

#include "engine/render/internal/QuadBuilder.h"

namespace engine::ui {

// Each setter passes its value to the held BitmapText and then copies the newly measured size into
// the widget's content size, so hit tests match the text that is drawn.
Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* widget = create();
    widget->setFontName(fontName);
    widget->setString(text);
    // The size is reached by scaling the node: a line height of 40 and a fontSize of 20 give a
    // scale of 0.5. A missing font or a zero line height leaves the scale alone, which also avoids
    // a division by zero.
    if (fontSize > 0 && widget->_text.getFont() && widget->_text.getFont()->getLineHeight() > 0)
        widget->setScale(fontSize / widget->_text.getFont()->getLineHeight());
    return widget;
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* widget = create();
    widget->setFontName(fntFile);
    widget->setString(text);
    return widget;
}

void Text::setString(const std::string& text) {
    _text.setString(text);
    updateSize();
}

void Text::setFontName(const std::string& fntFile) {
    _text.setFont(fntFile);
    updateSize();
}

void Text::setTextHorizontalAlignment(TextHAlignment align) {
    _text.setAlignment(align);
    updateSize();
}

void Text::setTextAreaWidth(float width) {
    _text.setWidth(width);
    updateSize();
}

void Text::setTextAreaWrap(bool wrap) {
    _text.setWrap(wrap);
    updateSize();
}

// Alpha becomes the node's opacity, so getTextColor can rebuild the same four values.
void Text::setTextColor(const Color4B& color) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
}

void Text::updateSize() { setContentSize(_text.getSize()); }

void Text::draw(Renderer& renderer, const AffineTransform& m) {
    _text.draw(renderer, m, {0, 0}, displayedColor4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace engine::ui
