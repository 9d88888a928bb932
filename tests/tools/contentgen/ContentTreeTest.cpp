// Checks the generated content tree against the generator's manifest: every sheet parses and
// keeps its frames inside its atlas, every font parses and names an existing page, every sound
// is a real MP3 or Ogg file.
#include "game/common/SpriteSheets.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <rapidjson/document.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Parses each kind of generated file just deeply enough to catch one the game could not use. Most
// tests walk one list of the manifest, which is read once and shared, and prefix its relative
// paths with kRoot before opening them. The layout test also takes the authored tree's layouts,
// and the last test walks the authored tree alone. An ASSERT inside a loop ends that test at the
// first bad file, while an EXPECT records the failure and goes on.
const std::string kRoot = GLEAMORA_GENERATED_CONTENT;
const std::string kAuthored = GLEAMORA_AUTHORED_CONTENT;

struct Manifest {
    std::vector<std::pair<std::string, std::string>> sheets;   // plist, png
    // Keyed by the same plist path that stands first in a sheets pair, so the sheet test can look
    // its frame list up directly.
    std::map<std::string, std::vector<std::string>> frames;   // plist -> frame names
    std::vector<std::pair<std::string, std::string>> fonts;   // fnt, png
    std::vector<std::string> images;
    std::vector<std::string> layouts;
    std::vector<std::string> particles;
    std::vector<std::string> sounds;
};

// Lines are "<kind> <field> ...", the last field running to the end of the line (names may hold
// spaces, as "tnt bomb.mp3" does).
Manifest readManifest() {
    // A manifest that cannot be opened yields no lines and so empty lists. Loops over those lists
    // would then check nothing, which is why several tests first demand a list that is not empty.
    Manifest m;
    std::ifstream in(kRoot + "/contentgen-manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        const size_t a = line.find(' ');
        if (a == std::string::npos)
            continue;
        const std::string kind = line.substr(0, a), rest = line.substr(a + 1);
        // Splits off the first field for the kinds that have two: "frame a.plist big star.png"
        // gives kind "frame", plist "a.plist" and name "big star.png". The first field therefore
        // cannot hold a space. Kinds with one field take the whole of rest and ignore b, and a
        // line of an unknown kind is dropped.
        const size_t b = rest.find(' ');
        if (kind == "sheet")
            m.sheets.push_back({rest.substr(0, b), rest.substr(b + 1)});
        else if (kind == "frame")
            m.frames[rest.substr(0, b)].push_back(rest.substr(b + 1));
        else if (kind == "font")
            m.fonts.push_back({rest.substr(0, b), rest.substr(b + 1)});
        else if (kind == "image")
            m.images.push_back(rest);
        else if (kind == "layout")
            m.layouts.push_back(rest);
        else if (kind == "particle")
            m.particles.push_back(rest);
        else if (kind == "sound")
            m.sounds.push_back(rest);
    }
    return m;
}

const Manifest& manifest() {
    // Built on the first call and kept for the whole run. Callers rely on getting the same object
    // each time: the sheet test compares an iterator from one call with end() from another.
    static const Manifest m = readManifest();
    return m;
}

// Returns at most max bytes; the size is tested before the next read. A file that cannot be opened
// gives an empty vector and no error, so callers must check the size before they index.
std::vector<unsigned char> readBytes(const std::string& path, size_t max = SIZE_MAX) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes;
    char c;
    while (bytes.size() < max && in.get(c))
        bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
}

// Width and height from a PNG header; {0, 0} when the file is no PNG.
std::pair<int, int> pngSize(const std::string& path) {
    // The first 24 bytes are enough: 8 of signature, 4 of chunk length, 4 of chunk type, then the
    // width at offset 16 and the height at 20. The length test must come before the signature
    // comparison, which reads eight bytes. A missing file gives {0, 0} as well.
    const std::vector<unsigned char> b = readBytes(path, 24);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin()))
        return {0, 0};
    // PNG stores its integers with the high byte first: 00 00 08 00 reads as 8 * 256 = 2048.
    auto be = [&](size_t i) { return (b[i] << 24) | (b[i + 1] << 16) | (b[i + 2] << 8) | b[i + 3]; };
    return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

