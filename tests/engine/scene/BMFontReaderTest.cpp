// The bitmap-font reader against the stream-and-map reader it replaced: every shipped font and a
// table of awkward lines give the same font, field for field, and the same errors.
#include "engine/base/Ref.h"
#include "engine/scene/BMFont.h"
#include "tests/engine/support/ContentFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

using namespace engine;

namespace {

// The reader as it was: a std::map of copied strings per line, atoi for every number.
struct ReferenceFont {
    bool ok = false;
    std::string error;
    int lineHeight = 0, base = 0;
    std::vector<std::string> pageFiles;
    // Keyed by character code; a character given twice keeps the later glyph.
    std::map<uint32_t, BMGlyph> glyphs;
    // The key holds the first character in the upper 32 bits and the second in the lower 32.
    std::map<uint64_t, int> kernings;
};

// Cuts one line into its leading tag, which is returned, and its key=value pairs. Nothing is
// refused here: odd input just gives odd keys or empty values, and that behaviour is what the new
// reader is measured against.
std::string referenceTagLine(const std::string& line, std::map<std::string, std::string>& values) {
    size_t i = 0, n = line.size();
    // A carriage return counts as a blank, so lines ending in CRLF need no handling of their own.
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
            // An empty key without an equals sign means that only blanks were left, so the line is
            // done. Without this the loop would go on without moving forward.
            if (key.empty()) break;
            // A key standing alone stores an empty value and wipes an earlier one: "x=4 x" leaves
            // x empty, which later reads as the fallback.
            values[key] = "";
            continue;
        }
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            // An unclosed quote runs to the end of the line. i then becomes n + 1, which is past
            // the end but still stops the loop, as the tests compare with i < n.
            if (close == std::string::npos) close = n;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        // The last value wins: "x=1 x=2" gives 2.
        values[key] = value;
    }
    return tag;
}

// An empty value is treated like an absent key. Otherwise atoi decides: leading blanks are skipped
// and reading stops at the first character that does not fit, so "12abc" is 12, "0x10" is 0 and
// "-" is 0. Going through c_str also ends the number at an embedded NUL.
int referenceInt(const std::map<std::string, std::string>& values, const char* key, int fallback = 0) {
    auto it = values.find(key);
    if (it == values.end() || it->second.empty()) return fallback;
    return std::atoi(it->second.c_str());
}

ReferenceFont referenceRead(const std::string& text) {
    ReferenceFont font;
    bool sawCommon = false;
    std::istringstream in(text);
    std::string line;
    // getline drops the line feed but leaves a carriage return, and it still delivers a last line
    // that has no line break.
    while (std::getline(in, line)) {
        std::map<std::string, std::string> v;
        std::string tag = referenceTagLine(line, v);
        if (tag == "common") {
            // A further common line replaces both numbers, not just those it names: after "common
            // lineHeight=12" the base is 0.
            sawCommon = true;
            font.lineHeight = referenceInt(v, "lineHeight");
            font.base = referenceInt(v, "base");
        } else if (tag == "page") {
            int id = referenceInt(v, "id");
            if (id >= 0 && id < 256) {
                // Pages may come in any order and leave gaps. With id 3 first the list grows to
                // four entries, the first three empty.
                if (font.pageFiles.size() <= size_t(id)) font.pageFiles.resize(id + 1);
                // A page line without a file stores an empty name, as the lookup creates the
                // missing entry.
                font.pageFiles[id] = v["file"];
            }
        } else if (tag == "char") {
            BMGlyph g;
            g.x = referenceInt(v, "x");
            g.y = referenceInt(v, "y");
            g.width = referenceInt(v, "width");
            g.height = referenceInt(v, "height");
            g.xOffset = referenceInt(v, "xoffset");
            g.yOffset = referenceInt(v, "yoffset");
            g.xAdvance = referenceInt(v, "xadvance");
            g.page = referenceInt(v, "page");
            // The glyph is replaced whole, not merged: a second "char id=65 x=9" leaves its width
            // at 0. A char line without an id gets -1, which becomes the key 4294967295.
            font.glyphs[static_cast<uint32_t>(referenceInt(v, "id", -1))] = g;
        } else if (tag == "kerning") {
            // Both ids are narrowed to 32 bits before they are joined. A negative second id
            // widened directly would set all the upper bits and wipe out the first id.
            uint64_t pair = (uint64_t(static_cast<uint32_t>(referenceInt(v, "first"))) << 32) |
                            static_cast<uint32_t>(referenceInt(v, "second"));
            font.kernings[pair] = referenceInt(v, "amount");
        }
    }
    font.ok = sawCommon && !font.glyphs.empty();
    // The missing common line is named first, so empty input reports that and not the missing
    // characters.
    if (!font.ok) font.error = !sawCommon ? "no common line" : "no characters";
    return font;
}

