// The pieces of the board: jewels, coloured kinds, specials and obstacles.
#include "tools/contentgen/Art.h"

#include <cmath>

namespace contentgen {

namespace {

// The six hues also climb in lightness, about 25 grey levels apart (JewelLightnessTest measures
// them): purple darkest, then red, blue, green, orange, and yellow lightest, so a greyscale board
// or a colour-blind eye still tells them apart at a glance, together with their shapes.
const Rgb kColours[7] = {hex(0x9e9e9e), hex(0xb01a26), hex(0xfff480), hex(0x3389f0),
                         hex(0x3dbb4a), hex(0x5a1c9c), hex(0xffb84a)};

// Drops any leftover path first, because it would become part of the clip. The new clip intersects
// the one in force and lasts until a restore, so callers wrap this in cairo_save and
// cairo_restore.
void clipToShape(cairo_t* cr, int colour, double cx, double cy, double r) {
    cairo_new_path(cr);
    colourShape(cr, colour, cx, cy, r);
    cairo_clip(cr);
}

}  // namespace

// A colour outside 1..6 gives entry 0, a neutral grey, so a bad index still reads a valid colour.
// Pieces drawn with colour 0 rely on this.
Rgb jewelColor(int colour) { return kColours[(colour >= 1 && colour <= 6) ? colour : 0]; }

// Only adds to the current path; the caller decides whether to fill, stroke or clip, and starts a
// new path first where an older one may linger. P maps unit coordinates with y pointing down onto
// the frame: around (33, 32) with r = 29, the point (0.76, 0.22) becomes (55.04, 38.38).
void colourShape(cairo_t* cr, int colour, double cx, double cy, double r) {
    auto P = [&](double x, double y) { return Pt{cx + x * r, cy + y * r}; };
    switch (colour) {
    case 1: {  // heart
        cairo_new_sub_path(cr);
        // Runs from the bottom tip up the left side to the notch at (0, -0.52), then down the
        // right side. The right half uses the left half's points with x negated in reverse order,
        // so a change to one side must be mirrored on the other to keep the heart symmetric.
        Pt a = P(0, 0.95);
        cairo_move_to(cr, a.x, a.y);
        Pt c1 = P(-0.45, 0.62), c2 = P(-1.02, 0.25), e = P(-1.0, -0.25);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, e.x, e.y);
        c1 = P(-0.98, -0.78); c2 = P(-0.32, -1.05); e = P(0, -0.52);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, e.x, e.y);
        c1 = P(0.32, -1.05); c2 = P(0.98, -0.78); e = P(1.0, -0.25);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, e.x, e.y);
        c1 = P(1.02, 0.25); c2 = P(0.45, 0.62); e = P(0, 0.95);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, e.x, e.y);
        cairo_close_path(cr);
        break;
    }
    case 2:  // rhombus
        roundedPolygon(cr, {P(0, -1), P(0.88, 0), P(0, 1), P(-0.88, 0)}, r * 0.16);
        break;
    case 3: {  // droplet
        cairo_new_sub_path(cr);
        Pt top = P(0, -1.0);
        cairo_move_to(cr, top.x, top.y);
        // The right flank ends at (0.76, 0.22), exactly where the arc below starts. The arc sweeps
        // through the bottom, since y points down, and stops at (-0.76, 0.22), where the left
        // flank picks up. If radius and end point disagreed, cairo would bridge the gap with a
        // straight line.
        Pt c1 = P(0.22, -0.62), c2 = P(0.76, -0.18), e = P(0.76, 0.22);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, e.x, e.y);
        cairo_arc(cr, cx, cy + 0.22 * r, 0.76 * r, 0, M_PI);
        c1 = P(-0.76, -0.18); c2 = P(-0.22, -0.62);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, top.x, top.y);
        cairo_close_path(cr);
        break;
    }
    case 4:  // emerald cut: a tall octagon
        roundedPolygon(cr, {P(-0.45, -0.95), P(0.45, -0.95), P(0.82, -0.58), P(0.82, 0.58),
                            P(0.45, 0.95), P(-0.45, 0.95), P(-0.82, 0.58), P(-0.82, -0.58)},
                       r * 0.1);
        break;
    case 5:  // triangle
        roundedPolygon(cr, {P(0, -0.98), P(1.0, 0.82), P(-1.0, 0.82)}, r * 0.24);
        break;
    default:  // circle
        // Starts a separate sub-path; with a current point left over, cairo_arc would first draw a
        // line from it to the start of the circle.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, 0.9 * r, 0, 2 * M_PI);
        cairo_close_path(cr);
        break;
    }
}

// Paints from back to front: shadow, body, facets, edge shade, rim, inner table, gloss, sparkle.
// The silhouette is built again for nearly every layer because a fill, stroke or clip uses the
// path up. Line width and join stay changed on the context afterwards, so callers set their own
// before stroking.
void drawJewelAt(cairo_t* cr, int colour, double cx, double cy, double r) {
    const Rgb base = jewelColor(colour);
    softShadow(cr, cx, cy + r * 0.82, r * 0.8, r * 0.22, 0.45);

    // body
    cairo_new_path(cr);
    colourShape(cr, colour, cx, cy, r);
    // The path has to survive this fill, because the clip below is made from the same silhouette.
    fillVertical(cr, cy - r, cy + r, lighter(base, 0.3), darker(base, 0.35), 1.0, true);
    cairo_save(cr);
    cairo_clip(cr);
    // facets: alternating light and dark wedges around the centre
    const int wedges = 10;
    // Ten wedges of 36 degrees start at the top: wedge 0 runs from -90 to -54 degrees. Their
    // radius of 1.5 r passes the farthest corner, the triangle's at about 1.29 r, so the clip and
    // not the arc forms the outer edge.
    for (int k = 0; k < wedges; ++k) {
        const double a0 = 2 * M_PI * k / wedges - M_PI / 2;
        const double a1 = 2 * M_PI * (k + 1) / wedges - M_PI / 2;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r * 1.5, a0, a1);
        cairo_close_path(cr);
        // Strength varies with direction so the facets do not look uniform. White wedges stay
        // between 0.02 and 0.18 alpha and dark ones between 0.04 and 0.16; wedge 0, with a0 =
        // -1.57, gets 0.10 + 0.08 * sin(0.43), about 0.13.
        if (k % 2 == 0)
            cairo_set_source_rgba(cr, 1, 1, 1, 0.10 + 0.08 * std::sin(a0 + 2.0) );
        else
            cairo_set_source_rgba(cr, 0, 0, 0, 0.10 + 0.06 * std::cos(a0));
        cairo_fill(cr);
    }
    // lower-right rim shade for depth
    fillRadial(cr, cx - r * 0.3, cy - r * 0.35, r * 0.4, cx, cy, r * 1.15,
               {{0, {0, 0, 0}, 0}, {0.75, {0, 0, 0}, 0.05}, {1, {0, 0, 0}, 0.35}}, Lay::Paint);
    // Lifts the clip before the rim is stroked. The stroke is centred on the silhouette, so with
    // the clip still in force its outer half would be cut away.
    cairo_restore(cr);

    // rim
    cairo_new_path(cr);
    colourShape(cr, colour, cx, cy, r);
    // The floor keeps the rim visible on tiny jewels: at r = 29 the width is about 2, but below r
    // = 17 the 7 % would drop under 1.2. The small stones in the crown of drawDrop depend on it.
    cairo_set_line_width(cr, std::max(1.2, r * 0.07));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, darker(base, 0.6));
    cairo_stroke(cr);

    // table: the inner flat facet, lighter towards the top
    const double tr = r * 0.5;
    // The table is the same silhouette at half size, raised by 4 % of r. Its gradient spans its
    // own height rather than the body's, so it runs through its full range of lightness and stands
    // out from the body behind it.
    const double ty = cy - r * 0.04;
    cairo_new_path(cr);
    colourShape(cr, colour, cx, ty, tr);
    fillVertical(cr, ty - tr, ty + tr, lighter(base, 0.5), base, 0.95, true);
    cairo_set_line_width(cr, std::max(0.8, r * 0.035));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_stroke(cr);

    // gloss and sparkle
    cairo_save(cr);
    // The gloss is an ellipse that could spill over a pointed silhouette such as the rhombus or
    // the triangle, so it is clipped. The sparkle comes after the restore and may reach past the
    // edge.
    clipToShape(cr, colour, cx, cy, r);
    gloss(cr, cx - r * 0.28, cy - r * 0.5, r * 0.42, r * 0.24, 0.75);
    cairo_restore(cr);
    sparkle(cr, cx - r * 0.42, cy - r * 0.42, r * 0.3, 0.95);
}

// A simple mark meant to be read at small sizes: no shadow or facets, and a rim of 16 % of r
// against the 7 % of a full jewel. The fill runs from white to a pale tint, so it stands out even
// on a piece of the same colour.
void emblem(cairo_t* cr, int colour, double cx, double cy, double r) {
    cairo_new_path(cr);
    colourShape(cr, colour, cx, cy, r);
    fillVertical(cr, cy - r, cy + r, hex(0xffffff), lighter(jewelColor(colour), 0.45), 1.0, true);
    cairo_set_line_width(cr, std::max(1.0, r * 0.16));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, darker(jewelColor(colour), 0.55));
    cairo_stroke(cr);
}

