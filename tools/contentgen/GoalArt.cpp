// Target icons for targets that stand for a whole family ("any beaker", "any rocket", ...).
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Frames.h"

#include <cmath>

namespace contentgen {

namespace {

// A family icon: the family's piece in a neutral colour with a rainbow ring, meaning "any colour".
void rainbowRing(cairo_t* cr, double w, double h) {
    const double r = std::min(w, h) * 0.47;
    for (int k = 0; k < 6; ++k) {
        cairo_new_path(cr);
        cairo_arc(cr, w / 2, h / 2, r, -M_PI / 2 + k * M_PI / 3, -M_PI / 2 + (k + 1) * M_PI / 3);
        setColor(cr, jewelColor(k + 1));
        cairo_set_line_width(cr, std::min(w, h) * 0.05);
        cairo_stroke(cr);
    }
}

// Draws a piece's image shrunk about the centre, inside the ring.
void inset(cairo_t* cr, double w, double h, double scale, DrawFn draw, int param) {
    cairo_save(cr);
    cairo_translate(cr, w * (1 - scale) / 2, h * (1 - scale) / 2);
    cairo_scale(cr, scale, scale);
    draw(cr, w, h, param);
    cairo_restore(cr);
}

}  // namespace

void drawGoal(cairo_t* cr, double w, double h, int kind) {
    switch (kind) {
    case 5: {  // any beaker: three small beakers of different colours
        rainbowRing(cr, w, h);
        const int colours[3] = {3, 1, 4};
        for (int k = 0; k < 3; ++k) {
            cairo_save(cr);
            cairo_translate(cr, w * (0.06 + k * 0.29), h * (k == 1 ? 0.12 : 0.3));
            cairo_scale(cr, 0.58, 0.58);
            drawBeaker(cr, w, h, colours[k]);
            cairo_restore(cr);
        }
        break;
    }
    case 7:  // any colour block: a block split into the six colours
        for (int k = 0; k < 6; ++k) {
            cairo_save(cr);
            cairo_rectangle(cr, w * (k % 3) / 3.0, h * (k / 3) / 2.0, w / 3.0, h / 2.0);
            cairo_clip(cr);
            drawColourBlock(cr, w, h, k + 1);
            cairo_restore(cr);
        }
        break;
    case 8:  // any time bomb
        rainbowRing(cr, w, h);
        inset(cr, w, h, 0.8, drawTimeBomb, 6);
        break;
    case 9:  // any kettle
        rainbowRing(cr, w, h);
        inset(cr, w, h, 0.8, drawKettle, 3);
        break;
    case 10:  // the idle family: a jewel in its ring
        rainbowRing(cr, w, h);
        inset(cr, w, h, 0.76, drawIdleJewel, 5);
        break;
    case 11: {  // any rocket: a row and a column rocket crossed
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, -M_PI / 4);
        drawRocketIcon(cr, 0, 0, std::min(w, h) * 0.8, false);
        cairo_rotate(cr, M_PI / 2);
        drawRocketIcon(cr, 0, 0, std::min(w, h) * 0.8, false);
        cairo_restore(cr);
        break;
    }
    default:  // any colour cube: a rainbow cube
        drawCubeIcon(cr, w / 2, h / 2, std::min(w, h) * 0.44, 0);
        gloss(cr, w * 0.4, h * 0.22, w * 0.16, h * 0.06, 0.6);
        break;
    }
}

}  // namespace contentgen
