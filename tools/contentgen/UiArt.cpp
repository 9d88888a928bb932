// Interface art: praise texts, panels, buttons, stars, icons, bars, the map and backgrounds.
#include "tools/contentgen/Art.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace contentgen {

namespace {

// One praise text and its colours as 0xRRGGBB numbers. bigText turns top and bottom into the
// letters' vertical gradient and outline into the dark edge around them.
struct TextStyle {
    const char* text;
    unsigned top, bottom, outline;
};

// drawPraise indexes this table straight from its `which` argument without a range check, so
// callers must pass 0 to 9. Reordering the rows changes which text each number draws; a new text
// belongs at the end.
const TextStyle kTexts[] = {
    {"Awesome!", 0xfff59d, 0xff9800, 0x6a1b9a},    // 0
    {"Brilliant!", 0xe1f5fe, 0x29b6f6, 0x1a237e},  // 1
    {"Great!", 0xf1f8e9, 0x7cb342, 0x1b5e20},      // 2
    {"Nice!", 0xfce4ec, 0xf06292, 0x6a1b4d},       // 3
    {"Shuffle!", 0xede7f6, 0x9575cd, 0x311b92},    // 4
    {"Bonus Time!", 0xfffde7, 0xffc107, 0xb71c1c}, // 5
    {"Gleamora", 0xfff8e1, 0xffb300, 0x4a148c},    // 6
    {"Level Clear!", 0xfffde7, 0xffca28, 0x5d4037},// 7
    {"Level Failed", 0xeceff1, 0x90a4ae, 0x263238},// 8
    {"Out of Moves", 0xffebee, 0xef5350, 0x4e0d0d},// 9
};

// Big outlined text with a vertical gradient and a drop shadow, fitted into the frame.
void bigText(cairo_t* cr, double w, double h, const TextStyle& st) {
    cairo_save(cr);
    double size = h * 0.62;
    cairo_new_path(cr);
    // This first call only measures: its result is taken as the text's width at the trial size,
    // and the path it leaves is thrown away by the cairo_new_path before the shadow. Without that,
    // the trial letters would be painted along with the shadow.
    double tw = textPath(cr, st.text, Face::SansBold, size, w / 2, h / 2);
    if (tw > w * 0.86) {
        // Text width grows in step with font size, so one scaling is enough to fit. In a frame 400
        // wide the limit is 344; text measured at 500 gets its size multiplied by 0.688. Shorter
        // texts keep the full 0.62 of the height.
        size *= w * 0.86 / tw;
    }
    // Taken after the fitting, so the outline shrinks with the letters. A stroke is centred on the
    // letter's edge, which is why the strokes below use twice this value: at size 100 the line is
    // 17 wide and 8.5 of it shows outside.
    const double outline = size * 0.085;
    // shadow
    cairo_new_path(cr);
    textPath(cr, st.text, Face::SansBold, size, w / 2 + size * 0.04, h / 2 + size * 0.07);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, outline * 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    // outline, then white inner rim, then the gradient body
    cairo_new_path(cr);
    textPath(cr, st.text, Face::SansBold, size, w / 2, h / 2);
    setColor(cr, hex(st.outline));
    cairo_set_line_width(cr, outline * 2);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    // The gradient body painted next covers the inner half of this stroke, leaving only a thin
    // white line just outside the letters: at size 100 it is 3.8 wide and about 1.9 stays visible.
    cairo_set_line_width(cr, outline * 0.45);
    cairo_stroke_preserve(cr);
    fillVertical(cr, h / 2 - size * 0.4, h / 2 + size * 0.35, hex(st.top), hex(st.bottom), 1.0, true);
    cairo_new_path(cr);
    // gloss across the upper half of the letters
    cairo_save(cr);
    // The letters are laid again because they now serve as the clip, which holds the pale band
    // inside them. cairo_clip uses up the path, so the rectangle starts afresh, and the inner
    // restore lifts the clip again.
    textPath(cr, st.text, Face::SansBold, size, w / 2, h / 2);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, h / 2 - size * 0.45, w, size * 0.3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

// colour schemes of buttons: top, bottom, rim
struct Scheme {
    unsigned top, bottom, rim;
};
// drawButton picks a row by the colour part of its style number, so the row order is part of that
// numbering.
const Scheme kSchemes[] = {
    {0x9be15d, 0x2e9d3a, 0x1b5e20},  // green
    {0xffd36b, 0xf57c00, 0x8d3c00},  // orange
    {0x7fd3ff, 0x1e6fd0, 0x0d2f6b},  // blue
    {0xff8a80, 0xd32f2f, 0x6d0f0f},  // red
    {0xe1bee7, 0x8e24aa, 0x3d0c52},  // purple
};

// Paints from back to front: a shadow moved down by 0.6 of the rim width, the gradient body, the
// rim, then a thin light line just inside it. Half of the rim lies outside the given rectangle and
// the shadow hangs below it, so callers must leave a margin. For the dialog panel, with y 6 and
// rim 8, the rim starts at 2 and the shadow ends at h - 3.2.
void panelBody(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom, Rgb rim,
               double rimWidth) {
    roundedRect(cr, x, y + rimWidth * 0.6, w, h, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, r);
    fillVertical(cr, y, y + h, top, bottom, 1.0, true);
    setColor(cr, rim);
    cairo_set_line_width(cr, rimWidth);
    cairo_stroke(cr);
    // The inner line is inset by a full rim width and its corner radius shrinks by the same
    // amount, which keeps the two curves parallel. The floor of 1 stops the radius from reaching
    // zero or below when the rim is as wide as the corner.
    roundedRect(cr, x + rimWidth, y + rimWidth, w - rimWidth * 2, h - rimWidth * 2, std::max(1.0, r - rimWidth));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, std::max(1.0, rimWidth * 0.35));
    cairo_stroke(cr);
}

// Only lays the path; iconInk paints it. The same holds for speaker and note.
void gear(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    // Sixteen steps of 22.5 degrees alternate between the full radius and 0.78 of it, giving eight
    // teeth. Each step adds two points, 0.12 radians to either side of its angle, so tips and
    // valleys are flat instead of pointed.
    for (int k = 0; k < 16; ++k) {
        const double a = k * M_PI / 8;
        const double rr = (k % 2 == 0) ? r : r * 0.78;
        cairo_line_to(cr, cx + rr * std::cos(a - 0.12), cy + rr * std::sin(a - 0.12));
        cairo_line_to(cr, cx + rr * std::cos(a + 0.12), cy + rr * std::sin(a + 0.12));
    }
    cairo_close_path(cr);
    // The new sub-path keeps a line from being drawn from the rim to the hub. The hub circle runs
    // against the direction of the rim, so it stays a hole under the winding rule as well as under
    // the even-odd rule that iconInk sets.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.34, 2 * M_PI, 0);
    cairo_close_path(cr);
}

void speaker(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.9, cy - r * 0.3);
    cairo_line_to(cr, cx - r * 0.4, cy - r * 0.3);
    cairo_line_to(cr, cx + r * 0.1, cy - r * 0.8);
    cairo_line_to(cr, cx + r * 0.1, cy + r * 0.8);
    cairo_line_to(cr, cx - r * 0.4, cy + r * 0.3);
    cairo_line_to(cr, cx - r * 0.9, cy + r * 0.3);
    cairo_close_path(cr);
}

