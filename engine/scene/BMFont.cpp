// BMFont text parsing and glyph layout.
#include "engine/scene/BMFont.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

// Parses BMFont text into a font and places strings with it. createWithText cuts the text into
// lines, TagLine hands out each line's keys and values as views, and intOf turns those into
// numbers for the glyph and kerning tables. layout decodes a string to codepoints and looks them
// up in these tables, while wrap measures its candidate lines by calling layout. BMFontCache
// parses a font when it is first asked for, fills in its page textures and keeps it for later
// calls.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One line "tag key=value key2="quoted value"", read in place: the tag, then each pair in order
// as views into the line. A key without '=' comes with an empty value.
class TagLine {
public:
    // The text behind `line` must outlive the reader and the keys and values taken from it, since
    // nothing is copied. The tag is consumed here, so the first next() starts just after it.
    explicit TagLine(std::string_view line) : _p(line.data()), _end(line.data() + line.size()) {
        const char* p = skipBlank(_p, _end);
        const char* start = p;
        while (p < _end && !isBlank(*p)) ++p;
        _tag = std::string_view(start, p - start);
        _p = p;
    }

    std::string_view tag() const { return _tag; }

    bool next(std::string_view& key, std::string_view& value) {
        // Locals, so that the stores into key and value do not make the compiler reload the cursor.
        const char* p = _p;
        const char* const end = _end;
        if (p >= end) return false;
        p = skipBlank(p, end);
        const char* keyStart = p;
        while (p < end && *p != '=' && *p != ' ' && *p != '\t') ++p;
        key = std::string_view(keyStart, p - keyStart);
        value = std::string_view();
        if (p >= end || *p != '=') {
            _p = p;
            // An empty key here means that only blanks were left, so trailing spaces or a '\r' end
            // the reading instead of giving an empty pair.
            return !key.empty();
        }
        ++p;  // '='
        if (p < end && *p == '"') {
            const char* valueStart = p + 1;
            // A quoted value may hold blanks: file="my font.png" gives my font.png. Without a
            // closing quote the value runs to the end of the line, and the cursor stops there.
            const char* close = valueStart;
            while (close < end && *close != '"') ++close;
            value = std::string_view(valueStart, close - valueStart);
            p = close < end ? close + 1 : end;
        } else {
            const char* valueStart = p;
            while (p < end && !isBlank(*p)) ++p;
            value = std::string_view(valueStart, p - valueStart);
        }
        _p = p;
        return true;
    }

    /// Reads the rest of the line into `values`, one slot per name in `names`; a key written twice:
    /// the later one wins, keys not named are passed over.
    template <size_t N>
    void readFields(const std::string_view (&names)[N], std::string_view (&values)[N]) {
        std::string_view key, value;
        size_t expected = 0;  // writers give the keys in one order, so the next name is tried first
        while (next(key, value)) {
            for (size_t k = 0; k < N; ++k) {
                // Wraps around without a division. `expected` is at most N and k at most N - 1, so
                // one subtraction brings the index back in range: with N = 9 and expected = 8, the
                // slots tried are 8, 0, 1 and so on.
                size_t f = expected + k < N ? expected + k : expected + k - N;
                if (key == names[f]) {
                    values[f] = value;
                    expected = f + 1;
                    break;
                }
            }
        }
    }

private:
    static const char* skipBlank(const char* p, const char* end) {
        while (p < end && isBlank(*p)) ++p;
        return p;
    }

    const char* _p;
    const char* _end;
    std::string_view _tag;
};

// The value as atoi reads it, or `fallback` when it is empty. Short plain numbers, which is what
// font writers put there, are read here; anything else goes to atoi itself.
int intOf(std::string_view value, int fallback = 0) {
    if (value.empty()) return fallback;
    size_t i = value[0] == '-' || value[0] == '+' ? 1 : 0;
    size_t digits = 0;
    int64_t magnitude = 0;  // a tenth digit is read only to see that there is one
    while (i + digits < value.size() && value[i + digits] >= '0' && value[i + digits] <= '9' && digits < 10)
        magnitude = magnitude * 10 + (value[i + digits++] - '0');
    // Up to nine digits fit an int, so ten go to atoi. With no digits at all the result is 0, as
    // from atoi, unless the value starts with white space: atoi skips that and may find a number
    // behind it.
    bool plain = digits < 10 && (digits > 0 || (value[0] != ' ' && (value[0] < '\t' || value[0] > '\r')));
    if (plain) return static_cast<int>(value[0] == '-' ? -magnitude : magnitude);
    // atoi needs a terminating zero, which a view into the middle of a line does not have, hence
    // the copy.
    return std::atoi(std::string(value).c_str());
}