// Pulls the numbers out of a plist's brace notation in the order they stand, ignoring the nesting:
// "{{2,4},{30,40}}" gives 2, 4, 30, 40. Callers check the count to tell a rectangle from a pair.
// Exponents are not understood: "1e5" would come out as 1 and 5.
std::vector<double> numbers(const std::string& s) {
    std::vector<double> v;
    std::string cur;
    // The added comma ends a number that runs to the end of the string, which would otherwise
    // never be pushed.
    for (char c : s + ",") {
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            cur += c;
        } else if (!cur.empty()) {
            v.push_back(std::stod(cur));
            cur.clear();
        }
    }
    return v;
}

// A plist dictionary is a flat run of siblings, key then value, so the value is whatever element
// follows the matching key. A missing key gives a null node, which pugixml lets callers chain on:
// its text is empty and its number 0, so the checks on the value fail instead of crashing.
pugi::xml_node valueOf(pugi::xml_node dict, const std::string& key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (k.text().as_string() == key)
            return k.next_sibling();
    return {};
}

TEST(ContentTree, ManifestListsEverything) {
    const Manifest& m = manifest();
    std::set<std::string> plists;
    for (const auto& sheet : m.sheets)
        plists.insert(sheet.first);
    // the ten sheets the game loads at start-up, and the one the border loads itself: no more
    for (const char* name : kSpriteSheets) EXPECT_TRUE(plists.count(name)) << name;
    EXPECT_TRUE(plists.count(sheets::kBorder));
    // With each expected name found above, an equal count leaves no room for an extra sheet. The
    // set counts a plist listed twice once.
    EXPECT_EQ(plists.size(), std::size(kSpriteSheets) + 1);
    EXPECT_EQ(m.sounds.size(), 60u);  // 58 effects and two tunes
    EXPECT_FALSE(m.fonts.empty());
}

