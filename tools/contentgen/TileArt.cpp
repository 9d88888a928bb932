// The board's cell tiles and the border pieces around the playing area.
//
// A border node stands on one cell and measures it as 86 x 100 units (x from -43 to 43, y from
// -50 to 50, y up); its sprites are anchored at the four points (+-20, +-20). Each border frame is
// therefore a fixed window of that unit space next to a fixed pattern of holes, and is painted
// from one function of the signed distance to the hole edges. Neighbouring frames evaluate the
// same function on their shared edges, so the pieces join without a seam for any hole pattern,
// and the straight pieces are uniform along their length, so stretching them changes nothing.
#include "tools/contentgen/Art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace contentgen {

namespace {

struct BorderPiece {
    double x0, x1, y0, y1;  // window in cell units, y up
    int holes[3][3];        // [row: 0 = up, 1 = middle, 2 = down][column: 0 = left ..]; centre is the cell
};

// Index = the piece number used by the frame table.
const BorderPiece kPieces[] = {
    {-20, 20, 20, 60, {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}}},      // 0 borders_8: hole above
    {-20, 20, -60, -20, {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}},    // 1 borders_2: hole below
    {-60, -20, -20, 20, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}},    // 2 borders_4: hole left
    {20, 60, -20, 20, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}},      // 3 borders_6: hole right
    {-60, -20, 20, 60, {{1, 1, 1}, {1, 0, 0}, {1, 0, 0}}},     // 4 borders_7: outer corner, top left
    {20, 60, 20, 60, {{1, 1, 1}, {0, 0, 1}, {0, 0, 1}}},       // 5 borders_9: outer corner, top right
    {20, 60, -60, -20, {{0, 0, 1}, {0, 0, 1}, {1, 1, 1}}},     // 6 borders_3: outer corner, bottom right
    {-60, -20, -60, -20, {{1, 0, 0}, {1, 0, 0}, {1, 1, 1}}},   // 7 borders_1: outer corner, bottom left
    {-60, -20, 20, 60, {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}}},     // 8 interior_borders_7
    {20, 60, 20, 60, {{0, 0, 1}, {0, 0, 0}, {0, 0, 0}}},       // 9 interior_borders_9
    {20, 60, -60, -20, {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}},     // 10 interior_borders_3
    {-60, -20, -60, -20, {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}},   // 11 interior_borders_1
    {-66, -20, 20, 80, {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}},     // 12 cross_border_1: cell up-left
    {20, 66, 20, 80, {{0, 1, 0}, {0, 0, 1}, {0, 0, 0}}},       // 13 cross_border_2: cell up-right
};

// Cell units to points of a 66-point cell, so the band has the same thickness on both axes.
constexpr double kSx = 66.0 / 86.0;
constexpr double kSy = 66.0 / 100.0;

double rectDistance(double x, double y, double rx0, double rx1, double ry0, double ry1) {
    const double dx = std::max({rx0 - x, 0.0, x - rx1});
    const double dy = std::max({ry0 - y, 0.0, y - ry1});
    return std::hypot(dx, dy);
}

// Signed distance in points from the edge between holes and cells: positive inside a hole.
double signedDistance(const BorderPiece& p, double x, double y) {
    auto isHole = [&](int col, int row) { return p.holes[1 - row][col + 1] != 0; };
    const int col = std::clamp(static_cast<int>(std::floor((x + 43) / 86.0)), -1, 1);
    const int row = std::clamp(static_cast<int>(std::floor((y + 50) / 100.0)), -1, 1);
    const bool inHole = isHole(col, row);
    double best = 1e9;
    for (int r = -1; r <= 1; ++r)
        for (int c = -1; c <= 1; ++c) {
            if (isHole(c, r) == inHole)
                continue;
            // the 3 x 3 neighbourhood's outer cells reach far enough for every window
            const double rx0 = (c * 86 - 43) * kSx, rx1 = (c * 86 + 43) * kSx;
            const double ry0 = (r * 100 - 50) * kSy, ry1 = (r * 100 + 50) * kSy;
            best = std::min(best, rectDistance(x * kSx, y * kSy, rx0, rx1, ry0, ry1));
        }
    return inHole ? best : -best;
}

