// Bitmap fonts (BMFont text format) rasterised from the DejaVu faces with an outline baked in.
#include "tools/contentgen/Fonts.h"

#include "tools/contentgen/Atlas.h"
#include "tools/contentgen/PngWriter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace contentgen {

// Turns one row of this table into a BMFont text file and its page PNG. writeFont rasterises
// printable ASCII with FreeType into padded coverage maps, packs them in shelves on a single page,
// paints shadow, outline and gradient fill into a Cairo surface, and finally writes the PNG and
// the text. The glyph list carries the data through these steps: loading sets sizes, bearings and
// coverage, packing adds the page position, and both the painting and the text read the result.
// Packing must therefore finish before either of them starts.
const std::vector<FontFace>& fontTable() {
    // fnt_bomb is tinted black on the time bomb's dial, so it is a plain white face.
    static const std::vector<FontFace> fonts = {
        {"Font/fnt_bomb.fnt", "DejaVuSans-Bold.ttf", "DejaVu Sans Bold", 40, 0xffffff, 0xffffff, 0, 0, 0},
        {"Font/fnt_commen.fnt", "DejaVuSans-Bold.ttf", "DejaVu Sans Bold", 72, 0xffffff, 0xffe37a, 0x4a1d6e, 5.5, 3},
        {"Font/title.fnt", "DejaVuSerif-Bold.ttf", "DejaVu Serif Bold", 56, 0xfff6b0, 0xf0a20c, 0x5a2a00, 4.5, 3},
        {"Font/number.fnt", "DejaVuSansCondensed-Bold.ttf", "DejaVu Sans Condensed Bold", 44, 0xffffff, 0xd8ecff, 0x1b2a5c, 4.0, 2},
        {"Font/text.fnt", "DejaVuSans-Bold.ttf", "DejaVu Sans Bold", 30, 0xffffff, 0xffffff, 0x2a2140, 2.5, 2},
    };
    return fonts;
}

namespace {

// A character without pixels, such as the space, keeps w and h at 0. Packing and painting skip it,
// but it still gets a char line so that its advance counts.
struct Glyph {
    int code = 0;
    int w = 0, h = 0;          // padded bitmap size
    int left = 0, top = 0;     // bearing of the padded bitmap
    int advance = 0;
    std::vector<float> fill;   // glyph coverage, padded
    int x = 0, y = 0;          // place on the page
};

// Reads outside the bitmap give 0, so the outline's disk can reach over the edge of a glyph
// without its own bounds checks.
float at(const Glyph& g, int x, int y) {
    if (x < 0 || y < 0 || x >= g.w || y >= g.h)
        return 0;
    return g.fill[y * g.w + x];
}

struct Rgb8 {
    double r, g, b;
};

// Splits 0xRRGGBB into channels from 0 to 1: 0xffe37a becomes 1.0, 0.89 and 0.478.
Rgb8 rgb(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }

}  // namespace

