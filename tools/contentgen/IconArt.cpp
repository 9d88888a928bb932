// The application's icon: three jewels on the start scene's purple, for the window and the desktop.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Canvas.h"

#include <array>
#include <cmath>

namespace contentgen {

void drawAppIcon(cairo_t* cr, double w, double h, int) {
    const double r = w * 0.2;
    roundedRect(cr, w * 0.03, h * 0.03, w * 0.94, h * 0.94, r);
    fillAndOutline(cr, linear3(0, 0, 0, h, hex(0x7e57c2), 0.55, hex(0x512da8), hex(0x311b92)), hex(0x1a0f4d), w * 0.02);
    // a soft glow behind the middle jewel
    cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.5, h * 0.42, 0, w * 0.5, h * 0.42, w * 0.42);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.7, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.7, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    drawJewelAt(cr, 4, w * 0.27, h * 0.68, w * 0.15);  // green, lower left
    drawJewelAt(cr, 3, w * 0.73, h * 0.68, w * 0.15);  // blue, lower right
    drawJewelAt(cr, 1, w * 0.5, h * 0.42, w * 0.22);   // red, in front
    // sparkles
    for (const auto& [x, y, s] : {std::array<double, 3>{0.2, 0.22, 0.05}, {0.8, 0.2, 0.04}, {0.86, 0.45, 0.03}}) {
        cairo_move_to(cr, w * x, h * (y - s));
        cairo_line_to(cr, w * (x + s * 0.3), h * y);
        cairo_line_to(cr, w * x, h * (y + s));
        cairo_line_to(cr, w * (x - s * 0.3), h * y);
        cairo_close_path(cr);
        cairo_move_to(cr, w * (x - s), h * y);
        cairo_line_to(cr, w * x, h * (y + s * 0.3));
        cairo_line_to(cr, w * (x + s), h * y);
        cairo_line_to(cr, w * x, h * (y - s * 0.3));
        cairo_close_path(cr);
        setColor(cr, hex(0xfff8e1), 0.9);
        cairo_fill(cr);
    }
}

}  // namespace contentgen