// The order of the pair counts: (65, 86) and (86, 65) are different keys. `first` is widened
// before the shift because shifting a 32-bit value by 32 is undefined.
uint64_t kerningKey(uint32_t first, uint32_t second) { return (uint64_t(first) << 32) | second; }

}  // namespace

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = p[i];
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a character, such as a stray continuation byte. For E2 82 AC, extra is 2, the mask
        // 0x0F leaves 2, and the two following bytes make it 0x82 and then 0x20AC.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra <= 0 ? c : c & (0x3F >> extra);
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Moves on by one byte only, so a good character after a broken one survives: E2 41
            // gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

BMFont* BMFont::createWithText(const std::string& text, std::string& error) {
    auto* font = new BMFont();
    bool sawCommon = false;
    const std::string_view all(text);
    for (size_t lineStart = 0; lineStart < all.size();) {
        size_t lineEnd = all.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = all.size();
        const std::string_view line = all.substr(lineStart, lineEnd - lineStart);
        // After a last line without '\n' this is one past the size, which ends the loop.
        lineStart = lineEnd + 1;
        TagLine reader(line);
        const std::string_view tag = reader.tag();
        if (tag == "common") {
            static constexpr std::string_view kNames[] = {"lineHeight", "base"};
            std::string_view v[2];
            reader.readFields(kNames, v);
            sawCommon = true;
            font->_lineHeight = intOf(v[0]);
            font->_base = intOf(v[1]);
        } else if (tag == "page") {
            static constexpr std::string_view kNames[] = {"id", "file"};
            std::string_view v[2];
            reader.readFields(kNames, v);
            int id = intOf(v[0]);
            // Pages may come in any order. If id 2 comes first, the list grows to three with empty
            // names at 0 and 1; ids outside 0 to 255 are dropped, which bounds the resize.
            if (id >= 0 && id < 256) {
                if (font->_pageFiles.size() <= size_t(id)) font->_pageFiles.resize(id + 1);
                font->_pageFiles[id] = std::string(v[1]);
            }
        } else if (tag == "char") {
            static constexpr std::string_view kNames[] = {"id", "x", "y", "width", "height",
                                                          "xoffset", "yoffset", "xadvance", "page"};
            std::string_view v[9];
            reader.readFields(kNames, v);
            BMGlyph g;
            g.x = intOf(v[1]);
            g.y = intOf(v[2]);
            g.width = intOf(v[3]);
            g.height = intOf(v[4]);
            g.xOffset = intOf(v[5]);
            g.yOffset = intOf(v[6]);
            g.xAdvance = intOf(v[7]);
            g.page = intOf(v[8]);
            // A line without an id is stored under 0xFFFFFFFF, a value decodeUtf8 cannot produce,
            // rather than under codepoint 0. A repeated id replaces the earlier glyph.
            font->_glyphs[static_cast<uint32_t>(intOf(v[0], -1))] = g;
        } else if (tag == "kerning") {
            static constexpr std::string_view kNames[] = {"first", "second", "amount"};
            std::string_view v[3];
            reader.readFields(kNames, v);
            font->_kerning[kerningKey(static_cast<uint32_t>(intOf(v[0])), static_cast<uint32_t>(intOf(v[1])))] =
                intOf(v[2]);
        }
    }
    if (!sawCommon || font->_glyphs.empty()) {
        error = !sawCommon ? "no common line" : "no characters";
        // The font is not in the autorelease pool yet, so it can be deleted directly;
        // autorelease() has to stay after this check.
        delete font;
        return nullptr;
    }
    font->autorelease();
    return font;
}

// The pointer leads into the font's own table, and layout stores it in each PlacedGlyph, so a
// TextLayout must not be used after its font is gone.
const BMGlyph* BMFont::getGlyph(uint32_t codepoint) const {
    auto it = _glyphs.find(codepoint);
    return it == _glyphs.end() ? nullptr : &it->second;
}

int BMFont::getKerning(uint32_t first, uint32_t second) const {
    auto it = _kerning.find(kerningKey(first, second));
    return it == _kerning.end() ? 0 : it->second;
}

Texture* BMFont::getPage(int page) const {
    return page >= 0 && size_t(page) < _pages.size() ? _pages[page].get() : nullptr;
}

