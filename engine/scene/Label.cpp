// Label: a node around BitmapText.
#include "engine/scene/Label.h"

#include "engine/render/internal/QuadBuilder.h"

namespace engine {

// A node that shows a BitmapText. Setters for the text, font and layout pass the change on and
// then copy the new text size into the content size, which forces the layout at once; colour and
// opacity stay with the node and are applied in draw.
bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment align,
                               float maxLineWidth) {
    // Sets `_text` directly instead of using the label's own setters, so the text is laid out
    // once, after all four values are in.
    Label* label = create();
    label->_text.setFont(fntFile);
    label->_text.setString(text);
    label->_text.setAlignment(align);
    label->_text.setWidth(maxLineWidth);
    label->updateSize();
    return label;
}

void Label::setBMFontFilePath(const std::string& fntFile) {
    _text.setFont(fntFile);
    updateSize();
}

void Label::setString(const std::string& text) {
    _text.setString(text);
    updateSize();
}

void Label::setAlignment(TextHAlignment align) {
    _text.setAlignment(align);
    updateSize();
}

void Label::setWidth(float width) {
    _text.setWidth(width);
    updateSize();
}

void Label::setWrap(bool wrap) {
    _text.setWrap(wrap);
    updateSize();
}

void Label::setTextColor(const Color4B& color) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
}

void Label::updateSize() { setContentSize(_text.getSize()); }

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    _text.draw(renderer, nodeToWorld, {0, 0}, displayedColor4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace engine
