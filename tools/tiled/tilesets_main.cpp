// gleamora-tilesets: cuts the level editor's tilesets out of the game's own sprite sheets, so Tiled
// shows a board as the game draws it. Writes gleamora-cells, gleamora-pieces, gleamora-covers and
// gleamora-water (.tsx and .png) into a folder; every tile carries the identifier the level file uses as a property.
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/common/SpriteSheets.h"
#include "game/pieces/PieceKinds.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// A board cell is 66 points; one tile is one cell.
constexpr int kTile = 66;
constexpr int kColumns = 10;

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// The decoded sheets, by file path, so each is decoded once.
std::map<std::string, Image> gSheets;

const Image* sheetImage(const std::string& path) {
    auto found = gSheets.find(path);
    if (found != gSheets.end()) return &found->second;
    std::string bytes, why;
    if (!engine::FileUtils::readFileAtPath(path, bytes, why)) return nullptr;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    Image image;
    if (!engine::PngDecoder::accepts(data, bytes.size(), image.width, image.height)) return nullptr;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    if (!engine::PngDecoder::decode(data, bytes.size(), image.rgba.data(), image.width * 4,
                                    engine::PngDecoder::Order::RGBA))
        return nullptr;
    return &gSheets.emplace(path, std::move(image)).first->second;
}

/// Draws `a` over `b` (both straight alpha), scaled by `opacity`.
void blend(uint8_t* b, const uint8_t* a, float opacity) {
    const float alpha = a[3] / 255.0f * opacity, under = b[3] / 255.0f * (1 - alpha);
    const float out = alpha + under;
    for (int i = 0; i < 3; ++i) b[i] = out > 0 ? static_cast<uint8_t>((a[i] * alpha + b[i] * under) / out + 0.5f) : 0;
    b[3] = static_cast<uint8_t>(out * 255 + 0.5f);
}

/// Where in a tile a frame goes: the part of the frame (`width` by `height` source pixels from its
/// top-left corner; 0 for all of it) and the box it is drawn into (`left`, `top`, `width` by
/// `height` tile pixels), or, with `fit`, centred and shrunk to `fit` points when larger.
struct Placement {
    int fit = kTile;
    int sourceWidth = 0, sourceHeight = 0;
    int left = -1, top = 0, width = 0, height = 0;  ///< a box when `left` >= 0
};

/// Draws the sheet frame `name` into the tile at (`tx`, `ty`) of `out` as `place` says, averaging
/// the source pixels each tile pixel covers. False when no sheet has the frame.
bool drawFrame(Image& out, int tx, int ty, const std::string& name, float opacity = 1, Placement place = {}) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        std::fprintf(stderr, "gleamora-tilesets: no frame \"%s\" in the game's sheets\n", name.c_str());
        return false;
    }
    const Image* sheet = sheetImage(frame->getTexture()->getPath());
    if (!sheet) {
        std::fprintf(stderr, "gleamora-tilesets: cannot decode %s\n", frame->getTexture()->getPath().c_str());
        return false;
    }
    const engine::Rect rect = frame->getRect();
    const int h = static_cast<int>(rect.size.height);
    const int x0 = static_cast<int>(rect.origin.x), y0 = static_cast<int>(rect.origin.y);
    // A rotated region is stored turned a quarter clockwise on the sheet.
    auto source = [&](int x, int y) -> const uint8_t* {
        const int sx = frame->isRotated() ? x0 + (h - 1 - y) : x0 + x;
        const int sy = frame->isRotated() ? y0 + x : y0 + y;
        if (sx < 0 || sy < 0 || sx >= sheet->width || sy >= sheet->height) return nullptr;
        return &sheet->rgba[(static_cast<size_t>(sy) * sheet->width + sx) * 4];
    };
    const int w = place.sourceWidth ? std::min(place.sourceWidth, static_cast<int>(rect.size.width))
                                    : static_cast<int>(rect.size.width);
    const int sh = place.sourceHeight ? std::min(place.sourceHeight, h) : h;
    int dw, dh, left, top;
    if (place.left >= 0) {
        dw = place.width, dh = place.height;
        left = tx * kTile + place.left, top = ty * kTile + place.top;
    } else {
        const float scale = std::min(1.0f, static_cast<float>(place.fit) / std::max(w, sh));
        dw = std::max(1, static_cast<int>(w * scale)), dh = std::max(1, static_cast<int>(sh * scale));
        left = tx * kTile + (kTile - dw) / 2, top = ty * kTile + (kTile - dh) / 2;
    }
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            const int sx0 = x * w / dw, sx1 = std::max(sx0 + 1, (x + 1) * w / dw);
            const int sy0 = y * sh / dh, sy1 = std::max(sy0 + 1, (y + 1) * sh / dh);
            float sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx)
                    if (const uint8_t* p = source(sx, sy)) {
                        // Colours weighted by alpha, so a transparent edge does not darken.
                        for (int i = 0; i < 3; ++i) sum[i] += p[i] * p[3];
                        sum[3] += p[3];
                        ++n;
                    }
            if (n == 0 || sum[3] == 0) continue;
            const uint8_t pixel[4] = {static_cast<uint8_t>(sum[0] / sum[3]), static_cast<uint8_t>(sum[1] / sum[3]),
                                      static_cast<uint8_t>(sum[2] / sum[3]), static_cast<uint8_t>(sum[3] / n)};
            blend(out.at(left + x, top + y), pixel, opacity);
        }
    return true;
}