// The rocket is built once, lying along the x axis around the origin, and moved and turned by the
// transform, so the vertical form needs no coordinates of its own. The flames are centred on the
// tips with a radius of 0.256 len, so the drawing spans about 1.5 len in total; callers choose len
// with that in mind.
void drawRocketIcon(cairo_t* cr, double cx, double cy, double len, bool vertical) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    if (vertical)
        cairo_rotate(cr, M_PI / 2);
    const double h = len * 0.32;
    // flames at both ends
    for (int s = -1; s <= 1; s += 2) {
        // The flames are painted first, so the body covers their inner halves and only the glow
        // beyond the tips shows.
        cairo_arc(cr, s * len * 0.5, 0, h * 0.8, 0, 2 * M_PI);
        fillRadial(cr, s * len * 0.5, 0, 0, s * len * 0.5, 0, h * 0.8,
                   {{0, {1, 1, 0.7}, 0.9}, {0.5, {1, 0.6, 0.1}, 0.6}, {1, {1, 0.3, 0}, 0}});
    }
    // body: a slim white tube with a red nose at each end
    const double b = h * 0.5;
    cairo_new_path(cr);
    cairo_move_to(cr, -len * 0.5, 0);
    cairo_curve_to(cr, -len * 0.42, -b, -len * 0.3, -b, -len * 0.22, -b);
    cairo_line_to(cr, len * 0.22, -b);
    cairo_curve_to(cr, len * 0.3, -b, len * 0.42, -b, len * 0.5, 0);
    cairo_curve_to(cr, len * 0.42, b, len * 0.3, b, len * 0.22, b);
    cairo_line_to(cr, -len * 0.22, b);
    cairo_curve_to(cr, -len * 0.3, b, -len * 0.42, b, -len * 0.5, 0);
    cairo_close_path(cr);
    fillVertical(cr, -b, b, hex(0xffffff), hex(0xaab6c8), 1.0, true);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    for (int s = -1; s <= 1; s += 2) {
        cairo_rectangle(cr, s > 0 ? len * 0.24 : -len * 0.5, -b, len * 0.26, b * 2);
        fillVertical(cr, -b, b, hex(0xff6b5e), hex(0xb71c1c));
    }
    cairo_rectangle(cr, -len * 0.04, -b, len * 0.08, b * 2);
    setColor(cr, hex(0xffc107));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, std::max(0.8, len * 0.045));
    setColor(cr, hex(0x233047));
    cairo_stroke(cr);
    // fins at the middle
    for (int s = -1; s <= 1; s += 2) {
        // With s = -1 and s = 1 the same trapezoid is laid above and below the tube, from its edge
        // at b out to 2 b. Both go into one path, so a single fill and a single stroke finish
        // them.
        cairo_move_to(cr, -len * 0.14, s * b);
        cairo_line_to(cr, -len * 0.06, s * b * 2.0);
        cairo_line_to(cr, len * 0.06, s * b * 2.0);
        cairo_line_to(cr, len * 0.14, s * b);
        cairo_close_path(cr);
    }
    setColor(cr, hex(0xe53935));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x233047));
    cairo_set_line_width(cr, std::max(0.6, len * 0.035));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// r is the scale of the icon, not the ball's radius, which is 0.82 r. Fuse and spark stick out to
// the upper right, with the spark centred at 1.05 r across and 1.2 r up, so callers shift the
// centre left and down to balance the picture.
void drawBombIcon(cairo_t* cr, double cx, double cy, double r) {
    // fuse
    cairo_move_to(cr, cx + r * 0.45, cy - r * 0.7);
    // The fuse goes down before the ball and the cap. It starts at (0.45, -0.7) in units of r,
    // inside the cap's area of 0.18..0.68 by -0.92..-0.58, so its lower end is hidden.
    cairo_curve_to(cr, cx + r * 0.7, cy - r * 1.1, cx + r * 0.95, cy - r * 0.95, cx + r * 1.05, cy - r * 1.2);
    cairo_set_line_width(cr, std::max(1.0, r * 0.14));
    setColor(cr, hex(0x8d6e63));
    cairo_stroke(cr);
    // ball
    cairo_arc(cr, cx, cy, r * 0.82, 0, 2 * M_PI);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r * 0.9,
               {{0, hex(0x8a94a6)}, {0.35, hex(0x3a4150)}, {1, hex(0x0d1016)}});
    cairo_arc(cr, cx, cy, r * 0.82, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.85, 0.9, 1, 0.85);
    cairo_set_line_width(cr, std::max(0.8, r * 0.1));
    cairo_stroke(cr);
    // cap
    roundedRect(cr, cx + r * 0.18, cy - r * 0.92, r * 0.5, r * 0.34, r * 0.08);
    setColor(cr, hex(0x5d6676));
    cairo_fill(cr);
    // spark
    starPath(cr, cx + r * 1.05, cy - r * 1.2, r * 0.5, r * 0.18, 6, 0);
    // The gradient's outer radius equals the star's outer radius, so the spark has faded to
    // nothing at its tips.
    fillRadial(cr, cx + r * 1.05, cy - r * 1.2, 0, cx + r * 1.05, cy - r * 1.2, r * 0.5,
               {{0, {1, 1, 0.8}, 1}, {0.4, {1, 0.75, 0.1}, 0.9}, {1, {1, 0.3, 0}, 0}});
    gloss(cr, cx - r * 0.3, cy - r * 0.35, r * 0.28, r * 0.18, 0.6);
}

// Three rhombic faces share the centre point `mid`, and each is filled with nine separate
// stickers. Nothing is painted between the stickers, so the background shows through the gaps;
// only the outer hexagon gets a line.
void drawCubeIcon(cairo_t* cr, double cx, double cy, double r, int colour) {
    // an isometric cube with a 3 x 3 grid on each face
    const double s = r * 0.95;
    // 0.87 and 0.5 approximate the cosine and sine of 30 degrees, so the cube's edges all come out
    // about s long and the six outer corners form a regular hexagon.
    const Pt top{cx, cy - s}, right{cx + s * 0.87, cy - s * 0.5}, left{cx - s * 0.87, cy - s * 0.5};
    const Pt mid{cx, cy}, bl{cx - s * 0.87, cy + s * 0.5}, br{cx + s * 0.87, cy + s * 0.5};
    const Pt bot{cx, cy + s};
    static const unsigned rainbow[9] = {0xe8322e, 0xff8a1c, 0xffd21f, 0x3dbb4a, 0x2f86ec,
                                        0xa24be0, 0xe8322e, 0xffd21f, 0x2f86ec};
    // A face is an origin and two edge vectors, so its fourth corner is o + u + v. For the top
    // face that is left + (top - left) + (mid - left), which is `right`. The shade darkens the
    // stickers face by face: top untouched, left 0.18, right 0.35.
    struct FaceDef {
        Pt o, u, v;
        double shade;
    };
    const FaceDef faces[3] = {
        {left, {top.x - left.x, top.y - left.y}, {mid.x - left.x, mid.y - left.y}, 0.0},
        {left, {mid.x - left.x, mid.y - left.y}, {bl.x - left.x, bl.y - left.y}, 0.18},
        {mid, {right.x - mid.x, right.y - mid.y}, {bot.x - mid.x, bot.y - mid.y}, 0.35},
    };
    (void)br;
    for (int f = 0; f < 3; ++f) {
        const FaceDef& fd = faces[f];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Maps face coordinates from 0 to 1 along both edges to a point on the slanted
                // face, so the grid below can be laid out as if the face were a flat square.
                auto at = [&](double a, double b) {
                    return Pt{fd.o.x + fd.u.x * a + fd.v.x * b, fd.o.y + fd.u.y * a + fd.v.y * b};
                };
                const double g = 0.06;
                // Each side of a sticker is drawn in by 0.02 of the face: the first runs from 0.02
                // to 0.313 and the next begins at 0.353, leaving a gap of 0.04.
                Pt p0 = at(i / 3.0 + g / 3, j / 3.0 + g / 3), p1 = at((i + 1) / 3.0 - g / 3, j / 3.0 + g / 3);
                Pt p2 = at((i + 1) / 3.0 - g / 3, (j + 1) / 3.0 - g / 3), p3 = at(i / 3.0 + g / 3, (j + 1) / 3.0 - g / 3);
                roundedPolygon(cr, {p0, p1, p2, p3}, r * 0.05);
                // The rainbow steps through its nine entries and starts two further on for each
                // face: i = 2, j = 2 on face 1 gives 10 % 9 = 1. A coloured cube uses three tints
                // of its colour, 0, 0.18 or 0.36 lighter, and neighbouring stickers on a face
                // always differ because i + j changes by one.
                Rgb c = colour == 0 ? hex(rainbow[(i * 3 + j + f * 2) % 9]) : lighter(jewelColor(colour), ((i + j + f) % 3) * 0.18);
                setColor(cr, darker(c, fd.shade));
                cairo_fill(cr);
            }
    }
    // dark outline of the whole cube
    roundedPolygon(cr, {top, right, br, bot, bl, left}, r * 0.06);
    cairo_set_line_width(cr, std::max(0.8, r * 0.08));
    setColor(cr, hex(0x1b1f2a));
    cairo_stroke(cr);
}

// Lets a sheet have a named frame that is fully transparent. On a trimmed sheet such a frame is
// stored as a single pixel.
void drawNothing(cairo_t*, double, double, int) {}

// On a 66 x 66 frame the centre is (33, 32) and r is 29.04, so the silhouette ends near y = 61.
// The lift of one pixel leaves room for the shadow below and does not scale with the frame.
void drawJewel(cairo_t* cr, double w, double h, int colour) {
    drawJewelAt(cr, colour, w / 2, h / 2 - 1, std::min(w, h) * 0.44);
}

namespace {

// The mark in the middle of a jewel that tells what a tap on its group would make: a dark disc
// for contrast on any colour, the special drawn large over it.
void markBackdrop(cairo_t* cr, double cx, double cy, double r) {
    // Alpha falls to zero at the edge, so the disc has no visible border on the jewel. The stop at
    // 0.8 counts between the two radii, so it lies at 0.3 r + 0.8 * 0.7 r = 0.86 r and the fade
    // takes place in the last 14 %.
    const Rgb ink{0.05, 0.05, 0.12};
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillRadial(cr, cx, cy, r * 0.3, cx, cy, r, {{0, ink, 0.55}, {0.8, ink, 0.45}, {1, ink, 0}});
}

}  // namespace

