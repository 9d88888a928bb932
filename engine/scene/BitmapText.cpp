// BitmapText: lazy layout and one quad per glyph.
#include "engine/scene/BitmapText.h"

#include "engine/base/Log.h"
#include "engine/render/internal/QuadBuilder.h"

namespace engine {

// Keeps a string with its font and settings, and draws it as textured quads. The setters only mark
// the layout as dirty; relayout rebuilds it when getSize, getLayout or draw next needs it, so
// several changes in a row cost one layout.
bool BitmapText::setFont(const std::string& fntFile) {
    _fontFile = fntFile;
    _font = BMFontCache::getInstance().getFont(fntFile);
    _dirty = true;
    return _font.get() != nullptr;
}

void BitmapText::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    _dirty = true;
}

void BitmapText::setAlignment(TextHAlignment align) {
    _align = align;
    _dirty = true;
}

void BitmapText::setWidth(float width) {
    _width = width;
    _dirty = true;
}

void BitmapText::setWrap(bool wrap) {
    _wrap = wrap;
    _dirty = true;
}

void BitmapText::relayout() const {
    if (!_dirty) return;
    // Cleared before the font check: without a font the layout stays empty, with size zero, until
    // a setter marks it dirty again.
    _dirty = false;
    _layout = TextLayout();
    if (!_font) return;
    std::vector<uint32_t> missing;
    _layout = _font->layout(_wrap ? _font->wrap(_text, _width) : _text, _align, _width, &missing);
    // `missing` holds one entry per occurrence; the key of font and codepoint cuts that down to
    // one message for each character.
    for (uint32_t cp : missing)
        logOnce("glyph:" + _fontFile + ":" + std::to_string(cp), "font \"%s\" has no character U+%04X",
                _fontFile.c_str(), cp);
}

const TextLayout& BitmapText::getLayout() const {
    relayout();
    return _layout;
}

Size BitmapText::getSize() const { return getLayout().size; }

void BitmapText::draw(Renderer& renderer, const AffineTransform& m, const Vec2& origin,
                      const Color4B& color) const {
    const TextLayout& layout = getLayout();
    for (const PlacedGlyph& g : layout.glyphs) {
        if (g.rect.size.width <= 0 || g.rect.size.height <= 0) continue;
        Texture* page = _font->getPage(g.glyph->page);
        if (!page || page->getPixelsWide() <= 0) continue;
        float tw = static_cast<float>(page->getPixelsWide()), th = static_cast<float>(page->getPixelsHigh());
        // Pixels become fractions of the page: x = 64 on a page 256 wide gives 0.25.
        float left = g.glyph->x / tw, right = (g.glyph->x + g.glyph->width) / tw;
        float top = g.glyph->y / th, bottom = (g.glyph->y + g.glyph->height) / th;
        // Corners run from the lower left anticlockwise. The page region has y down, so the lower
        // corners take the larger v, `bottom`.
        Vec2 uv[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
        Rect r(origin.x + g.rect.origin.x, origin.y + g.rect.origin.y, g.rect.size.width, g.rect.size.height);
        emitRect(renderer, m, r, color, page, uv);
    }
}

}  // namespace engine