/// A small filled square of `colour` with a dark rim: the marks that tell 1, 2 and 3 bubbles and a
/// drop exit apart, where the game's picture is the same or an animation.
void drawMark(Image& out, int tx, int ty, int x, int y, int size, const uint8_t colour[4]) {
    static const uint8_t rim[4] = {30, 30, 40, 255};
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            const bool edge = i == 0 || j == 0 || i == size - 1 || j == size - 1;
            uint8_t* p = out.at(tx * kTile + x + i, ty * kTile + y + j);
            std::copy(edge ? rim : colour, (edge ? rim : colour) + 4, p);
        }
}

void put32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xff));
}

void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

bool writePng(const Image& image, const std::string& path) {
    std::string raw;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        raw.append(reinterpret_cast<const char*>(&image.rgba[static_cast<size_t>(y) * image.width * 4]),
                   static_cast<size_t>(image.width) * 4);
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9) != Z_OK)
        return false;
    packed.resize(size);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, static_cast<uint32_t>(image.width));
    put32(header, static_cast<uint32_t>(image.height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    std::ofstream file(path, std::ios::binary);
    file << png;
    return static_cast<bool>(file);
}

struct Tile {
    std::string type;  ///< what the tile is, for the editor's tile panel
    std::vector<std::pair<std::string, std::string>> intProperties, textProperties;
};

/// A tileset of `tiles`, drawn into `image` already: writes NAME.png and NAME.tsx into `dir`.
bool writeTileset(const std::string& dir, const std::string& name, const Image& image, const std::vector<Tile>& tiles) {
    if (!writePng(image, dir + "/" + name + ".png")) {
        std::fprintf(stderr, "gleamora-tilesets: cannot write %s/%s.png\n", dir.c_str(), name.c_str());
        return false;
    }
    std::ofstream tsx(dir + "/" + name + ".tsx", std::ios::binary);
    tsx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"" << name << "\" tilewidth=\"" << kTile
        << "\" tileheight=\"" << kTile << "\" tilecount=\"" << tiles.size() << "\" columns=\"" << kColumns << "\">\n"
        << " <image source=\"" << name << ".png\" width=\"" << image.width << "\" height=\"" << image.height
        << "\"/>\n";
    for (size_t i = 0; i < tiles.size(); ++i) {
        tsx << " <tile id=\"" << i << "\" type=\"" << tiles[i].type << "\">\n  <properties>\n";
        for (const auto& [key, value] : tiles[i].intProperties)
            tsx << "   <property name=\"" << key << "\" type=\"" << (value == "true" || value == "false" ? "bool" : "int")
                << "\" value=\"" << value << "\"/>\n";
        for (const auto& [key, value] : tiles[i].textProperties)
            tsx << "   <property name=\"" << key << "\" value=\"" << value << "\"/>\n";
        tsx << "  </properties>\n </tile>\n";
    }
    tsx << "</tileset>\n";
    if (!tsx) {
        std::fprintf(stderr, "gleamora-tilesets: cannot write %s/%s.tsx\n", dir.c_str(), name.c_str());
        return false;
    }
    return true;
}

Image blankSheet(size_t count) {
    Image image;
    image.width = kColumns * kTile;
    image.height = static_cast<int>((count + kColumns - 1) / kColumns) * kTile;
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    return image;
}

const char* const kCellLight = "images/plist/tile/map_cell_1.png";
const char* const kCellDark = "images/plist/tile/map_cell_2.png";

/// The cell layer's tiles: an ordinary cell (light and dark, as the board alternates them) and a
/// drop exit on each. A hole is a cell with no tile, as the game draws it.
bool writeCells(const std::string& dir) {
    std::vector<Tile> tiles = {{"cell", {{"cell", "0"}}, {{"name", "ordinary cell, light"}}},
                               {"cell", {{"cell", "0"}}, {{"name", "ordinary cell, dark"}}},
                               {"cell", {{"cell", "4"}}, {{"name", "drop exit, light"}}},
                               {"cell", {{"cell", "4"}}, {{"name", "drop exit, dark"}}}};
    Image image = blankSheet(tiles.size());
    bool ok = true;
    // The board draws its tiles at 160 of 255.
    for (int i = 0; i < 4; ++i) ok = drawFrame(image, i, 0, i % 2 == 0 ? kCellLight : kCellDark, 160 / 255.0f) && ok;
    // A drop exit: the drop's own picture, small, at the bottom of the cell, and a green mark.
    static const uint8_t green[4] = {90, 200, 110, 255};
    for (int i = 2; i < 4; ++i) {
        ok = drawFrame(image, i, 0, getCandySpriteName(131), 0.55f, {40}) && ok;
        drawMark(image, i, 0, kTile / 2 - 7, kTile - 16, 14, green);
    }
    return ok && writeTileset(dir, "gleamora-cells", image, tiles);
}

/// What tells a piece from the others of its kind: the colour of a coloured family, a block's hits
/// left, a carafe's water, else its place among its kind's identifiers ("2 of 3"); empty for a kind
/// of one identifier.
std::string pieceState(int id, const PieceKind& kind, int sameName, int place) {
    static const char* const kColours[] = {"red", "yellow", "blue", "green", "purple", "orange"};
    if (kind.last - kind.first == 5) return kColours[id - kind.first];
    if (id >= CandyID::Block1 && id <= CandyID::Block5) {
        const int hits = id - CandyID::Block1 + 1;
        return std::to_string(hits) + (hits == 1 ? " hit left" : " hits left");
    }
    if (id == CandyID::Carafe) return "empty";
    if (id == CandyID::CarafeFull) return "full";
    if (sameName > 1) return std::to_string(place) + " of " + std::to_string(sameName);
    return "";
}

/// One tile for every identifier that names a piece a level may place: `candy` is the identifier,
/// `kind` the kind's name, `state` what tells it from the others of its kind, `name` both.
bool writePieces(const std::string& dir) {
    std::vector<int> ids;
    std::map<std::string, int> sameName;
    for (int id = 1; id < CandyID::Count; ++id)
        if (isPieceId(id)) {
            ids.push_back(id);
            ++sameName[findPieceKind(id)->name];
        }
    std::vector<Tile> tiles;
    std::map<std::string, int> seen;
    for (int id : ids) {
        const PieceKind* kind = findPieceKind(id);
        const std::string state = pieceState(id, *kind, sameName[kind->name], ++seen[kind->name]);
        Tile tile{"piece", {{"candy", std::to_string(id)}}, {{"kind", kind->name}}};
        if (!state.empty()) tile.textProperties.push_back({"state", state});
        tile.textProperties.push_back({"name", state.empty() ? std::string(kind->name) : kind->name + (", " + state)});
        tiles.push_back(tile);
    }
    Image image = blankSheet(tiles.size());
    bool ok = true;
    for (size_t i = 0; i < ids.size(); ++i)
        ok = drawFrame(image, static_cast<int>(i % kColumns), static_cast<int>(i / kColumns), getTargetSpriteName(ids[i])) && ok;
    return ok && writeTileset(dir, "gleamora-pieces", image, tiles);
}

/// The covers a candy value adds to a cell: 1 to 3 bubbles, a wire cage, and a cage over bubbles.
/// The game draws one bubble whatever the count; the tiles add a mark per bubble. `adds` is what the
/// cover adds to the cell's candy value.
bool writeCovers(const std::string& dir) {
    std::vector<Tile> tiles;
    for (int cage = 0; cage <= 1; ++cage)
        for (int bubbles = cage ? 0 : 1; bubbles <= 3; ++bubbles) {
            std::string name = cage ? "wire cage" : "";
            if (bubbles) name += (cage ? " over " : "") + std::to_string(bubbles) + (bubbles == 1 ? " bubble" : " bubbles");
            tiles.push_back({"cover",
                             {{"bubbles", std::to_string(bubbles)}, {"cage", cage ? "true" : "false"},
                              {"adds", std::to_string(bubbles * 3000 + cage * 10000)}},
                             {{"name", name}}});
        }
    Image image = blankSheet(tiles.size());
    bool ok = true;
    static const uint8_t white[4] = {235, 240, 255, 255};
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int bubbles = std::stoi(tiles[i].intProperties[0].second);
        const bool cage = tiles[i].intProperties[1].second == "true";
        if (bubbles) ok = drawFrame(image, static_cast<int>(i), 0, getCandySpriteName(CandyID::Bubble), 0.8f) && ok;
        if (cage) ok = drawFrame(image, static_cast<int>(i), 0, getCandySpriteName(CandyID::Wire)) && ok;
        for (int b = 0; b < bubbles; ++b) drawMark(image, static_cast<int>(i), 0, 4 + b * 12, 4, 10, white);
    }
    return ok && writeTileset(dir, "gleamora-covers", image, tiles);
}