// Reads the same text both ways and compares the results. A refused font has to be refused by both
// with the same message, and there the comparison ends.
void expectSameAsReference(const std::string& text, const std::string& what) {
    SCOPED_TRACE(what);
    const ReferenceFont expected = referenceRead(text);
    std::string error;
    BMFont* font = BMFont::createWithText(text, error);
    ASSERT_EQ(font != nullptr, expected.ok);
    if (!font) {
        EXPECT_EQ(error, expected.error);
        return;
    }
    EXPECT_EQ(font->getLineHeight(), expected.lineHeight);
    EXPECT_EQ(font->getBase(), expected.base);
    EXPECT_EQ(font->getPageFiles(), expected.pageFiles);
    // Equal sizes together with a successful lookup of each expected glyph mean that neither side
    // has a character the other lacks.
    ASSERT_EQ(font->getGlyphs().size(), expected.glyphs.size());
    for (const auto& [codepoint, want] : expected.glyphs) {
        const BMGlyph* got = font->getGlyph(codepoint);
        ASSERT_NE(got, nullptr) << codepoint;
        // Comparing the eight numbers as one list prints them all when one differs.
        EXPECT_EQ(std::vector<int>({got->x, got->y, got->width, got->height, got->xOffset, got->yOffset,
                                    got->xAdvance, got->page}),
                  std::vector<int>({want.x, want.y, want.width, want.height, want.xOffset, want.yOffset,
                                    want.xAdvance, want.page}))
            << codepoint;
    }
    // Copied into a sorted map, so the order in which the font keeps its pairs does not matter.
    const std::map<uint64_t, int> kernings(font->getKernings().begin(), font->getKernings().end());
    EXPECT_EQ(kernings, expected.kernings);
    // No frame loop runs here to empty the pool, so the font is let go by hand and must not be
    // used after this line.
    AutoreleasePool::getInstance().clear();
}


TEST(BMFontReaderTest, EveryShippedFontReadsAsBefore) {
    const auto fonts = testsupport::contentFiles(".fnt");
    for (const testsupport::ContentFile& font : fonts)
        expectSameAsReference(testsupport::fileText(font.path), font.path.string());
    // Without a lower bound the test would pass with no font found at all.
    EXPECT_GE(fonts.size(), 6u) << "the five generated fonts and the fixture";
}

TEST(BMFontReaderTest, AwkwardLinesReadAsBefore) {
    const std::string common = "common lineHeight=10 base=8\n";
    // Added to cases that are about something else, because a font without a character is refused
    // and then only the error text would be compared.
    const std::string glyph = "char id=65 x=1 y=2 width=3 height=4 xoffset=-1 yoffset=2 xadvance=5 page=0\n";
    struct Case {
        const char* what;
        // A std::string and not a plain pointer, so the case with an embedded NUL keeps the text
        // that follows it.
        std::string text;
    };
    for (const Case& c : std::vector<Case>{
             {"CRLF line ends", "common lineHeight=10 base=8\r\nchar id=65 x=1 xadvance=5\r\n"},
             {"no final line break", common + "char id=65 x=1 xadvance=5"},
             {"tabs, runs of spaces, leading blanks", common + "\t char\tid=65   x=7\t\ty=3 \n"},
             {"a key written twice", common + "char id=65 x=1 x=2 id=66\n"},
             {"a key without a value", common + "char id=65 x=4 x y=2\n"},
             {"empty values fall back", common + "char id= x=\"\" y=3\n" + glyph},
             {"quoted values", common + "char id=\"66\" x=\" 12\" y=\"3 4\"\npage id=0 file=\"my page.png\"\n" + glyph},
             {"an unclosed quote", common + glyph + "page id=1 file=\"half.png\n"},
             {"numbers atoi reads its own way",
              common + "char id=65 x=+7 y=12abc width=- height=99999999999 xoffset=-2147483649 "
                       "yoffset=0x10 xadvance=1234567890 page=00000000009\n"},
             {"a NUL inside a value", common + "char id=65 x=4" + '\0' + "9 y=2\n"},
             {"a char without an id", common + "char x=3 y=4\n"},
             {"a glyph given twice", common + glyph + "char id=65 x=9\n"},
             {"pages sparse, out of range, without a file",
              common + glyph + "page id=3 file=\"c.png\"\npage id=256 file=\"x.png\"\npage id=-1 file=y\npage id=1\n"},
             {"kerning, twice and negative ids",
              common + glyph + "kerning first=65 second=66 amount=-2\nkerning first=65 second=66 amount=3\n"
                               "kerning first=-1 second=66 amount=1\nkerning amount=4\n"},
             {"the last common line wins", common + "common lineHeight=12\n" + glyph},
             {"tags that only look alike", common + glyph + "chars id=66 x=1\ncharacter id=67\nChar id=68\n"},
             {"empty and blank lines", "\n\n   \n\t\r\n" + common + "\n" + glyph + "\n\n"},
             {"no common line", glyph},
             {"no characters", common + "page id=0 file=\"a.png\"\n"},
             {"nothing at all", ""},
         }) {
        expectSameAsReference(c.text, c.what);
    }
}

}  // namespace
