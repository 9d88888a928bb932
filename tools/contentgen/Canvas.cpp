// Drawing helpers shared by every piece of generated art.
#include "tools/contentgen/Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>

namespace contentgen {

// Builds shapes, gradients and text on a cairo context. The path functions append geometry without
// painting it, and the fill functions lay colour into the current path, so a caller builds a path
// first and fills it second. Patterns returned by linear3, radial3 and radial belong to the
// caller, who can pass them on to fillAndOutline, which releases them. Text goes through a shared
// cache that opens a font on first use and keeps it until releaseFaces.
Rgb hex(unsigned v) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

// Interpolates each channel separately: going from 0.2 to 0.6 with t = 0.25 gives 0.3. t is not
// clamped, so values outside 0 to 1 run past the end colours.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

// Each corner is cut at a point a on the incoming edge and b on the outgoing one, and a curve
// joins them. Neighbouring points must differ, because the edge lengths are used as divisors.
void roundedPolygon(cairo_t* cr, const std::vector<Pt>& pts, double radius) {
    const size_t n = pts.size();
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        const Pt& prev = pts[(i + n - 1) % n];
        const Pt& cur = pts[i];
        const Pt& next = pts[(i + 1) % n];
        const double lp = std::hypot(prev.x - cur.x, prev.y - cur.y);
        const double ln = std::hypot(next.x - cur.x, next.y - cur.y);
        // Half of each edge is the most a corner may use, so the cuts from both ends cannot cross.
        // With radius 8 on an edge of length 10, d becomes 5 and the two curves meet in the
        // middle.
        const double d = std::min({radius, lp * 0.5, ln * 0.5});
        const Pt a{cur.x + (prev.x - cur.x) / lp * d, cur.y + (prev.y - cur.y) / lp * d};
        const Pt b{cur.x + (next.x - cur.x) / ln * d, cur.y + (next.y - cur.y) / ln * d};
        if (i == 0)
            cairo_move_to(cr, a.x, a.y);
        else
            cairo_line_to(cr, a.x, a.y);
        // A cubic whose controls sit two thirds towards the corner approximates a round corner.
        cairo_curve_to(cr, a.x + (cur.x - a.x) * 0.66, a.y + (cur.y - a.y) * 0.66,
                       b.x + (cur.x - b.x) * 0.66, b.y + (cur.y - b.y) * 0.66, b.x, b.y);
    }
    cairo_close_path(cr);
}

// Both radii must be non-zero, since cairo rejects a scale that cannot be inverted.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path keeps its stretched shape after the restore, while a later stroke uses the unscaled
    // pen and so has an even width.
    cairo_restore(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, so opposite arcs never overlap: a 10 by 4 box
    // with r = 8 gets r = 2.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // The arcs run clockwise on screen from the top right, and cairo adds the straight side
    // between one arc and the next.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// With y pointing down, angles grow clockwise, so a start of -pi/2 puts the first corner at the
// top.
std::vector<Pt> regularPolygon(double cx, double cy, double r, int sides, double start) {
    std::vector<Pt> pts;
    for (int i = 0; i < sides; ++i) {
        const double a = start + 2 * M_PI * i / sides;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double start) {
    cairo_new_sub_path(cr);
    // Outer and inner vertices alternate, starting with an outer one. Four points give eight
    // vertices, 45 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        const double a = start + M_PI * i / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha,
                  bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top, alpha);
    addStop(p, 1, bottom, alpha);
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(p);
}

void fillAndOutline(cairo_t* cr, cairo_pattern_t* fill, Rgb outline, double width) {
    cairo_set_source(cr, fill);
    // The path has to survive the fill because the stroke below traces it again. The stroke then
    // clears it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    setColor(cr, outline);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

cairo_pattern_t* linear3(double x0, double y0, double x1, double y1, Rgb a, double mid, Rgb b, Rgb c) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStop(p, 0, a);
    addStop(p, mid, b);
    addStop(p, 1, c);
    return p;
}

cairo_pattern_t* radial3(double fx, double fy, double fr, double cx, double cy, double r, Rgb a, double mid,
                         Rgb b, Rgb c) {
    return radial(fx, fy, fr, cx, cy, r, {{0, a}, {mid, b}, {1, c}});
}

cairo_pattern_t* radial(double fx, double fy, double fr, double cx, double cy, double r,
                        std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, fr, cx, cy, r);
    for (const Stop& stop : stops) addStop(p, stop.offset, stop.colour, stop.alpha);
    return p;
}

void fillRadial(cairo_t* cr, double fx, double fy, double fr, double cx, double cy, double r,
                std::initializer_list<Stop> stops, Lay how) {
    cairo_pattern_t* p = radial(fx, fy, fr, cx, cy, r, stops);
    cairo_set_source(cr, p);
    // Paint ignores the current path and leaves it in place, Fill consumes it, and FillPreserve
    // keeps it for another fill or a stroke.
    switch (how) {
    case Lay::Paint: cairo_paint(cr); break;
    case Lay::Fill: cairo_fill(cr); break;
    case Lay::FillPreserve: cairo_fill_preserve(cr); break;
    }
    cairo_pattern_destroy(p);
}

