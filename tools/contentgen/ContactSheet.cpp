// Review sheets: every frame with its name, plus a sample board, in colour, in greyscale and as
// seen with a red-green deficiency.
#include "tools/contentgen/ContactSheet.h"

#include "tools/contentgen/Art.h"
#include "tools/contentgen/Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

namespace contentgen {

namespace {

// Draws every frame into a labelled grid with a sample board below it, then saves the picture in
// three colour versions. A first pass works out where headers and tiles go, which gives the image
// height, and a second pass walks the same items and places in step to draw them. Frames are
// passed around as pointers into the sheet list, so that list has to outlive all drawing. Each
// saved version starts from a new copy of the finished picture, and colour changes are applied to
// the copy.
constexpr int kColumns = 12;
constexpr int kTileW = 136;
constexpr int kTileH = 150;
// Leaves 12 pixels on either side of the box within a tile, and room for the label beneath it.
constexpr int kBox = 112;

// The frame is borrowed from the sheet list held by writeContactSheets.
struct Item {
    std::string sheet;
    const Frame* frame;
};

void background(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source_rgb(cr, 0.17, 0.2, 0.27);
    cairo_fill(cr);
}

// Draws one frame the way the board would show it, scaled into a box.
void drawFrameIn(cairo_t* cr, const Frame& f, double x, double y, double box) {
    Image img = render(f.draw, f.w, f.h, f.param);
    // The smaller ratio makes the whole frame fit: 224 by 112 in a box of 112 is drawn at half
    // size, with 28 pixels free above and below. Small frames are enlarged at most twice.
    double scale = std::min(box / f.w, box / f.h);
    if (scale > 2)
        scale = 2;
    cairo_save(cr);
    cairo_translate(cr, x + (box - f.w * scale) / 2, y + (box - f.h * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, img.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The board border exactly as the game assembles it from the border frames, for a sample level
// with holes, so seams show at a glance.
void sampleBoard(cairo_t* cr, const std::map<std::string, const Frame*>& frames, double ox, double oy) {
    static const char* kPattern[] = {
        "#########",
        "#..###..#",
        "#.......#",
        "###.#.###",
        "##.....##",
        "#...#...#",
        "#.#.#.#.#",
        "##.#.#.##",
        "#.......#",
        "#########",
    };
    const int rows = 10, cols = 9;
    const double cell = 66;
    // Anything outside the grid counts as a hole, so the neighbour tests below need no bounds
    // checks of their own.
    auto hole = [&](int r, int c) {
        if (r < 0 || c < 0 || r >= rows || c >= cols)
            return 1;
        return kPattern[r][c] == '.' ? 0 : 1;
    };
    // Each image is rendered once and then reused. Pointers into a std::map stay valid as more
    // entries are added, so the ones handed out by the lambda below last until the function ends.
    std::map<std::string, Image> cache;
    auto image = [&](const std::string& name) -> Image* {
        auto it = cache.find(name);
        if (it == cache.end()) {
            auto f = frames.find(name);
            if (f == frames.end())
                return nullptr;
            it = cache.emplace(name, render(f->second->draw, f->second->w, f->second->h, f->second->param)).first;
        }
        return &it->second;
    };
    // a sprite of the border node: position and anchor in node units (y up), scale
    auto sprite = [&](double cx, double cy, const std::string& name, double px, double py, double ax,
                      double ay, double sx, double sy) {
        Image* img = image(name);
        if (!img)
            return;
        // One node unit is 67/86 of a pixel across and 67/100 down, so an offset of 20 units is
        // about 15.6 pixels sideways and 13.4 vertically. The minus sign in the scale below turns
        // the y axis upwards.
        const double nx = (cell + 1) / 86.0, ny = (cell + 1) / 100.0;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, nx, -ny);
        cairo_translate(cr, px, py);
        cairo_scale(cr, sx, sy);
        // The anchor is a fraction of the image size, with (0, 0) at the bottom left, and this
        // shift brings the anchor point to (px, py).
        cairo_translate(cr, -ax * img->width(), -ay * img->height());
        // images are stored y down; the node space is y up
        cairo_translate(cr, 0, img->height());
        cairo_scale(cr, 1, -1);
        cairo_set_source_surface(cr, img->surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    };
    // The backdrop reaches 20 pixels past the grid on every side, leaving space for the outer
    // border.
    cairo_rectangle(cr, ox - 20, oy - 20, cols * cell + 40, rows * cell + 40);
    fillVertical(cr, oy, oy + rows * cell, hex(0x6fb6e8), hex(0x2e5fa8));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (hole(r, c))
                continue;
            Image* t = image((r + c) % 2 == 0 ? "images/plist/tile/map_cell_1.png" : "images/plist/tile/map_cell_2.png");
            cairo_save(cr);
            cairo_translate(cr, ox + c * cell, oy + r * cell);
            cairo_scale(cr, cell / t->width(), cell / t->height());
            cairo_set_source_surface(cr, t->surface(), 0, 0);
            // Partly transparent tiles let the backdrop gradient show through.
            cairo_paint_with_alpha(cr, 160 / 255.0);
            cairo_restore(cr);
        }
    // Three groups of four, each in the order of dirs below: up left, up right, down right, down
    // left. Entries 0 to 3 are inner corners, 4 to 7 continue a horizontal edge and 8 to 11
    // continue a vertical one. The curve table uses the same order.
    static const char* corner[12] = {
        "interior_borders_7", "interior_borders_9", "interior_borders_3", "interior_borders_1", "borders_8", "borders_8",
        "borders_2", "borders_2", "borders_4", "borders_6", "borders_6", "borders_4"};
    static const char* curve[4] = {"borders_7", "borders_9", "borders_3", "borders_1"};
    auto tile = [](const char* n) { return std::string("images/plist/tile/") + n + ".png"; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (hole(r, c))
                continue;
            const double cx = ox + c * cell + cell / 2, cy = oy + r * cell + cell / 2;
            // neighbour hole flag for direction (dx, dy), dy up
            auto nb = [&](int dx, int dy) { return hole(r - dy, c + dx); };
            // The straight edges go clockwise round the cell. Each anchor makes its sprite extend
            // outwards from the cell and along the side: the top one starts at (-20, 20) with its
            // bottom left corner and grows up and to the right.
            if (nb(0, 1)) sprite(cx, cy, tile("borders_8"), -20, 20, 0, 0, 1, 1);
            if (nb(1, 0)) sprite(cx, cy, tile("borders_6"), 20, 20, 0, 1, 1, 1);
            if (nb(0, -1)) sprite(cx, cy, tile("borders_2"), 20, -20, 1, 1, 1, 1);
            if (nb(-1, 0)) sprite(cx, cy, tile("borders_4"), -20, -20, 1, 0, 1, 1);
            const int dirs[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
            for (int i = 0; i < 4; ++i) {
                const int A = dirs[i][0], B = dirs[i][1];
                // D, H and V tell whether the diagonal, horizontal and vertical neighbours in this
                // direction are holes. Together they decide whether the border turns, runs
                // straight on or bends inwards.
                const bool D = nb(A, B), H = nb(A, 0), V = nb(0, B);
                // The anchor is the image corner nearest the cell centre, so the sprite grows
                // outwards. Up left, with A = -1 and B = 1, gives the anchor (1, 0), the bottom
                // right corner.
                const double px = 20 * A, py = 20 * B, ax = (1 - A) / 2.0, ay = (1 - B) / 2.0;
                if (D && H && V)
                    sprite(cx, cy, tile(curve[i]), px, py, ax, ay, 1, 1);
                else if (D && H && !V)
                    sprite(cx, cy, tile(corner[i + 8]), px, py, ax, ay, 1, 0.75);
                else if (D && !H && V)
                    sprite(cx, cy, tile(corner[i + 4]), px, py, ax, ay, 0.575, 1);
                else if (D && !H && !V) {
                    sprite(cx, cy, tile(corner[i]), px, py, ax, ay, 1, 1);
                    // Anchors outside 0 to 1 push the filler pieces away from the corner. For B =
                    // 1 the anchor is -2, and at half scale the piece starts one full image height
                    // out and covers half a height more.
                    sprite(cx, cy, tile(corner[i + 8]), px, py, (1 - A) / 2.0, (1 - 5 * B) / 2.0, 1, 0.5);
                    // The same idea sideways: for A = 1 the anchor is about -6.67, which at scale
                    // 0.15 places the piece one image width out.
                    sprite(cx, cy, tile(corner[i + 4]), px, py, (1 - 43 * A / 3.0) / 2.0, (1 - B) / 2.0, 0.15, 1);
                } else if (!D && H && V && i < 2)
                    sprite(cx, cy, tile(i == 0 ? "cross_border_1" : "cross_border_2"), px, py, ax, ay, 1, 1);
            }
        }
    // a few pieces on it
    int k = 0;
    static const char* kPieces[] = {"candy_1_1", "candy_2_2", "candy_3_3", "candy_4_4", "candy_1_5", "candy_1_6",
                                    "candy_8_2", "candy_block_3", "candy_rubic_4", "candy_rotor_horizontal",
                                    "candy_bomb", "candy_7_5", "candy_11_3", "candy_9_1", "candy_ice", "candy_1_2"};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (hole(r, c))
                continue;
            // Stepping by 7 through 16 names visits all of them before repeating, so a row of at
            // most seven cells shows no piece twice. The first cell has k = 0 and r = 1 and gets
            // entry 1, the next gets entry 8. The 16 must match the length of kPieces.
            Image* p = image(std::string("images/plist/candy/") + kPieces[(k++ * 7 + r) % 16] + ".png");
            if (!p)
                continue;
            cairo_set_source_surface(cr, p->surface(), ox + c * cell, oy + r * cell);
            cairo_paint(cr);
        }
}

// The colour weights in transform apply to linear light, so pixels are converted on the way in and
// back by toSrgb on the way out.
double toLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double toSrgb(double v) {
    // The deuteranopia matrix can leave the valid range: pure blue gives a red of -0.228, which
    // becomes 0 here.
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// mode 1: greyscale (luminance); mode 2: deuteranopia (Machado et al. 2009, severity 1.0)
void transform(cairo_surface_t* s, int mode) {
    // Pending drawing has to reach memory before the pixels are edited directly, and the call to
    // mark dirty at the end tells cairo that they changed.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const double r = toLinear(((p >> 16) & 255) / 255.0), g = toLinear(((p >> 8) & 255) / 255.0),
                         b = toLinear((p & 255) / 255.0);
            double nr, ng, nb;
            if (mode == 1) {
                nr = ng = nb = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            } else {
                // Each row of weights adds up to 1 within rounding, so white and greys keep their
                // colour.
                nr = 0.367322 * r + 0.860646 * g - 0.227968 * b;
                ng = 0.280085 * r + 0.672501 * g + 0.047413 * b;
                nb = -0.011820 * r + 0.042940 * g + 0.968881 * b;
            }
            auto c8 = [](double v) { return static_cast<uint32_t>(std::lround(toSrgb(v) * 255)); };
            // Alpha is carried over unchanged. The channels are not divided by it, which relies on
            // an opaque picture such as the one background paints.
            row[x] = (p & 0xff000000u) | (c8(nr) << 16) | (c8(ng) << 8) | c8(nb);
        }
    }
    cairo_surface_mark_dirty(s);
}

}  // namespace

bool writeContactSheets(const std::string& dir) {
    // Must stay alive and unchanged until drawing is done, because items and byName point into it.
    const std::vector<Sheet> sheets = allSheets();
    std::vector<Item> items;
    std::map<std::string, const Frame*> byName;
    for (const Sheet& s : sheets)
        for (const Frame& f : s.frames) {
            items.push_back({s.plist, &f});
            // If two frames share a name, the later one is used for the sample board, while both
            // still get a tile.
            byName[f.name] = &f;
        }
    // place every tile first: a header line per sheet, then its frames in rows
    struct Place {
        double x, y;
        bool header;
    };
    std::vector<Place> places;
    double y = 20;
    std::string last;
    int col = 0;
    for (const Item& it : items) {
        // A header is added whenever the sheet name changes, so frames of one sheet must be
        // adjacent. With 13 frames in the first sheet, its header is at y = 20, twelve tiles at
        // 110 and the last at 260, and the next header follows at 410.
        if (it.sheet != last) {
            if (!last.empty())
                y += kTileH;
            places.push_back({0, y, true});
            y += kTileH * 0.6;
            col = 0;
            last = it.sheet;
        } else if (col == kColumns) {
            y += kTileH;
            col = 0;
        }
        places.push_back({20.0 + col * kTileW, y, false});
        ++col;
    }
    // y still marks the top of the last row, so that row's height is added before the board.
    y += kTileH + 20;
    // The 10 rows of 66 pixels repeat the sizes in sampleBoard and have to change along with them.
    const int boardH = 10 * 66 + 80;
    const int W = kColumns * kTileW + 40;
    const int H = static_cast<int>(y) + boardH + 20;
    Image sheetImg(W, H);
    cairo_t* cr = cairo_create(sheetImg.surface());
    background(cr, W, H);
    size_t p = 0;
    for (const Item& it : items) {
        // A header place comes directly before the first tile of its sheet, so one item uses up
        // two places there and p stays in step.
        if (places[p].header) {
            centeredText(cr, it.sheet, Face::SansBold, 20, W / 2.0, places[p].y + kTileH * 0.3, hex(0xffffff), hex(0), 0);
            ++p;
        }
        const double x = places[p].x, ty = places[p].y;
        ++p;
        roundedRect(cr, x + 4, ty + 4, kTileW - 8, kTileH - 8, 8);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
        cairo_fill(cr);
        drawFrameIn(cr, *it.frame, x + (kTileW - kBox) / 2.0, ty + 8, kBox);
        std::string label = it.frame->name;
        const std::string prefix = "images/plist/";
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        if (label.rfind(prefix, 0) == 0)
            label = label.substr(prefix.size());
        // Names longer than 26 characters get a smaller font to help them fit the tile.
        centeredText(cr, label, Face::Sans, label.size() > 26 ? 8.5 : 10, x + kTileW / 2.0, ty + kTileH - 18,
                     hex(0xe0e6f0), hex(0), 0);
    }
    sampleBoard(cr, byName, (W - 9 * 66) / 2.0, y + 20);
    cairo_destroy(cr);

    bool ok = true;
    const char* names[3] = {"contact-sheet.png", "contact-sheet-grey.png", "contact-sheet-deutan.png"};
    for (int mode = 0; mode < 3; ++mode) {
        // Starting again from the untouched colour picture keeps the greyscale pass from feeding
        // into the next one.
        Image view(W, H);
        cairo_t* vc = cairo_create(view.surface());
        cairo_set_source_surface(vc, sheetImg.surface(), 0, 0);
        cairo_paint(vc);
        cairo_destroy(vc);
        if (mode > 0)
            transform(view.surface(), mode);
        const std::string path = dir + "/" + names[mode];
        if (cairo_surface_write_to_png(view.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
            // A failed write is remembered but does not stop the remaining versions from being
            // written.
            ok = false;
        } else {
            std::printf("%s\n", path.c_str());
        }
    }
    return ok;
}

}  // namespace contentgen