void note(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    ellipse(cr, cx - r * 0.45, cy + r * 0.55, r * 0.3, r * 0.22);
    // Starts the second note head on its own, with no line tying it to the first.
    cairo_new_sub_path(cr);
    ellipse(cr, cx + r * 0.5, cy + r * 0.35, r * 0.3, r * 0.22);
    cairo_rectangle(cr, cx - r * 0.25, cy - r * 0.75, r * 0.14, r * 1.3);
    cairo_rectangle(cr, cx + r * 0.7, cy - r * 0.95, r * 0.14, r * 1.3);
    cairo_move_to(cr, cx - r * 0.25, cy - r * 0.75);
    cairo_line_to(cr, cx + r * 0.84, cy - r * 0.95);
    cairo_line_to(cr, cx + r * 0.84, cy - r * 0.65);
    cairo_line_to(cr, cx - r * 0.25, cy - r * 0.45);
    cairo_close_path(cr);
}

// Fills the current path as a white icon with a dark outline.
void iconInk(cairo_t* cr, double r) {
    // Needs a finished path from the caller and uses it up. `r` only sets the thickness of the
    // outline, not the size of the icon, which is why drawIcon passes different fractions of its
    // own radius here.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, hex(0x22223a));
    cairo_set_line_width(cr, r * 0.16);
    // The outline goes first and the white fill then covers its inner half, so 0.08 of `r` remains
    // visible around the shape and thin parts are not eaten away by the dark line.
    cairo_stroke_preserve(cr);
    // Both ends of the gradient are white, so this is a flat fill, and the range of -1000 to 1000
    // has no effect on the colour.
    fillVertical(cr, -1e3, 1e3, hex(0xffffff), hex(0xffffff), 1.0, false);
    // The fill rule stays in the context until changed, so the default is put back. Shapes built
    // from overlapping parts rely on it: the padlock's keyhole, for one, would show a gap where
    // its disc and slot overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Draws one diagonal bar from upper left to lower right over an icon that is already painted. It
// does not clear the path first, so it must follow a call that used the path up, as iconInk does.
// The dark stroke is twice as wide as the red one, leaving 0.09 of `r` dark on each side.
void crossOut(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r * 0.8, cy - r * 0.8);
    cairo_line_to(cr, cx + r * 0.8, cy + r * 0.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, hex(0x22223a));
    cairo_set_line_width(cr, r * 0.36);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xff5252));
    cairo_set_line_width(cr, r * 0.18);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// A darker disc set 0.08 of the radius lower shows as the coin's thickness beneath the face. That
// makes the coin reach 1.08 radii below its centre: drawIcon's 1.1 scale in a 100 by 100 frame
// gives radius 44 and a lowest point near 97.5, still inside.
void coin(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy + r * 0.08, r, 0, 2 * M_PI);
    setColor(cr, hex(0x8a5a00));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillAndOutline(cr, radial3(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r, hex(0xfffde7), 0.5, hex(0xffca28), hex(0xe69500)),
                   hex(0x7a4f00), r * 0.1);
    cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
    setColor(cr, hex(0xc98a00));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    centeredText(cr, "G", Face::SansBold, r * 1.05, cx, cy, hex(0xfff3c0), hex(0x9a6700), r * 0.06);
    gloss(cr, cx - r * 0.3, cy - r * 0.45, r * 0.35, r * 0.18, 0.7);
}

void hammer(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The hammer is built upright around the origin and then turned by 45 degrees. With y pointing
    // down, a negative angle turns it counterclockwise, so the head ends up at the upper left. The
    // handle is painted first because the head has to cover its top end.
    cairo_rotate(cr, -M_PI / 4);
    roundedRect(cr, -r * 0.12, -r * 0.35, r * 0.24, r * 1.3, r * 0.08);
    fillAndOutline(cr, linear3(-r * 0.12, 0, r * 0.12, 0, hex(0xd7a46a), 0.5, hex(0xb07030), hex(0x6d4218)), hex(0x3e2410), r * 0.06);
    roundedRect(cr, -r * 0.6, -r * 0.75, r * 1.2, r * 0.5, r * 0.1);
    fillAndOutline(cr, linear3(0, -r * 0.75, 0, -r * 0.25, hex(0xeceff1), 0.5, hex(0x90a4ae), hex(0x455a64)), hex(0x1c2930), r * 0.07);
    cairo_restore(cr);
}

// Draws one arrow twice, the second time turned by half a circle and in blue instead of orange.
// Each arc spans 0.75 of pi, or 135 degrees, which leaves 45 degrees between one arc's end and the
// other's start for the arrowhead.
void shuffleArrows(cairo_t* cr, double cx, double cy, double r) {
    for (int k = 0; k < 2; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, k * M_PI);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, r * 0.62, M_PI * 1.05, M_PI * 1.8);
        cairo_set_line_width(cr, r * 0.34);
        setColor(cr, hex(0x22223a));
        cairo_stroke(cr);
        cairo_arc(cr, 0, 0, r * 0.62, M_PI * 1.05, M_PI * 1.8);
        cairo_set_line_width(cr, r * 0.2);
        setColor(cr, k ? hex(0x4fc3f7) : hex(0xffb74d));
        cairo_stroke(cr);
        const double a = M_PI * 1.8;
        const double ax = r * 0.62 * std::cos(a), ay = r * 0.62 * std::sin(a);
        // The arrowhead sits on the arc's end. Its base runs across the ring, 0.35 of `r` inwards
        // and outwards along the radius, and its tip lies 0.4 of `r` further on at a right angle
        // to that radius, which is the direction in which the arc travels.
        cairo_move_to(cr, ax + r * 0.35 * std::cos(a), ay + r * 0.35 * std::sin(a));
        cairo_line_to(cr, ax - r * 0.35 * std::cos(a), ay - r * 0.35 * std::sin(a));
        cairo_line_to(cr, ax + r * 0.4 * std::cos(a + M_PI / 2), ay + r * 0.4 * std::sin(a + M_PI / 2));
        cairo_close_path(cr);
        setColor(cr, k ? hex(0x4fc3f7) : hex(0xffb74d));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x22223a));
        cairo_set_line_width(cr, r * 0.07);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// Leaves the star as the current path for the caller to paint. Ten points, 36 degrees apart and