TEST(ContentTree, SheetsParseAndFramesLieInsideTheirAtlas) {
    for (const auto& [plist, png] : manifest().sheets) {
        SCOPED_TRACE(plist);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kRoot + "/" + plist).c_str()));
        const pugi::xml_node root = doc.child("plist").child("dict");
        const pugi::xml_node meta = valueOf(root, "metadata");
        EXPECT_EQ(valueOf(meta, "format").text().as_int(), 2);
        const std::string texture = valueOf(meta, "textureFileName").text().as_string();
        // The plist names its texture without a directory, so only the last part of the manifest's
        // path is compared.
        EXPECT_EQ(png.substr(png.rfind('/') + 1), texture);
        const auto [w, h] = pngSize(kRoot + "/" + png);
        ASSERT_GT(w, 0) << png << " is no PNG";
        const std::vector<double> size = numbers(valueOf(meta, "size").text().as_string());
        ASSERT_EQ(size.size(), 2u);
        EXPECT_EQ(size[0], w);
        EXPECT_EQ(size[1], h);

        std::set<std::string> inPlist;
        const pugi::xml_node frames = valueOf(root, "frames");
        for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
            const std::string name = k.text().as_string();
            inPlist.insert(name);
            const pugi::xml_node f = k.next_sibling("dict");
            const std::vector<double> r = numbers(valueOf(f, "frame").text().as_string());
            ASSERT_EQ(r.size(), 4u) << name;
            EXPECT_GE(r[0], 0) << name;
            EXPECT_GE(r[1], 0) << name;
            EXPECT_GT(r[2], 0) << name;
            EXPECT_GT(r[3], 0) << name;
            EXPECT_LE(r[0] + r[2], w) << name;
            EXPECT_LE(r[1] + r[3], h) << name;
            // A trimmed frame keeps its painted part: the part lies inside the untrimmed size, has
            // the stored size, and the offset points from the untrimmed centre to its centre.
            const std::vector<double> src = numbers(valueOf(f, "sourceSize").text().as_string());
            const std::vector<double> part = numbers(valueOf(f, "sourceColorRect").text().as_string());
            const std::vector<double> offset = numbers(valueOf(f, "offset").text().as_string());
            ASSERT_EQ(src.size(), 2u) << name;
            ASSERT_EQ(part.size(), 4u) << name;
            ASSERT_EQ(offset.size(), 2u) << name;
            // For example, a part {10,4,20,30} in a 40 x 50 source needs the offset (10 + 20/2 -
            // 40/2, 50/2 - (4 + 30/2)) = (0, 6). The part is measured down from the top but the
            // offset points up, hence the swapped subtraction in y. The values are doubles, so an
            // odd size keeps its half.
            EXPECT_EQ(part[2], r[2]) << name;
            EXPECT_EQ(part[3], r[3]) << name;
            EXPECT_GE(part[0], 0) << name;
            EXPECT_GE(part[1], 0) << name;
            EXPECT_LE(part[0] + part[2], src[0]) << name;
            EXPECT_LE(part[1] + part[3], src[1]) << name;
            EXPECT_DOUBLE_EQ(offset[0], part[0] + part[2] / 2 - src[0] / 2) << name;
            EXPECT_DOUBLE_EQ(offset[1], src[1] / 2 - (part[1] + part[3] / 2)) << name;
            // A plist boolean is an empty element whose name is the value, so the name is compared
            // and not the text. The bounds checks above use width and height as stored, which
            // holds only for unrotated frames.
            EXPECT_STREQ(valueOf(f, "rotated").name(), "false") << name;
        }
        const auto it = manifest().frames.find(plist);
        ASSERT_NE(it, manifest().frames.end());
        for (const std::string& name : it->second)
            EXPECT_TRUE(inPlist.count(name)) << name << " is listed but not in " << plist;
        // Together with the loop above this makes the two lists equal: a frame missing from the
        // manifest, or listed there twice, changes the count.
        EXPECT_EQ(inPlist.size(), it->second.size());
    }
}

// Splits a line of a text .fnt file into its key=value pairs, dropping the leading tag: 'page id=0
// file="my font.png"' gives id "0" and file "my font.png". Quotes are removed and protect spaces;
// a bare value ends at the next space. Values stay strings, and a repeated key keeps its last
// value.
std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> f;
    std::istringstream in(line);
    std::string tok;
    in >> tok;
    std::string rest;
    std::getline(in, rest);
    size_t i = 0;
    while (i < rest.size()) {
        // Columns may be padded with several spaces; without this skip the padding would become
        // part of the next key.
        while (i < rest.size() && rest[i] == ' ')
            ++i;
        const size_t eq = rest.find('=', i);
        if (eq == std::string::npos)
            break;
        const std::string key = rest.substr(i, eq - i);
        std::string value;
        i = eq + 1;
        if (i < rest.size() && rest[i] == '"') {
            const size_t end = rest.find('"', i + 1);
            value = rest.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            const size_t end = rest.find(' ', i);
            value = rest.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? rest.size() : end;
        }
        f[key] = value;
    }
    return f;
}

TEST(ContentTree, LooseImagesArePngFiles) {
    ASSERT_FALSE(manifest().images.empty());
    for (const std::string& image : manifest().images) {
        const auto [w, h] = pngSize(kRoot + "/" + image);
        EXPECT_GT(w, 0) << image;
        EXPECT_GT(h, 0) << image;
    }
}