// The mark is measured from the same frame size as the jewel: at 66 pixels r is 14.5, the
// backdrop's radius 16 and the rocket's body 33 long. The order matters, since the backdrop must
// lie over the jewel and under the icon.
void drawJewelRocket(cairo_t* cr, double w, double h, int colour) {
    drawJewel(cr, w, h, colour);
    const double r = std::min(w, h) * 0.22;
    markBackdrop(cr, w / 2, h / 2 + 1, r * 1.1);
    drawRocketIcon(cr, w / 2, h / 2 + 1, r * 2.3, false);
}

void drawJewelBomb(cairo_t* cr, double w, double h, int colour) {
    drawJewel(cr, w, h, colour);
    const double r = std::min(w, h) * 0.22;
    markBackdrop(cr, w / 2, h / 2 + 1, r * 1.1);
    // The bomb is shrunk to 0.78 r and moved left and down, so that ball, fuse and spark together
    // look centred on the disc.
    drawBombIcon(cr, w / 2 - r * 0.15, h / 2 + r * 0.25, r * 0.78);
}

void drawJewelCube(cairo_t* cr, double w, double h, int colour) {
    drawJewel(cr, w, h, colour);
    const double r = std::min(w, h) * 0.22;
    markBackdrop(cr, w / 2, h / 2 + 1, r * 1.1);
    // Colour 0 picks the rainbow cube, whatever the colour of the jewel beneath.
    drawCubeIcon(cr, w / 2, h / 2 + 1, r * 0.85, 0);
}

void drawColourCube(cairo_t* cr, double w, double h, int colour) {
    const double r = std::min(w, h) * 0.44;
    const double cx = w / 2, cy = h / 2;
    // rainbow halo so the special piece stands out
    fillRadial(cr, cx, cy, r * 0.5, cx, cy, r * 1.12, {{0, {1, 1, 1}, 0.5}, {1, {1, 1, 1}, 0}}, Lay::Paint);
    // The cube's scale decides where the emblem goes. Its edge is 0.95 * 0.98 r = 0.931 r, so the
    // middle of the right front face lies about 0.405 r right of and 0.233 r below the centre, and
    // the emblem sits almost exactly there.
    drawCubeIcon(cr, cx, cy, r * 0.98, colour);
    // the colour's shape on the cube's front
    emblem(cr, colour, cx + r * 0.42, cy + r * 0.24, r * 0.3);
    gloss(cr, cx - r * 0.2, cy - r * 0.55, r * 0.35, r * 0.15, 0.6);
}

// Coordinates are on a grid of 66 units that s scales to the frame: at 132 pixels s is 2 and the
// neck's top at 8 units lands on pixel 16. The emblem and outline follow the liquid so that
// neither is covered by it.
void drawBeaker(cairo_t* cr, double w, double h, int colour) {
    const double cx = w / 2;
    const double s = std::min(w, h) / 66.0;
    const Rgb c = jewelColor(colour);
    softShadow(cr, cx, h - 6 * s, 24 * s, 5 * s, 0.4);
    // Rebuilt for the glass fill, the liquid's clip and the final outline, because the first two
    // use the path up and all three must match exactly.
    auto flask = [&]() {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 8 * s, 8 * s);
        cairo_line_to(cr, cx - 8 * s, 24 * s);
        cairo_line_to(cr, cx - 25 * s, 54 * s);
        cairo_curve_to(cr, cx - 27 * s, 59 * s, cx - 24 * s, 61 * s, cx - 20 * s, 61 * s);
        cairo_line_to(cr, cx + 20 * s, 61 * s);
        cairo_curve_to(cr, cx + 24 * s, 61 * s, cx + 27 * s, 59 * s, cx + 25 * s, 54 * s);
        cairo_line_to(cr, cx + 8 * s, 24 * s);
        cairo_line_to(cr, cx + 8 * s, 8 * s);
        cairo_close_path(cr);
    };
    flask();
    cairo_set_source_rgba(cr, 0.85, 0.95, 1.0, 0.45);
    cairo_fill(cr);
    // liquid
    cairo_save(cr);
    flask();
    cairo_clip(cr);
    // The rectangle is wider and taller than needed; the clip cuts it to the flask, so its top at
    // 32 units is the liquid's level and the only number to change for a fuller or emptier beaker.
    cairo_rectangle(cr, 0, 32 * s, w, h);
    fillVertical(cr, 32 * s, 61 * s, lighter(c, 0.25), darker(c, 0.3));
    cairo_restore(cr);
    emblem(cr, colour, cx, 47 * s, 10 * s);
    // glass rim and gloss
    flask();
    cairo_set_line_width(cr, 2.2 * s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, hex(0x23364d));
    cairo_stroke(cr);
    // The streak follows the inside of the neck and then runs parallel to the left wall: both drop
    // about 1.77 units for each unit they move sideways.
    cairo_move_to(cr, cx - 4 * s, 14 * s);
    cairo_line_to(cr, cx - 4 * s, 25 * s);
    cairo_line_to(cr, cx - 17 * s, 48 * s);
    cairo_set_line_width(cr, 2.5 * s);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_stroke(cr);
    // cork
    roundedRect(cr, cx - 10 * s, 3 * s, 20 * s, 8 * s, 2.5 * s);
    fillVertical(cr, 3 * s, 11 * s, hex(0xd7a36b), hex(0x8d5a2b), 1.0, true);
    setColor(cr, hex(0x4e2e12));
    cairo_set_line_width(cr, 1.4 * s);
    cairo_stroke(cr);
}

// The jewel is moved down 3 units to make room for the cap: on a 66-pixel frame its top is near y
// = 10, while the cap fills 2.5 to 8.5. The display is painted last, over the lower part of the
// jewel.
void drawTimeBomb(cairo_t* cr, double w, double h, int colour) {
    const double s = std::min(w, h) / 66.0;
    const double cx = w / 2, cy = h / 2 + 3 * s;
    drawJewelAt(cr, colour, cx, cy, 26 * s);
    // fuse and cap on top
    roundedRect(cr, cx - 6 * s, 2.5 * s, 12 * s, 6 * s, 2 * s);
    fillVertical(cr, 2.5 * s, 8.5 * s, hex(0xcfd8dc), hex(0x607d8b));
    cairo_move_to(cr, cx + 3 * s, 3 * s);
    cairo_curve_to(cr, cx + 8 * s, -1 * s, cx + 12 * s, 3 * s, cx + 15 * s, 1 * s);
    cairo_set_line_width(cr, 2 * s);
    setColor(cr, hex(0x6d4c41));
    cairo_stroke(cr);
    sparkle(cr, cx + 15 * s, 2 * s, 6 * s, 1.0);
    // the display where the game writes the moves left in black: its label hangs from 40 % of
    // the height, so the digits sit in the lower fifth, a little left of the centre
    const double dw = 32 * s, dh = 19 * s, dx = w * 0.455, dy = h * 0.8;
    roundedRect(cr, dx - dw / 2, dy - dh / 2, dw, dh, 6 * s);
    // On a 66-pixel frame the plate covers about x 14 to 46 and y 43 to 62. Its position is a
    // fraction of the frame and not tied to the jewel's centre, so moving the jewel leaves the
    // place for the digits alone.
    fillVertical(cr, dy - dh / 2, dy + dh / 2, hex(0xffffff), hex(0xdfe6ee), 0.97, true);
    cairo_set_line_width(cr, 2 * s);
    setColor(cr, darker(jewelColor(colour), 0.6));
    cairo_stroke(cr);
}

// Spout and handle are painted before the body, which covers the ends where they join it; the lid
// then covers the body's top and the knob stands on the lid. A different order would show the
// joints.
void drawKettle(cairo_t* cr, double w, double h, int colour) {
    const double s = std::min(w, h) / 66.0;
    const double cx = w / 2;
    const Rgb c = jewelColor(colour);
    softShadow(cr, cx, 58 * s, 24 * s, 5 * s, 0.4);
    // spout
    cairo_move_to(cr, cx + 14 * s, 40 * s);
    cairo_curve_to(cr, cx + 22 * s, 36 * s, cx + 24 * s, 26 * s, cx + 31 * s, 22 * s);
    cairo_line_to(cr, cx + 31 * s, 27 * s);
    cairo_curve_to(cr, cx + 28 * s, 31 * s, cx + 26 * s, 44 * s, cx + 16 * s, 50 * s);
    cairo_close_path(cr);
    fillVertical(cr, 22 * s, 50 * s, lighter(c, 0.2), darker(c, 0.35), 1.0, true);
    setColor(cr, darker(c, 0.6));
    cairo_set_line_width(cr, 1.6 * s);
    cairo_stroke(cr);
    // handle
    cairo_arc(cr, cx - 21 * s, 40 * s, 9 * s, M_PI * 0.5, M_PI * 1.5);
    // The arc runs from 90 to 270 degrees by way of 180, which is the left half of the circle. It
    // is open and only stroked, and its two ends run in behind the body.
    cairo_set_line_width(cr, 4.5 * s);
    setColor(cr, darker(c, 0.45));
    cairo_stroke(cr);
    // body
    ellipse(cr, cx, 42 * s, 22 * s, 17 * s);
    fillRadial(cr, cx - 8 * s, 34 * s, 2 * s, cx, 42 * s, 24 * s, {{0, lighter(c, 0.55)}, {0.5, c}, {1, darker(c, 0.4)}},
               Lay::FillPreserve);
    setColor(cr, darker(c, 0.6));
    cairo_set_line_width(cr, 1.8 * s);
    cairo_stroke(cr);
    // lid and knob
    ellipse(cr, cx, 26 * s, 13 * s, 5 * s);
    fillVertical(cr, 21 * s, 31 * s, lighter(c, 0.4), darker(c, 0.2), 1.0, true);
    setColor(cr, darker(c, 0.6));
    cairo_set_line_width(cr, 1.4 * s);
    cairo_stroke(cr);
    cairo_arc(cr, cx, 19 * s, 4 * s, 0, 2 * M_PI);
    fillVertical(cr, 15 * s, 23 * s, hex(0xfff3c4), hex(0xc9a227));
    emblem(cr, colour, cx, 44 * s, 9 * s);
    gloss(cr, cx - 9 * s, 34 * s, 7 * s, 4 * s, 0.7);
}