namespace {

// Fills the ellipse at (cx, cy) with radii (rx, ry) with a gradient laid out on the unit circle,
// from a focus circle at (0, focusY) of radius focusR to the rim.
void fillEllipseRadial(cairo_t* cr, double cx, double cy, double rx, double ry, double focusY, double focusR,
                       std::initializer_list<Stop> stops) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // The arc joins on to any current point, so the path should be empty on entry.
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The pattern is set while the scale is active, which stretches the round gradient into the
    // same ellipse as the path.
    fillRadial(cr, 0, focusY, focusR, 0, 0, 1, stops);
    cairo_restore(cr);
}

}  // namespace

// The focus lies a fifth of ry above the centre, which moves the brightest spot upwards.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    fillEllipseRadial(cr, cx, cy, rx, ry, -0.2, 0.05,
                      {{0, {1, 1, 1}, alpha}, {0.6, {1, 1, 1}, alpha * 0.45}, {1, {1, 1, 1}, 0}});
}

void sparkle(cairo_t* cr, double cx, double cy, double r, double alpha) {
    cairo_save(cr);
    // The narrow inner radius makes thin spikes, and the first one points straight up.
    starPath(cr, cx, cy, r, r * 0.22, 4, -M_PI / 2);
    fillRadial(cr, cx, cy, 0, cx, cy, r, {{0, {1, 1, 1}, alpha}, {1, {1, 1, 1}, 0}});
    cairo_restore(cr);
}

void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    fillEllipseRadial(cr, cx, cy, rx, ry, 0, 0,
                      {{0, {0, 0, 0}, alpha}, {0.7, {0, 0, 0}, alpha * 0.5}, {1, {0, 0, 0}, 0}});
}

namespace {

// Each cairo face here carries one reference owned by the cache. The FT_Face beside it is not
// freed through the map, but by the callback set in cairoFace.
struct FaceCache {
    FT_Library library = nullptr;
    std::map<Face, std::pair<FT_Face, cairo_font_face_t*>> faces;
};

FaceCache& cache() {
    static FaceCache c;
    return c;
}

const char* faceFile(Face f) {
    switch (f) {
    case Face::Sans: return CONTENTGEN_FONT_DIR "/DejaVuSans.ttf";
    case Face::SansBold: return CONTENTGEN_FONT_DIR "/DejaVuSans-Bold.ttf";
    case Face::SansCondensedBold: return CONTENTGEN_FONT_DIR "/DejaVuSansCondensed-Bold.ttf";
    case Face::SerifBold: return CONTENTGEN_FONT_DIR "/DejaVuSerif-Bold.ttf";
    }
    return CONTENTGEN_FONT_DIR "/DejaVuSans.ttf";
}

// Returns a borrowed pointer, or null if the font file cannot be opened. A failure is not stored,
// so the next call tries again.
cairo_font_face_t* cairoFace(Face f) {
    FaceCache& c = cache();
    auto it = c.faces.find(f);
    if (it != c.faces.end())
        return it->second.second;
    if (!c.library)
        FT_Init_FreeType(&c.library);
    FT_Face ft = nullptr;
    if (FT_New_Face(c.library, faceFile(f), 0, &ft) != 0)
        return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, 0);
    // cairo may keep the face in its caches after we let go of it: it frees the FreeType face.
    static const cairo_user_data_key_t key{};
    cairo_font_face_set_user_data(face, &key, ft, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
    c.faces[f] = {ft, face};
    return face;
}

}  // namespace

// Leaves the font face and size set on the context. Without a font it adds no path and returns 0.
double textPath(cairo_t* cr, const std::string& text, Face face, double size, double cx,
                double cy) {
    cairo_font_face_t* ff = cairoFace(face);
    if (!ff)
        return 0;
    cairo_set_font_face(cr, ff);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    // Horizontally the inked box is centred: width 40 and bearing 2 at cx = 100 start the text at
    // 78, so the ink covers 80 to 120. Vertically the font's metrics are used instead of the
    // text's own, so labels with and without descenders share a baseline.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy + (fext.ascent - fext.descent) / 2 - size * 0.05);
    cairo_text_path(cr, text.c_str());
    return ext.width;
}

void centeredText(cairo_t* cr, const std::string& text, Face face, double size, double cx,
                  double cy, Rgb fill, Rgb outline, double outlineWidth) {
    cairo_save(cr);
    // Clears leftover geometry, which would otherwise be stroked and filled along with the
    // letters.
    cairo_new_path(cr);
    textPath(cr, text, face, size, cx, cy);
    if (outlineWidth > 0) {
        setColor(cr, outline);
        // A stroke straddles the contour and the fill drawn afterwards covers its inner half, so
        // doubling the width leaves outlineWidth visible outside.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Must run when no other cairo objects are in use, because it resets cairo's global state.
void releaseFaces() {
    FaceCache& c = cache();
    for (auto& entry : c.faces)
        cairo_font_face_destroy(entry.second.second);
    c.faces.clear();
    // Drops the references cairo's own caches may still hold, so the callbacks free the FreeType
    // faces before their library is shut down below.
    cairo_debug_reset_static_data();
    if (c.library)
        FT_Done_FreeType(c.library);
    // A null library lets a later cairoFace call start afresh.
    c.library = nullptr;
}

}  // namespace contentgen