TextLayout BMFont::layout(const std::string& utf8, TextHAlignment align, float width,
                          std::vector<uint32_t>* missingCodepoints) const {
    TextLayout result;
    std::vector<uint32_t> text = decodeUtf8(utf8);
    // First pass: pen positions with y down from the top of the text block.
    int line = 0;
    float penX = 0;
    uint32_t previous = 0;
    // There is at least one line even for an empty string, which is then one line high, and
    // max_element below has something to point at.
    result.lineWidths.push_back(0);
    for (uint32_t cp : text) {
        if (cp == '\n') {
            ++line;
            penX = 0;
            // Zero stands for "no glyph before this one", so no kerning is applied across a line
            // break.
            previous = 0;
            result.lineWidths.push_back(0);
            continue;
        }
        const BMGlyph* g = getGlyph(cp);
        if (!g) {
            if (missingCodepoints) missingCodepoints->push_back(cp);
            // Neither the pen nor `previous` changes, so the glyphs on both sides of a missing
            // character are kerned as neighbours.
            continue;
        }
        if (previous) penX += static_cast<float>(getKerning(previous, cp));
        PlacedGlyph placed;
        placed.codepoint = cp;
        placed.glyph = g;
        placed.line = line;
        placed.rect = Rect(penX + g->xOffset, static_cast<float>(line * _lineHeight + g->yOffset),
                           static_cast<float>(g->width), static_cast<float>(g->height));
        result.glyphs.push_back(placed);
        penX += static_cast<float>(g->xAdvance);
        // The width of a line is the pen position after its last glyph, advances and kerning
        // included, not the edge of the visible pixels.
        result.lineWidths[line] = penX;
        previous = cp;
    }
    float widest = *std::max_element(result.lineWidths.begin(), result.lineWidths.end());
    float boxWidth = width > 0 ? width : widest;
    float boxHeight = static_cast<float>(result.lineWidths.size() * _lineHeight);
    result.size = Size(boxWidth, boxHeight);
    // Second pass: align each line and turn y down into y up.
    for (PlacedGlyph& p : result.glyphs) {
        float lineWidth = result.lineWidths[p.line];
        // The shift is negative when a line is wider than the box: a line of 140 centred in 100
        // moves by -20 and sticks out equally on both sides.
        float shift = align == TextHAlignment::Center ? (boxWidth - lineWidth) / 2
                      : align == TextHAlignment::Right ? boxWidth - lineWidth
                                                       : 0;
        p.rect.origin.x += shift;
        // In a block 40 high, a glyph 10 high with its top at 23 gets its lower edge at 40 - 23 -
        // 10 = 7.
        p.rect.origin.y = boxHeight - p.rect.origin.y - p.rect.size.height;
    }
    return result;
}

std::string BMFont::wrap(const std::string& utf8, float width) const {
    if (width <= 0) return utf8;
    // Only pieces without '\n' are measured, so the first line is the whole result. Each call lays
    // the candidate out again from its start.
    auto lineWidth = [this](const std::string& line) { return layout(line, TextHAlignment::Left).lineWidths[0]; };
    std::string out;
    std::size_t start = 0;
    while (true) {
        // Spaces and line breaks are single bytes in UTF-8, so the text is split bytewise.
        const std::size_t end = utf8.find('\n', start);
        const std::string paragraph = utf8.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        // A flag rather than a test for an empty `line`, because two spaces in a row give an empty
        // word that still counts: "a  b" keeps both spaces when it fits.
        bool lineHasWord = false;
        for (std::size_t p = 0;;) {
            const std::size_t space = paragraph.find(' ', p);
            const std::string word = paragraph.substr(p, space == std::string::npos ? std::string::npos : space - p);
            const std::string longer = lineHasWord ? line + " " + word : word;
            // The first word of a line is taken unmeasured, so a word that is too wide still gets
            // placed and the loop moves on.
            if (lineHasWord && lineWidth(longer) > width) {
                out += line + "\n";
                line = word;
            } else {
                line = longer;
            }
            lineHasWord = true;
            if (space == std::string::npos) break;
            p = space + 1;
        }
        out += line;
        if (end == std::string::npos) break;
        out += "\n";
        start = end + 1;
    }
    return out;
}

BMFontCache& BMFontCache::getInstance() {
    static BMFontCache instance;
    return instance;
}

BMFont* BMFontCache::getFont(const std::string& name) {
    if (name.empty()) return nullptr;
    // The cache keeps the reference; the caller gets a plain pointer and must take its own to hold
    // the font beyond clear(). Failures are not stored, so a missing file is looked up again on
    // the next call.
    if (auto it = _fonts.find(name); it != _fonts.end()) return it->second.get();
    FileUtils& files = FileUtils::getInstance();
    if (files.fullPathForFilename(name).empty()) {
        logOnce("font:" + name, "bitmap font \"%s\" not found", name.c_str());
        return nullptr;
    }
    std::string error;
    BMFont* font = BMFont::createWithText(files.getStringFromFile(name), error);
    if (!font) {
        logOnce("font:" + name, "bitmap font \"%s\": %s", name.c_str(), error.c_str());
        return nullptr;
    }
    // Page names are relative to the font's folder: "fonts/a.fnt" with page "a.png" loads
    // "fonts/a.png".
    auto slash = name.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    // An empty name still adds a null entry, so that the index in pages() stays equal to the page
    // id the glyphs refer to.
    for (const std::string& page : font->getPageFiles())
        font->pages().push_back(page.empty() ? nullptr : TextureCache::getInstance().addImage(folder + page));
    // The font came back autoreleased; storing it in the RefPtr is what keeps it alive.
    _fonts[name] = font;
    return font;
}

}  // namespace engine
