// contentgen: writes the generated content tree (sprite sheets, bitmap fonts, sounds), lists it,
// or draws the review contact sheets.
//
//   contentgen --out DIR             generate everything into DIR
//   contentgen --list                print the manifest of every file and frame it writes
//   contentgen --contact-sheet DIR   write DIR/contact-sheet{,-grey,-deutan}.png
#include "tools/contentgen/Atlas.h"
#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/ContactSheet.h"
#include "tools/contentgen/Fonts.h"
#include "tools/contentgen/Frames.h"
#include "tools/contentgen/Layouts.h"
#include "tools/contentgen/Manifest.h"
#include "tools/contentgen/Sounds.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using namespace contentgen;

namespace {

// Returns 2 so that main can pass it straight on as the exit status, distinct from the 1 that a
// run which started and then failed gives.
int usage() {
    std::fprintf(stderr,
                 "usage: contentgen --out DIR | --list | --contact-sheet DIR\n"
                 "  --out DIR            generate every sheet, font and sound into DIR\n"
                 "  --list               print every file and frame that --out writes\n"
                 "  --contact-sheet DIR  draw every frame into review sheets in DIR\n");
    return 2;
}

// Sounds are written on a second thread while this one writes sheets, loose images, text files and
// fonts in turn. A failed item only clears ok and the loops carry on, so one run reports on all
// the items instead of stopping at the first bad one.
int generate(const std::string& dir) {
    const auto start = std::chrono::steady_clock::now();
    // Atomic because both threads may store to it. They only ever store false, so the order in
    // which failures arrive does not matter.
    std::atomic<bool> ok{true};
    // Art and sound are independent; each half is deterministic on its own.
    std::thread sounds([&] {
        if (!writeSounds(dir))
            ok = false;
    });
    for (const Sheet& sheet : allSheets())
        if (!writeSheet(dir, sheet))
            ok = false;
    for (const LooseImage& image : looseImages())
        if (!writeLoose(dir, image))
            ok = false;
    if (!writeTextFiles(dir, effectFiles()))
        ok = false;
    for (const FontFace& font : fontTable())
        if (!writeFont(dir, font))
            ok = false;
    // Must come before ok is read, or a sound failure could be missed, and before return, because
    // the thread uses dir and ok by reference.
    sounds.join();
    // The manifest is written last and only after full success, so a failed run never puts a new
    // one beside incomplete content.
    if (ok) {
        const std::string path = dir + "/contentgen-manifest.txt";
        std::ofstream out(path, std::ios::binary);
        out << manifest();
        // A stream that failed to open stays failed through the insertion, so this one test covers
        // that case too.
        if (!out) {
            std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    releaseFaces();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) {
        std::fprintf(stderr, "contentgen: generation failed\n");
        return 1;
    }
    std::printf("contentgen: wrote %s in %.1f s\n", dir.c_str(), seconds);
    return 0;
}

}  // namespace

// Each mode must match in argument count as well as name, so "--out" without a directory falls
// through to the usage text.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--out") == 0)
        return generate(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        std::fputs(manifest().c_str(), stdout);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--contact-sheet") == 0) {
        std::error_code ec;
        // The error_code overload keeps a failure from throwing; the exit status comes from
        // writeContactSheets.
        std::filesystem::create_directories(argv[2], ec);
        const bool ok = writeContactSheets(argv[2]);
        releaseFaces();
        return ok ? 0 : 1;
    }
    if (argc == 9 && std::strcmp(argv[1], "--zoom") == 0) {
        // --zoom IN.png X Y W H SCALE OUT.png: a magnified crop, for reviewing details
        cairo_surface_t* in = cairo_image_surface_create_from_png(argv[2]);
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]), w = std::atoi(argv[5]), h = std::atoi(argv[6]);
        const double scale = std::atof(argv[7]);
        // The output is the crop size times the scale, cut to whole pixels: a 40 by 30 crop at
        // scale 4 gives 160 by 120.
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w * scale), int(h * scale));
        cairo_t* cr = cairo_create(out);
        cairo_scale(cr, scale, scale);
        // Set after cairo_scale, so the offset counts in source pixels and source pixel (x, y)
        // lands in the output's top left corner.
        cairo_set_source_surface(cr, in, -x, -y);
        // The filter belongs to the pattern that the line above installed, so it has to be set
        // after it. Nearest keeps source pixels as hard-edged blocks instead of blending them.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_destroy(cr);
        const bool ok = cairo_surface_write_to_png(out, argv[8]) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(out);
        cairo_surface_destroy(in);
        return ok ? 0 : 1;
    }
    return usage();
}
