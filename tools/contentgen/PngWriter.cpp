// PngWriter: cairo's premultiplied ARGB32 rows to straight RGBA through libpng, rows unfiltered.
#include "tools/contentgen/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace contentgen {

namespace {

// Unfiltered rows: nothing to undo when the game decodes them, and on these sheets (flat colours,
// wide transparent gaps) deflate alone packs the whole tree smaller than with libpng's adaptive
// filters (the fonts a quarter smaller, the sheets with gradients up to a quarter larger). Measured on the generated tree with
// PngDecoder: adaptive (mostly Paeth) 69-75 ms, none/left/up 30-32 ms, none alone 21-22 ms; the
// sizes 2.32 MB, 2.29 MB and, at deflate's best level, 2.15 MB.
constexpr int kRowFilters = PNG_FILTER_NONE;
// Deflate's best packing costs the generator a fraction of a second and the decoder nothing.
constexpr int kCompressionLevel = 9;

// cairo's own un-premultiplication, rounding to nearest; a transparent pixel is all zeros.
void unpremultiplyRow(const uint32_t* in, int width, uint8_t* out) {
    for (int x = 0; x < width; ++x, out += 4) {
        const uint32_t p = in[x];
        const uint32_t a = p >> 24;
        if (a == 0) {
            out[0] = out[1] = out[2] = out[3] = 0;
            continue;
        }
        // The byte casts keep cairo's result even for a colour above its alpha, which no drawing
        // makes but a hand-filled surface could.
        out[0] = static_cast<uint8_t>((((p >> 16) & 0xff) * 255 + a / 2) / a);
        out[1] = static_cast<uint8_t>((((p >> 8) & 0xff) * 255 + a / 2) / a);
        out[2] = static_cast<uint8_t>(((p & 0xff) * 255 + a / 2) / a);
        out[3] = static_cast<uint8_t>(a);
    }
}

void reportPngError(png_structp png, png_const_charp message) {
    std::fprintf(stderr, "contentgen: libpng: %s\n", message);
    std::longjmp(png_jmpbuf(png), 1);
}

// Everything the write needs, set up before setjmp so that a jump back skips no destructor.
struct PngWrite {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uint8_t> row;
    ~PngWrite() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file) std::fclose(file);
    }
};

bool writeRows(PngWrite& w, cairo_surface_t* surface) {
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    w.row.resize(std::size_t(width) * 4);
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_init_io(w.png, w.file);
    png_set_IHDR(w.png, w.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(w.png, PNG_FILTER_TYPE_BASE, kRowFilters);
    png_set_compression_level(w.png, kCompressionLevel);
    png_write_info(w.png, w.info);
    for (int y = 0; y < height; ++y) {
        unpremultiplyRow(reinterpret_cast<const uint32_t*>(data + std::size_t(y) * std::size_t(stride)), width,
                         w.row.data());
        png_write_row(w.png, w.row.data());
    }
    png_write_end(w.png, w.info);
    return true;
}

}  // namespace

bool writeRgbaPng(cairo_surface_t* surface, const std::string& path) {
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 ||
        cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "contentgen: cannot write %s: not an ARGB32 image\n", path.c_str());
        return false;
    }
    cairo_surface_flush(surface);
    PngWrite w;
    w.file = std::fopen(path.c_str(), "wb");
    if (!w.file) {
        std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
        return false;
    }
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, reportPngError, nullptr);
    if (w.png) w.info = png_create_info_struct(w.png);
    bool ok = w.info && writeRows(w, surface);
    ok = std::fclose(w.file) == 0 && ok;
    w.file = nullptr;
    if (!ok) {
        // A cut-short image would load as a broken sheet; no file makes the failure plain.
        std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
        std::remove(path.c_str());
    }
    return ok;
}

}  // namespace contentgen