// starting straight up, alternate between the full radius and 0.48 of it; the corners are then
// rounded by a tenth of the radius.
void starShape(cairo_t* cr, double cx, double cy, double r) {
    std::vector<Pt> pts;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 == 0 ? r : r * 0.48;
        pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    roundedPolygon(cr, pts, r * 0.1);
}

}  // namespace

void drawPraise(cairo_t* cr, double w, double h, int which) { bigText(cr, w, h, kTexts[which]); }

// Each style keeps its shapes a few points inside the frame so that outlines and shadows are not
// cut off. A style outside 0 to 4 gets the target bar.
void drawPanel(cairo_t* cr, double w, double h, int style) {
    switch (style) {
    case 0:  // dialog panel: deep blue with a golden rim
        panelBody(cr, 6, 6, w - 12, h - 14, 36, hex(0x5b6fd6), hex(0x2d2f86), hex(0xf0b429), 8);
        roundedRect(cr, 26, 26, w - 52, h - 54, 22);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
        cairo_fill(cr);
        break;
    case 1:  // small message panel
        panelBody(cr, 5, 5, w - 10, h - 12, 28, hex(0x6a7fe0), hex(0x34378f), hex(0xf0b429), 6);
        break;
    case 2:  // inner inset, for lists and rewards
        roundedRect(cr, 2, 2, w - 4, h - 4, 18);
        fillVertical(cr, 2, h - 2, hex(0x1f2466), hex(0x2c3a8c), 0.9, true);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        break;
    case 3: {  // title ribbon
        const double m = h * 0.22;
        // The two tails are mirror images: s is -1 for the left and 1 for the right. They are
        // painted before the middle band so that it covers their inner ends. At h 100, m is 22:
        // the left tail runs from 0 to 48.4 and the band starts at 30.8, so they overlap by 17.6.
        for (int s = -1; s <= 1; s += 2) {
            const double x0 = s < 0 ? 0 : w, x1 = s < 0 ? m * 2.2 : w - m * 2.2;
            cairo_move_to(cr, x0, m);
            cairo_line_to(cr, x1, m);
            cairo_line_to(cr, x1, h - 2);
            cairo_line_to(cr, x0, h - 2);
            // Subtracting s moves the point inwards on both sides: at h 100 it lies at 19.8 on the
            // left and at w - 19.8 on the right, halfway down the tail.
            cairo_line_to(cr, x0 - s * m * 0.9, (m + h) / 2);  // the notch of the ribbon's tail
            cairo_close_path(cr);
            fillAndOutline(cr, linear3(0, m, 0, h, hex(0xe57373), 0.5, hex(0xc62828), hex(0x7f1010)), hex(0x4a0808), 3);
        }
        roundedRect(cr, m * 1.4, 3, w - m * 2.8, h - m - 6, 14);
        fillAndOutline(cr, linear3(0, 3, 0, h - m, hex(0xff8a80), 0.5, hex(0xe53935), hex(0xa31515)), hex(0x4a0808), 3.5);
        gloss(cr, w / 2, h * 0.22, w * 0.3, h * 0.1, 0.45);
        break;
    }
    case 4:  // dark translucent plate, for counters over the board
        roundedRect(cr, 1, 1, w - 2, h - 2, std::min(w, h) / 2);
        cairo_set_source_rgba(cr, 0.05, 0.05, 0.15, 0.6);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    default:  // the target bar across the top of the play scene
        // The rectangle starts 40 above the picture, exactly its corner radius, so the rounded
        // upper corners and the top rim fall outside. The bar then seems to hang from the screen's
        // edge, with only its lower corners round, ending at h - 4.
        roundedRect(cr, 4, -40, w - 8, h + 36, 40);
        fillAndOutline(cr, linear3(0, 0, 0, h, hex(0x7e57c2), 0.6, hex(0x4527a0), hex(0x311b92)), hex(0xf0b429), 6);
        break;
    }
}

// The style packs three choices into one number: 100 for a round button, plus three times the
// colour row, plus the state (0 normal, 1 pressed, 2 disabled). Style 107 is round, with 7 / 3 = 2
// for blue and 7 % 3 = 1 for pressed. With five colour rows, the part below 100 must stay within 0
// to 14.
void drawButton(cairo_t* cr, double w, double h, int style) {
    const bool round = style >= 100;
    const int s = style % 100;
    const int colour = s / 3, state = s % 3;
    Scheme sc = kSchemes[colour];
    Rgb top = hex(sc.top), bottom = hex(sc.bottom), rim = hex(sc.rim);
    if (state == 2) {  // disabled: grey, flat
        top = hex(0xcfd8dc);
        bottom = hex(0x78909c);
        rim = hex(0x37474f);
    }
    // Press is how far the face moves down and depth is how much of the dark base stands out below
    // it. A pressed button gets a smaller depth along with the shift, so it looks pushed into its
    // base.
    const double press = state == 1 ? h * 0.05 : 0;
    const double depth = state == 1 ? h * 0.03 : h * 0.08;
    if (round) {
        const double r = std::min(w, h) / 2 - 2;
        // The base is moved down by depth and its radius reduced by the same amount, so its lowest
        // point stays put in every state. In a 100 by 100 frame r is 48: normal gives 50 + 8 + 40
        // and pressed gives 50 + 3 + 45, both 98.
        cairo_arc(cr, w / 2, h / 2 + depth, r - depth, 0, 2 * M_PI);
        setColor(cr, darker(rim, 0.2));
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h / 2 + press * 0.5, r - depth, 0, 2 * M_PI);
        fillVertical(cr, 0, h, state == 1 ? darker(top, 0.15) : top, bottom, 1.0, true);
        setColor(cr, rim);
        cairo_set_line_width(cr, std::max(2.0, r * 0.08));
        cairo_stroke(cr);
        if (state != 2)
            gloss(cr, w / 2, h * 0.3 + press * 0.5, r * 0.6, r * 0.3, 0.55);
        return;
    }
    const double r = h * 0.38;
    // Here too the base ends at h - 3 whatever the depth. At h 100 a normal face ends at 89, so 8
    // points of the darker base show beneath it.
    roundedRect(cr, 3, 3 + depth, w - 6, h - 6 - depth, r);
    setColor(cr, darker(rim, 0.1));
    cairo_fill(cr);
    roundedRect(cr, 3, 3 + press, w - 6, h - 6 - depth, r);
    fillVertical(cr, 3, h - depth, state == 1 ? darker(top, 0.15) : top, bottom, 1.0, true);
    setColor(cr, rim);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (state != 2) {
        roundedRect(cr, 12, 7 + press, w - 24, (h - depth) * 0.36, r * 0.6);
        cairo_set_source_rgba(cr, 1, 1, 1, state == 1 ? 0.2 : 0.35);
        cairo_fill(cr);
    }
}