bool writeFont(const std::string& dir, const FontFace& font) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "contentgen: FreeType does not start\n");
        return false;
    }
    FT_Face face = nullptr;
    const std::string file = std::string(CONTENTGEN_FONT_DIR) + "/" + font.faceFile;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "contentgen: cannot open the font %s\n", file.c_str());
        FT_Done_FreeType(lib);
        return false;
    }
    // A width of 0 tells FreeType to use the same value as the height.
    FT_Set_Pixel_Sizes(face, 0, font.pixelSize);
    const int outline = static_cast<int>(std::ceil(font.outlineWidth));
    // Room on each side for the outline and the shadow, plus one spare pixel. An outline of 4.5
    // with a shadow of 3 gives 5 + 3 + 1 = 9.
    const int pad = outline + font.shadowOffset + 1;
    // FreeType's metrics are in 1/64 pixel, so the shift by 6 gives whole pixels.
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int lineHeight = static_cast<int>(face->size->metrics.height >> 6) + outline * 2;
    // The baseline moves down by the outline, which leaves room for it above the tallest letters.
    const int base = ascender + outline;

    std::vector<Glyph> glyphs;
    for (int code = 32; code <= 126; ++code) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        Glyph g;
        g.code = code;
        g.advance = static_cast<int>(slot->advance.x >> 6) + outline;
        const int bw = static_cast<int>(slot->bitmap.width), bh = static_cast<int>(slot->bitmap.rows);
        if (bw > 0 && bh > 0) {
            g.w = bw + pad * 2;
            g.h = bh + pad * 2;
            // The bearings move outwards by the padding, so the glyph itself stays where it would
            // sit without any: a left bearing of 2 with a padding of 9 becomes -7.
            g.left = slot->bitmap_left - pad;
            g.top = slot->bitmap_top + pad;
            g.fill.assign(size_t(g.w) * g.h, 0);
            // The slot is reused by the next FT_Load_Char, so the coverage is copied out here.
            // Source rows are pitch bytes apart, which can be more than the width.
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x)
                    g.fill[(y + pad) * g.w + x + pad] = slot->bitmap.buffer[y * slot->bitmap.pitch + x] / 255.0f;
        }
        glyphs.push_back(std::move(g));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    // pack on one page
    int pageW = font.pixelSize >= 60 ? 1024 : 512;
    // Shelf packing: glyphs go left to right with one empty pixel between them, and a shelf is as
    // high as its tallest glyph.
    int x = 1, y = 1, shelf = 0;
    for (Glyph& g : glyphs) {
        if (g.w == 0)
            continue;
        // On a 512 page, a glyph 30 wide at x 490 would need 521 and so opens a new shelf at x 1.
        if (x + g.w + 1 > pageW) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.w + 1;
        shelf = std::max(shelf, g.h);
    }
    // The height doubles from 16 until the last shelf fits, so 300 used rows give a page of 512.
    int pageH = 16;
    while (pageH < y + shelf + 1)
        pageH *= 2;

    Image page(pageW, pageH);
    cairo_surface_t* s = page.surface();
    // Cairo needs a flush before its pixels are touched directly, and the mark_dirty call after
    // painting.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const Rgb8 top = rgb(font.fillTop), bottom = rgb(font.fillBottom), line = rgb(font.outline);
    std::vector<std::pair<int, int>> disk;
    std::vector<float> diskWeight;
    for (int dy = -outline - 1; dy <= outline + 1; ++dy)
        for (int dx = -outline - 1; dx <= outline + 1; ++dx) {
            // The weight falls from 1 to 0 over the last pixel, which smooths the outline's edge.
            // With a width of 2.5, offset (2, 0) weighs 1, (2, 2) about 0.17, and (3, 0) drops
            // out.
            const double wgt = std::clamp(font.outlineWidth + 0.5 - std::hypot(dx, dy), 0.0, 1.0);
            if (wgt > 0) {
                disk.push_back({dx, dy});
                diskWeight.push_back(static_cast<float>(wgt));
            }
        }
    for (const Glyph& g : glyphs) {
        if (g.w == 0)
            continue;
        // The ring is the glyph grown by the disk: each pixel takes the strongest weighted
        // coverage within reach. It also covers the glyph's own area, so it can serve as the
        // shadow's shape.
        std::vector<float> ring(g.fill.size(), 0);
        if (outline > 0)
            for (int gy = 0; gy < g.h; ++gy)
                for (int gx = 0; gx < g.w; ++gx) {
                    float m = 0;
                    for (size_t k = 0; k < disk.size(); ++k)
                        m = std::max(m, at(g, gx + disk[k].first, gy + disk[k].second) * diskWeight[k]);
                    ring[gy * g.w + gx] = m;
                }
        for (int gy = 0; gy < g.h; ++gy) {
            auto* row = reinterpret_cast<uint32_t*>(data + (g.y + gy) * stride);
            // the gradient runs from the cap height to the baseline
            const double cap = font.pixelSize * 0.75;
            // Row gy lies g.top - gy above the baseline. With a cap height of 30, a row 15 above
            // it gives t = 0.5; descenders clamp to the bottom colour.
            const double t = std::clamp((cap - g.top + gy) / cap, 0.0, 1.0);
            const double fr = top.r + (bottom.r - top.r) * t, fg = top.g + (bottom.g - top.g) * t,
                         fb = top.b + (bottom.b - top.b) * t;
            for (int gx = 0; gx < g.w; ++gx) {
                double r = 0, gg = 0, b = 0, a = 0;
                // Puts a colour over what is already there, keeping the sums premultiplied. The
                // calls must run from back to front: shadow, outline, fill.
                auto layer = [&](double cr, double cg, double cb, double ca) {
                    r = cr * ca + r * (1 - ca);
                    gg = cg * ca + gg * (1 - ca);
                    b = cb * ca + b * (1 - ca);
                    a = ca + a * (1 - ca);
                };
                if (font.shadowOffset > 0) {
                    const int sx = gx - font.shadowOffset, sy = gy - font.shadowOffset;
                    const float sh = (sx >= 0 && sy >= 0 && sx < g.w && sy < g.h)
                                         ? (outline > 0 ? ring[sy * g.w + sx] : g.fill[sy * g.w + sx])
                                         : 0.0f;
                    layer(0, 0, 0, sh * 0.45);
                }
                if (outline > 0)
                    layer(line.r, line.g, line.b, ring[gy * g.w + gx]);
                layer(fr, fg, fb, g.fill[gy * g.w + gx]);
                // premultiplied already: r, g, b carry alpha
                auto c8 = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
                row[g.x + gx] = (c8(a) << 24) | (c8(r) << 16) | (c8(gg) << 8) | c8(b);
            }
        }
    }
    cairo_surface_mark_dirty(s);

    const std::string fntPath = dir + "/" + font.path;
    const std::string pngName = std::filesystem::path(font.path).stem().string() + ".png";
    const std::string pngPath = (std::filesystem::path(fntPath).parent_path() / pngName).string();
    // The folder has to exist before the PNG is written, as both files go into it.
    if (!makeParentDirs(fntPath) || !writeRgbaPng(s, pngPath))
        return false;
    std::ostringstream o;
    o << "info face=\"" << font.faceName << "\" size=" << font.pixelSize
      << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline="
      << outline << "\n";
    o << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageW << " scaleH=" << pageH
      << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    o << "page id=0 file=\"" << pngName << "\"\n";
    o << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        // The y offset runs from the top of the line to the top of the padded bitmap: a base of 50
        // and a top of 40 give 10.
        o << "char id=" << g.code << " x=" << g.x << " y=" << g.y << " width=" << g.w << " height=" << g.h
          << " xoffset=" << (g.w ? g.left : 0) << " yoffset=" << (g.w ? base - g.top : 0)
          << " xadvance=" << g.advance << " page=0 chnl=15\n";
    }
    o << "kernings count=0\n";
    std::ofstream out(fntPath, std::ios::binary);
    out << o.str();
    // A file that could not be opened also shows up here, since the stream is then already in a
    // failed state.
    if (!out) {
        std::fprintf(stderr, "contentgen: cannot write %s\n", fntPath.c_str());
        return false;
    }
    return true;
}

}  // namespace contentgen
