// The limits of the readers of outside files, at their edges: what is exactly at a limit is read,
// one step past it is refused with a reason.
#include "engine/base/FileUtils.h"
#include "engine/base/JsonParser.h"
#include "engine/base/internal/PropertyList.h"
#include "engine/render/Texture.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Feeds the JSON, plist, PNG and file readers input that sits exactly at a limit or just past it,
// and checks that the first is read and the second refused. The helpers build nested text and a
// bare image header in memory, so the edges can be reached without large files; the last test uses
// a temporary folder.
std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Makes `depth` dictionaries inside one another, the innermost empty; the plist element is not
// counted. A depth of 2 gives one dict whose key k holds an empty dict.
std::string nestedDicts(int depth) {
    std::string text = "<plist>";
    for (int i = 1; i < depth; ++i) text += "<dict><key>k</key>";
    text += "<dict/>";
    for (int i = 1; i < depth; ++i) text += "</dict>";
    return text + "</plist>";
}

// The first 24 bytes of a PNG: signature, chunk length and type, then width and height with the
// highest byte first, so 4097 becomes 00 00 10 01. No pixels follow, which shows that the size is
// judged before decoding.
std::string pngHeader(uint32_t w, uint32_t h) {
    std::string png("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
    return png;
}

}  // namespace

TEST(ReaderLimits, JsonNestsUpToItsDepth) {
    rapidjson::Document doc;
    EXPECT_TRUE(engine::JsonParser::parse(doc, nestedArrays(engine::JsonParser::kMaxDepth)).ok);
    EXPECT_TRUE(doc.IsArray());
    const engine::JsonParser::Result deep = engine::JsonParser::parse(doc, nestedArrays(engine::JsonParser::kMaxDepth + 1));
    EXPECT_FALSE(deep.ok);
    EXPECT_TRUE(deep.tooDeep);
    EXPECT_EQ(deep.message, "arrays and objects nested more than 128 levels deep");
    // The document held an array from the parse before; a failure must not leave that old content
    // in place.
    EXPECT_TRUE(doc.IsNull());
    const engine::JsonParser::Result bad = engine::JsonParser::parse(doc, "{\"a\": [1, 2,]}");
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.tooDeep);
    // Counting from 0, offset 12 is the closing bracket after the stray comma, where a value was
    // expected.
    EXPECT_EQ(bad.offset, 12u);
    ASSERT_TRUE(engine::JsonParser::parse(doc, "{\"levels\": [{\"Height\": 3}]}").ok);
    EXPECT_EQ(doc["levels"][0]["Height"].GetInt(), 3);
}

TEST(ReaderLimits, PlistsNestUpToSixtyFour) {
    engine::PlistValue value;
    std::string error;
    EXPECT_TRUE(engine::PlistValue::parse(nestedDicts(64), value, error)) << error;
    EXPECT_FALSE(engine::PlistValue::parse(nestedDicts(65), value, error));
    EXPECT_EQ(error, "elements nested more than 64 levels deep");
}

TEST(ReaderLimits, ImagesAreJudgedByTheirAreaFromTheHeader) {
    // 4096 x 4096 and 16384 x 1024 both have 16777216 pixels and pass. 16385 x 1 is tiny in area,
    // so its side is what gets it refused, and 65536 x 65536 would wrap to 0 in a 32-bit product.
    const struct {
        uint32_t w, h;
        bool ok;
    } cases[] = {{4096, 4096, true}, {4097, 4096, false}, {16384, 1024, true}, {16385, 1, false},
                 {65536, 65536, false}, {1, 1, true},  {0, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const std::string png = pngHeader(c.w, c.h);
        int w = 0, h = 0;
        std::string why;
        EXPECT_EQ(engine::Texture::readPngSize(reinterpret_cast<const uint8_t*>(png.data()), png.size(), w, h, &why),
                  c.ok)
            << why;
        if (c.ok) {
            EXPECT_EQ(w, static_cast<int>(c.w));
        }
    }
}

TEST(ReaderLimits, FilesAreReadUpToTheirLimitAndOnlyWhenRegular) {
    testsupport::TempDir dir;
    std::ofstream(dir.file("ten")) << "0123456789";
    std::string text, error;
    EXPECT_TRUE(engine::FileUtils::readFileAtPath(dir.file("ten"), text, error, 10));
    EXPECT_EQ(text, "0123456789");
    EXPECT_FALSE(engine::FileUtils::readFileAtPath(dir.file("ten"), text, error, 9));
    EXPECT_EQ(error, "it is 10 bytes; files over 9 bytes are not read");
    // The text still held the ten digits of the first read; a refused read clears it.
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(engine::FileUtils::readFileAtPath(dir.path(), text, error));
    EXPECT_EQ(error, "a folder, not a file");
    // This device has no end, so it has to be refused by its type and not by counting bytes.
    EXPECT_FALSE(engine::FileUtils::readFileAtPath("/dev/zero", text, error));
    EXPECT_EQ(error, "not a regular file");
    EXPECT_FALSE(engine::FileUtils::readFileAtPath(dir.file("missing"), text, error));
    EXPECT_EQ(error, "No such file or directory");
}