// Any non-zero `filled` gives the golden star with its inner shine and sparkle; zero gives the
// dull blue empty one. Both share the same outline and position, so one can be laid exactly over
// the other.
void drawStar(cairo_t* cr, double w, double h, int filled) {
    const double r = std::min(w, h) * 0.47;
    // A five-pointed star reaches a full radius above its centre but only about 0.81 of it below,
    // so the centre is lowered a little to balance it. In a 100 by 100 frame the radius is 47 and
    // the sharp star would span roughly 5 to 90.
    const double cx = w / 2, cy = h / 2 + r * 0.05;
    starShape(cr, cx, cy + r * 0.06, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    starShape(cr, cx, cy, r);
    if (filled)
        fillAndOutline(cr, radial3(cx - r * 0.2, cy - r * 0.3, r * 0.05, cx, cy, r, hex(0xfffde7), 0.45, hex(0xffd54f), hex(0xff8f00)),
                       hex(0x8d4a00), std::max(1.0, r * 0.09));
    else
        fillAndOutline(cr, linear3(0, cy - r, 0, cy + r, hex(0x7a86b8), 0.5, hex(0x4c5588), hex(0x2e3566)), hex(0x1b1f45),
                       std::max(1.0, r * 0.09));
    if (filled) {
        starShape(cr, cx, cy + r * 0.02, r * 0.55);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
        cairo_fill(cr);
        sparkle(cr, cx - r * 0.35, cy - r * 0.35, r * 0.35, 0.9);
    }
}

// `which` is the icon's number, also used inside this file: drawBonusBack asks for 14, drawMapNode
// and drawCloud for 12, drawBackground for 19. Those callers place the icon by translating the
// context and passing a smaller size, so everything here must be measured from w and h. The base
// radius of 0.4 leaves a tenth of the frame on each side for outlines and for icons drawn slightly
// larger.
void drawIcon(cairo_t* cr, double w, double h, int which) {
    const double r = std::min(w, h) * 0.4;
    const double cx = w / 2, cy = h / 2;
    switch (which) {
    case 0: gear(cr, cx, cy, r); iconInk(cr, r * 0.6); break;
    case 1:
        roundedRect(cr, cx - r * 0.6, cy - r * 0.75, r * 0.4, r * 1.5, r * 0.1);
        roundedRect(cr, cx + r * 0.2, cy - r * 0.75, r * 0.4, r * 1.5, r * 0.1);
        iconInk(cr, r * 0.6);
        break;
    // Icons 2 and 3 share the note, and 4 and 5 share the speaker. The odd number of each pair is
    // the crossed-out form, so the two forms line up when one replaces the other.
    case 2: case 3:
        note(cr, cx, cy, r);
        iconInk(cr, r * 0.5);
        if (which == 3) crossOut(cr, cx, cy, r);
        break;
    case 4: case 5:
        speaker(cr, cx - r * 0.15, cy, r);
        iconInk(cr, r * 0.5);
        if (which == 4) {
            // Two sound waves at 0.63 and 0.91 of the radius, each spanning about 40 degrees above
            // and below the horizontal. Each is stroked dark and then white, and the final
            // cairo_stroke clears the path so that the second arc is not joined to the first.
            for (int k = 1; k <= 2; ++k) {
                cairo_arc(cr, cx, cy, r * (0.35 + k * 0.28), -0.7, 0.7);
                setColor(cr, hex(0x22223a));
                cairo_set_line_width(cr, r * 0.22);
                cairo_stroke_preserve(cr);
                setColor(cr, hex(0xffffff));
                cairo_set_line_width(cr, r * 0.1);
                cairo_stroke(cr);
            }
        } else {
            crossOut(cr, cx, cy, r);
        }
        break;
    case 6:
        // Both diagonals share one path, so the dark stroke is finished for the two of them before
        // any white goes on. Stroking them one after the other would lay the second bar's dark
        // edge across the first bar's white.
        cairo_move_to(cr, cx - r * 0.6, cy - r * 0.6);
        cairo_line_to(cr, cx + r * 0.6, cy + r * 0.6);
        cairo_move_to(cr, cx + r * 0.6, cy - r * 0.6);
        cairo_line_to(cr, cx - r * 0.6, cy + r * 0.6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, hex(0x22223a));
        cairo_set_line_width(cr, r * 0.5);
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xffffff));
        cairo_set_line_width(cr, r * 0.3);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        break;
    case 7:
        roundedPolygon(cr, {{cx - r * 0.5, cy - r * 0.8}, {cx + r * 0.8, cy}, {cx - r * 0.5, cy + r * 0.8}}, r * 0.15);
        iconInk(cr, r * 0.6);
        break;
    case 8: {
        cairo_new_path(cr);
        // The ring covers 324 degrees and leaves a gap of 36 near the top. The arrowhead is placed
        // below at the arc's starting angle, after the ring, so it covers that end.
        cairo_arc(cr, cx, cy, r * 0.65, -M_PI * 0.35, M_PI * 1.45);
        cairo_set_line_width(cr, r * 0.45);
        setColor(cr, hex(0x22223a));
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, r * 0.65, -M_PI * 0.35, M_PI * 1.45);
        cairo_set_line_width(cr, r * 0.25);
        setColor(cr, hex(0xffffff));
        cairo_stroke(cr);
        const double a = -M_PI * 0.35;
        const double ax = cx + r * 0.65 * std::cos(a), ay = cy + r * 0.65 * std::sin(a);
        cairo_move_to(cr, ax - r * 0.35, ay - r * 0.25);
        cairo_line_to(cr, ax + r * 0.4, ay - r * 0.4);
        cairo_line_to(cr, ax + r * 0.15, ay + r * 0.35);
        cairo_close_path(cr);
        iconInk(cr, r * 0.4);
        break;
    }
    case 9:
        roundedPolygon(cr, {{cx, cy - r * 0.85}, {cx + r * 0.9, cy}, {cx + r * 0.6, cy}, {cx + r * 0.6, cy + r * 0.8},
                            {cx - r * 0.6, cy + r * 0.8}, {cx - r * 0.6, cy}, {cx - r * 0.9, cy}},
                       r * 0.08);
        iconInk(cr, r * 0.6);
        break;
    case 10:
        roundedPolygon(cr, {{cx - r * 0.8, cy - r * 0.25}, {cx, cy - r * 0.25}, {cx, cy - r * 0.75}, {cx + r * 0.85, cy},
                            {cx, cy + r * 0.75}, {cx, cy + r * 0.25}, {cx - r * 0.8, cy + r * 0.25}},
                       r * 0.08);
        iconInk(cr, r * 0.6);
        break;
    case 11:
        roundedPolygon(cr, {{cx - r * 0.22, cy - r * 0.8}, {cx + r * 0.22, cy - r * 0.8}, {cx + r * 0.22, cy - r * 0.22},
                            {cx + r * 0.8, cy - r * 0.22}, {cx + r * 0.8, cy + r * 0.22}, {cx + r * 0.22, cy + r * 0.22},
                            {cx + r * 0.22, cy + r * 0.8}, {cx - r * 0.22, cy + r * 0.8}, {cx - r * 0.22, cy + r * 0.22},
                            {cx - r * 0.8, cy + r * 0.22}, {cx - r * 0.8, cy - r * 0.22}, {cx - r * 0.22, cy - r * 0.22}},
                       r * 0.08);
        iconInk(cr, r * 0.6);
        break;
    case 12:  // padlock
        // The shackle is a half ring whose two ends stop exactly at the top edge of the body. The
        // body is painted afterwards, and its outline hides the seam.
        cairo_arc(cr, cx, cy - r * 0.2, r * 0.45, M_PI, 2 * M_PI);
        cairo_set_line_width(cr, r * 0.34);
        setColor(cr, hex(0x37474f));
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy - r * 0.2, r * 0.45, M_PI, 2 * M_PI);
        cairo_set_line_width(cr, r * 0.18);
        setColor(cr, hex(0xcfd8dc));
        cairo_stroke(cr);
        roundedRect(cr, cx - r * 0.75, cy - r * 0.2, r * 1.5, r * 1.05, r * 0.2);
        fillAndOutline(cr, linear3(0, cy - r * 0.2, 0, cy + r * 0.85, hex(0xffe082), 0.5, hex(0xffb300), hex(0xc77c00)), hex(0x5d3a00), r * 0.1);
        // The disc and the slot of the keyhole overlap in one path. Both run in the same
        // direction, so the winding rule fills them as a single shape.
        cairo_arc(cr, cx, cy + r * 0.2, r * 0.14, 0, 2 * M_PI);
        cairo_rectangle(cr, cx - r * 0.06, cy + r * 0.2, r * 0.12, r * 0.35);
        setColor(cr, hex(0x5d3a00));
        cairo_fill(cr);
        break;
    case 13: coin(cr, cx, cy, r * 1.1); break;
    case 14:
        cairo_move_to(cr, cx - r * 0.7, cy);
        cairo_line_to(cr, cx - r * 0.2, cy + r * 0.55);
        cairo_line_to(cr, cx + r * 0.8, cy - r * 0.6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, hex(0x0d3d12));
        cairo_set_line_width(cr, r * 0.55);
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0x76ff03));
        cairo_set_line_width(cr, r * 0.32);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        break;
    case 15:  // video
        roundedRect(cr, cx - r * 0.9, cy - r * 0.55, r * 1.3, r * 1.1, r * 0.2);
        cairo_move_to(cr, cx + r * 0.45, cy - r * 0.1);
        cairo_line_to(cr, cx + r * 0.95, cy - r * 0.45);
        cairo_line_to(cr, cx + r * 0.95, cy + r * 0.45);
        cairo_line_to(cr, cx + r * 0.45, cy + r * 0.1);
        cairo_close_path(cr);
        iconInk(cr, r * 0.5);
        break;
    case 16: {  // gift
        roundedRect(cr, cx - r * 0.8, cy - r * 0.3, r * 1.6, r * 1.1, r * 0.1);
        fillAndOutline(cr, linear3(0, cy - r * 0.3, 0, cy + r * 0.8, hex(0xff8a80), 0.5, hex(0xe53935), hex(0xa31515)), hex(0x4a0808), r * 0.08);
        roundedRect(cr, cx - r * 0.95, cy - r * 0.55, r * 1.9, r * 0.35, r * 0.08);
        fillAndOutline(cr, linear3(0, cy - r * 0.55, 0, cy - r * 0.2, hex(0xff8a80), 0.5, hex(0xef5350), hex(0xc62828)), hex(0x4a0808), r * 0.08);
        // The ribbon is 1.35 radii tall, from the top of the lid to the bottom of the box, and is
        // painted after both so that it crosses them in one piece.
        cairo_rectangle(cr, cx - r * 0.15, cy - r * 0.55, r * 0.3, r * 1.35);
        setColor(cr, hex(0xffd54f));
        cairo_fill(cr);
        for (int s = -1; s <= 1; s += 2) {
            ellipse(cr, cx + s * r * 0.3, cy - r * 0.75, r * 0.32, r * 0.2);
            setColor(cr, hex(0xffd54f));
            cairo_fill_preserve(cr);
            setColor(cr, hex(0x8d6e00));
            cairo_set_line_width(cr, r * 0.06);
            cairo_stroke(cr);
        }
        break;
    }
    case 17: hammer(cr, cx, cy, r * 1.1); break;
    case 18: shuffleArrows(cr, cx, cy, r * 1.05); break;
    case 19: {  // an empty slot
        cairo_arc(cr, cx, cy, r * 0.95, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.25, 0.45);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_set_line_width(cr, r * 0.08);
        const double dash[2] = {r * 0.2, r * 0.14};
        // Dashes are 0.2 and gaps 0.14 of the radius. The dash pattern stays in the context, so it
        // is switched off after the stroke; otherwise later outlines would be dashed too.
        cairo_set_dash(cr, dash, 2, 0);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        break;
    }
    // Drawn as a blue disc with a white letter M.
    case 20: {  // moves: a footprint-like arrow loop
        cairo_arc(cr, cx, cy, r * 0.85, 0, 2 * M_PI);
        fillAndOutline(cr, radial3(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r, hex(0xb3e5fc), 0.5, hex(0x29b6f6), hex(0x0277bd)), hex(0x01304f), r * 0.1);
        centeredText(cr, "M", Face::SansBold, r * 1.0, cx, cy, hex(0xffffff), hex(0x01304f), r * 0.06);
        break;
    }
    case 21: {  // clock
        cairo_arc(cr, cx, cy, r * 0.85, 0, 2 * M_PI);
        fillAndOutline(cr, radial3(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r, hex(0xffffff), 0.6, hex(0xe3f2fd), hex(0x90caf9)), hex(0x0d2f6b), r * 0.12);
        // Each hand starts at the centre with its own move, so one stroke with round caps draws
        // both, and the caps merge into a small hub.
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx, cy - r * 0.55);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * 0.4, cy + r * 0.1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, hex(0x0d2f6b));
        cairo_set_line_width(cr, r * 0.12);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        break;
    }
    case 22: {  // exit door
        roundedRect(cr, cx - r * 0.55, cy - r * 0.85, r * 1.1, r * 1.7, r * 0.1);
        fillAndOutline(cr, linear3(0, cy - r, 0, cy + r, hex(0xd7a46a), 0.5, hex(0xa0652c), hex(0x6d4218)), hex(0x3e2410), r * 0.1);
        cairo_arc(cr, cx + r * 0.3, cy, r * 0.1, 0, 2 * M_PI);
        setColor(cr, hex(0xffd54f));
        cairo_fill(cr);
        break;
    }
    default:  // 23: a small star
        // Every number without a case of its own ends here. drawStar gets the whole frame and
        // works out its own radius, 0.47 of the smaller side instead of 0.4.
        drawStar(cr, w, h, 1);
        break;
    }
}

