// Sprite sheets read in place give what the value-tree reader gave: every frame of every shipped
// sheet and of a table of awkward sheets, field for field, and the same messages for bad ones.
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/base/internal/PropertyList.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/engine/support/ContentFiles.h"

#include <gtest/gtest.h>

#include <map>

using namespace engine;

namespace {

// The values of one frame, copied out of whichever reader made it, so that the two results can
// still be compared after the cache has been emptied.
struct FrameRecord {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
    // Not owned, and compared by address: both readers get their image through TextureCache, which
    // gives the same object for the same path. It is null when the image could not be loaded.
    Texture* texture = nullptr;

    bool operator==(const FrameRecord& o) const {
        return rect == o.rect && rotated == o.rotated && offset == o.offset && original == o.original &&
               texture == o.texture;
    }
};

// GoogleTest prints values through this operator, so a mismatch shows the fields of both frames
// instead of their raw bytes.
std::ostream& operator<<(std::ostream& out, const FrameRecord& f) {
    return out << "rect " << f.rect.origin.x << "," << f.rect.origin.y << " " << f.rect.size.width << "x"
               << f.rect.size.height << (f.rotated ? " rotated" : "") << " offset " << f.offset.x << ","
               << f.offset.y << " original " << f.original.width << "x" << f.original.height << " texture "
               << f.texture;
}

// What one load produced, in the same shape for both readers. A refused sheet leaves ok false and
// frames empty, so only its message tells one failure from another.
struct SheetResult {
    bool ok = false;
    std::string log;  // what the load wrote to stderr
    std::map<std::string, FrameRecord> frames;
};

// Keeps the trailing slash, so a file name can be appended directly: "engine/aliases.plist" gives
// "engine/", and a path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The sheet reader as it was, over the value tree.
SheetResult referenceLoad(const std::string& text, const std::string& path) {
    SheetResult result;
    PlistValue root;
    std::string error;
    if (!PlistValue::parse(text, root, error)) {
        // The reference writes nothing to stderr here but builds the expected text itself. It must
        // match the cache's output to the character, the quotes and the final newline included.
        result.log = "sprite sheet \"" + path + "\": " + error + "\n";
        return result;
    }
    const PlistValue& frames = root["frames"];
    const PlistValue& meta = root["metadata"];
    if (!frames.isDict()) {
        result.log = "sprite sheet \"" + path + "\" has no frames dictionary\n";
        return result;
    }
    // A sheet that doesn't state its format is read as format 2, as happens with no_metadata.plist
    // below.
    int format = meta["format"].asInt(2);
    // realTextureFileName wins over textureFileName, which serves only as its fallback value.
    std::string file = meta["realTextureFileName"].asString(meta["textureFileName"].asString());
    if (file.empty()) {
        // With no texture named, the image is taken to share the sheet's name:
        // "engine/no_metadata.plist" loses its folder, then its extension, and becomes
        // "no_metadata.png". The folder goes first so that a dot in a folder name can't be taken
        // for the start of the extension.
        file = path.substr(folderOf(path).size());
        auto dot = file.rfind('.');
        file = (dot == std::string::npos ? file : file.substr(0, dot)) + ".png";
    }
    // The result isn't checked: a sheet whose image is missing still loads, and its frames carry a
    // null texture.
    Texture* texture = TextureCache::getInstance().addImage(folderOf(path) + file, false);
    for (const auto& [name, f] : frames.dict()) {
        FrameRecord r;
        r.texture = texture;
        // Format 3 uses its own key names. Any other number is read with the format 2 keys.
        if (format == 3) {
            r.rect = parseBraceRect(f["textureRect"].asString());
            r.rotated = f["textureRotated"].asBool();
            r.offset = parseBracePoint(f["spriteOffset"].asString());
            r.original = parseBraceSize(f["spriteSourceSize"].asString());
            Size trimmed = parseBraceSize(f["spriteSize"].asString());
            // spriteSize replaces the size from textureRect only when both sides are positive. The
            // trimmed frame below has a textureRect of {{16,0},{9,9}} and a spriteSize of {6,6},
            // so its rect becomes 6x6 at 16,0.
            if (trimmed.width > 0 && trimmed.height > 0) r.rect.size = trimmed;
        } else {
            r.rect = parseBraceRect(f["frame"].asString());
            r.rotated = f["rotated"].asBool();
            r.offset = parseBracePoint(f["offset"].asString());
            r.original = parseBraceSize(f["sourceSize"].asString());
        }
        // One side at zero or below discards the whole size: a sourceSize of {0,7} is replaced by
        // the rect's size, and the 7 is lost as well. This has to follow the spriteSize step, so
        // that the fallback is the final size.
        if (r.original.width <= 0 || r.original.height <= 0) r.original = r.rect.size;
        // Plain assignment lets the last writer keep a name that is claimed twice, whether it was
        // written as a frame or as an alias. The order of the dictionary therefore matters when an
        // alias repeats another frame's name.
        result.frames[name] = r;
        for (const PlistValue& alias : f["aliases"].array())
            if (!alias.asString().empty()) result.frames[alias.asString()] = r;
    }
    result.ok = true;
    return result;
}

// The sheet through the cache, its frames looked up by the names the reference found.
SheetResult cacheLoad(const std::string& text, const std::string& path, const SheetResult& expected) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    // The cache is a singleton, so frames from an earlier sheet could otherwise answer the lookups
    // below and hide a frame that this load failed to add.
    cache.removeSpriteFrames();
    SheetResult result;
    ::testing::internal::CaptureStderr();
    // Only this call runs under the capture, so the log holds what the load itself wrote and
    // nothing from the lookups.
    result.ok = cache.addSpriteFramesWithData(text, path);
    result.log = ::testing::internal::GetCapturedStderr();
    for (const auto& [name, ignored] : expected.frames) {
        SpriteFrame* frame = cache.findSpriteFrame(name);
        // A frame the cache lacks is left out of the map, so the comparison of the two maps
        // reports it as a difference.
        if (!frame) continue;
        result.frames[name] = FrameRecord{frame->getRect(), frame->isRotated(), frame->getOffset(),
                                          frame->getOriginalSize(), frame->getTexture()};
    }
    // Every frame has been copied into a record by now, so the cache can drop its frames and the
    // pool can be cleared without leaving the result pointing at them.
    cache.removeSpriteFrames();
    AutoreleasePool::getInstance().clear();
    return result;
}

