// The booster bar's art: the panel along the bottom of the play scene and the three looks of a
// booster's slot (ready, chosen, unusable). The badges and icons are the dialog sheet's own.
#include "tools/contentgen/BoosterArt.h"

#include "tools/contentgen/Canvas.h"

#include <cmath>

namespace contentgen {

namespace {

// The panel: a purple slab with a golden rim whose rounded top runs off the bottom of the screen,
// matching the target bar at the top, with a dark rail in which the boosters sit.
void drawBoosterBar(cairo_t* cr, double w, double h, int) {
    const double rim = 6;
    roundedRect(cr, 4, 10, w - 8, h + 40, 40);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    roundedRect(cr, 4, 4, w - 8, h + 40, 40);
    fillAndOutline(cr, linear3(0, 4, 0, h, hex(0x7e57c2), 0.45, hex(0x4527a0), hex(0x311b92)), hex(0xf0b429), rim);
    roundedRect(cr, 4 + rim, 4 + rim, w - 8 - 2 * rim, h + 40, 34);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // the rail
    roundedRect(cr, 24, 34, w - 48, h - 58, (h - 58) / 2);
    fillVertical(cr, 34, h - 24, hex(0x1f1659), hex(0x2c1f7a), 0.85, true);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int k = 0; k < 5; ++k) sparkle(cr, 60 + k * 165.0, 22 + (k % 2) * 4, 5, 0.5);
}

// A booster's slot: 0 ready (a glossy blue-violet disc with a light rim), 1 chosen (a warm
// glowing ring, its middle left clear for the icon), 2 not usable now (a flat grey plate).
void drawBoosterSlot(cairo_t* cr, double w, double h, int state) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 3;
    if (state == 0) {
        softShadow(cr, cx, cy + r * 0.12, r, r * 0.95, 0.35);
        cairo_arc(cr, cx, cy, r - 2, 0, 2 * M_PI);
        fillAndOutline(cr, radial3(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r, hex(0x8f9cff), 0.55, hex(0x5146c8),
                                   hex(0x2f237f)),
                       hex(0xd8dcff), 3);
        gloss(cr, cx, cy - r * 0.5, r * 0.55, r * 0.22, 0.35);
        return;
    }
    if (state == 1) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, r * 0.55, cx, cy, r + 2);
        addStop(glow, 0, hex(0xffe070), 0.0);
        addStop(glow, 0.55, hex(0xffd040), 0.55);
        addStop(glow, 1, hex(0xff9800), 0.0);
        cairo_arc(cr, cx, cy, r + 2, 0, 2 * M_PI);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        cairo_arc(cr, cx, cy, r - 4, 0, 2 * M_PI);
        setColor(cr, hex(0xfff3b0));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        return;
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.16, 0.16, 0.22, 0.85);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.55, 0.55, 0.62, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

}  // namespace

std::vector<FrameRow> boosterArtRows() {
    return {
        {"images/plist/dialog2/booster_bar.png", 0, 0, kDesignW, 200, drawBoosterBar},
        {"images/plist/dialog2/booster_slot_ready.png", 0, 0, 120, 120, drawBoosterSlot},
        {"images/plist/dialog2/booster_slot_on.png", 1, 1, 120, 120, drawBoosterSlot},
        {"images/plist/dialog2/booster_slot_off.png", 2, 2, 120, 120, drawBoosterSlot},
    };
}

}  // namespace contentgen