// Part 0 is the empty track, 1 the green filling and anything else the orange filling. A filling
// is drawn in the same frame as the track but inset by 4, so it sits inside the track's golden
// border when laid over it.
void drawBar(cairo_t* cr, double w, double h, int part) {
    const double r = h / 2;
    if (part == 0) {
        roundedRect(cr, 1, 1, w - 2, h - 2, r);
        fillAndOutline(cr, linear3(0, 0, 0, h, hex(0x1a1f4d), 0.5, hex(0x2a3170), hex(0x3a4390)), hex(0xf0b429), 2.5);
        return;
    }
    const Rgb top = part == 1 ? hex(0xb2ff59) : hex(0xfff176);
    const Rgb mid = part == 1 ? hex(0x64dd17) : hex(0xffc107);
    const Rgb bottom = part == 1 ? hex(0x2e7d32) : hex(0xe65100);
    // Taking 4 off the radius as well keeps the ends half circles: at h 40 the filling is 32 tall
    // with radius 16. The height has to be above 8 for anything to remain.
    roundedRect(cr, 4, 4, w - 8, h - 8, r - 4);
    cairo_set_source(cr, linear3(0, 4, 0, h - 4, top, 0.5, mid, bottom));
    cairo_fill(cr);
    // cairo_set_source takes its own reference to the pattern, so this gives up the one held since
    // its creation. cairo_get_source hands back the same pattern without adding a reference, and
    // the context keeps it alive while it is the source.
    cairo_pattern_destroy(cairo_get_source(cr));
    roundedRect(cr, 10, 6, w - 20, (h - 8) * 0.35, (h - 8) * 0.17);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
}