/// The water layer's tiles: the row the water's surface is in (the crest over the water) and a row
/// under it, cut from the wave the board draws, at the board's opacities.
bool writeWater(const std::string& dir) {
    std::vector<Tile> tiles = {{"water", {{"water", "true"}, {"surface", "true"}}, {{"name", "water surface"}}},
                               {"water", {{"water", "true"}, {"surface", "false"}}, {{"name", "water"}}}};
    Image image = blankSheet(tiles.size());
    const char* const body = "images/plist/ani/water.png";
    const char* const crest = "images/plist/ani/wave.png";
    bool ok = true;
    for (int i = 0; i < 2; ++i) {
        Placement fill;
        fill.sourceWidth = kTile, fill.sourceHeight = 32;
        fill.left = 0, fill.top = i == 0 ? 14 : 0, fill.width = kTile, fill.height = i == 0 ? kTile - 14 : kTile;
        ok = drawFrame(image, i, 0, body, 90 / 255.0f, fill) && ok;
    }
    Placement top;
    top.sourceWidth = kTile;
    top.left = 0, top.top = 0, top.width = kTile, top.height = 24;
    ok = drawFrame(image, 0, 0, crest, 200 / 255.0f, top) && ok;
    return ok && writeTileset(dir, "gleamora-water", image, tiles);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gleamora-tilesets DIR\n  writes the level editor's tilesets into DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    engine::FileUtils::getInstance().setSearchPaths({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
    for (const char* sheet : kSpriteSheets) engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    const bool ok = writeCells(dir) && writePieces(dir) && writeCovers(dir) && writeWater(dir);
    // The caches hold the sheets until emptied, and the frames made wait in the pool the director
    // would drain: the sanitizer build counts what is left a leak.
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::getInstance().clear();
    return ok ? 0 : 1;
}