struct Rgba {
    double r, g, b, a;
};

Rgba over(Rgba top, Rgba bottom) {
    const double a = top.a + bottom.a * (1 - top.a);
    if (a <= 0)
        return {0, 0, 0, 0};
    return {(top.r * top.a + bottom.r * bottom.a * (1 - top.a)) / a,
            (top.g * top.a + bottom.g * bottom.a * (1 - top.a)) / a,
            (top.b * top.a + bottom.b * bottom.a * (1 - top.a)) / a, a};
}

double coverage(double d, double from, double to) {
    // anti-aliased membership of d in [from, to], half a point of soft edge
    const double a = std::clamp((d - from) / 0.7 + 0.5, 0.0, 1.0);
    const double b = std::clamp((to - d) / 0.7 + 0.5, 0.0, 1.0);
    return std::min(a, b);
}

// The band across the edge: a soft shade on the cell side, a bright lip, the frame body and a
// dark outer rim on the hole side. Its outer edge fades out within 5.95 points, inside the
// 6.6 points that the upper and lower pieces reach beyond the cell, so no piece cuts it off.
Rgba borderColour(double d) {
    Rgba c{0, 0, 0, 0};
    c = over({0, 0, 0, 0.28 * coverage(d, -5.0, -1.5) * std::clamp((d + 5.0) / 3.5, 0.0, 1.0)}, c);
    c = over({1.0, 0.97, 0.86, coverage(d, -1.8, 0.2)}, c);
    const double t = std::clamp(d / 4.2, 0.0, 1.0);
    const Rgb body = mix(hex(0xb3a0e8), hex(0x5c3d9e), t);
    c = over({body.r, body.g, body.b, coverage(d, 0.0, 4.4)}, c);
    const Rgb rim = hex(0x23124a);
    c = over({rim.r, rim.g, rim.b, coverage(d, 4.2, 5.6)}, c);
    return c;
}

void paintPixels(cairo_t* cr, int w, int h, Rgba (*shade)(const BorderPiece&, double, double),
                 const BorderPiece& piece) {
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (int py = 0; py < h; ++py) {
        auto* row = reinterpret_cast<uint32_t*>(data + py * stride);
        for (int px = 0; px < w; ++px) {
            const Rgba c = shade(piece, piece.x0 + px + 0.5, piece.y1 - (py + 0.5));
            const auto ch = [&](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v * c.a, 0.0, 1.0) * 255)); };
            const uint32_t a = static_cast<uint32_t>(std::lround(std::clamp(c.a, 0.0, 1.0) * 255));
            row[px] = (a << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
    }
    cairo_surface_mark_dirty(target);
}

}  // namespace

void drawBorder(cairo_t* cr, double w, double h, int piece) {
    paintPixels(cr, static_cast<int>(w), static_cast<int>(h),
                [](const BorderPiece& p, double x, double y) { return borderColour(signedDistance(p, x, y)); },
                kPieces[piece]);
}

void drawCellTile(cairo_t* cr, double w, double h, int variant) {
    // full squares, so neighbouring tiles meet edge to edge
    const Rgb top = variant == 1 ? hex(0x3c5a9a) : hex(0x31497f);
    const Rgb bottom = variant == 1 ? hex(0x2c4478) : hex(0x243a68);
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, top, bottom);
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    fillRadial(cr, w / 2, h / 2, w * 0.1, w / 2, h / 2, w * 0.75, {{0, {1, 1, 1}, 0.08}, {1, {0, 0, 0}, 0.12}},
               Lay::Paint);
}

}  // namespace contentgen