void drawRadialBar(cairo_t* cr, double w, double h, int back) {
    // The right half of a ring centred on the middle of the left edge; the target bar turns it
    // into an arch and sweeps it from the left end as the score grows. `back` is the empty track.
    const double cx = 0, cy = h / 2;
    // The ring has to fit the width on one side and half the height on the other, whichever is
    // smaller, with 2 points kept for the outline. A frame of 100 by 200 gives an outer radius of
    // 98 and an inner one of 68.6.
    const double outer = std::min(w, h / 2) - 2, inner = outer * 0.7;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, outer, -M_PI / 2, M_PI / 2);
    // Running the inner arc backwards makes the path go down the outside and return up the inside,
    // which closes it into a band. An arc in the same direction would start at the top again and
    // send a line across the ring.
    cairo_arc_negative(cr, cx, cy, inner, M_PI / 2, -M_PI / 2);
    cairo_close_path(cr);
    if (back) {
        cairo_set_source_rgba(cr, 0.08, 0.06, 0.25, 0.85);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return;
    }
    // The colours run from red at the top through yellow to green at the bottom. A quarter turn
    // counterclockwise brings the top end to the left, so a sweep from there begins in red and
    // ends in green.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(p, 0, hex(0xff5252));
    addStop(p, 0.5, hex(0xffd740));
    addStop(p, 1, hex(0x69f0ae));
    fillAndOutline(cr, p, hex(0x311b92), 2);
    cairo_new_path(cr);
    // The shine lies slightly outside the middle of the band: with radii 98 and 68.6 it runs from
    // about 85.7 to 91.5. Its ends stop 0.05 radians short so that they do not touch the outline.
    cairo_arc(cr, cx, cy, (outer + inner) / 2 + (outer - inner) * 0.18, -M_PI / 2 + 0.05, M_PI / 2 - 0.05);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_set_line_width(cr, (outer - inner) * 0.2);
    cairo_stroke(cr);
}

void drawBonusBack(cairo_t* cr, double w, double h, int state) {
    // 0 collected (a tick), 1 the day to collect (glowing), 2 a day still to come (dim)
    const Rgb top = state == 0 ? hex(0x81c784) : state == 1 ? hex(0xffe082) : hex(0x7986cb);
    const Rgb bottom = state == 0 ? hex(0x2e7d32) : state == 1 ? hex(0xf57c00) : hex(0x303f9f);
    // The glow is painted before the panel, so it shows only in the margin around it, fading out
    // at 0.6 of the longer side.
    if (state == 1) {
        fillRadial(cr, w / 2, h / 2, 0, w / 2, h / 2, std::max(w, h) * 0.6,
                   {{0, {1, 0.95, 0.6}, 0.8}, {1, {1, 0.8, 0.2}, 0}}, Lay::Paint);
    }
    panelBody(cr, 6, 6, w - 12, h - 14, 16, top, bottom, state == 1 ? hex(0xfff8e1) : hex(0x1a1f4d), 4);
    if (state == 0) {
        cairo_save(cr);
        // Places the tick's 40 by 40 box in the lower right corner. Its bottom edge, h - 8, is
        // also the panel's bottom edge.
        cairo_translate(cr, w - 44, h - 48);
        drawIcon(cr, 40, 40, 14);
        cairo_restore(cr);
    }
}

namespace {

// x of the map road (0..1 of the width) at height t (0 bottom .. 1 top of a repeating segment)
double roadX(double t) { return 0.5 + 0.28 * std::sin(2 * M_PI * t); }

// The road on segment `index` at height t of it. The short bottom piece (180 of a segment's 640
// points) is the top of a repeating segment, so its road meets the first segment's at the middle
// with the same slope: no kink at the join.
double segmentRoadX(int index, double t) { return roadX(index == 0 ? 1 - (180.0 / 640.0) * (1 - t) : t); }

// Mixes the bits of a number so that neighbouring inputs give unrelated results. It keeps no
// state, so each run of the generator draws the same picture. Unsigned arithmetic wraps around,
// which the multiplications rely on. Zero maps to zero.
uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// A repeatable value from 0 to 1, both included, made from the low 16 bits of the hash. `k` picks
// the value within a seed: callers add offsets such as 50 or 200 to get independent values for one
// object. Seeds lie 7919 apart, so offsets below that never run into the next seed's values.
double rnd(uint32_t seed, int k) { return (hash(seed * 7919u + k) & 0xffff) / 65535.0; }

void tree(cairo_t* cr, double x, double y, double s, int kind) {
    softShadow(cr, x, y + s * 0.1, s * 0.5, s * 0.14, 0.35);
    cairo_rectangle(cr, x - s * 0.08, y - s * 0.4, s * 0.16, s * 0.45);
    setColor(cr, hex(0x6d4c41));
    cairo_fill(cr);
    if (kind % 2 == 0) {
        cairo_arc(cr, x, y - s * 0.7, s * 0.42, 0, 2 * M_PI);
        fillAndOutline(cr, radial3(x - s * 0.15, y - s * 0.85, s * 0.05, x, y - s * 0.7, s * 0.45, hex(0xa5d86a), 0.6, hex(0x43a047), hex(0x1b5e20)),
                       hex(0x134516), s * 0.04);
    } else {
        cairo_move_to(cr, x, y - s * 1.3);
        cairo_line_to(cr, x + s * 0.42, y - s * 0.3);
        cairo_line_to(cr, x - s * 0.42, y - s * 0.3);
        cairo_close_path(cr);
        fillAndOutline(cr, linear3(x - s * 0.4, 0, x + s * 0.4, 0, hex(0x66bb6a), 0.5, hex(0x2e7d32), hex(0x1b5e20)), hex(0x0f3d12), s * 0.04);
    }
}

}  // namespace