void drawColourBlock(cairo_t* cr, double w, double h, int colour) {
    const double s = std::min(w, h) / 66.0;
    // The block's colour is dulled with grey, while the shape in the middle takes the pure jewel
    // colour. That contrast makes the block read as stone and still tells which colour it belongs
    // to.
    const Rgb c = mix(jewelColor(colour), hex(0x8d8d8d), 0.35);
    const double x = 4 * s, y = 4 * s, bw = w - 8 * s, bh = h - 8 * s;
    roundedRect(cr, x, y + 2 * s, bw, bh, 8 * s);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_fill(cr);
    roundedRect(cr, x, y, bw, bh, 8 * s);
    fillVertical(cr, y, y + bh, lighter(c, 0.3), darker(c, 0.35), 1.0, true);
    setColor(cr, darker(c, 0.65));
    cairo_set_line_width(cr, 2 * s);
    cairo_stroke(cr);
    // bevel
    roundedRect(cr, x + 5 * s, y + 5 * s, bw - 10 * s, bh - 10 * s, 5 * s);
    // This gradient goes from dark to light, the reverse of the block's own, so the inner square
    // looks sunk into the face instead of raised.
    fillVertical(cr, y + 5 * s, y + bh - 5 * s, darker(c, 0.1), lighter(c, 0.12));
    // stone speckles, fixed so the image never changes between runs
    static const double dots[][3] = {{0.2, 0.25, 1.2}, {0.7, 0.2, 1.0}, {0.8, 0.75, 1.4},
                                     {0.25, 0.8, 1.0}, {0.55, 0.55, 0.8}, {0.15, 0.55, 0.9}};
    // Positions are fractions of the block's width and height and the third number is a radius in
    // grid units, so the speckles keep their places at any frame size.
    for (const auto& d : dots) {
        cairo_arc(cr, x + bw * d[0], y + bh * d[1], d[2] * s, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_fill(cr);
    }
    // the colour's shape engraved in the middle
    cairo_new_path(cr);
    // A pale copy one unit lower is covered by the coloured shape except for a thin sliver along
    // its lower edges, which looks like light caught in an engraving. The two calls need the same
    // size, or the sliver becomes an outline.
    colourShape(cr, colour, w / 2, h / 2 + 1 * s, 15 * s);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    cairo_new_path(cr);
    colourShape(cr, colour, w / 2, h / 2, 15 * s);
    fillVertical(cr, h / 2 - 15 * s, h / 2 + 15 * s, darker(jewelColor(colour), 0.45), jewelColor(colour));
    gloss(cr, w * 0.32, h * 0.2, 12 * s, 4 * s, 0.35);
}

void drawIdleJewel(cairo_t* cr, double w, double h, int colour) {
    // a jewel set in a golden ring
    const double r = std::min(w, h) * 0.44;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    // cairo_set_source takes its own reference to the pattern, so the one created here still has
    // to be released with cairo_pattern_destroy once the fill is done.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, h / 2 - r, 0, h / 2 + r);
    addStop(p, 0, hex(0xfff1a8));
    addStop(p, 0.5, hex(0xd4a017));
    addStop(p, 1, hex(0x8a6200));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The ring is what remains of the golden disc outside this dark one. At 66 pixels the radii
    // are 29 for the gold, 25 for the dark disc and 22.7 for the jewel, which leaves a narrow dark
    // groove round the stone.
    cairo_arc(cr, w / 2, h / 2, r * 0.86, 0, 2 * M_PI);
    setColor(cr, hex(0x3b2a05));
    cairo_fill(cr);
    drawJewelAt(cr, colour, w / 2, h / 2, r * 0.78);
}

void drawChameleon(cairo_t* cr, double w, double h, int colour) {
    const double r = std::min(w, h) * 0.44;
    const double cx = w / 2, cy = h / 2 - 1;
    // a ring of every colour: this piece changes colour every turn
    for (int k = 0; k < 12; ++k) {
        // Twelve segments start 30 degrees apart and span 24. The round caps add roughly 3.4
        // degrees at either end, which closes the gaps between them. Colours go round 1 to 6
        // twice, so segments facing each other match: k = 0 and k = 6 are both colour 1.
        const double a0 = k * M_PI / 6, a1 = a0 + M_PI / 6 * 0.8;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r * 1.02, a0, a1);
        setColor(cr, jewelColor(k % 6 + 1));
        cairo_set_line_width(cr, r * 0.12);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // The cap style stays on the context after a stroke, so it is put back to cairo's default
    // before the jewel and the eye are drawn.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // The jewel is scaled to 0.82 r so that it stays inside the ring, whose inner edge is at 0.96
    // r.
    drawJewelAt(cr, colour, cx, cy + r * 0.04, r * 0.82);
    // one curious eye
    const double ex = cx + r * 0.38, ey = cy - r * 0.38;
    cairo_arc(cr, ex, ey, r * 0.24, 0, 2 * M_PI);
    setColor(cr, hex(0xffffff));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x1b1f2a));
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
    // The pupil is shifted right and down inside the white to give the eye a direction, and the
    // small glint lies up and left within the pupil.
    cairo_arc(cr, ex + r * 0.05, ey + r * 0.03, r * 0.11, 0, 2 * M_PI);
    setColor(cr, hex(0x1b1f2a));
    cairo_fill(cr);
    cairo_arc(cr, ex + r * 0.02, ey - r * 0.02, r * 0.04, 0, 2 * M_PI);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
}

// Strength runs from 1 to 5 and must stay in that range, since it indexes the colour tables
// directly; entry 0 only fills the gap so that no subtraction is needed. Levels 1 and 2 are wood,
// 3 to 5 stone and iron, and the pips at the bottom repeat the number.
void drawBlock(cairo_t* cr, double w, double h, int strength) {
    const double s = std::min(w, h) / 66.0;
    static const unsigned tops[6] = {0, 0xd9a86c, 0xb07a43, 0x9aa3ad, 0x6f7b88, 0x4b5866};
    static const unsigned bottoms[6] = {0, 0x9c6b33, 0x6f4520, 0x5d6670, 0x3f4954, 0x232d38};
    const Rgb top = hex(tops[strength]), bottom = hex(bottoms[strength]);
    const double x = 3 * s, y = 3 * s, bw = w - 6 * s, bh = h - 6 * s;
    roundedRect(cr, x, y + 2 * s, bw, bh, 7 * s);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_fill(cr);
    roundedRect(cr, x, y, bw, bh, 7 * s);
    fillVertical(cr, y, y + bh, top, bottom, 1.0, true);
    setColor(cr, darker(bottom, 0.5));
    cairo_set_line_width(cr, 2 * s);
    cairo_stroke(cr);
    if (strength <= 2) {
        // wooden planks
        for (int k = 1; k < 3; ++k) {
            // Two seams divide the block into three planks: on a 66-pixel frame the block is 60
            // high from y = 3, so they lie at 23 and 43.
            cairo_move_to(cr, x + 3 * s, y + bh * k / 3.0);
            cairo_line_to(cr, x + bw - 3 * s, y + bh * k / 3.0);
        }
        cairo_set_source_rgba(cr, 0.25, 0.12, 0.02, 0.55);
        cairo_set_line_width(cr, 1.5 * s);
        cairo_stroke(cr);
        if (strength == 2) {
            // The stronger wooden block gets a crossed brace, laid over the seams. Both diagonals
            // are in one path, so the half-clear brown is not doubled where they cross.
            cairo_move_to(cr, x + 6 * s, y + 6 * s);
            cairo_line_to(cr, x + bw - 6 * s, y + bh - 6 * s);
            cairo_move_to(cr, x + bw - 6 * s, y + 6 * s);
            cairo_line_to(cr, x + 6 * s, y + bh - 6 * s);
            cairo_set_line_width(cr, 4 * s);
            cairo_set_source_rgba(cr, 0.3, 0.16, 0.05, 0.8);
            cairo_stroke(cr);
        }
    } else {
        // stone and iron: bands and rivets, more for the stronger blocks
        roundedRect(cr, x + 5 * s, y + 5 * s, bw - 10 * s, bh - 10 * s, 4 * s);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
        cairo_fill(cr);
        // The bands add up: strength 3 has none, 4 the horizontal one, and 5 also a vertical one
        // painted over it. Both keep to the middle 16 % of the block, clear of the rivets at 16 %
        // and 84 %.
        if (strength >= 4) {
            cairo_rectangle(cr, x, y + bh * 0.42, bw, bh * 0.16);
            fillVertical(cr, y + bh * 0.42, y + bh * 0.58, hex(0xc8d0d8), hex(0x59626d));
        }
        if (strength == 5) {
            cairo_rectangle(cr, x + bw * 0.42, y, bw * 0.16, bh);
            fillVertical(cr, y, y + bh, hex(0xc8d0d8), hex(0x59626d));
        }
        const double rv[4][2] = {{0.16, 0.16}, {0.84, 0.16}, {0.84, 0.84}, {0.16, 0.84}};
        for (const auto& p : rv) {
            cairo_arc(cr, x + bw * p[0], y + bh * p[1], 2.6 * s, 0, 2 * M_PI);
            fillVertical(cr, y + bh * p[1] - 3 * s, y + bh * p[1] + 3 * s, hex(0xeeeeee), hex(0x555555));
        }
    }
    // pips on a dark plate along the lower edge: one per hit still needed
    const double pr = 3.2 * s, step = pr * 2.7;
    // The row is centred by its total width. At scale 1 a pip has radius 3.2 and a step of 8.64,
    // so strength 5 takes 43.2: on a 66-pixel frame the first pip is at 15.72 and the last at
    // 50.28. With strength 1 the single pip falls on 33.
    const double total = strength * step;
    roundedRect(cr, w / 2 - total / 2 - pr * 0.6, h * 0.74 - pr * 1.5, total + pr * 1.2, pr * 3, pr * 1.5);
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.02, 0.6);
    cairo_fill(cr);
    for (int k = 0; k < strength; ++k) {
        const double px = w / 2 - total / 2 + step / 2 + k * step, py = h * 0.74;
        cairo_arc(cr, px, py, pr, 0, 2 * M_PI);
        fillAndOutline(cr, radial3(px - pr * 0.3, py - pr * 0.3, 0, px, py, pr, hex(0xffffff), 0.5, hex(0xffe082), hex(0xffa000)),
                       hex(0x2b1a08), 1.0 * s);
    }
    gloss(cr, w * 0.32, h * 0.18, 14 * s, 4 * s, 0.3);
}

