// Drawing helpers shared by every piece of generated art: colours, paths, gradients and text.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace contentgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb hex(unsigned value);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black
void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

struct Pt {
    double x = 0, y = 0;
};

// Closed polygon whose corners are rounded with the given radius (clamped per corner).
void roundedPolygon(cairo_t* cr, const std::vector<Pt>& points, double radius);
// An ellipse as a new sub-path.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
std::vector<Pt> regularPolygon(double cx, double cy, double r, int sides, double startAngle);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double startAngle);

// Fills the current path with a vertical gradient from `top` to `bottom` over [y0, y1].
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0,
                  bool preserve = false);
// Fills the current path with `fill` (taking ownership of it) and outlines it.
void fillAndOutline(cairo_t* cr, cairo_pattern_t* fill, Rgb outline, double width);
// A gradient with three stops (0, mid, 1) along a line or between two circles.
cairo_pattern_t* linear3(double x0, double y0, double x1, double y1, Rgb a, double mid, Rgb b, Rgb c);
cairo_pattern_t* radial3(double fx, double fy, double fr, double cx, double cy, double r, Rgb a, double mid,
                         Rgb b, Rgb c);
// One colour stop of a gradient.
struct Stop {
    double offset = 0;
    Rgb colour;
    double alpha = 1.0;
};
// A gradient between the circles (fx, fy, fr) and (cx, cy, r) through `stops`.
cairo_pattern_t* radial(double fx, double fy, double fr, double cx, double cy, double r,
                        std::initializer_list<Stop> stops);
// How a gradient is laid on: over the whole clip, or into the current path (keeping it or not).
enum class Lay { Paint, Fill, FillPreserve };
// Lays the gradient of `radial` on as `how` says.
void fillRadial(cairo_t* cr, double fx, double fy, double fr, double cx, double cy, double r,
                std::initializer_list<Stop> stops, Lay how = Lay::Fill);
// A soft white gloss ellipse (the highlight of a glossy object).
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);
// A small four-pointed sparkle.
void sparkle(cairo_t* cr, double cx, double cy, double r, double alpha);
// A soft round shadow under an object.
void softShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

// Text drawn with a DejaVu face through FreeType (no fontconfig), centred on (cx, cy).
enum class Face { Sans, SansBold, SansCondensedBold, SerifBold };
void centeredText(cairo_t* cr, const std::string& text, Face face, double size, double cx,
                  double cy, Rgb fill, Rgb outline, double outlineWidth);
// Path of the text (for custom fills), centred on (cx, cy); returns the text width.
double textPath(cairo_t* cr, const std::string& text, Face face, double size, double cx, double cy);
void releaseFaces();

}  // namespace contentgen
