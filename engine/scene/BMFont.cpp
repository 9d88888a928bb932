// BMFont text parsing and glyph layout.
#include "engine/scene/BMFont.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <sstream>

namespace engine {

namespace {

// "key=value key2="quoted value"" into pairs; the first word is the tag.
std::string parseTagLine(const std::string& line, std::map<std::string, std::string>& values) {
    size_t i = 0, n = line.size();
    auto skipSpace = [&] { while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i; };
    skipSpace();
    size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    std::string tag = line.substr(start, i - start);
    while (i < n) {
        skipSpace();
        size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        if (i >= n || line[i] != '=') {
            if (key.empty()) break;
            values[key] = "";
            continue;
        }
        ++i;  // '='
        std::string value;
        if (i < n && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) close = n;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        values[key] = value;
    }
    return tag;
}

int intOf(const std::map<std::string, std::string>& values, const char* key, int fallback = 0) {
    auto it = values.find(key);
    if (it == values.end() || it->second.empty()) return fallback;
    return std::atoi(it->second.c_str());
}

uint64_t kerningKey(uint32_t first, uint32_t second) { return (uint64_t(first) << 32) | second; }

}  // namespace

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = p[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t cp = extra <= 0 ? c : c & (0x3F >> extra);
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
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
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::map<std::string, std::string> v;
        std::string tag = parseTagLine(line, v);
        if (tag == "common") {
            sawCommon = true;
            font->_lineHeight = intOf(v, "lineHeight");
            font->_base = intOf(v, "base");
        } else if (tag == "page") {
            int id = intOf(v, "id");
            if (id >= 0 && id < 256) {
                if (font->_pageFiles.size() <= size_t(id)) font->_pageFiles.resize(id + 1);
                font->_pageFiles[id] = v["file"];
            }
        } else if (tag == "char") {
            BMGlyph g;
            g.x = intOf(v, "x");
            g.y = intOf(v, "y");
            g.width = intOf(v, "width");
            g.height = intOf(v, "height");
            g.xOffset = intOf(v, "xoffset");
            g.yOffset = intOf(v, "yoffset");
            g.xAdvance = intOf(v, "xadvance");
            g.page = intOf(v, "page");
            font->_glyphs[static_cast<uint32_t>(intOf(v, "id", -1))] = g;
        } else if (tag == "kerning") {
            font->_kerning[kerningKey(static_cast<uint32_t>(intOf(v, "first")),
                                      static_cast<uint32_t>(intOf(v, "second")))] = intOf(v, "amount");
        }
    }
    if (!sawCommon || font->_glyphs.empty()) {
        error = !sawCommon ? "no common line" : "no characters";
        delete font;
        return nullptr;
    }
    font->autorelease();
    return font;
}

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
    result.lineWidths.push_back(0);
    for (uint32_t cp : text) {
        if (cp == '\n') {
            ++line;
            penX = 0;
            previous = 0;
            result.lineWidths.push_back(0);
            continue;
        }
        const BMGlyph* g = getGlyph(cp);
        if (!g) {
            if (missingCodepoints) missingCodepoints->push_back(cp);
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
        float shift = align == TextHAlignment::Center ? (boxWidth - lineWidth) / 2
                      : align == TextHAlignment::Right ? boxWidth - lineWidth
                                                       : 0;
        p.rect.origin.x += shift;
        p.rect.origin.y = boxHeight - p.rect.origin.y - p.rect.size.height;
    }
    return result;
}

std::string BMFont::wrap(const std::string& utf8, float width) const {
    if (width <= 0) return utf8;
    auto lineWidth = [this](const std::string& line) { return layout(line, TextHAlignment::Left).lineWidths[0]; };
    std::string out;
    std::size_t start = 0;
    while (true) {
        // Spaces and line breaks are single bytes in UTF-8, so the text is split bytewise.
        const std::size_t end = utf8.find('\n', start);
        const std::string paragraph = utf8.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        bool lineHasWord = false;
        for (std::size_t p = 0;;) {
            const std::size_t space = paragraph.find(' ', p);
            const std::string word = paragraph.substr(p, space == std::string::npos ? std::string::npos : space - p);
            const std::string longer = lineHasWord ? line + " " + word : word;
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
    auto slash = name.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    for (const std::string& page : font->getPageFiles())
        font->pages().push_back(page.empty() ? nullptr : TextureCache::getInstance().addImage(folder + page));
    _fonts[name] = font;
    return font;
}

}  // namespace engine
