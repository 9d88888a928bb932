// Bitmap-font parsing and layout: advances, offsets, kerning, lines, alignment and wrapping.
#include "engine/base/FileUtils.h"
#include "engine/scene/BMFont.h"
#include "engine/scene/BitmapText.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Loads one small fixture font and checks what is read from it, then how text set in it is
// measured, placed, aligned and wrapped. The content root has to be set before the cache is asked,
// since the font is found by a path relative to it. The expected numbers rest on a few metrics: A
// advances by 7, B by 8, a space by 4, the pair AB is drawn together by 2, and a line is 10 high.
// The last tests cover fonts that cannot be loaded and the decoding of UTF-8 text.
BMFont* fixtureFont() {
    FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
    return BMFontCache::getInstance().getFont("engine/font.fnt");
}

TEST(BMFontTest, ParsesCommonCharsKerningAndPage) {
    BMFont* font = fixtureFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getLineHeight(), 10);
    EXPECT_EQ(font->getBase(), 8);
    ASSERT_NE(font->getGlyph('B'), nullptr);
    EXPECT_EQ(font->getGlyph('B')->x, 8);
    EXPECT_EQ(font->getGlyph('B')->xAdvance, 8);
    EXPECT_EQ(font->getKerning('A', 'B'), -2);
    // Kerning belongs to an ordered pair, and a pair the font does not list gives 0.
    EXPECT_EQ(font->getKerning('B', 'A'), 0);
    ASSERT_NE(font->getPage(0), nullptr);
    EXPECT_EQ(font->getPage(0)->getPixelsWide(), 16);
}

// One row of the width table; the suite below turns each row into a test of its own.
struct WidthCase {
    const char* text;
    float width;  // advance width of the first line
};

class BMFontWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(BMFontWidthTest, LineWidth) {
    BMFont* font = fixtureFont();
    ASSERT_NE(font, nullptr);
    TextLayout layout = font->layout(GetParam().text, TextHAlignment::Left);
    // Empty text still has one line, of width 0, or at() would throw for the first case.
    EXPECT_FLOAT_EQ(layout.lineWidths.at(0), GetParam().width) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Widths, BMFontWidthTest,
                         ::testing::Values(WidthCase{"", 0}, WidthCase{"A", 7}, WidthCase{"B", 8},
                                           WidthCase{"AB", 13},   // 7 + 8 - 2 kerning
                                           WidthCase{"BA", 15},   // no kerning that way
                                           WidthCase{"A B", 19},  // the space breaks the pair
                                           WidthCase{"AxB", 13},  // a missing glyph takes no space
                                           WidthCase{"ABAB", 26}),
                         [](const ::testing::TestParamInfo<WidthCase>& info) {
                             // Tests are named by their number, because a test name may not be
                             // empty or hold the blanks that some of these texts contain.
                             return "case" + std::to_string(info.index);
                         });

TEST(BMFontLayoutTest, GlyphRectsAreYUpFromTheLowerLeft) {
    BMFont* font = fixtureFont();
    ASSERT_NE(font, nullptr);
    std::vector<uint32_t> missing;
    // A width of 0 sets no width, so the layout is as wide as its longest line.
    TextLayout layout = font->layout("AB\nB", TextHAlignment::Left, 0, &missing);
    EXPECT_TRUE(missing.empty());
    // 7 + 8 - 2 = 13 for the first line, and two lines of 10.
    EXPECT_EQ(layout.size, Size(13, 20));
    ASSERT_EQ(layout.glyphs.size(), 3u);
    // "A": pen 0, yoffset 1 from the line top (y 20 in y-up), 8 tall: y from 11 to 19.
    EXPECT_EQ(layout.glyphs[0].rect, Rect(0, 11, 6, 8));
    // "B" after "A": pen 7 - 2 kerning + xoffset 1.
    EXPECT_EQ(layout.glyphs[1].rect, Rect(6, 10, 6, 8));
    // Second line: top at y 10.
    EXPECT_EQ(layout.glyphs[2].rect, Rect(1, 0, 6, 8));
    EXPECT_EQ(layout.glyphs[2].line, 1);
}