TEST(ContentTree, FontsParseAndReferenceTheirPages) {
    for (const auto& [fnt, png] : manifest().fonts) {
        SCOPED_TRACE(fnt);
        std::ifstream in(kRoot + "/" + fnt);
        ASSERT_TRUE(in.good());
        std::string line;
        // declared starts at -1, which no set size equals, so a font without a "chars" line fails
        // the count check.
        int scaleW = 0, scaleH = 0, lineHeight = 0, base = 0, declared = -1;
        std::set<int> ids;
        std::vector<std::string> pages;
        while (std::getline(in, line)) {
            auto f = fields(line);
            const std::string tag = line.substr(0, line.find(' '));
            if (tag == "common") {
                // A missing field reads as an empty string through operator[], and std::stoi then
                // throws, which fails the test. The "common" line has to come before the "char"
                // lines, whose bounds are checked against scaleW and scaleH as they are read.
                scaleW = std::stoi(f["scaleW"]);
                scaleH = std::stoi(f["scaleH"]);
                lineHeight = std::stoi(f["lineHeight"]);
                base = std::stoi(f["base"]);
                EXPECT_EQ(f["pages"], "1");
            } else if (tag == "page") {
                pages.push_back(f["file"]);
            } else if (tag == "chars") {
                declared = std::stoi(f["count"]);
            } else if (tag == "char") {
                const int id = std::stoi(f["id"]);
                ids.insert(id);
                const int x = std::stoi(f["x"]), y = std::stoi(f["y"]);
                const int w = std::stoi(f["width"]), h = std::stoi(f["height"]);
                EXPECT_LE(x + w, scaleW) << id;
                EXPECT_LE(y + h, scaleH) << id;
                EXPECT_GT(std::stoi(f["xadvance"]), 0) << id;
            }
        }
        EXPECT_GT(lineHeight, 0);
        EXPECT_GT(base, 0);
        EXPECT_LE(base, lineHeight);
        // ids is a set, so a character defined twice counts once and shows up here as a mismatch.
        EXPECT_EQ(declared, static_cast<int>(ids.size()));
        for (int c = 32; c <= 126; ++c)
            EXPECT_TRUE(ids.count(c)) << "character " << c;
        ASSERT_EQ(pages.size(), 1u);
        // A page's file name is relative to the font's own directory: "fonts/a.fnt" gives
        // "fonts/", and a path without a slash gives an empty prefix.
        const std::string dir = fnt.substr(0, fnt.rfind('/') + 1);
        EXPECT_EQ(dir + pages[0], png);
        const auto [w, h] = pngSize(kRoot + "/" + dir + pages[0]);
        EXPECT_EQ(w, scaleW);
        EXPECT_EQ(h, scaleH);
    }
}

TEST(ContentTree, SoundsAreRealMp3AndOggFiles) {
    for (const std::string& s : manifest().sounds) {
        SCOPED_TRACE(s);
        // 64 bytes reach far enough for both formats: an Ogg page header with a single segment
        // takes 28 bytes, and the word "vorbis" follows one type byte later.
        const std::vector<unsigned char> b = readBytes(kRoot + "/" + s, 64);
        ASSERT_GE(b.size(), 4u) << "missing or empty";
        if (s.size() > 4 && s.compare(s.size() - 4, 4, ".ogg") == 0) {
            EXPECT_TRUE(b[0] == 'O' && b[1] == 'g' && b[2] == 'g' && b[3] == 'S');
            // the first page carries the Vorbis identification header
            EXPECT_NE(std::string(b.begin(), b.end()).find("vorbis"), std::string::npos);
        } else {
            // An MP3 may open with an ID3 tag, which puts the first audio frame further on, so
            // either start is accepted. The bytes FF FB pass as a frame: FB & E0 is E0, FB & 18 is
            // 18, and FB & 06 is 02.
            const bool id3 = b[0] == 'I' && b[1] == 'D' && b[2] == '3';
            // MPEG audio frame sync: 11 set bits, then a version that is not "reserved" and layer III
            const bool frame = b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x18) != 0x08 && (b[1] & 0x06) == 0x02;
            EXPECT_TRUE(id3 || frame);
        }
    }
}

bool isFile(const std::string& path) { return std::filesystem::is_regular_file(path); }

// A name a layout uses resolves when it is a frame of a generated sheet or a file of either tree.
bool resolves(const std::string& name) {
    // Gathered once from all sheets, because a layout gives a frame name without saying which
    // sheet holds it. The set is tried before the disk.
    static const std::set<std::string> frames = [] {
        std::set<std::string> all;
        for (const auto& entry : manifest().frames)
            all.insert(entry.second.begin(), entry.second.end());
        return all;
    }();
    return frames.count(name) || isFile(kRoot + "/" + name) || isFile(kAuthored + "/" + name);
}

