// The effect and animation layouts and the particle files they use.
//
// Timelines run at 60 frames per second. One-shot effects end invisible (the spawn code removes
// them later); looping animations end on the pose they start with, so the loop has no jump.
#include "tools/contentgen/Layouts.h"

#include "tools/contentgen/Atlas.h"
#include "tools/contentgen/BoosterLayouts.h"
#include "tools/contentgen/LayoutWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace contentgen {

namespace {

// Both tables are indexed by the piece colour, 1 to 6, and must keep the same order. Entry 0 is a
// filler so that no caller has to subtract one.
const char* const kColourNames[7] = {"", "red", "yellow", "blue", "green", "purple", "orange"};
const char* const kColourHex[7] = {"#ffffff", "#ff5a4f", "#ffd84a", "#4aa3ff", "#5fd36a", "#b86cf0", "#ffa040"};

// ---- building blocks -------------------------------------------------------------------

// Opacity keys: hidden until `from`, then at `alpha`, fading out by `to`.
std::vector<Key> appear(int from, int to, int alpha, int holdUntil = -1) {
    // appear(2, 24, 220) gives 0 at frame 0, 220 at frame 2 and 0 at frame 24. appear(0, 30, 255,
    // 20) gives 255 at frames 0 and 20, then 0 at frame 30.
    std::vector<Key> keys;
    // The "step" ease keeps the node hidden up to `from` instead of fading it in. With `from` at 0
    // this key is left out, or two keys would share frame 0.
    if (from > 0)
        keys.push_back({0, "0", "step"});
    // The fade's ease belongs to the key it starts from: this one without a hold, the `holdUntil`
    // key with one. The default of -1 means no hold.
    keys.push_back({from, std::to_string(alpha), holdUntil > from ? "" : "quadIn"});
    if (holdUntil > from)
        keys.push_back({holdUntil, std::to_string(alpha), "quadIn"});
    keys.push_back({to, "0", ""});
    return keys;
}

// A flash: a tinted image that grows and fades.
LNode flash(const std::string& name, const std::string& image, const std::string& colour, double s0, double s1,
            int from, int to, int alpha = 255, bool additive = true) {
    // Returns the node with its scale and opacity tracks filled, so callers may add tracks for
    // other properties, such as rotation or position, but not a second one for these two.
    LNode n = sprite(name, image);
    n.set("color", quote(colour));
    if (additive)
        n.set("blend", quote("additive"));
    // The node's own opacity is 0, so it is invisible wherever the opacity track isn't applied.
    n.set("opacity", "0");
    n.track("scale", {{from, num(s0), "quadOut"}, {to, num(s1), ""}});
    n.track("opacity", appear(from, to, alpha));
    return n;
}

// Pieces flying out from the centre on evenly spread directions, spinning and fading.
void burst(LNode& parent, const std::string& prefix, const std::string& image, int count, double radius,
           int from, int to, const std::vector<std::string>& colours, double scale = 1.0, double angle0 = 0.3) {
    // Each piece is worked out from its index k alone, with no random numbers, so a new run writes
    // the same file. `colours` must not be empty, because its size is a divisor; a count of 0 adds
    // nothing.
    for (int k = 0; k < count; ++k) {
        const double a = angle0 + 2 * M_PI * k / count;
        // The distances vary between 75% and 100% of the radius so that the pieces don't form a
        // perfect ring. For k = 1, 37 % 10 is 7, the factor is about 0.944, and a radius of 70
        // becomes about 66.
        const double r = radius * (0.75 + 0.25 * ((k * 37) % 10) / 9.0);
        LNode n = sprite(prefix + std::to_string(k), image);
        n.set("color", quote(colours[k % colours.size()]));
        n.set("opacity", "0");
        // Steps of 47 degrees give neighbours unlike starting angles: 0, 47, 94 and so on, and k =
        // 8 wraps from 376 to 16. The rotation track must start at this same angle.
        n.set("rotation", num(k * 47 % 360));
        n.track("position", {{from, pair(0, 0), "quadOut"}, {to, pair(r * std::cos(a), r * std::sin(a)), ""}});
        // Odd pieces turn by +240 degrees and even ones by -240, so neighbours spin against each
        // other. Piece 1 goes from 47 to 287.
        n.track("rotation", {{from, num(k * 47 % 360), ""}, {to, num(k * 47 % 360 + (k % 2 ? 240 : -240)), ""}});
        n.track("scale", {{from, num(scale), ""}, {to, num(scale * 0.4), ""}});
        // The pieces stay opaque for two thirds of the flight and then fade. For frames 0 to 30
        // the hold ends at 20; for 40 to 60 it ends at 53, as the division drops the fraction.
        n.track("opacity", appear(from, to, 255, (from + to * 2) / 3));
        parent.add(std::move(n));
    }
}

std::vector<std::string> one(const std::string& c) { return {c}; }

// The same six colours as entries 1 to 6 of kColourHex, in the same order but without the white
// filler, so burst can cycle through them from index 0.
const std::vector<std::string> kRainbow = {"#ff5a4f", "#ffd84a", "#4aa3ff", "#5fd36a", "#b86cf0", "#ffa040"};

// The common pop of a coloured piece: glow, ring, shards of its colour and a sparkle.
LNode colourPop(int colour, const std::string& shard, int shards) {
    // The longest part, the shards, ends at frame 30, which is the duration dieCandy passes to
    // layout. The root is returned unfinished so that dieCandy can add the extras of a family
    // before it is written.
    const std::string c = kColourHex[colour];
    LNode root = group("effect");
    root.add(flash("glow", "ani/glow.png", c, 0.3, 1.3, 0, 18));
    root.add(flash("ring", "ani/ring.png", c, 0.2, 1.1, 2, 24, 220));
    burst(root, "shard_", shard, shards, 70, 0, 30, one(c), 1.2);
    root.add(flash("sparkle", "ani/star.png", "#ffffff", 0.4, 1.6, 0, 14));
    return root;
}

// Families without a branch below ("1", "10" and "11") get the common pop alone. An extra part has
// to end by frame 30, or the timeline would stop before it has faded out.
TextFile dieCandy(const std::string& family, int colour) {
    LNode root = colourPop(colour, "ani/shard.png", 8);
    if (family == "5") {  // beaker: a splash of its liquid
        // The start angle of 0.0 differs from the shards' default of 0.3, so the drops don't fly
        // out exactly along the first shard's path.
        burst(root, "drop_", "ani/bubble_piece.png", 6, 50, 2, 28, one(kColourHex[colour]), 0.8, 0.0);
    } else if (family == "7") {  // colour block: stone chips
        // burst alternates the two colours, so of the seven chips four are white and three take
        // the block's colour.
        burst(root, "chip_", "ani/stone_chip.png", 7, 60, 0, 30, {"#ffffff", kColourHex[colour]}, 1.1, 0.7);
    } else if (family == "8") {  // time bomb: a small blast
        root.add(flash("blast", "ani/blast.png", "#ffffff", 0.2, 0.8, 0, 20));
    } else if (family == "9") {  // kettle: a puff of steam
        // The last argument turns additive blending off: steam should look like a cloud, not like
        // light. flash sets no position track, so the rising one below is the node's first.
        LNode steam = flash("steam", "ani/smoke.png", "#ffffff", 0.5, 1.6, 0, 30, 200, false);
        steam.track("position", {{0, pair(0, 0), "quadOut"}, {30, pair(0, 40), ""}});
        root.add(std::move(steam));
    }
    return layout("effect/efx_die_Candy_" + family + "_" + std::to_string(colour) + ".csb", root, 30);
}

// The colour picks the tint and also the file name: colour 1 writes
// "effect/efx_die_Rubic_red.csb". The shards take kRainbow instead, two of the twelve in each of
// its six colours, and set the length of 34 frames.
TextFile dieRubic(int colour) {
    LNode root = group("effect");
    root.add(flash("shine", "ani/shine.png", "#ffffff", 0.3, 1.4, 0, 30)).track("rotation", {{0, "0", ""}, {30, "60", ""}});
    root.add(flash("glow", "ani/glow.png", kColourHex[colour], 0.5, 2.0, 0, 26));
    root.add(flash("ring", "ani/ring.png", kColourHex[colour], 0.3, 1.8, 4, 30));
    burst(root, "shard_", "ani/shard.png", 12, 100, 0, 34, kRainbow, 1.3);
    return layout(std::string("effect/efx_die_Rubic_") + kColourNames[colour] + ".csb", root, 34);
}

TextFile dieBlock(int strength) {
    LNode root = group("effect");
    // Strengths 1 and 2 break as wood with brownish dust, 3 to 5 as stone with grey dust. Stronger
    // blocks throw more pieces further: strength 1 gives 6 within 64 points, strength 5 gives 10
    // within 80.
    const bool wood = strength <= 2;
    root.add(flash("dust", "ani/smoke.png", wood ? "#e0c090" : "#c0c8d0", 0.4, 1.5, 0, 28, 200, false));
    burst(root, "chip_", wood ? "ani/splinter.png" : "ani/stone_chip.png", 5 + strength, 60 + strength * 4, 0, 30,
          one("#ffffff"), 1.3);
    return layout("effect/efx_die_Block" + std::to_string(strength) + ".csb", root, 30);
}

// A rocket's sweep: two halves fly out along the row (or column), a beam flashes across, and
// "Particle_1" trails the right-hand (or upper) half.
TextFile dieRotor(bool vertical) {
    // The effect is built for a row only. For a column the root is turned by -90 degrees; rotation
    // is clockwise, so the half that flies right then flies up, and beam, halves and particles
    // turn together.
    LNode root = group("effect");
    if (vertical)
        root.set("rotation", "-90");
    LNode beam = sprite("beam", "ani/beam.png");
    // The beam image stands upright, as in cross, where the column needs no turn. After 90 degrees
    // its y scale is the length along the row and its x scale the thickness, so below it shoots
    // out from 0.4 to 3.2 and then thins from 1.4 to 0.2.
    beam.set("rotation", "90").set("blend", quote("additive")).set("color", quote("#ffe9a0")).set("opacity", "0");
    beam.track("scale", {{0, pair(0.6, 0.4), "quadOut"}, {12, pair(1.4, 3.2), ""}, {40, pair(0.2, 3.2), ""}});
    beam.track("opacity", {{0, "255", ""}, {10, "255", "quadIn"}, {40, "0", ""}});
    root.add(std::move(beam));
    // s is -1 for the left half and 1 for the right one; multiplied by 720 it gives the end point
    // of the flight. Both fade in the last 6 of the 40 frames.
    for (int s = -1; s <= 1; s += 2) {
        LNode half = sprite(s > 0 ? "rocket_right" : "rocket_left", "candy/candy_rotor_horizontal.png");
        half.track("position", {{0, pair(0, 0), "quadIn"}, {40, pair(s * 720, 0), ""}});
        half.track("opacity", {{0, "255", ""}, {34, "255", ""}, {40, "0", ""}});
        // The emitter is a child of the half, so it travels along without a track of its own. Its
        // file emits at angle 180, against the flight towards +x.
        if (s > 0) {
            LNode p;
            p.type = "ParticleSystem";
            p.name = "Particle_1";
            p.set("file", quote("effect/particle/rocket_trail.plist"));
            p.set("positionType", quote("grouped"));
            p.set("position", pair(-20, 33));
            half.add(std::move(p));
        }
        root.add(std::move(half));
    }
    root.add(flash("flash", "ani/glow.png", "#fff3c0", 0.5, 1.6, 0, 16));
    return layout(vertical ? "effect/efx_die_RotorV.csb" : "effect/efx_die_RotorH.csb", root, 40);
}

TextFile blast(const std::string& path, double size, int frames) {
    // `size` scales the images and the shard radius, `frames` the times. With size 2 and 40 frames
    // the blast fades by frame 26, the glow by 20, and the shards fly up to 120 points.
    LNode root = group("effect");
    root.add(flash("blast", "ani/blast.png", "#ffffff", 0.2, size, 0, frames * 2 / 3));
    root.add(flash("glow", "ani/glow.png", "#ffc060", 0.5, size * 1.5, 0, frames / 2));
    // The smoke starts at frame 6, behind the first flash, and lasts to the end, so `frames` must
    // be greater than 6 to keep its keys in order.
    root.add(flash("smoke", "ani/smoke.png", "#d0d0d0", 0.8, size * 1.8, 6, frames, 160, false));
    burst(root, "shard_", "ani/shard.png", 12, 60 * size, 0, frames, {"#ffd060", "#ff8040", "#ffffff"}, 1.2);
    return layout(path, root, frames);
}

// Two light beams along a row and a column; `width` is their thickness in cells.
TextFile cross(const std::string& path, double width, int frames) {
    // Pass 0 builds the column, pass 1 the row from the same upright image turned by 90 degrees.
    // `frames` must be above 10, the fixed frame at which the beams are widest.
    LNode root = group("effect");
    for (int k = 0; k < 2; ++k) {
        LNode beam = sprite(k ? "beam_row" : "beam_column", "ani/beam.png");
        beam.set("blend", quote("additive")).set("color", quote("#fff0b0")).set("opacity", "0");
        if (k)
            beam.set("rotation", "90");
        // `width` changes the thickness and leaves the length at 3.6. A width of 1 opens from 0.72
        // to 2.4 and closes to 0.48; a width of 2.5 peaks at 6.
        const double t = 2.4 * width;
        beam.track("scale", {{0, pair(t * 0.3, 0.5), "quadOut"}, {10, pair(t, 3.6), ""}, {frames, pair(t * 0.2, 3.6), ""}});
        beam.track("opacity", appear(0, frames, 255, frames / 3));
        root.add(std::move(beam));
    }
    root.add(flash("glow", "ani/glow.png", "#ffffff", 0.5, 2.2, 0, frames / 2));
    return layout(path, root, frames);
}

TextFile simplePop(const std::string& path, const std::string& image, int count, const std::string& colour,
                   const std::string& flashColour) {
    // `colour` tints the pieces, `flashColour` the glow and the ring. The times are fixed and the
    // last piece is gone at frame 28, inside the 30 frames of the timeline.
    LNode root = group("effect");
    root.add(flash("glow", "ani/glow.png", flashColour, 0.3, 1.2, 0, 18));
    root.add(flash("ring", "ani/ring.png", flashColour, 0.3, 1.0, 0, 22, 200));
    burst(root, "piece_", image, count, 60, 0, 28, one(colour), 1.2);
    return layout(path, root, 30);
}

TextFile gleam() {
    LNode root = group("effect");
    // The track goes onto the child that add has just stored, so the shine turns by 45 degrees
    // while it grows and fades.
    root.add(flash("shine", "ani/shine.png", "#e0f6ff", 0.3, 1.1, 0, 30)).track("rotation", {{0, "0", ""}, {30, "45", ""}});
    burst(root, "star_", "ani/star.png", 6, 55, 0, 30, one("#ffffff"), 0.8, 0.5);
    return layout("effect/efx_die_gleam.csb", root, 30);
}

TextFile hammer() {
    // shown for one second; the hit lands at 0.67 s (frame 40)
    LNode root = group("effect");
    LNode h = sprite("hammer", "ani/hammer.png");
    // An anchor near the lower left corner makes the hammer swing about its handle end instead of
    // its middle.
    h.set("anchor", pair(0.2, 0.2)).set("position", pair(40, 40));
    // The hammer swings from -70 past the upright to 10 at frame 36 and settles at 0 by frame 44.
    h.track("rotation", {{0, "-70", "quadIn"}, {36, "10", "backOut"}, {44, "0", ""}});
    h.track("opacity", {{0, "0", ""}, {6, "255", ""}, {48, "255", ""}, {60, "0", ""}});
    root.add(std::move(h));
    // The impact ring and the stars start at frame 40 and stay hidden before it through the "step"
    // key of appear. If the hit moves, both must move with it, and so must the code that waits for
    // the hit.
    root.add(flash("impact", "ani/ring.png", "#ffffff", 0.3, 1.4, 40, 60));
    burst(root, "star_", "ani/star.png", 6, 60, 40, 60, one("#fff3a0"), 0.7);
    return layout("effect/efx_booster_hammer.csb", root, 60);
}

TextFile rainbowLine() {
    // 128 points long along x, centred: the colour cube's sweep stretches it to each target
    LNode root = group("effect");
    LNode line = sprite("line", "ani/rainbow_line.png");
    // The "scale" track carries both axes, so each of its keys repeats the x scale of 0.25. The
    // length stays fixed that way while the thickness goes from 0.3 to 1.0 and back to 0.6.
    line.set("scaleX", "0.25").set("blend", quote("additive"));
    line.track("scale", {{0, pair(0.25, 0.3), "quadOut"}, {8, pair(0.25, 1.0), ""}, {24, pair(0.25, 0.6), ""}});
    line.track("opacity", {{0, "255", ""}, {20, "255", ""}, {30, "0", ""}});
    root.add(std::move(line));
    return layout("effect/efx_RainbowLine.csb", root, 30);
}

TextFile shining() {
    LNode root = group("effect");
    // The shine makes a quarter turn over the whole 30 frames, while the spark is gone by frame
    // 18.
    root.add(flash("shine", "ani/shine.png", "#ffffff", 0.2, 0.8, 0, 30)).track("rotation", {{0, "0", ""}, {30, "90", ""}});
    root.add(flash("spark", "ani/star.png", "#ffffff", 0.5, 1.5, 0, 18));
    return layout("effect/efx_shining.csb", root, 30);
}

TextFile starDone(const std::string& path, double size) {
    // `size` scales images and star radius but not the times. At 1.6 the stars fly up to 112
    // points and the ring grows to 1.92; at 0.8 they reach 56 points and 0.96.
    LNode root = group("effect");
    root.add(flash("ring", "ani/ring.png", "#ffe070", 0.2 * size, 1.2 * size, 0, 24));
    root.add(flash("shine", "ani/shine.png", "#fff6c0", 0.2 * size, 1.0 * size, 0, 30)).track("rotation", {{0, "0", ""}, {30, "60", ""}});
    burst(root, "star_", "ani/star.png", 8, 70 * size, 0, 30, one("#ffe070"), 0.6 * size);
    return layout(path, root, 30);
}

TextFile levelCompleted() {
    // One second: the win dialog builds its content 0.4 s after the last frame, and the play scene
    // wires that content's buttons 1.5 s after showing the dialog.
    LNode root = group("effect");
    // The shine's fade spans the full 60 frames, so it lies under the title from start to end.
    LNode shine = flash("shine", "ani/shine.png", "#fff3c0", 0.5, 3.5, 0, 60, 230);
    shine.track("rotation", {{0, "0", ""}, {60, "90", ""}});
    root.add(std::move(shine));
    root.add(flash("ring", "ani/ring.png", "#ffffff", 0.5, 4.0, 0, 30));
    LNode text = sprite("title", "text/text_level_clear.png");
    // The title pops up past its size and settles by frame 16, stands still until 52, then grows
    // and fades together. The scale and opacity tracks share the frames 52 and 60 and should be
    // moved as a pair.
    text.track("scale", {{0, "0.2", "backOut"}, {16, "1.0", ""}, {52, "1.0", "quadIn"}, {60, "1.2", ""}});
    text.track("opacity", {{0, "0", ""}, {6, "255", ""}, {52, "255", ""}, {60, "0", ""}});
    root.add(std::move(text));
    burst(root, "confetti_", "ani/confetti.png", 24, 320, 4, 60, kRainbow, 1.6, 0.1);
    // By the times above, the content exists after 1.0 + 0.4 = 1.4 s and is wired at 1.5 s. That
    // leaves 0.1 s, or 6 frames, so a duration much above 60 would have the scene look for buttons
    // that aren't there yet.
    return layout("effect/efx_level_completed.csb", root, 60);
}

TextFile boosterClicked() {
    // looped: a pulsing ring and two sparkles circling the chosen booster
    LNode root = group("effect");
    LNode ring = sprite("ring", "ani/ring.png");
    ring.set("blend", quote("additive")).set("color", quote("#ffe070"));
    // The keys at 0 and 60 are equal in both tracks; a change to one end needs the same change at
    // the other.
    ring.track("scale", {{0, "0.85", "sineInOut"}, {30, "1.0", "sineInOut"}, {60, "0.85", ""}});
    ring.track("opacity", {{0, "255", "sineInOut"}, {30, "150", "sineInOut"}, {60, "255", ""}});
    root.add(std::move(ring));
    LNode orbit = group("orbit");
    // 0 and 360 degrees are the same pose, so the circle closes. There is no ease, which would
    // make the sparks slow down at the seam of each round.
    orbit.track("rotation", {{0, "0", ""}, {60, "360", ""}});
    for (int k = 0; k < 2; ++k) {
        LNode s = sprite("spark" + std::to_string(k), "ani/star.png");
        // The sparks sit on opposite sides, 56 points from the centre, and have no tracks: the
        // turning group carries them round.
        s.set("position", pair(k ? -56 : 56, 0)).set("blend", quote("additive"));
        orbit.add(std::move(s));
    }
    root.add(std::move(orbit));
    return layout("effect/efx_booster_clicked.csb", root, 60);
}

TextFile bonusTime() {
    // "Particle_1" is the flying spark; the game moves it and sets its emission time
    LNode root = group("effect");
    // No node here has a track, since the motion comes from the game. The name has to stay as it
    // is for the game to find the emitter.
    LNode p;
    p.type = "ParticleSystem";
    p.name = "Particle_1";
    p.set("file", quote("effect/particle/bonus_spark.plist"));
    LNode head = sprite("head", "ani/glow.png");
    head.set("scale", "0.4").set("blend", quote("additive")).set("color", quote("#fff0a0"));
    // The glowing head is a child of the emitter, so it moves along when the game moves the
    // emitter.
    p.add(std::move(head));
    root.add(std::move(p));
    return layout("effect/efx_bonusTime.csb", root, 60);
}

TextFile dropBox() {
    // looped: the arrow under a drop exit bobs and glows
    LNode root = group("marker");
    LNode arrow = sprite("arrow", "ani/drop_exit.png");
    // The arrow moves 10 points down and back, and is dimmest at the lowest point, frame 30. Both
    // tracks return to their first value at 60.
    arrow.track("position", {{0, pair(0, 6), "sineInOut"}, {30, pair(0, -4), "sineInOut"}, {60, pair(0, 6), ""}});
    arrow.track("opacity", {{0, "255", "sineInOut"}, {30, "190", "sineInOut"}, {60, "255", ""}});
    root.add(std::move(arrow));
    return layout("effect/efx_DropBox.csb", root, 60);
}

TextFile wave() {
    // looped: the crest slides by one period (128 points) while the water breathes. The crest
    // rides just above the surface line and lets the pieces show through; the body reaches far
    // down (the board cuts it at its frame) and only tints the pieces under it, so a beaker in
    // the top water row still reads.
    LNode root = group("wave");
    LNode crests = group("crests");
    // The group slides, not the single crests, so they keep their spacing. The distance must stay
    // a whole number of wave periods, or the picture would jump when frame 120 goes back to 0.
    crests.track("position", {{0, pair(0, 0), ""}, {120, pair(-128, 0), ""}});
    // There is one crest more than there are water columns, to leave room for the slide. At its
    // end the last crest is at 1024 - 128 = 896 from the left edge, still beyond the last column
    // at 768.
    for (int k = 0; k < 5; ++k) {
        LNode c = sprite("crest" + std::to_string(k), "ani/wave.png");
        c.set("position", pair(-kDesignCentreX + k * 256, 8)).set("scaleY", "0.75").set("opacity", "200");
        crests.add(std::move(c));
    }
    root.add(std::move(crests));
    for (int k = 0; k < 4; ++k) {
        LNode b = sprite("water" + std::to_string(k), "ani/water.png");
        // The anchor at the top edge makes the 22-fold stretch grow downwards only, so the surface
        // stays at y = -6 whatever the scale is.
        b.set("anchor", pair(0.5, 1.0)).set("position", pair(-kDesignCentreX + k * 256, -6)).set("scaleY", "22");
        b.set("opacity", "90");
        b.track("opacity", {{0, "90", "sineInOut"}, {60, "75", "sineInOut"}, {120, "90", ""}});
        root.add(std::move(b));
    }
    return layout("effect/wave_effect.csb", root, 120);
}

TextFile topLevelMark() {
    LNode root = group("mark");
    // The marker stands at the level button's centre. The pin's tip bobs inside the button's
    // upper half, so the pin reads as stuck into this level and not as hovering over the next
    // one, which may stand right above (a button is 100 points, the path climbs 107 a level).
    LNode pin = sprite("pin", "ani/mark_top_level.png");
    // The anchor at the bottom middle puts the pin's tip on the position, so the track below gives
    // the tip's height directly: 18 to 30 points above the centre, within the 50 points of the
    // button's upper half.
    pin.set("anchor", pair(0.5, 0.0));
    pin.track("position", {{0, pair(0, 18), "sineInOut"}, {30, pair(0, 30), "sineInOut"}, {60, pair(0, 18), ""}});
    root.add(std::move(pin));
    return layout("effect/markTopLevel.csb", root, 60);
}

// The raccoon: tail behind, body, arms, head; blink and breathe (normal) or jump and cheer.
TextFile raccoon(bool special) {
    LNode root = group("raccoon");
    // The tracks below are written for exactly these lengths: each ends at frame `d` with its
    // first value. A new length means new key frames in each of them.
    const int d = special ? 40 : 120;
    LNode tail = sprite("tail", "skeleton/raccoon_tail.png");
    // The tail turns about a point near its lower end, where it joins the body.
    tail.set("anchor", pair(0.5, 0.05)).set("position", pair(34, 18));
    if (special)
        tail.track("rotation", {{0, "20", "sineInOut"}, {10, "45", "sineInOut"}, {20, "20", "sineInOut"}, {30, "45", "sineInOut"}, {40, "20", ""}});
    else
        tail.track("rotation", {{0, "25", "sineInOut"}, {60, "40", "sineInOut"}, {120, "25", ""}});
    // Tail, torso, arms and head are children of this group, so one position track lifts the whole
    // figure. The tail is added first to lie behind the rest.
    LNode body = group("body");
    if (special)
        body.track("position", {{0, pair(0, 0), "quadOut"}, {10, pair(0, 26), "quadIn"}, {20, pair(0, 0), "quadOut"}, {30, pair(0, 18), "quadIn"}, {40, pair(0, 0), ""}});
    else
        body.track("position", {{0, pair(0, 0), "sineInOut"}, {60, pair(0, 3), "sineInOut"}, {120, pair(0, 0), ""}});
    body.add(std::move(tail));
    LNode torso = sprite("torso", "skeleton/raccoon_body.png");
    torso.set("position", pair(0, 50));
    // The squash follows the hops: wide and low at the landings (0, 20, 40), narrow and tall at
    // the peaks (10, 30). Change both tracks together.
    if (special)
        torso.track("scale", {{0, pair(1.05, 0.95), ""}, {10, pair(0.97, 1.04), ""}, {20, pair(1.05, 0.95), ""}, {30, pair(0.97, 1.04), ""}, {40, pair(1.05, 0.95), ""}});
    else
        torso.track("scale", {{0, pair(1, 1), "sineInOut"}, {60, pair(1.02, 0.98), "sineInOut"}, {120, pair(1, 1), ""}});
    body.add(std::move(torso));
    for (int s = -1; s <= 1; s += 2) {
        LNode arm = sprite(s < 0 ? "arm_left" : "arm_right", "skeleton/raccoon_arm.png");
        // rotation is clockwise: a negative angle swings the right arm outwards
        arm.set("anchor", pair(0.5, 0.9)).set("position", pair(s * 34, 74));
        if (special)
            arm.track("rotation", {{0, num(-s * 150), "sineInOut"}, {10, num(-s * 170), "sineInOut"}, {20, num(-s * 150), "sineInOut"},
                                   {30, num(-s * 170), "sineInOut"}, {40, num(-s * 150), ""}});
        else
            arm.track("rotation", {{0, num(-s * 20), "sineInOut"}, {60, num(-s * 28), "sineInOut"}, {120, num(-s * 20), ""}});
        body.add(std::move(arm));
    }
    LNode head = sprite("head", "skeleton/raccoon_head.png");
    head.set("position", pair(0, 128));
    if (special)
        head.track("rotation", {{0, "-6", "sineInOut"}, {20, "6", "sineInOut"}, {40, "-6", ""}});
    else
        head.track("rotation", {{0, "-3", "sineInOut"}, {60, "3", "sineInOut"}, {120, "-3", ""}});
    LNode blink = sprite("blink", "skeleton/raccoon_blink.png");
    // The position is relative to the head, because the blink is added to it and has to tilt with
    // it; the same holds for the mouth.
    blink.set("position", pair(55, 41));
    if (special) {
        // happy closed eyes and an open mouth all through the cheer
        LNode mouth = sprite("mouth", "skeleton/raccoon_mouth.png");
        mouth.set("position", pair(55, 15));
        head.add(std::move(mouth));
    } else {
        // In the normal pose the closed eyes show from frame 100 to 106, a tenth of a second in
        // each loop of two seconds. The cheering pose sets no visibility, so there they stay
        // shown.
        blink.set("visible", "false");
        blink.track("visible", {{0, "false", ""}, {100, "true", ""}, {106, "false", ""}, {120, "false", ""}});
    }
    head.add(std::move(blink));
    body.add(std::move(head));
    root.add(std::move(body));
    return layout(special ? "effect/efx_ani_Raccoon_special.csb" : "effect/efx_ani_Raccoon_normal.csb", root, d);
}

// ---- particle files ----------------------------------------------------------------------

struct Particle {
    // kParticles fills these fields by position, so their order is part of the table: a field
    // added or moved here shifts the numbers of each row. Colours and alphas run from 0 to 1, r0
    // to a0 at a particle's birth and r1 to a1 at its end.
    const char* path;
    const char* texture;
    double maxParticles, duration, life, lifeVar, angle, angleVar, speed, speedVar, gravityY;
    double startSize, startSizeVar, endSize;
    double r0, g0, b0, a0, r1, g1, b1, a1;
    double posVarX, posVarY;
};

// A duration of -1 means an emitter that doesn't stop by itself. The rocket and bonus paths are
// also written out in dieRotor and bonusTime and must match them. The rocket's sparks travel about
// 160 * 0.35 = 56 points before they vanish.
const Particle kParticles[] = {
    // the sparkling aura of special pieces
    {"effect/particle/Tail_particle.plist", "star.png", 24, -1, 0.8, 0.3, 90, 60, 30, 15, 20, 18, 8, 2,
     1, 0.95, 0.7, 1, 1, 0.8, 0.3, 0, 18, 18},
    // the fire behind a flying rocket
    {"effect/particle/rocket_trail.plist", "spark.png", 60, -1, 0.35, 0.1, 180, 12, 160, 40, 0, 26, 8, 4,
     1, 0.9, 0.5, 1, 1, 0.3, 0.05, 0, 2, 6},
    // the bonus-time spark's trail
    {"effect/particle/bonus_spark.plist", "spark.png", 80, 1.0, 0.5, 0.15, 0, 180, 20, 10, 0, 22, 8, 2,
     1, 1, 0.7, 1, 1, 0.5, 0.1, 0, 4, 4},
};

// Writes the particle as a property list: the fields of `p` plus constants shared by the three
// effects. Nothing is escaped, so the texture name must be free of XML's special characters.
std::string particleFile(const Particle& p) {
    std::ostringstream o;
    // Whole numbers go through num as well, so 24 is written as "24" in a real element, without a
    // decimal point.
    auto real = [&](const char* key, double v) { o << "\t<key>" << key << "</key>\n\t<real>" << num(v) << "</real>\n"; };
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
    real("maxParticles", p.maxParticles);
    real("duration", p.duration);
    real("particleLifespan", p.life);
    real("particleLifespanVariance", p.lifeVar);
    // Type 0 is the emitter that moves particles by speed and gravity; the radial and tangential
    // values below stay at 0, so just these two shape the path.
    real("emitterType", 0);
    real("angle", p.angle);
    real("angleVariance", p.angleVar);
    real("speed", p.speed);
    real("speedVariance", p.speedVar);
    real("gravityx", 0);
    real("gravityy", p.gravityY);
    real("radialAcceleration", 0);
    real("radialAccelVariance", 0);
    real("tangentialAcceleration", 0);
    real("tangentialAccelVariance", 0);
    real("sourcePositionVariancex", p.posVarX);
    real("sourcePositionVariancey", p.posVarY);
    real("startParticleSize", p.startSize);
    real("startParticleSizeVariance", p.startSizeVar);
    real("finishParticleSize", p.endSize);
    real("finishParticleSizeVariance", 0);
    real("rotationStart", 0);
    // A variance of 180 around 0 lets each spark start at any angle.
    real("rotationStartVariance", 180);
    real("rotationEnd", 0);
    real("rotationEndVariance", 180);
    real("startColorRed", p.r0);
    real("startColorGreen", p.g0);
    real("startColorBlue", p.b0);
    real("startColorAlpha", p.a0);
    real("startColorVarianceRed", 0);
    // A little variance in green and blue at birth keeps the sparks from looking identical; the
    // end colour has none.
    real("startColorVarianceGreen", 0.05);
    real("startColorVarianceBlue", 0.1);
    real("startColorVarianceAlpha", 0);
    real("finishColorRed", p.r1);
    real("finishColorGreen", p.g1);
    real("finishColorBlue", p.b1);
    real("finishColorAlpha", p.a1);
    real("finishColorVarianceRed", 0);
    real("finishColorVarianceGreen", 0);
    real("finishColorVarianceBlue", 0);
    real("finishColorVarianceAlpha", 0);
    real("blendFuncSource", 770);
    real("blendFuncDestination", 1);  // additive: sparks brighten what they pass over
    o << "\t<key>textureFileName</key>\n\t<string>" << p.texture << "</string>\n</dict>\n</plist>\n";
    return o.str();
}

}  // namespace