TEST(BMFontLayoutTest, AlignmentShiftsShortLines) {
    BMFont* font = fixtureFont();
    ASSERT_NE(font, nullptr);
    TextLayout center = font->layout("AB\nB", TextHAlignment::Center);
    // The line B is 8 wide in a layout of 13, so it moves by half the difference: 1 + 2.5 = 3.5,
    // where the 1 is the x offset of the glyph.
    EXPECT_FLOAT_EQ(center.glyphs[2].rect.origin.x, 1 + (13 - 8) / 2.f);
    // With a width given, lines align to that width and not to the longest line. A therefore
    // starts at 27 and the lone B at 33.
    TextLayout right = font->layout("AB\nB", TextHAlignment::Right, 40);
    EXPECT_EQ(right.size.width, 40);
    EXPECT_FLOAT_EQ(right.glyphs[0].rect.origin.x, 40 - 13);
    EXPECT_FLOAT_EQ(right.glyphs[2].rect.origin.x, 1 + 40 - 8);
}

TEST(BMFontLayoutTest, WrapBreaksBetweenWordsToFitTheWidth) {
    BMFont* font = fixtureFont();
    ASSERT_NE(font, nullptr);
    struct Case {
        const char* text;
        float width;
        const char* wrapped;
    };
    // Advances: A 7, B 8, space 4, and "AB" kerned by -2, so "AB" is 13 and "AB AB" 30.
    for (Case c : {Case{"AB AB AB", 40, "AB AB\nAB"}, Case{"AB AB AB", 30, "AB AB\nAB"},
                   Case{"AB AB AB", 29, "AB\nAB\nAB"}, Case{"A B", 11, "A\nB"}, Case{"A B", 19, "A B"},
                   Case{"ABABAB B", 10, "ABABAB\nB"}, Case{"A\nB A", 100, "A\nB A"},
                   Case{"A\nAB AB", 20, "A\nAB\nAB"}, Case{"AB AB", 0, "AB AB"}, Case{"", 10, ""}}) {
        // A line may fill the width exactly: 30 points hold "AB AB" and 29 do not. The blank at a
        // break gives way to the line break, and breaks already in the text stay. A word too wide
        // for the line is left whole, as ABABAB is 39 wide and still not cut at 10. A width of 0
        // turns wrapping off.
        EXPECT_EQ(font->wrap(c.text, c.width), c.wrapped) << c.text << " in " << c.width;
    }
}

TEST(BMFontLayoutTest, WrappedTextKeepsItsStringAndGrowsInLines) {
    ASSERT_NE(fixtureFont(), nullptr);
    BitmapText text;
    text.setFont("engine/font.fnt");
    text.setString("AB AB AB");
    text.setWidth(40);
    // The whole string is 47 wide, but the size reports the width that was set.
    EXPECT_EQ(text.getSize(), Size(40, 10)) << "without wrapping one line";
    text.setWrap(true);
    // Two words take 30 of the 40 points and the third would need 47, so it starts a second line.
    EXPECT_EQ(text.getSize(), Size(40, 20));
    // Wrapping changes the layout alone; the caller gets back the text without added line breaks.
    EXPECT_EQ(text.getString(), "AB AB AB");
    EXPECT_EQ(text.getLayout().lineWidths.size(), 2u);
}

TEST(BMFontLayoutTest, MissingAndMalformedFontsGiveNull) {
    FileUtils::getInstance().setContentRoots({GLEAMORA_TEST_FIXTURES});
    EXPECT_EQ(BMFontCache::getInstance().getFont("engine/none.fnt"), nullptr);
    std::string error;
    // The text has neither a common line nor a character, so no font is made and the reason goes
    // into error.
    EXPECT_EQ(BMFont::createWithText("info face=x\n", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(Utf8Test, DecodesMultiByteAndReplacesMalformed) {
    // The bytes c3 a9 carry the bits 00011 and 101001, which join to 0xE9.
    EXPECT_EQ(decodeUtf8("a\xc3\xa9"), (std::vector<uint32_t>{'a', 0xE9}));
    EXPECT_EQ(decodeUtf8("\xe2\x82\xac"), (std::vector<uint32_t>{0x20AC}));
    // A sequence cut off by the end of the text yields one replacement character.
    EXPECT_EQ(decodeUtf8("\xc3"), (std::vector<uint32_t>{0xFFFD}));
    // A bad byte uses up only itself, so the letter after it survives. The literal is split
    // because "a" is a hex digit and would otherwise join the escape.
    EXPECT_EQ(decodeUtf8("\xff" "a"), (std::vector<uint32_t>{0xFFFD, 'a'}));
}

}  // namespace
