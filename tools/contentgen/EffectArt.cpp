// Frames of the effect layouts and particle textures, and the raccoon mascot's parts.
#include "tools/contentgen/Art.h"

#include <cmath>

namespace contentgen {

namespace {

// Paints the effect frames and the parts of the raccoon with cairo, each picked by a number and
// scaled to the w by h it is given. Both entry points build a path, fill or stroke it, and leave
// the result on the caller's context. The effect frames share this white blob, whose alpha runs
// from a0 at the centre through a1 at the fraction mid to zero at the rim, so it has no hard edge.
// Frames 5, 6 and 17 mask what is already on the surface, so they need a surface or clip to
// themselves. Cairo keeps line caps, operators and source colours between calls, so the order of
// steps matters.
void radialBlob(cairo_t* cr, double cx, double cy, double r, double a0, double mid, double a1) {
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillRadial(cr, cx, cy, 0, cx, cy, r, {{0, {1, 1, 1}, a0}, {mid, {1, 1, 1}, a1}, {1, {1, 1, 1}, 0}});
}

}  // namespace

// White (or neutral) images, so the layouts tint them with `color`.
void drawEffectFrame(cairo_t* cr, double w, double h, int which) {
    // r is the radius of the largest centred circle that fits: a frame of 80 x 40 gives 20, so
    // round shapes stay round in an oblong frame.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    switch (which) {
    case 0: radialBlob(cr, cx, cy, r, 1.0, 0.35, 0.5); break;  // spark
    case 1:  // star sparkle
        // The soft core takes only half the radius, leaving the sparkle's rays to reach the edge
        // alone.
        radialBlob(cr, cx, cy, r * 0.5, 0.9, 0.4, 0.3);
        sparkle(cr, cx, cy, r, 1.0);
        break;
    case 2: {  // ring
        // The stops run from the inner circle to the outer one, not from the centre. The brightest
        // point is at 0.55 + 0.45 * 0.6 = 0.82 of r, so with r = 50 the ring spans 27.5 to 50 and
        // peaks at 41.
        fillRadial(cr, cx, cy, r * 0.55, cx, cy, r, {{0, {1, 1, 1}, 0}, {0.6, {1, 1, 1}, 1}, {1, {1, 1, 1}, 0}},
                   Lay::Paint);
        break;
    }
    case 3:  // gem shard
        roundedPolygon(cr, {{w * 0.05, h * 0.5}, {w * 0.4, h * 0.05}, {w * 0.95, h * 0.35}, {w * 0.7, h * 0.95}}, 1.5);
        fillVertical(cr, 0, h, hex(0xffffff), hex(0xbfc8d6));
        // The highlight joins two corners of the shard through a point inside it, which makes the
        // flat shape look cut into facets.
        cairo_move_to(cr, w * 0.4, h * 0.05);
        cairo_line_to(cr, w * 0.55, h * 0.55);
        cairo_line_to(cr, w * 0.05, h * 0.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        break;
    case 4: radialBlob(cr, cx, cy, r, 0.8, 0.3, 0.35); break;  // glow
    case 5: {  // vertical light beam
        // The beam is made in two passes: this gradient fades it across the width, and the next
        // one fades its ends.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // DEST_IN keeps the colour already drawn and multiplies its alpha by the mask's, so only
        // the alpha of the black stops counts. The paint covers the whole clip, not just the
        // rectangle above, and so also masks anything drawn earlier.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_pattern_t* q = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(q, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(q, 0.2, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(q, 0.8, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(q, 1, 0, 0, 0, 0);
        cairo_set_source(cr, q);
        cairo_paint(cr);
        cairo_pattern_destroy(q);
        // Without this, whatever is drawn next on the context would still act as a mask.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        break;
    }
    case 6: {  // rainbow line
        for (int k = 0; k < 6; ++k) {
            // Six bands fill the height from 0.1 to 0.9. With h = 60 each step is 8, the bands
            // starting at 6, 14 and so on up to 46. The extra 0.5 makes neighbours overlap, so no
            // antialiased seam shows between them.
            cairo_rectangle(cr, 0, h * (0.1 + k * 0.8 / 6), w, h * 0.8 / 6 + 0.5);
            setColor(cr, jewelColor(k + 1));
            cairo_fill(cr);
        }
        // Fades the left and right 12 percent of all six bands at once, which is why it follows
        // the loop.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_pattern_t* q = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(q, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(q, 0.12, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(q, 0.88, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(q, 1, 0, 0, 0, 0);
        cairo_set_source(cr, q);
        cairo_paint(cr);
        cairo_pattern_destroy(q);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        // The white core comes after the operator is back to OVER, so the mask does not fade it;
        // it ends 5 percent short of each side instead.
        cairo_rectangle(cr, w * 0.05, h * 0.42, w * 0.9, h * 0.16);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_fill(cr);
        break;
    }
    case 7:  // shine: a starburst
        // Twelve wedges, 30 degrees apart and 0.18 radians wide, gather in one path and are filled
        // together below. The arc adds the line from the centre to its own start.
        for (int k = 0; k < 12; ++k) {
            const double a = k * M_PI / 6;
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, r, a - 0.09, a + 0.09);
            cairo_close_path(cr);
        }
        {
            fillRadial(cr, cx, cy, 0, cx, cy, r, {{0, {1, 1, 1}, 0.9}, {1, {1, 1, 1}, 0}});
        }
        radialBlob(cr, cx, cy, r * 0.35, 1.0, 0.5, 0.6);
        break;
    case 8:  // smoke puff
        // The puffs sit 1.3 radians apart on a circle of 0.3 r. Each has a radius of 0.6 r, so the
        // cloud reaches at most 0.9 r and stays inside the frame.
        for (int k = 0; k < 5; ++k)
            radialBlob(cr, cx + std::cos(k * 1.3) * r * 0.3, cy + std::sin(k * 1.3) * r * 0.3, r * 0.6, 0.5, 0.5, 0.3);
        break;
    case 9:  // wood splinter
        roundedPolygon(cr, {{w * 0.05, h * 0.35}, {w * 0.9, h * 0.1}, {w * 0.95, h * 0.6}, {w * 0.1, h * 0.9}}, 1.5);
        fillAndOutline(cr, linear3(0, 0, 0, h, hex(0xe0b07a), 0.5, hex(0xb07a43), hex(0x7a4a1c)), hex(0x4a2a0c), 1.2);
        break;
    case 10:  // stone chip
        roundedPolygon(cr, {{w * 0.1, h * 0.4}, {w * 0.5, h * 0.05}, {w * 0.95, h * 0.45}, {w * 0.7, h * 0.95}, {w * 0.2, h * 0.85}}, 2);
        fillAndOutline(cr, linear3(0, 0, 0, h, hex(0xcfd8dc), 0.5, hex(0x90a4ae), hex(0x546e7a)), hex(0x263238), 1.2);
        break;
    case 11:  // ice shard
        roundedPolygon(cr, {{w * 0.5, h * 0.02}, {w * 0.95, h * 0.5}, {w * 0.5, h * 0.98}, {w * 0.08, h * 0.55}}, 1.5);
        cairo_set_source_rgba(cr, 0.75, 0.92, 1, 0.9);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        break;
    case 12: {  // drop exit marker: a glowing arrow pointing down
        // The glow goes down first so that the arrow covers its middle.
        radialBlob(cr, cx, cy, r * 1.0, 0.35, 0.5, 0.15);
        roundedPolygon(cr, {{cx - w * 0.22, h * 0.1}, {cx + w * 0.22, h * 0.1}, {cx + w * 0.22, h * 0.45}, {cx + w * 0.4, h * 0.45},
                            {cx, h * 0.92}, {cx - w * 0.4, h * 0.45}, {cx - w * 0.22, h * 0.45}},
                       2.5);
        fillAndOutline(cr, linear3(0, 0, 0, h, hex(0xfff59d), 0.5, hex(0xffca28), hex(0xff8f00)), hex(0x6d3a00), 2.2);
        break;
    }
    case 13: {  // wave crest, tileable: whole periods across the width
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h);
        // Two whole sine periods fit the width, so both ends lie at 0.45 h and copies placed side
        // by side join. The crest swings between 0.27 h and 0.63 h.
        for (int i = 0; i <= 128; ++i) {
            const double x = w * i / 128.0;
            cairo_line_to(cr, x, h * 0.45 + h * 0.18 * std::sin(2 * M_PI * 2 * i / 128.0));
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, h * 0.25, 0, h);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.75, 0.93, 1, 0.95);
        // This end colour and alpha equal the first stop of the water in case 14, so the two
        // images meet without a visible step.
        cairo_pattern_add_color_stop_rgba(p, 1, 0.15, 0.55, 0.9, 0.75);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The fill has used up the path, so the wave is traced again, this time without the sides
        // and bottom, which must not get the white line. With no current point, the first line_to
        // only sets the start.
        cairo_new_path(cr);
        for (int i = 0; i <= 128; ++i) {
            const double x = w * i / 128.0;
            cairo_line_to(cr, x, h * 0.45 + h * 0.18 * std::sin(2 * M_PI * 2 * i / 128.0));
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        break;
    }
    case 14: {  // water below the crest, fading with depth so it never ends in a hard edge
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.15, 0.55, 0.9, 0.75);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0.1, 0.45, 0.85, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.3, 0.7, 0.0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        break;
    }
    case 15: {  // the marker above the highest open level on the map: a pin with a star
        softShadow(cr, cx, h * 0.94, w * 0.25, h * 0.04, 0.4);
        cairo_move_to(cr, cx, h * 0.92);
        cairo_curve_to(cr, cx - w * 0.2, h * 0.62, cx - w * 0.46, h * 0.5, cx - w * 0.46, h * 0.33);
        // Angles grow clockwise on screen, so going from pi to 2 pi passes over the top and makes
        // the round head. The head stays within the frame only while 0.33 h is at least 0.46 w; a
        // width of 60 needs a height of about 84 before the outline is counted.
        cairo_arc(cr, cx, h * 0.33, w * 0.46, M_PI, 2 * M_PI);
        cairo_curve_to(cr, cx + w * 0.46, h * 0.5, cx + w * 0.2, h * 0.62, cx, h * 0.92);
        cairo_close_path(cr);
        fillAndOutline(cr, linear3(0, 0, 0, h, hex(0xff8a80), 0.5, hex(0xe53935), hex(0x8e0000)), hex(0x3e0000), 2.5);
        cairo_save(cr);
        // Moves the origin so that the star's square, 0.6 w on a side, is centred on the middle of
        // the head.
        cairo_translate(cr, cx - w * 0.3, h * 0.33 - w * 0.3);
        drawStar(cr, w * 0.6, w * 0.6, 1);
        cairo_restore(cr);
        break;
    }
    // The 17 is an index into drawIcon's pictures and has nothing to do with the case below.
    case 16: drawIcon(cr, w, h, 17); break;  // hammer
    case 17: {  // cross beam for cross explosions
        for (int k = 0; k < 2; ++k) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, k * M_PI / 2);
            // Puts the middle of a beam 0.16 w wide on the turning point, so both passes cross at
            // the centre.
            cairo_translate(cr, -w * 0.08, -h / 2);
            // The second beam's mask also falls on the first one. That beam survives because it
            // lies near the middle of the mask, where the alpha is 1; in a square frame it covers
            // 0.42 to 0.58 of a mask that is full from 0.2 to 0.8.
            drawEffectFrame(cr, w * 0.16, h, 5);
            cairo_restore(cr);
        }
        radialBlob(cr, cx, cy, r * 0.3, 1, 0.5, 0.6);
        break;
    }
    case 18: {  // blast ring
        // Between the inner and outer circle, the yellow peak lands at 0.2 + 0.8 * 0.55 = 0.64 r
        // and the orange at 0.84 r.
        fillRadial(cr, cx, cy, r * 0.2, cx, cy, r,
                   {{0, {1, 1, 0.85}, 0.0}, {0.55, {1, 0.85, 0.3}, 0.9}, {0.8, {1, 0.45, 0.1}, 0.6}, {1, {0.8, 0.2, 0}, 0}},
                   Lay::Paint);
        break;
    }
    case 19: {  // lightning bolt
        roundedPolygon(cr, {{w * 0.6, 0}, {w * 0.15, h * 0.55}, {w * 0.45, h * 0.55}, {w * 0.3, h}, {w * 0.88, h * 0.4},
                            {w * 0.55, h * 0.4}, {w * 0.8, 0}},
                       1.5);
        fillAndOutline(cr, linear3(0, 0, 0, h, hex(0xffffff), 0.5, hex(0xfff59d), hex(0xffc107)), hex(0xff6f00), 1.5);
        break;
    }
    case 20: {  // wire piece
        cairo_move_to(cr, w * 0.1, h * 0.8);
        cairo_curve_to(cr, w * 0.3, h * 0.1, w * 0.6, h * 0.9, w * 0.9, h * 0.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, hex(0x2b333c));
        cairo_set_line_width(cr, 4);
        // Preserving the path lets the thinner light stroke follow the same curve, leaving a dark
        // rim of 1.1 on each side.
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xdfe7ec));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        break;
    }
    case 21:  // confetti
        roundedRect(cr, 1, 1, w - 2, h - 2, 1.5);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
        break;
    default:  // 22: bubble fragment
        // Any number without a case of its own ends up here too. The arc covers 126 degrees, from
        // the left side over the top, and its outer edge lies at 0.8 r + 0.125 r = 0.925 r.
        cairo_arc(cr, cx, cy, r * 0.8, M_PI * 0.9, M_PI * 1.6);
        cairo_set_source_rgba(cr, 0.9, 0.97, 1, 0.95);
        cairo_set_line_width(cr, r * 0.25);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        break;
    }
}