namespace {

// The gem is 2 r wide at its girdle, 0.2 r above the centre, with a flat top at 0.55 r above and
// its point a full r below. Since it reaches further down than up, callers that need room
// underneath must raise or shrink it. The tint is the colour at the point, and the top is much
// lighter.
void diamondGem(cairo_t* cr, double cx, double cy, double r, Rgb tint) {
    const Pt t1{cx - r * 0.55, cy - r * 0.55}, t2{cx + r * 0.55, cy - r * 0.55};
    const Pt l{cx - r, cy - r * 0.2}, rr{cx + r, cy - r * 0.2}, b{cx, cy + r};
    cairo_move_to(cr, t1.x, t1.y);
    cairo_line_to(cr, t2.x, t2.y);
    cairo_line_to(cr, rr.x, rr.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, l.x, l.y);
    cairo_close_path(cr);
    fillVertical(cr, cy - r, cy + r, lighter(tint, 0.7), tint, 1.0, true);
    cairo_set_line_width(cr, r * 0.07);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, darker(tint, 0.6));
    cairo_stroke(cr);
    // facet lines
    cairo_move_to(cr, l.x, l.y);
    cairo_line_to(cr, rr.x, rr.y);
    // The facets run from the top corners to the girdle, down to the point and back up, followed
    // by a small roof in the middle. They form one path with a single stroke, so the translucent
    // white does not grow brighter where lines meet.
    cairo_move_to(cr, t1.x, t1.y);
    cairo_line_to(cr, cx - r * 0.25, l.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, cx + r * 0.25, l.y);
    cairo_line_to(cr, t2.x, t2.y);
    cairo_move_to(cr, cx - r * 0.25, l.y);
    cairo_line_to(cr, cx, t1.y);
    cairo_line_to(cr, cx + r * 0.25, l.y);
    cairo_set_line_width(cr, r * 0.04);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_stroke(cr);
    sparkle(cr, cx - r * 0.4, cy - r * 0.45, r * 0.45, 1.0);
}

// A cradle of rock round the gem's lower half; `depth` 0..1 is how far it climbs (the rough diamond
// sits deeper). The rock is cool grey-blue with gem chips and a lit rim, so a covered diamond still
// reads as a diamond, not as a stone.
void rock(cairo_t* cr, double cx, double cy, double r, double depth) {
    // Both heights count downwards. At depth 0 the inner edge lies 0.3 r below the centre and the
    // side horns start at 0.15 r below; at depth 1 the edge rises to 0.05 r above the centre and
    // the horns to 0.55 r above, so the sides climb more than the middle.
    const double top = cy + r * (0.3 - 0.35 * depth), horn = top - r * (0.15 + 0.35 * depth);
    const std::vector<Pt> outline = {{cx - r, cy + r * 0.9},       {cx - r * 1.02, horn},          {cx - r * 0.7, top - r * 0.05},
                                     {cx - r * 0.25, top + r * 0.12}, {cx + r * 0.3, top + r * 0.08}, {cx + r * 0.72, top - r * 0.08},
                                     {cx + r * 1.02, horn - r * 0.05}, {cx + r, cy + r * 0.9}};
    roundedPolygon(cr, outline, r * 0.18);
    fillVertical(cr, horn, cy + r, hex(0x9aa7b8), hex(0x475266), 1.0, true);
    setColor(cr, hex(0x232a38));
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
    // gem chips caught in the rock
    const Pt chips[] = {{cx - r * 0.62, cy + r * 0.55}, {cx + r * 0.5, cy + r * 0.62}, {cx - r * 0.05, cy + r * 0.75}};
    // The deeper rock shows all three chips, the shallower one the first two. The third is
    // smaller, with a half-size of 0.12 r against 0.16 r.
    for (int k = 0; k < (depth > 0.5 ? 3 : 2); ++k) {
        const double q = r * (k == 2 ? 0.12 : 0.16);
        const Pt c = chips[k];
        cairo_move_to(cr, c.x, c.y - q);
        cairo_line_to(cr, c.x + q, c.y);
        cairo_line_to(cr, c.x, c.y + q);
        cairo_line_to(cr, c.x - q, c.y);
        cairo_close_path(cr);
        fillVertical(cr, c.y - q, c.y + q, hex(0xd6f4ff), hex(0x3fb6f0), 1.0, true);
        setColor(cr, hex(0x1d5f86));
        cairo_set_line_width(cr, r * 0.025);
        cairo_stroke(cr);
    }
    // the lit rim where the rock meets the gem
    cairo_move_to(cr, cx - r * 0.7, top - r * 0.05);
    // These are the four inner points of the outline above, written out again. If one changes
    // there it has to change here too, or the light line leaves the edge of the rock.
    cairo_line_to(cr, cx - r * 0.25, top + r * 0.12);
    cairo_line_to(cr, cx + r * 0.3, top + r * 0.08);
    cairo_line_to(cr, cx + r * 0.72, top - r * 0.08);
    cairo_set_line_width(cr, r * 0.05);
    cairo_set_source_rgba(cr, 0.85, 0.95, 1.0, 0.55);
    cairo_stroke(cr);
}

}  // namespace

// State 0 is the cut diamond; states 1 and 2 the same gem with rock round it, deeper on state 2, and
// the gem kept large and bright on both so that the target's diamond icon is plain to see in it.
void drawDiamond(cairo_t* cr, double w, double h, int state) {
    const double r = std::min(w, h) * 0.42;
    softShadow(cr, w / 2, h / 2 + r * 0.9, r * 0.8, r * 0.2, 0.4);
    // Under rock the gem is 10 % smaller and raised by 0.18 r, which puts its point 0.72 r below
    // the centre, above the rock's bottom edge at 0.9 r. The rock is painted after it and hides
    // the lower part. A state other than 0, 1 or 2 gives the smaller gem without rock.
    diamondGem(cr, w / 2, h / 2 - (state == 0 ? 0 : r * 0.18), state == 0 ? r : r * 0.9, hex(0x6fd3ff));
    if (state == 1)
        rock(cr, w / 2, h / 2, r, 0.0);
    if (state == 2)
        rock(cr, w / 2, h / 2, r, 1.0);
}

// The glow is painted without a path over the frame and fades out at 1.05 r, so it forms a soft
// disc behind the rocket. Zero lays the rocket flat; any other value turns it upright.
void drawRotor(cairo_t* cr, double w, double h, int vertical) {
    const double r = std::min(w, h) * 0.46;
    fillRadial(cr, w / 2, h / 2, 0, w / 2, h / 2, r * 1.05, {{0, {1, 0.95, 0.6}, 0.55}, {1, {1, 0.6, 0.1}, 0}},
               Lay::Paint);
    drawRocketIcon(cr, w / 2, h / 2, r * 1.55, vertical != 0);
}

void drawBomb(cairo_t* cr, double w, double h, int) {
    const double r = std::min(w, h) * 0.36;
    softShadow(cr, w / 2, h / 2 + r * 1.0, r * 0.9, r * 0.25, 0.45);
    // The icon is moved left by 0.12 r and down by 0.2 r to make up for the fuse and spark at the
    // upper right.
    drawBombIcon(cr, w / 2 - r * 0.12, h / 2 + r * 0.2, r);
}