// The reference has to run first because its frame names drive the lookups in cacheLoad. The trace
// adds the sheet's path to each failure, which is needed because one test runs many sheets through
// here.
void expectSameAsReference(const std::string& text, const std::string& path) {
    SCOPED_TRACE(path);
    const SheetResult expected = referenceLoad(text, path);
    const SheetResult got = cacheLoad(text, path, expected);
    EXPECT_EQ(got.ok, expected.ok);
    EXPECT_EQ(got.log, expected.log);
    EXPECT_EQ(got.frames, expected.frames);
}


class SheetReaderTest : public ::testing::Test {
protected:
    // FileUtils is a singleton that other tests also configure, so the paths are set again before
    // each test.
    void SetUp() override { FileUtils::getInstance().setSearchPaths({GLEAMORA_GENERATED_CONTENT, GLEAMORA_TEST_FIXTURES}); }
};

TEST_F(SheetReaderTest, EveryShippedSheetLoadsAsBefore) {
    const auto sheets = testsupport::contentFiles(".plist");
    for (const testsupport::ContentFile& sheet : sheets) {
        const std::string text = testsupport::fileText(sheet.path);
        // The text comes from the file on disk, while the relative path is what the readers use
        // for messages and for finding the texture's folder.
        expectSameAsReference(text, sheet.relative);
        // The same sheet outside the plain subset (a comment first) goes the other way.
        expectSameAsReference("<!-- by hand -->" + text, sheet.relative);
    }
    // Without a minimum, a wrong content folder would give an empty list and the loop would pass
    // without comparing anything.
    EXPECT_GE(sheets.size(), 10u);
}

// Wraps fragments of key and value pairs into a whole sheet. The fragments go in unescaped, so
// callers write their entities themselves.
std::string sheet(const std::string& frames, const std::string& metadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>\n";
}