// The raccoon mascot, drawn in parts the animation layouts move: 0 body, 1 head, 2 tail, 3 arm,
// 4 closed eyes (blink overlay), 5 open mouth (cheering overlay).
void drawRaccoon(cairo_t* cr, double w, double h, int part) {
    const Rgb fur = hex(0xa39a92), dark = hex(0x4a413c), light = hex(0xf3eee8), line = hex(0x2a2320);
    // Applies to the strokes of every part and is not put back before returning.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (part) {
    case 0: {  // body with belly and feet
        ellipse(cr, w / 2, h * 0.55, w * 0.42, h * 0.42);
        fillAndOutline(cr, linear3(0, 0, 0, h, lighter(fur, 0.2), 0.5, fur, darker(fur, 0.3)), line, 2.5);
        ellipse(cr, w / 2, h * 0.6, w * 0.26, h * 0.3);
        setColor(cr, light);
        cairo_fill(cr);
        // s takes the values -1 and 1, which mirrors a shape about the middle; the head and the
        // closed eyes use the same loop. The feet come last, over the body's lower edge.
        for (int s = -1; s <= 1; s += 2) {
            ellipse(cr, w / 2 + s * w * 0.22, h * 0.93, w * 0.16, h * 0.07);
            fillAndOutline(cr, linear3(0, h * 0.86, 0, h, darker(fur, 0.2), 0.5, dark, dark), line, 2);
        }
        break;
    }
    case 1: {  // head: ears, face, mask, eyes, nose
        // The ears are drawn before the face, whose ellipse then hides their lower inner corners.
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, w / 2 + s * w * 0.18, h * 0.3);
            cairo_line_to(cr, w / 2 + s * w * 0.4, h * 0.04);
            cairo_line_to(cr, w / 2 + s * w * 0.46, h * 0.42);
            cairo_close_path(cr);
            fillAndOutline(cr, linear3(0, 0, 0, h * 0.4, dark, 0.5, fur, fur), line, 2.5);
            cairo_move_to(cr, w / 2 + s * w * 0.24, h * 0.3);
            cairo_line_to(cr, w / 2 + s * w * 0.38, h * 0.12);
            cairo_line_to(cr, w / 2 + s * w * 0.41, h * 0.36);
            cairo_close_path(cr);
            setColor(cr, hex(0xf4a7b9));
            cairo_fill(cr);
        }
        ellipse(cr, w / 2, h * 0.58, w * 0.46, h * 0.38);
        fillAndOutline(cr, linear3(0, h * 0.2, 0, h, lighter(fur, 0.3), 0.5, fur, darker(fur, 0.2)), line, 2.5);
        // the mask
        cairo_move_to(cr, w * 0.1, h * 0.55);
        // Four curves go round the mask from its left corner and back, pinching it at the centre
        // to between 0.52 h and 0.62 h.
        cairo_curve_to(cr, w * 0.2, h * 0.38, w * 0.4, h * 0.42, w * 0.5, h * 0.52);
        cairo_curve_to(cr, w * 0.6, h * 0.42, w * 0.8, h * 0.38, w * 0.9, h * 0.55);
        cairo_curve_to(cr, w * 0.8, h * 0.72, w * 0.6, h * 0.7, w * 0.5, h * 0.62);
        cairo_curve_to(cr, w * 0.4, h * 0.7, w * 0.2, h * 0.72, w * 0.1, h * 0.55);
        cairo_close_path(cr);
        setColor(cr, dark);
        cairo_fill(cr);
        // muzzle
        ellipse(cr, w / 2, h * 0.78, w * 0.2, h * 0.14);
        setColor(cr, light);
        cairo_fill(cr);
        for (int s = -1; s <= 1; s += 2) {
            // White, pupil and glint must follow the mask they lie on. Their offsets shrink from
            // 0.2 to 0.19 to 0.17, which turns the gaze slightly inwards: at w = 100 the left eye
            // has its white at 30, its pupil at 31 and its glint at 33.
            cairo_arc(cr, w / 2 + s * w * 0.2, h * 0.56, w * 0.085, 0, 2 * M_PI);
            setColor(cr, hex(0xffffff));
            cairo_fill(cr);
            cairo_arc(cr, w / 2 + s * w * 0.19, h * 0.57, w * 0.05, 0, 2 * M_PI);
            setColor(cr, line);
            cairo_fill(cr);
            cairo_arc(cr, w / 2 + s * w * 0.17, h * 0.55, w * 0.018, 0, 2 * M_PI);
            setColor(cr, hex(0xffffff));
            cairo_fill(cr);
        }
        ellipse(cr, w / 2, h * 0.72, w * 0.06, h * 0.04);
        setColor(cr, line);
        cairo_fill(cr);
        // The mouth sets no colour of its own; the stroke uses the one left over from the nose.
        cairo_move_to(cr, w * 0.43, h * 0.83);
        cairo_curve_to(cr, w * 0.47, h * 0.87, w * 0.53, h * 0.87, w * 0.57, h * 0.83);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int s = -1; s <= 1; s += 2) {  // rosy cheeks
            const double bx = w / 2 + s * w * 0.3, by = h * 0.76, br = w * 0.09;
            cairo_arc(cr, bx, by, br, 0, 2 * M_PI);
            fillRadial(cr, bx, by, 0, bx, by, br, {{0, {1, 0.55, 0.65}, 0.7}, {1, {1, 0.55, 0.65}, 0}});
        }
        break;
    }
    case 2: {  // ringed tail, pivot at the bottom
        cairo_save(cr);
        cairo_move_to(cr, w * 0.5, h * 0.98);
        cairo_curve_to(cr, w * 0.05, h * 0.7, w * 0.1, h * 0.15, w * 0.5, h * 0.03);
        cairo_curve_to(cr, w * 0.9, h * 0.15, w * 0.95, h * 0.7, w * 0.5, h * 0.98);
        cairo_close_path(cr);
        // The clip cuts the full-width bars below to the shape of the tail, while the preserved
        // path is still there for the fill.
        cairo_clip_preserve(cr);
        setColor(cr, fur);
        cairo_fill(cr);
        for (int k = 0; k < 4; ++k) {
            // The rings start at 0.08, 0.30, 0.52 and 0.74 of the height.
            cairo_rectangle(cr, 0, h * (0.08 + k * 0.22), w, h * 0.1);
            setColor(cr, dark);
            cairo_fill(cr);
        }
        // Lifting the clip before the outline keeps the outer half of the stroke. The path is not
        // part of the saved state and the fills have consumed it, so it is built again.
        cairo_restore(cr);
        cairo_move_to(cr, w * 0.5, h * 0.98);
        cairo_curve_to(cr, w * 0.05, h * 0.7, w * 0.1, h * 0.15, w * 0.5, h * 0.03);
        cairo_curve_to(cr, w * 0.9, h * 0.15, w * 0.95, h * 0.7, w * 0.5, h * 0.98);
        setColor(cr, line);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        break;
    }
    case 3:  // arm, pivot at the top
        // The radius is half the arm's width, which makes both ends half circles.
        roundedRect(cr, w * 0.15, h * 0.04, w * 0.7, h * 0.92, w * 0.35);
        fillAndOutline(cr, linear3(0, 0, 0, h, fur, 0.7, fur, dark), line, 2.2);
        break;
    case 4:  // closed eyes
        for (int s = -1; s <= 1; s += 2) {
            // Each move_to starts a separate curve, so one stroke after the loop draws both lids.
            cairo_move_to(cr, w / 2 + s * w * 0.28 - w * 0.1, h * 0.45);
            cairo_curve_to(cr, w / 2 + s * w * 0.28 - w * 0.05, h * 0.75, w / 2 + s * w * 0.28 + w * 0.05, h * 0.75,
                           w / 2 + s * w * 0.28 + w * 0.1, h * 0.45);
        }
        setColor(cr, hex(0xffffff));
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        break;
    default:  // open, cheering mouth
        cairo_move_to(cr, w * 0.1, h * 0.15);
        // The control points lie below the frame, but the curve itself does not: its lowest point
        // is 0.25 * 0.15 h + 0.75 * 1.1 h, about 0.86 h.
        cairo_curve_to(cr, w * 0.2, h * 1.1, w * 0.8, h * 1.1, w * 0.9, h * 0.15);
        cairo_close_path(cr);
        fillAndOutline(cr, linear3(0, 0, 0, h, hex(0xb71c1c), 0.6, hex(0x7f0000), hex(0x4a0000)), line, 2);
        ellipse(cr, w / 2, h * 0.75, w * 0.22, h * 0.14);
        setColor(cr, hex(0xff8a80));
        cairo_fill(cr);
        break;
    }
}

}  // namespace contentgen