void drawBubble(cairo_t* cr, double w, double h, int) {
    const double r = std::min(w, h) * 0.46;
    const double cx = w / 2, cy = h / 2;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // The middle is almost clear at 0.05 alpha and the edge dense at 0.8, so a piece drawn beneath
    // the bubble stays visible. The first gradient circle of 0.55 r keeps the central area evenly
    // clear.
    fillRadial(cr, cx, cy, r * 0.55, cx, cy, r,
               {{0, {0.7, 0.9, 1}, 0.05}, {0.8, {0.6, 0.85, 1}, 0.35}, {1, {0.9, 0.97, 1}, 0.8}});
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.85, 0.95, 1, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // rainbow sheen and highlights
    cairo_arc(cr, cx, cy, r * 0.85, M_PI * 0.1, M_PI * 0.6);
    cairo_set_source_rgba(cr, 1, 0.6, 0.9, 0.35);
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    // Angles grow clockwise on screen because y points down: this highlight, from 198 to 261
    // degrees, is at the upper left, while the pink sheen before it, from 18 to 108, lies at the
    // lower right.
    cairo_arc(cr, cx, cy, r * 0.72, M_PI * 1.1, M_PI * 1.45);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, r * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_arc(cr, cx - r * 0.2, cy - r * 0.72, r * 0.06, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
}

void drawWire(cairo_t* cr, double w, double h, int) {
    const double s = std::min(w, h) / 66.0;
    // frame
    roundedRect(cr, 2 * s, 2 * s, w - 4 * s, h - 4 * s, 6 * s);
    cairo_set_line_width(cr, 4 * s);
    setColor(cr, hex(0x37414d));
    // The path is kept and stroked again at half the width, so the light line leaves a dark border
    // one unit wide on either side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2 * s);
    setColor(cr, hex(0xb0bec5));
    cairo_stroke(cr);
    // diagonal wires with a dark core and a light edge
    cairo_save(cr);
    // The wires start and end far outside the frame, so they are clipped to the inside of the
    // border.
    roundedRect(cr, 3 * s, 3 * s, w - 6 * s, h - 6 * s, 5 * s);
    cairo_clip(cr);
    // The dark lines are all laid before any light one. Doing both for one wire at a time would
    // let the dark edge of a later wire cut across the light core of an earlier one at the
    // crossings.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = -4; k <= 4; ++k) {
            const double o = k * 16 * s;
            cairo_move_to(cr, o, 0);
            cairo_line_to(cr, o + w, h);
            cairo_move_to(cr, o + w, 0);
            cairo_line_to(cr, o, h);
        }
        cairo_set_line_width(cr, pass == 0 ? 3.2 * s : 1.4 * s);
        if (pass == 0)
            setColor(cr, hex(0x2b333c), 0.95);
        else
            setColor(cr, hex(0xdfe7ec), 0.95);
        cairo_stroke(cr);
    }
    // knots where wires cross
    for (int i = -4; i <= 4; ++i)
        for (int j = 0; j <= 8; ++j) {
            const double x = w / 2 + i * 8 * s, y = j * 8 * s + ((i % 2 + 2) % 2 ? 0 : 0);
            // Wires cross only where i + j is even, so the other half of the grid is skipped. On a
            // 66-pixel frame x is 33 + 8 i and y is 1 + 8 j: i = 0, j = 4 is the centre (33, 33),
            // a real crossing, while i = 1, j = 4 lies between wires.
            if (((i + j) % 2 + 2) % 2)
                continue;
            cairo_arc(cr, x, y + h / 2 - 32 * s, 2 * s, 0, 2 * M_PI);
            setColor(cr, hex(0xeceff1));
            cairo_fill(cr);
        }
    cairo_restore(cr);
    // corner bolts
    const double b[4][2] = {{7, 7}, {59, 7}, {59, 59}, {7, 59}};
    // The bolts sit 7 units in from the corners of a 66-unit square (59 = 66 - 7). Both axes use
    // the same scale, so these places suit a square frame. They come after the restore and so are
    // not clipped.
    for (const auto& p : b) {
        cairo_arc(cr, p[0] * s, p[1] * s, 3 * s, 0, 2 * M_PI);
        fillVertical(cr, (p[1] - 3) * s, (p[1] + 3) * s, hex(0xffffff), hex(0x607d8b));
    }
}

void drawCircle(cairo_t* cr, double w, double h, int) {
    const double r = std::min(w, h) * 0.42;
    const double cx = w / 2, cy = h / 2;
    softShadow(cr, cx, cy + r * 0.9, r, r * 0.22, 0.4);
    // a golden ring
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
    // The ring is one thick stroke: 0.42 r wide around a radius of 0.78 r, it covers 0.57 r to
    // 0.99 r. The dark outline below uses those same two radii, so a change of width or radius
    // must be carried over to it.
    cairo_set_line_width(cr, r * 0.42);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    addStop(p, 0, hex(0xfff3b0));
    addStop(p, 0.45, hex(0xf2b90c));
    addStop(p, 1, hex(0x8f5d00));
    cairo_set_source(cr, p);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, cx, cy, r * 0.99, 0, 2 * M_PI);
    cairo_arc_negative(cr, cx, cy, r * 0.57, 2 * M_PI, 0);
    cairo_set_line_width(cr, 1.4);
    setColor(cr, hex(0x5c3b00));
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.8, M_PI * 1.1, M_PI * 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, r * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // a small gem set at the top
    drawJewelAt(cr, 3, cx, cy - r * 0.78, r * 0.26);
}

// The slab stays slightly see-through, with alpha between 0.85 and 0.95, so what lies beneath
// still shows faintly. Cracks and highlights come after the fill and the border, in grid units of
// a 66-pixel frame.
void drawIce(cairo_t* cr, double w, double h, int) {
    const double s = std::min(w, h) / 66.0;
    roundedRect(cr, 3 * s, 3 * s, w - 6 * s, h - 6 * s, 9 * s);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.92, 0.98, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.62, 0.84, 0.97, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.35, 0.62, 0.9, 0.9);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_set_line_width(cr, 2 * s);
    cairo_stroke(cr);
    // cracks
    cairo_move_to(cr, 12 * s, 50 * s);
    cairo_line_to(cr, 24 * s, 38 * s);
    cairo_line_to(cr, 22 * s, 28 * s);
    cairo_line_to(cr, 36 * s, 18 * s);
    // The side cracks begin at points the main lines already pass through, (24, 38) and (40, 42),
    // so they branch off without a gap.
    cairo_move_to(cr, 24 * s, 38 * s);
    cairo_line_to(cr, 40 * s, 42 * s);
    cairo_line_to(cr, 52 * s, 56 * s);
    cairo_move_to(cr, 40 * s, 42 * s);
    cairo_line_to(cr, 50 * s, 30 * s);
    cairo_set_source_rgba(cr, 0.15, 0.45, 0.75, 0.6);
    cairo_set_line_width(cr, 1.2 * s);
    cairo_stroke(cr);
    // frosty highlights
    cairo_move_to(cr, 10 * s, 20 * s);
    cairo_line_to(cr, 20 * s, 10 * s);
    cairo_move_to(cr, 10 * s, 28 * s);
    cairo_line_to(cr, 28 * s, 10 * s);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 2.5 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    sparkle(cr, 48 * s, 16 * s, 7 * s, 1.0);
}

// Kinds 1, 2 and 3 are acorn, cherries and bell; any other value draws the crown. The rounded line
// join set before the branches holds for whichever is drawn. Heights count in grid units from the
// top, and x is taken from the frame's centre.
void drawDrop(cairo_t* cr, double w, double h, int kind) {
    const double s = std::min(w, h) / 66.0;
    const double cx = w / 2;
    softShadow(cr, cx, 58 * s, 20 * s, 4.5 * s, 0.45);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (kind == 1) {  // acorn
        ellipse(cr, cx, 40 * s, 15 * s, 17 * s);
        fillVertical(cr, 23 * s, 57 * s, hex(0xe0a15a), hex(0x8a4b14), 1.0, true);
        setColor(cr, hex(0x4a2607));
        cairo_set_line_width(cr, 1.6 * s);
        cairo_stroke(cr);
        // The cap spreads from 19 units left to 19 right, wider than the nut's 15, and is painted
        // after it, so it covers the nut's top and overhangs it on both sides.
        cairo_move_to(cr, cx - 19 * s, 30 * s);
        cairo_curve_to(cr, cx - 19 * s, 14 * s, cx + 19 * s, 14 * s, cx + 19 * s, 30 * s);
        cairo_curve_to(cr, cx + 10 * s, 34 * s, cx - 10 * s, 34 * s, cx - 19 * s, 30 * s);
        cairo_close_path(cr);
        fillVertical(cr, 16 * s, 34 * s, hex(0xa1887f), hex(0x5d4037), 1.0, true);
        setColor(cr, hex(0x3e2723));
        cairo_stroke(cr);
        cairo_move_to(cr, cx, 18 * s);
        cairo_curve_to(cr, cx, 12 * s, cx + 4 * s, 9 * s, cx + 7 * s, 8 * s);
        cairo_set_line_width(cr, 3 * s);
        cairo_stroke(cr);
        gloss(cr, cx - 6 * s, 38 * s, 5 * s, 8 * s, 0.55);
    } else if (kind == 2) {  // cherries
        cairo_move_to(cr, cx - 10 * s, 38 * s);
        cairo_curve_to(cr, cx - 8 * s, 24 * s, cx, 14 * s, cx + 6 * s, 8 * s);
        cairo_move_to(cr, cx + 11 * s, 40 * s);
        cairo_curve_to(cr, cx + 10 * s, 26 * s, cx + 8 * s, 16 * s, cx + 6 * s, 8 * s);
        setColor(cr, hex(0x33691e));
        cairo_set_line_width(cr, 2.4 * s);
        cairo_stroke(cr);
        cairo_move_to(cr, cx + 6 * s, 8 * s);
        cairo_curve_to(cr, cx + 14 * s, 2 * s, cx + 24 * s, 6 * s, cx + 26 * s, 12 * s);
        cairo_curve_to(cr, cx + 18 * s, 15 * s, cx + 10 * s, 13 * s, cx + 6 * s, 8 * s);
        fillVertical(cr, 3 * s, 15 * s, hex(0x9ccc65), hex(0x33691e));
        // The fruits are painted after the stalks and cover their lower ends, which lie 6 units
        // above each fruit's centre, inside its radius of 11. The right cherry hangs two units
        // lower than the left.
        for (int k = 0; k < 2; ++k) {
            const double bx = k ? cx + 11 * s : cx - 10 * s, by = k ? 46 * s : 44 * s;
            cairo_arc(cr, bx, by, 11 * s, 0, 2 * M_PI);
            fillAndOutline(cr, radial3(bx - 4 * s, by - 4 * s, 1 * s, bx, by, 12 * s, hex(0xff8a80), 0.45, hex(0xd50000), hex(0x6d0000)), hex(0x3e0000), 1.4 * s);
            gloss(cr, bx - 4 * s, by - 4 * s, 3.5 * s, 2.5 * s, 0.9);
        }
    } else if (kind == 3) {  // bell
        cairo_move_to(cr, cx - 20 * s, 50 * s);
        cairo_curve_to(cr, cx - 16 * s, 44 * s, cx - 16 * s, 36 * s, cx - 15 * s, 28 * s);
        cairo_curve_to(cr, cx - 14 * s, 14 * s, cx + 14 * s, 14 * s, cx + 15 * s, 28 * s);
        cairo_curve_to(cr, cx + 16 * s, 36 * s, cx + 16 * s, 44 * s, cx + 20 * s, 50 * s);
        cairo_close_path(cr);
        // The gradient runs from left to right instead of downwards, with its lightest stop at 35
        // % of the width, which gives the bell a rounded metal sheen.
        fillAndOutline(cr, linear3(cx - 20 * s, 0, cx + 20 * s, 0, hex(0xb8860b), 0.35, hex(0xfff2a8), hex(0x9c6f00)), hex(0x5a3d00), 1.6 * s);
        cairo_arc(cr, cx, 53 * s, 5 * s, 0, 2 * M_PI);
        fillVertical(cr, 48 * s, 58 * s, hex(0xfff2a8), hex(0x9c6f00));
        cairo_arc(cr, cx, 14 * s, 4 * s, 0, 2 * M_PI);
        setColor(cr, hex(0x5a3d00));
        cairo_set_line_width(cr, 2 * s);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 16 * s, 42 * s);
        cairo_line_to(cr, cx + 16 * s, 42 * s);
        cairo_set_source_rgba(cr, 0.35, 0.24, 0, 0.6);
        cairo_stroke(cr);
    } else {  // crown
        roundedPolygon(cr, {{cx - 22 * s, 50 * s}, {cx - 24 * s, 20 * s}, {cx - 11 * s, 33 * s}, {cx, 14 * s},
                            {cx + 11 * s, 33 * s}, {cx + 24 * s, 20 * s}, {cx + 22 * s, 50 * s}},
                       2 * s);
        fillAndOutline(cr, linear3(0, 14 * s, 0, 50 * s, hex(0xfff59d), 0.6, hex(0xf9a825), hex(0xb26a00)), hex(0x5d3a00), 1.6 * s);
        const double tips[3][2] = {{-24, 20}, {0, 14}, {24, 20}};
        for (const auto& t : tips) {
            // Each ball sits two units above its point of the crown, so it seems to rest on the
            // tip; the offsets match the three peaks of the polygon above and must move with them.
            cairo_arc(cr, cx + t[0] * s, t[1] * s - 2 * s, 3.2 * s, 0, 2 * M_PI);
            fillVertical(cr, t[1] * s - 5 * s, t[1] * s + 1 * s, hex(0xfffde7), hex(0xf9a825));
        }
        drawJewelAt(cr, 1, cx, 42 * s, 5 * s);
        drawJewelAt(cr, 3, cx - 12 * s, 43 * s, 4 * s);
        drawJewelAt(cr, 4, cx + 12 * s, 43 * s, 4 * s);
    }
}