// Appends the names used by a node and, depth first, by its children. Each member is tested for
// presence before it is read, since rapidjson asserts on a missing one. A name used twice is
// collected twice, which only repeats its check.
void collectNames(const rapidjson::Value& node, std::vector<std::string>& names) {
    if (!node.IsObject())
        return;
    for (const char* key : {"image", "normal", "pressed", "disabled", "background", "backgroundSelected", "cross",
                            "backgroundDisabled", "crossDisabled", "file", "font"})
        if (node.HasMember(key) && node[key].IsString())
            names.push_back(node[key].GetString());
    if (node.HasMember("tracks") && node["tracks"].IsObject() && node["tracks"].HasMember("frame")) {
        // In a frame track the name is the second element of each key; keys of another shape are
        // passed over.
        for (const auto& key : node["tracks"]["frame"].GetArray())
            if (key.IsArray() && key.Size() >= 2 && key[1].IsString())
                names.push_back(key[1].GetString());
    }
    if (node.HasMember("children") && node["children"].IsArray())
        for (const auto& child : node["children"].GetArray())
            collectNames(child, names);
}

// The paths returned already carry their root, unlike those in the manifest, so the caller opens
// them as they are. The authored .csb files go through the same JSON parse as the generated
// layouts.
std::vector<std::string> layoutFiles() {
    std::vector<std::string> files;
    for (const std::string& l : manifest().layouts)
        files.push_back(kRoot + "/" + l);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAuthored))
        if (entry.path().extension() == ".csb")
            files.push_back(entry.path().string());
    return files;
}

TEST(ContentTree, EveryLayoutParsesAndEveryNameItUsesResolves) {
    ASSERT_FALSE(manifest().layouts.empty());
    for (const std::string& file : layoutFiles()) {
        SCOPED_TRACE(file);
        std::ifstream in(file);
        ASSERT_TRUE(in.good());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        // Must stay ahead of HasMember, which needs a parsed object to work on.
        ASSERT_FALSE(doc.HasParseError()) << "JSON error at offset " << doc.GetErrorOffset();
        ASSERT_TRUE(doc.HasMember("root"));
        std::vector<std::string> names;
        collectNames(doc["root"], names);
        for (const std::string& name : names)
            EXPECT_TRUE(resolves(name)) << name;
    }
}

TEST(ContentTree, ParticleFilesParseAndTheirTexturesExist) {
    ASSERT_FALSE(manifest().particles.empty());
    for (const std::string& p : manifest().particles) {
        SCOPED_TRACE(p);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kRoot + "/" + p).c_str()));
        const pugi::xml_node dict = doc.child("plist").child("dict");
        // A missing key reads as 0, so these two checks also prove that the keys are present.
        EXPECT_GT(valueOf(dict, "maxParticles").text().as_double(), 0);
        EXPECT_GT(valueOf(dict, "particleLifespan").text().as_double(), 0);
        const std::string texture = valueOf(dict, "textureFileName").text().as_string();
        ASSERT_FALSE(texture.empty());
        const std::string dir = p.substr(0, p.rfind('/') + 1);
        EXPECT_GT(pngSize(kRoot + "/" + dir + texture).first, 0) << texture;
    }
}

// A name found in both trees would depend on the search order; each file has one source.
TEST(ContentTree, NoFileIsBothGeneratedAndAuthored) {
    // Walking one tree is enough, since a file in both must turn up here. Directories are skipped
    // because the trees may share them, and generic_string keeps forward slashes so the relative
    // path can be joined to kRoot.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAuthored)) {
        if (!entry.is_regular_file())
            continue;
        const std::string rel = std::filesystem::relative(entry.path(), kAuthored).generic_string();
        EXPECT_FALSE(isFile(kRoot + "/" + rel)) << rel;
    }
}

}  // namespace
