// Text drawn with a bitmap font (BMFont ".fnt").
#pragma once

#include "engine/scene/BitmapText.h"
#include "engine/scene/Node.h"

namespace engine {

/// Content size is the laid-out text; the anchor starts in the middle. A label whose font is
/// missing keeps its text and draws nothing.
class Label : public Node {
public:
    ENGINE_CREATE_FUNC(Label)
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment align = TextHAlignment::Left, float maxLineWidth = 0);
    bool init() override;

    void setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return _text.getFontFile(); }
    void setString(const std::string& text);
    const std::string& getString() const { return _text.getString(); }
    /// Characters, not bytes.
    size_t getStringLength() const { return decodeUtf8(_text.getString()).size(); }
    void setAlignment(TextHAlignment align);
    void setHorizontalAlignment(TextHAlignment align) { setAlignment(align); }
    TextHAlignment getHorizontalAlignment() const { return _text.getAlignment(); }
    /// Lines are aligned inside this width (0: the widest line).
    void setWidth(float width);
    void setMaxLineWidth(float width) { setWidth(width); }
    /// Breaks long lines between words to fit the width (see BitmapText::setWrap).
    void setWrap(bool wrap);
    /// The same as setColor: glyphs are tinted by the node's displayed colour.
    void setTextColor(const Color4B& color);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void updateSize();
    BitmapText _text;
};

}  // namespace engine
