// A string laid out in a bitmap font, kept ready to draw: the part every text-drawing node shares
// (Label, the text widgets, a button's title).
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/BMFont.h"

#include <string>

namespace engine {

class BitmapText {
public:
    /// Loads the font through the font cache; false (and nothing drawn) when it is missing.
    bool setFont(const std::string& fntFile);
    const std::string& getFontFile() const { return _fontFile; }
    BMFont* getFont() const { return _font.get(); }

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setAlignment(TextHAlignment align);
    TextHAlignment getAlignment() const { return _align; }
    /// Lines are aligned inside this width when above zero.
    void setWidth(float width);
    float getWidth() const { return _width; }
    /// With a width above zero, long lines are broken between words to fit it (see BMFont::wrap).
    /// `getString` keeps the text as it was set.
    void setWrap(bool wrap);
    bool isWrap() const { return _wrap; }

    /// The laid-out size (zero without a font).
    Size getSize() const;
    const TextLayout& getLayout() const;

    /// Draws the glyphs with the text block's lower-left corner at `origin` of the node's space.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Vec2& origin,
              const Color4B& color) const;

private:
    void relayout() const;

    std::string _fontFile, _text;
    RefPtr<BMFont> _font;
    TextHAlignment _align = TextHAlignment::Left;
    float _width = 0;
    bool _wrap = false;
    mutable TextLayout _layout;
    mutable bool _dirty = true;
};

}  // namespace engine