void drawMapSegment(cairo_t* cr, double w, double h, int index) {
    // Every segment has the same colour at its top and bottom edges and the road crosses both
    // edges at the middle, so the repeating segments join in any order.
    cairo_rectangle(cr, 0, 0, w, h);
    // Must be the same for all indices, since this is the colour seen along the edges where
    // segments meet.
    setColor(cr, hex(0x8fd16a));
    cairo_fill(cr);
    // Adding 1 keeps segment 0 away from seed 0, for which the very first value would be exactly
    // 0.
    const uint32_t seed = static_cast<uint32_t>(index + 1);
    // meadows of slightly different greens, away from the edges
    for (int k = 0; k < 7; ++k) {
        // The centre stays between 0.12 and 0.88 of the height and the ellipse reaches 0.07 up and
        // down, so no meadow comes closer than 0.05 of the height to the top or bottom edge.
        const double x = rnd(seed, k) * w, y = h * (0.12 + 0.76 * rnd(seed, k + 50));
        ellipse(cr, x, y, w * (0.2 + 0.2 * rnd(seed, k + 90)), h * 0.07);
        cairo_set_source_rgba(cr, k % 2 ? 0.35 : 0.75, 0.8, 0.3, 0.35);
        cairo_fill(cr);
    }
    // Painted before the road, so the road runs over the pond wherever the two meet.
    if (index == 2 || index == 4) {  // a pond
        const double x = w * (index == 2 ? 0.22 : 0.78), y = h * 0.5;
        ellipse(cr, x, y, w * 0.16, h * 0.08);
        fillAndOutline(cr, linear3(0, y - h * 0.08, 0, y + h * 0.08, hex(0xb3e5fc), 0.5, hex(0x4fc3f7), hex(0x0288d1)), hex(0xe8f5e9), 4);
    }
    // the road
    cairo_new_path(cr);
    // The path runs a little past both edges: the stroke's ends then lie outside the picture, and
    // the road crosses each edge whole, meeting the next segment's without a notch.
    for (int i = -6; i <= 106; ++i) {
        const double t = i / 100.0;
        // The sine repeats with every segment, so heights below 0 and above 1 give the neighbour's
        // road. On the bottom piece, 0.06 past the top is 10.8 of its 180 points, which maps to
        // the same 10.8 points of a 640-point segment, so the overlap matches there too.
        const double x = segmentRoadX(index, t) * w;
        const double y = h * (1 - t);
        if (i == -6)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.45, 0.33, 0.18, 0.55);
    cairo_set_line_width(cr, w * 0.085);
    // One path is stroked three times, each line narrower than the last: a brown edge, the sandy
    // surface and the dashed white centre line. The first two widths, 0.085 and 0.065 of w, leave
    // 0.01 of w brown on each side.
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xf3dfaa));
    cairo_set_line_width(cr, w * 0.065);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xffffff), 0.7);
    cairo_set_line_width(cr, w * 0.008);
    const double dash[2] = {w * 0.02, w * 0.025};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // trees and flowers beside the road, kept clear of it
    for (int k = 0; k < (index == 0 ? 8 : 26); ++k) {
        // Tall trees stay clear of the top edge, on the short bottom piece all the more.
        const double t = index == 0 ? 0.12 + 0.4 * rnd(seed, k + 200) : 0.1 + 0.78 * rnd(seed, k + 200);
        double x = rnd(seed, k + 300) * w;
        const double road = segmentRoadX(index, t) * w;
        // Anything within 0.12 of the width from the road's centre is moved to 0.14 on the side
        // where it already was. The road is at most 0.78 and at least 0.22 across, so the moved
        // object lands between 0.08 and 0.92 and never leaves the picture.
        if (std::abs(x - road) < w * 0.12)
            x = road + (x < road ? -1 : 1) * w * 0.14;
        const double y = h * (1 - t);
        if (k % 3 == 0) {
            // Every third object is a flower: five dots about 72 degrees apart on a circle of
            // radius 3. These sizes are fixed and do not grow with the picture.
            for (int f = 0; f < 5; ++f) {
                cairo_arc(cr, x + std::cos(f * 1.26) * 3, y + std::sin(f * 1.26) * 3, 2.4, 0, 2 * M_PI);
                // `k` is a multiple of 3 here, so k % 6 is 0 or 3 and flowers use only jewel
                // colours 1 and 4. All five petals of a flower match.
                setColor(cr, jewelColor(k % 6 + 1));
                cairo_fill(cr);
            }
        } else {
            tree(cr, x, y, w * (0.07 + 0.03 * rnd(seed, k + 400)), k);
        }
    }
    if (index == 0) {
        // the start: a little house at the bottom
        const double x = w * 0.5, y = h * 0.9;
        // The house has a fixed size in points and is painted last, so it covers any tree behind
        // it. The roof overhangs the 52-wide wall by 8 on each side, and its eaves lie 2 below the
        // wall's top to hide the joint.
        cairo_rectangle(cr, x - 26, y - 34, 52, 34);
        fillAndOutline(cr, linear3(0, y - 34, 0, y, hex(0xfff3e0), 0.5, hex(0xffcc80), hex(0xef6c00)), hex(0x5d2a00), 2);
        cairo_move_to(cr, x - 34, y - 32);
        cairo_line_to(cr, x, y - 58);
        cairo_line_to(cr, x + 34, y - 32);
        cairo_close_path(cr);
        fillAndOutline(cr, linear3(0, y - 58, 0, y - 32, hex(0xef9a9a), 0.5, hex(0xe53935), hex(0xb71c1c)), hex(0x4a0808), 2);
        cairo_rectangle(cr, x - 7, y - 18, 14, 18);
        setColor(cr, hex(0x6d4c41));
        cairo_fill(cr);
    }
}