std::vector<TextFile> effectFiles() {
    std::vector<TextFile> files;
    // the coloured families' explosions: jewels (1), beakers (5), colour blocks (7), time bombs
    // (8), kettles (9), the idle family (10) and chameleons (11)
    for (const char* family : {"1", "5", "7", "8", "9", "10", "11"})
        for (int c = 1; c <= 6; ++c)
            files.push_back(dieCandy(family, c));
    // The colours start at 1 because entry 0 has an empty name and would give a file without a
    // colour.
    for (int c = 1; c <= 6; ++c)
        files.push_back(dieRubic(c));
    for (int s = 1; s <= 5; ++s)
        files.push_back(dieBlock(s));
    files.push_back(gleam());
    files.push_back(dieRotor(false));
    files.push_back(dieRotor(true));
    // The big bomb differs from the small one in size and length alone: its shards reach 60 * 3.5
    // = 210 points instead of 120, over 50 frames instead of 40.
    files.push_back(blast("effect/efx_die_Bomb.csb", 2.0, 40));
    files.push_back(blast("effect/efx_BigBomb.csb", 3.5, 50));
    files.push_back(cross("effect/efx_die_cross.csb", 1.0, 36));
    files.push_back(cross("effect/efx_bigcross.csb", 2.5, 44));
    // The first colour tints the pieces, the second the glow and ring. The paths must differ from
    // each other, since writeTextFiles would overwrite an earlier file of the same name.
    files.push_back(simplePop("effect/efx_die_bubble.csb", "ani/bubble_piece.png", 8, "#e8f6ff", "#c0e8ff"));
    files.push_back(simplePop("effect/efx_die_Wired.csb", "ani/wire_piece.png", 8, "#ffffff", "#d0d8e0"));
    files.push_back(simplePop("effect/efx_die_circle.csb", "ani/star.png", 8, "#ffe070", "#ffd040"));
    files.push_back(simplePop("effect/efx_die_Ice.csb", "ani/ice_shard.png", 9, "#ffffff", "#c8f0ff"));
    files.push_back(simplePop("effect/efx_die_Dish.csb", "ani/shard.png", 10, "#ffffff", "#fff0d0"));
    files.push_back(simplePop("effect/efx_die_Kettle.csb", "ani/shard.png", 8, "#e0f4ff", "#e0f4ff"));
    files.push_back(simplePop("effect/efx_die_Kettle_1.csb", "ani/bubble_piece.png", 10, "#4aa3ff", "#80c8ff"));
    files.push_back(hammer());
    files.push_back(rainbowLine());
    files.push_back(shining());
    files.push_back(starDone("effect/efx_star_done_large.csb", 1.6));
    files.push_back(starDone("effect/efx_star_done_small.csb", 0.8));
    files.push_back(levelCompleted());
    files.push_back(boosterClicked());
    files.push_back(bonusTime());
    files.push_back(dropBox());
    files.push_back(wave());
    files.push_back(topLevelMark());
    files.push_back(raccoon(false));
    files.push_back(raccoon(true));
    for (const Particle& p : kParticles)
        files.push_back({p.path, particleFile(p)});
    // The dialog, menu and booster files join the same list by move, which spares a copy of their
    // texts.
    for (TextFile& f : dialogFiles()) files.push_back(std::move(f));
    for (TextFile& f : menuDialogFiles()) files.push_back(std::move(f));
    for (TextFile& f : boosterLayoutFiles()) files.push_back(std::move(f));
    return files;
}

// Writes the files in list order and stops at the first failure; those already written stay on
// disk. An empty list counts as success.
bool writeTextFiles(const std::string& dir, const std::vector<TextFile>& files) {
    for (const TextFile& f : files) {
        const std::string path = dir + "/" + f.path;
        // The folders must exist first, because opening a stream for writing doesn't create them.
        if (!makeParentDirs(path))
            return false;
        // Binary mode keeps the line ends as "\n" on Windows too, so the files are the same bytes
        // on each platform.
        std::ofstream out(path, std::ios::binary);
        out << f.text;
        // A failed open is caught here as well: the stream is then in a failed state, the output
        // above does nothing, and this one test covers both cases.
        if (!out) {
            std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace contentgen
