// Bitmap fonts in the BMFont text format (".fnt" beside its page images), and the layout of a
// string in one: where each glyph goes, line by line, with kerning and alignment.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

enum class TextHAlignment { Left, Center, Right };

struct BMGlyph {
    int x = 0, y = 0, width = 0, height = 0;  ///< region on the page, pixels, y down
    int xOffset = 0, yOffset = 0;             ///< from the pen to the glyph's top-left, y down
    int xAdvance = 0;
    int page = 0;
};

/// One glyph placed by a layout: `rect` is where it goes in the label's own space (points from
/// the label's lower-left corner, y up).
struct PlacedGlyph {
    uint32_t codepoint = 0;
    const BMGlyph* glyph = nullptr;
    Rect rect;
    int line = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    Size size;                      ///< the label's content size
    std::vector<float> lineWidths;  ///< the advance width of each line
};

class BMFont : public Ref {
public:
    /// Parses the text of a ".fnt"; nullptr (with `error` set) when it has no common line or no
    /// characters. Page textures are not loaded.
    static BMFont* createWithText(const std::string& text, std::string& error);

    int getLineHeight() const { return _lineHeight; }
    int getBase() const { return _base; }
    const std::vector<std::string>& getPageFiles() const { return _pageFiles; }
    const BMGlyph* getGlyph(uint32_t codepoint) const;
    int getKerning(uint32_t first, uint32_t second) const;
    /// Every glyph by codepoint, and every kerning amount by pair ((first << 32) | second).
    const std::unordered_map<uint32_t, BMGlyph>& getGlyphs() const { return _glyphs; }
    const std::unordered_map<uint64_t, int>& getKernings() const { return _kerning; }

    /// Lays `utf8` out: lines split at '\n'; each line is aligned inside `width` when it is above
    /// zero, else inside the widest line. A character the font lacks takes no space and is
    /// reported once by the caller's choice (see `missingCodepoints`).
    TextLayout layout(const std::string& utf8, TextHAlignment align, float width = 0,
                      std::vector<uint32_t>* missingCodepoints = nullptr) const;
    /// `utf8` with line breaks put in place of spaces, so that no line is wider than `width`
    /// (greedily, as many words as fit). A word wider than `width` keeps a line of its own; the
    /// breaks the text has already stay. Unchanged when `width` is not above zero.
    std::string wrap(const std::string& utf8, float width) const;

    /// Pages, loaded by whoever owns the font (the font cache).
    std::vector<RefPtr<Texture>>& pages() { return _pages; }
    Texture* getPage(int page) const;

private:
    BMFont() = default;
    int _lineHeight = 0, _base = 0;
    std::vector<std::string> _pageFiles;
    std::unordered_map<uint32_t, BMGlyph> _glyphs;
    std::unordered_map<uint64_t, int> _kerning;
    std::vector<RefPtr<Texture>> _pages;
};

/// Fonts by file name, parsed once, with their pages loaded through the texture cache.
class BMFontCache {
public:
    static BMFontCache& getInstance();
    /// The font of the ".fnt" file `name`; nullptr, reported once, when missing or malformed.
    BMFont* getFont(const std::string& name);
    void clear() { _fonts.clear(); }

private:
    BMFontCache() = default;
    std::unordered_map<std::string, RefPtr<BMFont>> _fonts;
};

/// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace engine