void drawMapNode(cairo_t* cr, double w, double h, int state) {
    // 0 open, 1 pressed, 2 locked, 3 the highest open level
    const double r = std::min(w, h) * 0.44;
    const double cx = w / 2, cy = h / 2;
    softShadow(cr, cx, cy + r * 0.85, r * 0.9, r * 0.25, 0.45);
    Rgb top = hex(0x80d8ff), bottom = hex(0x1565c0), rim = hex(0x0d2f6b);
    // States 0 and 1 keep the blue set above and differ only in the press offset.
    if (state == 2) {
        top = hex(0xcfd8dc);
        bottom = hex(0x607d8b);
        rim = hex(0x263238);
    } else if (state == 3) {
        top = hex(0xffe082);
        bottom = hex(0xef6c00);
        rim = hex(0x5d2a00);
    }
    // The base disc always sits 0.12 of the radius below the centre, so pressing the face down by
    // 0.08 leaves only 0.04 of the base showing. With radius 44 the visible edge shrinks from
    // about 5.3 to 1.8.
    const double press = state == 1 ? r * 0.08 : 0;
    cairo_arc(cr, cx, cy + r * 0.12, r, 0, 2 * M_PI);
    setColor(cr, darker(rim, 0.1));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + press, r, 0, 2 * M_PI);
    fillAndOutline(cr, radial3(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r * 1.1, lighter(top, 0.4), 0.5, top, bottom), rim, r * 0.1);
    cairo_arc(cr, cx, cy + press, r * 0.72, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
    gloss(cr, cx, cy - r * 0.45 + press, r * 0.55, r * 0.25, 0.6);
    if (state == 2) {
        cairo_save(cr);
        // Centres a box of 1.1 radii on the node. It needs no press offset, because a locked node
        // is never in the pressed state.
        cairo_translate(cr, cx - r * 0.55, cy - r * 0.55);
        drawIcon(cr, r * 1.1, r * 1.1, 12);
        cairo_restore(cr);
    }
}

// 2 hands the whole frame to the empty-slot icon and paints no backdrop, so that picture stays
// transparent around the circle. 0 gives the violet to blue sky, any other number the blue to
// violet one.
void drawBackground(cairo_t* cr, double w, double h, int which) {
    if (which == 2) {  // the empty booster slot
        drawIcon(cr, w, h, 19);
        return;
    }
    // a soft sky with light rays and drifting gems
    const Rgb top = which == 0 ? hex(0x4a3c9c) : hex(0x2b6fd6);
    const Rgb bottom = which == 0 ? hex(0x1e7bb8) : hex(0x8e4fcf);
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, top, bottom);
    for (int k = 0; k < 9; ++k) {
        cairo_save(cr);
        // All nine rays share an apex a tenth of the height above the picture, so the point where
        // they meet is out of sight. They fan out from -0.9 to 0.86 radians in steps of 0.22, and
        // the save and restore around each keeps the turns from adding up.
        cairo_translate(cr, w / 2, -h * 0.1);
        cairo_rotate(cr, -0.9 + k * 0.22);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, -w * 0.06, h * 1.3);
        cairo_line_to(cr, w * 0.06, h * 1.3);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, k % 2 ? 0.05 : 0.03);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // soft out-of-focus lights: nothing that could be taken for a piece
    for (int k = 0; k < 18; ++k) {
        // Adding `which` to the seed gives each background its own layout, while x, y and size use
        // separate seeds so that they do not follow each other.
        const double x = rnd(17 + which, k) * w, y = rnd(23 + which, k) * h;
        const double r = w * (0.02 + 0.05 * rnd(31 + which, k));
        const Rgb c = lighter(jewelColor(k % 6 + 1), 0.5);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        // The colour fades to nothing exactly at the circle's edge, so no rim is visible.
        fillRadial(cr, x, y, 0, x, y, r, {{0, c, 0.16}, {0.7, c, 0.1}, {1, c, 0}});
    }
    for (int k = 0; k < 40; ++k)
        sparkle(cr, rnd(41 + which, k) * w, rnd(43 + which, k) * h, 2 + 5 * rnd(47, k), 0.5);
    // a soft vignette
    fillRadial(cr, w / 2, h / 2, std::min(w, h) * 0.3, w / 2, h / 2, std::max(w, h) * 0.75,
               {{0, {0, 0, 0}, 0}, {1, {0, 0, 0.1}, 0.35}}, Lay::Paint);
}

void drawCloud(cairo_t* cr, double w, double h, int which) {
    // a bank of clouds across the map; 0 with a padlock (more levels behind it), 1 "coming soon"
    const double puffs[][3] = {{0.08, 0.55, 0.16}, {0.22, 0.42, 0.2}, {0.4, 0.36, 0.22}, {0.6, 0.38, 0.22},
                               {0.78, 0.44, 0.2}, {0.92, 0.55, 0.16}, {0.3, 0.62, 0.2}, {0.7, 0.62, 0.2}, {0.5, 0.6, 0.24}};
    // The first pass lays a translucent bluish shade, moved down by 0.05 of the height and with
    // puffs 2 percent larger; the second puts the white clouds on top, leaving the shade visible
    // along the lower edges.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        for (const auto& p : puffs) {
            // Without a new sub-path each arc would be joined to the previous one by a straight
            // line. All puffs stay in one path and are filled once, so overlapping parts of the
            // translucent shade do not come out darker.
            cairo_new_sub_path(cr);
            cairo_arc(cr, p[0] * w, p[1] * h + (pass == 0 ? h * 0.05 : 0), p[2] * w * (pass == 0 ? 1.02 : 1.0), 0, 2 * M_PI);
        }
        // Fills the gaps between the puffs. It runs from the centre of the first puff to that of
        // the last, 0.08 to 0.92 of the width, so its sides are hidden inside them at the top.
        cairo_rectangle(cr, 0.08 * w, 0.55 * h, 0.84 * w, 0.3 * h + (pass == 0 ? h * 0.05 : 0));
        if (pass == 0) {
            cairo_set_source_rgba(cr, 0.3, 0.35, 0.6, 0.35);
            cairo_fill(cr);
        } else {
            fillVertical(cr, 0, h, hex(0xffffff), hex(0xd6e4f5));
        }
    }
    if (which == 0) {
        cairo_save(cr);
        // Centres a padlock box of half the height across the width, from 0.3 to 0.8 of the
        // height, over the thick middle of the bank.
        cairo_translate(cr, w / 2 - h * 0.25, h * 0.3);
        drawIcon(cr, h * 0.5, h * 0.5, 12);
        cairo_restore(cr);
    } else {
        centeredText(cr, "Coming soon", Face::SansBold, h * 0.2, w / 2, h * 0.58, hex(0x5c6bc0), hex(0xffffff), h * 0.015);
    }
}

}  // namespace contentgen