// Measures everything from the width and height it is given and not from the 66-unit grid, so
// drawDish can reuse it at any size by moving the origin.
void drawDishPlate(cairo_t* cr, double w, double h, int) {
    const double cx = w / 2, cy = h / 2;
    ellipse(cr, cx, cy, w * 0.46, h * 0.42);
    fillVertical(cr, 0, h, hex(0xffffff), hex(0xc5d3de), 1.0, true);
    setColor(cr, hex(0x4f6b82));
    cairo_set_line_width(cr, std::max(1.0, w * 0.04));
    cairo_stroke(cr);
    ellipse(cr, cx, cy, w * 0.3, h * 0.26);
    setColor(cr, hex(0x5c9bd1));
    cairo_set_line_width(cr, std::max(1.0, w * 0.05));
    cairo_stroke(cr);
}

void drawDish(cairo_t* cr, double w, double h, int state) {
    const double cx = w / 2, cy = h / 2;
    softShadow(cr, cx, cy + h * 0.36, w * 0.44, h * 0.1, 0.45);
    // the platter
    ellipse(cr, cx, cy + h * 0.12, w * 0.46, h * 0.3);
    fillVertical(cr, cy - h * 0.2, cy + h * 0.45, hex(0xf4e7c5), hex(0xa7834b), 1.0, true);
    setColor(cr, hex(0x5b4120));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    ellipse(cr, cx, cy + h * 0.1, w * 0.36, h * 0.22);
    setColor(cr, hex(0xc9a86a));
    cairo_fill(cr);
    // a stack of plates (fewer on the worn dish)
    const int plates = state == 0 ? 5 : state == 1 ? 2 : 0;  // 2: the bare platter under the plate sprites
    for (int k = 0; k < plates; ++k) {
        cairo_save(cr);
        // Plates are painted from the bottom up, each 7 % of the height above the last, so a
        // higher one overlaps the one below. With h = 100 state 0 puts them at y 38, 31, 24, 17
        // and 10; state 1 starts 10 % lower, at 48 and 41. The box is 0.64 w wide and starts at
        // 0.18 w, so it is centred.
        cairo_translate(cr, w * 0.18, cy - h * 0.12 - k * h * 0.07 + (state ? h * 0.1 : 0));
        drawDishPlate(cr, w * 0.64, h * 0.3, 0);
        cairo_restore(cr);
    }
    if (state == 1) {
        // The worn dish also gets a jagged crack down the right side of the platter, on the rim
        // that the plates leave uncovered.
        cairo_move_to(cr, cx + w * 0.3, cy + h * 0.05);
        cairo_line_to(cr, cx + w * 0.22, cy + h * 0.15);
        cairo_line_to(cr, cx + w * 0.27, cy + h * 0.22);
        cairo_line_to(cr, cx + w * 0.2, cy + h * 0.32);
        cairo_set_source_rgba(cr, 0.25, 0.15, 0.05, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// Colour 0 means a plain grey leaf without an emblem, which drawFan uses for its unlit leaves. The
// leaf's pointed foot is at 98 % of the height, so whoever places it must put the bottom of the
// box near the hub.
void drawFanLeaf(cairo_t* cr, double w, double h, int colour) {
    // a leaf pointing up from the bottom centre (the hub), carrying its colour's shape
    const double cx = w / 2;
    const Rgb c = colour ? jewelColor(colour) : hex(0xb0bec5);
    cairo_move_to(cr, cx, h * 0.98);
    cairo_curve_to(cr, cx - w * 0.55, h * 0.65, cx - w * 0.45, h * 0.08, cx, h * 0.03);
    cairo_curve_to(cr, cx + w * 0.45, h * 0.08, cx + w * 0.55, h * 0.65, cx, h * 0.98);
    cairo_close_path(cr);
    fillVertical(cr, 0, h, lighter(c, 0.35), darker(c, 0.3), 1.0, true);
    setColor(cr, darker(c, 0.6));
    cairo_set_line_width(cr, std::max(1.0, w * 0.06));
    cairo_stroke(cr);
    if (colour)
        emblem(cr, colour, cx, h * 0.36, w * 0.26);
    gloss(cr, cx - w * 0.14, h * 0.22, w * 0.12, h * 0.1, 0.6);
}

void drawFanHub(cairo_t* cr, double w, double h, int) {
    const double r = std::min(w, h) * 0.45;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    fillAndOutline(cr, radial3(w / 2 - r * 0.3, h / 2 - r * 0.3, 0, w / 2, h / 2, r, hex(0xffffff), 0.5, hex(0xb0bec5), hex(0x455a64)), hex(0x263238), std::max(1.0, r * 0.15));
}

void drawFan(cairo_t* cr, double w, double h, int leaves) {
    // Grey leaves where the fan layout puts its coloured wings (18 x 30, centred 17 points out);
    // a wing lights up over its grey leaf when the fan takes that colour.
    const double s = std::min(w, h) / 66.0;
    const double cx = w / 2, cy = h / 2;
    softShadow(cr, cx, cy + 28 * s, 22 * s, 5 * s, 0.4);
    for (int k = 0; k < leaves; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Transforms apply to the points in reverse order: the 18 x 30 box is first moved so its
        // foot is 2 units above the origin, then turned about the hub, then carried to the centre.
        // Leaf 0 points up and four leaves are 90 degrees apart. With no leaves the loop never
        // runs, so there is no division by zero.
        cairo_rotate(cr, 2 * M_PI * k / leaves);
        cairo_translate(cr, -9 * s, -32 * s);
        drawFanLeaf(cr, 18 * s, 30 * s, 0);
        cairo_restore(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx - 8 * s, cy - 8 * s);
    // The hub comes last. Its radius of 7.2 units covers the feet of the leaves, which end about
    // 2.6 units from the centre.
    drawFanHub(cr, 16 * s, 16 * s, 0);
    cairo_restore(cr);
}

void drawCarafe(cairo_t* cr, double w, double h, int full) {
    const double s = std::min(w, h) / 66.0;
    const double cx = w / 2;
    softShadow(cr, cx, 60 * s, 20 * s, 4 * s, 0.4);
    // The same outline serves the glass fill, the water's clip and the final line. It is rebuilt
    // each time because filling and clipping use it up.
    auto body = [&]() {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 6 * s, 6 * s);
        cairo_line_to(cr, cx + 6 * s, 6 * s);
        cairo_line_to(cr, cx + 6 * s, 20 * s);
        cairo_curve_to(cr, cx + 24 * s, 28 * s, cx + 24 * s, 58 * s, cx + 10 * s, 60 * s);
        cairo_line_to(cr, cx - 10 * s, 60 * s);
        cairo_curve_to(cr, cx - 24 * s, 58 * s, cx - 24 * s, 28 * s, cx - 6 * s, 20 * s);
        cairo_close_path(cr);
    };
    body();
    cairo_set_source_rgba(cr, 0.85, 0.95, 1, 0.4);
    cairo_fill(cr);
    if (full) {
        cairo_save(cr);
        // Water and its bright surface line are both drawn across the whole frame and cut to the
        // glass by this clip. They share the level of 26 units, which appears in the rectangle,
        // the gradient and the line, and must be changed in all three.
        body();
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 26 * s, w, h);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 26 * s, 0, 60 * s);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.45, 0.8, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.35, 0.75, 0.95);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_move_to(cr, 0, 26 * s);
        cairo_line_to(cr, w, 26 * s);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_set_line_width(cr, 1.5 * s);
        cairo_stroke(cr);
        cairo_restore(cr);
        for (int k = 0; k < 3; ++k) {
            // Three bubbles rise to the right, at (-5, 50), (1, 43) and (7, 36) units, with x
            // counted from the centre. They lie outside the saved section, so their places alone
            // keep them within the glass.
            cairo_arc(cr, cx - 5 * s + k * 6 * s, 50 * s - k * 7 * s, 1.6 * s, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
            cairo_fill(cr);
        }
    }
    body();
    setColor(cr, hex(0x1f3a52));
    cairo_set_line_width(cr, 2 * s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 12 * s, 32 * s);
    cairo_curve_to(cr, cx - 17 * s, 40 * s, cx - 16 * s, 50 * s, cx - 12 * s, 55 * s);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_set_line_width(cr, 2.5 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    roundedRect(cr, cx - 8 * s, 2 * s, 16 * s, 6 * s, 2 * s);
    fillVertical(cr, 2 * s, 8 * s, hex(0xe1f5fe), hex(0x4f83a8));
}

// The drawing order makes the coins look as if they come out of the bag: they go down first, then
// the bag, and when open a dark ellipse for the mouth, from 20 to 28 units, which hides their
// lower edges. A closed bag has a tied neck in that place instead.
void drawPurse(cairo_t* cr, double w, double h, int open) {
    const double s = std::min(w, h) / 66.0;
    const double cx = w / 2;
    softShadow(cr, cx, 58 * s, 22 * s, 4.5 * s, 0.4);
    if (open) {
        // coins spilling out of the open mouth
        for (int k = 0; k < 4; ++k) {
            // Four coins stand 8 units apart from -12 to 12 around the centre, and every second
            // one is 4 units lower, so the row looks uneven.
            const double x = cx - 12 * s + k * 8 * s, y = 18 * s + (k % 2) * 4 * s;
            ellipse(cr, x, y, 6 * s, 5 * s);
            fillVertical(cr, y - 5 * s, y + 5 * s, hex(0xfff59d), hex(0xd49b00), 1.0, true);
            setColor(cr, hex(0x7a5200));
            cairo_set_line_width(cr, 1.2 * s);
            cairo_stroke(cr);
        }
    }
    // bag
    cairo_move_to(cr, cx - 14 * s, 24 * s);
    cairo_curve_to(cr, cx - 30 * s, 34 * s, cx - 28 * s, 58 * s, cx, 58 * s);
    cairo_curve_to(cr, cx + 28 * s, 58 * s, cx + 30 * s, 34 * s, cx + 14 * s, 24 * s);
    cairo_close_path(cr);
    fillVertical(cr, 24 * s, 58 * s, hex(0xd1a3e8), hex(0x6a1b9a), 1.0, true);
    setColor(cr, hex(0x38084f));
    cairo_set_line_width(cr, 1.8 * s);
    cairo_stroke(cr);
    if (!open) {
        // tied neck
        cairo_move_to(cr, cx - 14 * s, 24 * s);
        cairo_curve_to(cr, cx - 18 * s, 12 * s, cx - 8 * s, 8 * s, cx, 14 * s);
        cairo_curve_to(cr, cx + 8 * s, 8 * s, cx + 18 * s, 12 * s, cx + 14 * s, 24 * s);
        cairo_close_path(cr);
        fillVertical(cr, 8 * s, 24 * s, hex(0xe1bee7), hex(0x8e24aa), 1.0, true);
        setColor(cr, hex(0x38084f));
        cairo_stroke(cr);
        // The golden cord is drawn along the seam between neck and bag, over both outlines, and so
        // hides where the two shapes meet.
        cairo_move_to(cr, cx - 14 * s, 24 * s);
        cairo_line_to(cr, cx + 14 * s, 24 * s);
        setColor(cr, hex(0xffc107));
        cairo_set_line_width(cr, 3 * s);
        cairo_stroke(cr);
    } else {
        ellipse(cr, cx, 24 * s, 15 * s, 4 * s);
        setColor(cr, hex(0x38084f));
        cairo_fill(cr);
    }
    // coin emblem
    cairo_arc(cr, cx, 42 * s, 8 * s, 0, 2 * M_PI);
    fillVertical(cr, 34 * s, 50 * s, hex(0xfff59d), hex(0xd49b00), 1.0, true);
    setColor(cr, hex(0x7a5200));
    cairo_set_line_width(cr, 1.4 * s);
    cairo_stroke(cr);
    centeredText(cr, "$", Face::SansBold, 11 * s, cx, 42 * s, hex(0x7a5200), hex(0), 0);
    gloss(cr, cx - 10 * s, 34 * s, 6 * s, 4 * s, 0.6);
}

// A non-zero argument means shut, the reverse of drawPurse, where non-zero means open.
void drawShell(cairo_t* cr, double w, double h, int closed) {
    const double s = std::min(w, h) / 66.0;
    const double cx = w / 2;
    softShadow(cr, cx, 58 * s, 24 * s, 4.5 * s, 0.4);
    // Draws a fan from a narrow hinge, 14 units wide at `base`, to a broad rounded edge at `top`.
    // Without flip the hinge is at the bottom; with flip the two heights swap and the same curve
    // opens downwards, as the lower half of the open shell needs.
    auto scallop = [&](double y0, double y1, bool flip) {
        cairo_new_path(cr);
        const double top = flip ? y1 : y0, base = flip ? y0 : y1;
        cairo_move_to(cr, cx - 7 * s, base);
        cairo_curve_to(cr, cx - 28 * s, base + (top - base) * 0.2, cx - 26 * s, top, cx, top);
        cairo_curve_to(cr, cx + 26 * s, top, cx + 28 * s, base + (top - base) * 0.2, cx + 7 * s, base);
        cairo_close_path(cr);
    };
    auto ribs = [&](double y0, double y1, bool flip) {
        const double top = flip ? y1 : y0, base = flip ? y0 : y1;
        for (int k = -2; k <= 2; ++k) {
            // The five ribs leave the hinge 1.5 units apart and spread to 10 units apart, ending
            // 12 % short of the edge: for the closed shell, from 10 to 56, they stop at 15.5.
            cairo_move_to(cr, cx + k * 1.5 * s, base);
            cairo_line_to(cr, cx + k * 10 * s, top + (base - top) * 0.12);
        }
        cairo_set_source_rgba(cr, 0.55, 0.25, 0.2, 0.55);
        cairo_set_line_width(cr, 1.3 * s);
        cairo_stroke(cr);
    };
    if (closed) {
        scallop(10 * s, 56 * s, false);
        fillVertical(cr, 10 * s, 56 * s, hex(0xffe0d0), hex(0xe08a6e), 1.0, true);
        setColor(cr, hex(0x7a3422));
        cairo_set_line_width(cr, 1.8 * s);
        cairo_stroke(cr);
        ribs(10 * s, 56 * s, false);
        cairo_move_to(cr, cx - 22 * s, 44 * s);
        cairo_curve_to(cr, cx - 10 * s, 48 * s, cx + 10 * s, 48 * s, cx + 22 * s, 44 * s);
        // The colour is set again because ribs leaves its own translucent brown as the source on
        // the context.
        setColor(cr, hex(0x7a3422));
        cairo_stroke(cr);
    } else {
        // upper half tilted open, the pearl inside
        scallop(4 * s, 30 * s, false);
        fillVertical(cr, 4 * s, 30 * s, hex(0xffe0d0), hex(0xe08a6e), 1.0, true);
        setColor(cr, hex(0x7a3422));
        cairo_set_line_width(cr, 1.8 * s);
        cairo_stroke(cr);
        ribs(4 * s, 30 * s, false);
        // From back to front: the raised upper half, this dark interior, the lower half over its
        // lower part, and the pearl last. The pearl's centre is level with the lower half's hinge
        // at 40 units, so it overlaps the dark interior and the shell in front.
        ellipse(cr, cx, 42 * s, 22 * s, 10 * s);
        setColor(cr, hex(0x8c3b2a));
        cairo_fill(cr);
        scallop(40 * s, 58 * s, true);
        fillVertical(cr, 40 * s, 58 * s, hex(0xf7b9a1), hex(0xc4634a), 1.0, true);
        setColor(cr, hex(0x7a3422));
        cairo_stroke(cr);
        cairo_arc(cr, cx, 40 * s, 8 * s, 0, 2 * M_PI);
        fillRadial(cr, cx - 3 * s, 37 * s, 0.5 * s, cx, 40 * s, 8 * s,
                   {{0, hex(0xffffff)}, {0.6, hex(0xe8e4f0)}, {1, hex(0xa39cb5)}});
        sparkle(cr, cx - 3 * s, 36 * s, 5 * s, 1.0);
    }
}

}  // namespace contentgen