TEST_F(SheetReaderTest, AwkwardSheetsLoadAsBefore) {
    const std::string f2 = "<key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string>";
    const std::string f3 = "<key>format</key><integer>3</integer><key>textureFileName</key><string>sheet.png</string>";
    const std::string rotated = "<key>r.png</key><dict><key>frame</key><string>{{8,0},{8,4}}</string>"
                                "<key>rotated</key><true/><key>offset</key><string>{0,0}</string>"
                                "<key>sourceSize</key><string>{8,4}</string></dict>";
    // textureRect and spriteSize disagree on purpose, 9x9 against 6x6, so the result shows which
    // of them a reader used.
    const std::string trimmed = "<key>t.png</key><dict><key>textureRect</key><string>{{16,0},{9,9}}</string>"
                                "<key>spriteSize</key><string>{6,6}</string><key>spriteOffset</key>"
                                "<string>{1,-1.5}</string><key>spriteSourceSize</key><string>{10,10}</string>"
                                "<key>textureRotated</key><false/></dict>";
    // The path needs no file behind it, since the text is passed in directly. It appears in
    // messages, and its folder and name decide where the texture is looked for.
    struct Case {
        const char* path;
        std::string text;
    };
    // The table runs from well-formed sheets, through missing, mistyped and repeated values, to
    // text that must be refused. No expected values are listed, because the reference supplies
    // them. The damaged sheet is cut at 150 characters, which falls inside the closing tag of the
    // frame string.
    for (const Case& c : std::vector<Case>{
             {"engine/rotated.plist", sheet(rotated, f2)},
             {"engine/trimmed.plist", sheet(trimmed, f3)},
             {"engine/format_as_text.plist", sheet(trimmed, "<key>format</key><string>3</string>")},
             {"engine/no_metadata.plist", "<plist><dict><key>frames</key><dict>" + rotated + "</dict></dict></plist>"},
             {"engine/real_name_wins.plist",
              sheet(rotated, "<key>realTextureFileName</key><string>font.png</string><key>textureFileName</key>"
                             "<string>sheet.png</string>")},
             {"engine/real_name_a_dict.plist",
              sheet(rotated, "<key>realTextureFileName</key><dict/><key>textureFileName</key><string>sheet.png</string>")},
             {"engine/missing_fields.plist",
              sheet("<key>bare.png</key><dict/><key>half.png</key><dict><key>frame</key><string>{{1,2},{3,4}}</string>"
                    "</dict><key>text.png</key><string>{{1,2},{3,4}}</string>",
                    f2)},
             {"engine/odd_values.plist",
              sheet("<key>a.png</key><dict><key>frame</key><integer>5</integer><key>rotated</key><string>YES</string>"
                    "<key>offset</key><true/><key>sourceSize</key><string>{0,7}</string></dict>"
                    "<key>b.png</key><dict><key>frame</key><string>{{1,1},{2,2}}</string><key>rotated</key>"
                    "<integer>2</integer></dict>",
                    f2)},
             {"engine/aliases.plist",
              sheet("<key>z.png</key><dict><key>textureRect</key><string>{{0,0},{1,1}}</string><key>aliases</key>"
                    "<array><string>a.png</string><string></string><dict/><string>shared.png</string></array></dict>"
                    "<key>a.png</key><dict><key>textureRect</key><string>{{2,2},{3,3}}</string><key>aliases</key>"
                    "<array><string>shared.png</string></array></dict>"
                    "<key>m.png</key><dict><key>textureRect</key><string>{{4,4},{5,5}}</string><key>aliases</key>"
                    "<string>not_an_array.png</string></dict>",
                    f3)},
             {"engine/repeated_keys.plist",
              sheet(rotated + "<key>r.png</key><dict><key>offset</key><string>{2,2}</string></dict>"
                              "<key>s.png</key><dict><key>frame</key><string>{{1,1},{1,1}}</string><key>frame</key>"
                              "<string>{{2,2},{2,2}}</string></dict>",
                    f2)},
             {"engine/entities.plist",
              sheet("<key>a&amp;b.png</key><dict><key>frame</key><string>{{1,1},{2,2}}</string></dict>", f2)},
             {"engine/frames_not_a_dict.plist", "<plist><dict><key>frames</key><array/></dict></plist>"},
             {"engine/top_not_a_dict.plist", "<plist><array/></plist>"},
             {"engine/empty.plist", "<plist></plist>"},
             {"engine/damaged.plist", sheet(rotated, f2).substr(0, 150)},
             {"engine/mismatched.plist", "<plist><dict><key>frames</key><dict></array></dict></plist>"},
             {"engine/not_xml.plist", "frames = { }"},
         }) {
        expectSameAsReference(c.text, c.path);
    }
}

}  // namespace
