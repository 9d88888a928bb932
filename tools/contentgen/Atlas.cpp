// Renders frames, packs them into one atlas image and writes the PNG and its property list.
#include "tools/contentgen/Atlas.h"

#include "tools/contentgen/PngWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

namespace contentgen {

// Cairo clears a new image surface to fully transparent, so pixels a drawing function leaves
// untouched have zero alpha, which is what paintedPart later tests for.
Image::Image(int w, int h)
    : _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), _w(w), _h(h) {}

Image::~Image() {
    if (_surface)
        cairo_surface_destroy(_surface);
}

// The source keeps a null surface, so its destructor skips the destroy and the surface has one
// owner. Copying is deleted, so the vector of images in writeSheet moves its elements through here
// when it grows.
Image::Image(Image&& other) noexcept : _surface(other._surface), _w(other._w), _h(other._h) {
    other._surface = nullptr;
}

// Gives the drawing function a fresh context on a transparent canvas, with the pixel size passed
// on as its width and height. The flush after the context is gone completes any pending drawing,
// so the pixels can then be read straight from the surface's memory.
Image render(DrawFn draw, int w, int h, int param) {
    Image img(w, h);
    cairo_t* cr = cairo_create(img.surface());
    draw(cr, w, h, param);
    cairo_destroy(cr);
    cairo_surface_flush(img.surface());
    return img;
}

// Uses the error_code overload, so a failure is reported through the return value instead of an
// exception. Folders that already exist do not count as an error.
bool makeParentDirs(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "contentgen: cannot create the folder of %s: %s\n", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

namespace {

// Pixels around every frame: its own edge pixels drawn outward, so a filtering renderer that
// samples across the frame's edge finds the frame there (two segments of the map join without a
// row of half-transparent pixels between them) and never a neighbouring frame.
constexpr int kPadding = 2;

// Top left corner of a frame's own pixels in the atlas; the padding lies outside it, kPadding
// pixels further left and up.
struct Placed {
    int x = 0, y = 0;
};

// Shelf packing, tallest first; ties broken by name so the layout never changes between runs.
int pack(const std::vector<Frame>& frames, std::vector<Placed>& out, int& atlasW) {
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (frames[a].h != frames[b].h)
            return frames[a].h > frames[b].h;
        return frames[a].name < frames[b].name;
    });
    double area = 0;
    int widest = 0;
    for (const Frame& f : frames) {
        area += double(f.w + kPadding * 2) * (f.h + kPadding * 2);
        widest = std::max(widest, f.w + kPadding * 2);
    }
    // The width doubles until the widest padded frame fits and a square of that width holds the
    // padded area with a fifth to spare. A hundred 66 x 66 frames take 70 x 70 each, 490000 in all
    // and 588000 with the spare, so 512 is too small and 1024 is chosen.
    atlasW = 256;
    while (atlasW < widest || double(atlasW) * atlasW < area * 1.2)
        atlasW *= 2;
    // Caps the width at 4096 unless one frame alone is wider: with a widest frame of 5000 the loop
    // ends at 8192 and this brings it back to 5000. A capped atlas grows in height instead.
    atlasW = std::min(std::max(atlasW, widest), std::max(4096, widest));
    out.assign(frames.size(), {});
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        const int fw = frames[i].w + kPadding * 2, fh = frames[i].h + kPadding * 2;
        // A frame that does not fit opens a new shelf below the current one. The atlas is at least
        // as wide as the widest padded frame, so a frame always fits on an empty shelf.
        if (x + fw > atlasW) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // Two 66-pixel frames side by side land at x = 2 and x = 72, because x advances by the
        // padded width of 70; the four pixels between them are two of padding for each.
        out[i] = {x + kPadding, y + kPadding};
        x += fw;
        shelf = std::max(shelf, fh);
    }
    return y + shelf;
}

// Works character by character in one pass, so the ampersand of an entity just written is not
// escaped a second time.
std::string xmlEscape(const std::string& s) {
    std::string r;
    for (char c : s) {
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        default: r += c;
        }
    }
    return r;
}

bool writeFile(const std::string& path, const std::string& text) {
    if (!makeParentDirs(path))
        return false;
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool writePng(cairo_surface_t* s, const std::string& path) {
    return makeParentDirs(path) && writeRgbaPng(s, path);
}

struct Trim {
    int x = 0, y = 0, w = 0, h = 0;  // the painted part of a frame, in its own pixels
};

// The smallest rectangle holding every pixel with any alpha; a blank frame keeps one pixel.
Trim paintedPart(const Image& img) {
    const unsigned char* data = cairo_image_surface_get_data(img.surface());
    const int stride = cairo_image_surface_get_stride(img.surface());
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y) {
        // Rows are found by the stride, which may exceed four bytes per pixel times the width. A
        // pixel is read as a native 32-bit word, whose top byte is alpha on either byte order.
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < img.width(); ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < 0)
        return {0, 0, 1, 1};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

// Images are all rendered and measured before packing, since positions depend on the trimmed
// sizes, and they stay alive until copied. The PNG is written before the property list, so a
// failed image leaves no new list behind.
bool writeSheet(const std::string& dir, const Sheet& sheet) {
    std::vector<Image> images;
    std::vector<Trim> trims;
    std::vector<Frame> stored = sheet.frames;  // the sizes as packed into the atlas
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const Frame& f = sheet.frames[i];
        images.push_back(render(f.draw, f.w, f.h, f.param));
        trims.push_back(sheet.trim ? paintedPart(images.back()) : Trim{0, 0, f.w, f.h});
        stored[i].w = trims.back().w;
        stored[i].h = trims.back().h;
    }
    std::vector<Placed> placed;
    int atlasW = 0;
    const int atlasH = pack(stored, placed, atlasW);
    Image atlas(atlasW, std::max(1, atlasH));
    cairo_t* cr = cairo_create(atlas.surface());
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const Trim& t = trims[i];
        // Shifts the image so that its pixel (t.x, t.y) lands on the packed place: a trim starting
        // at 5 and a place of 72 put the image's left edge at 67. Whole-pixel offsets and the
        // nearest filter copy pixels unchanged.
        cairo_set_source_surface(cr, images[i].surface(), placed[i].x - t.x, placed[i].y - t.y);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        // A trimmed frame's surroundings are its own transparent pixels; the image's outer edge
        // is repeated outward.
        cairo_rectangle(cr, placed[i].x - kPadding, placed[i].y - kPadding, t.w + 2 * kPadding, t.h + 2 * kPadding);
        cairo_fill(cr);
    }
    cairo_destroy(cr);

    const std::string plistPath = dir + "/" + sheet.plist;
    const std::string pngName = std::filesystem::path(sheet.plist).stem().string() + ".png";
    const std::string pngPath = (std::filesystem::path(plistPath).parent_path() / pngName).string();
    if (!writePng(atlas.surface(), pngPath))
        return false;

    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const Frame& f = sheet.frames[i];
        // For a 66 x 66 frame trimmed to x 10, y 20, size 40 x 40, the offset below is 30 - 33 =
        // -3 across and 33 - 40 = -7 up, so the painted part sits left of and below the centre.
        const Trim& t = trims[i];
        // From the frame's centre to the painted part's centre, y up; halves where the trim is odd.
        const double offsetX = (t.x + t.w / 2.0) - f.w / 2.0, offsetY = f.h / 2.0 - (t.y + t.h / 2.0);
        // An alias gets a complete entry of its own with the same rectangle, so one drawing serves
        // several names without taking more room in the atlas.
        std::vector<std::string> names{f.name};
        names.insert(names.end(), f.aliases.begin(), f.aliases.end());
        for (const std::string& name : names) {
            x << "\t\t<key>" << xmlEscape(name) << "</key>\n\t\t<dict>\n"
              << "\t\t\t<key>frame</key>\n\t\t\t<string>{{" << placed[i].x << "," << placed[i].y << "},{" << t.w << "," << t.h << "}}</string>\n"
              << "\t\t\t<key>offset</key>\n\t\t\t<string>{" << offsetX << "," << offsetY << "}</string>\n"
              << "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
              << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{" << t.x << "," << t.y << "},{" << t.w << "," << t.h << "}}</string>\n"
              << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" << f.w << "," << f.h << "}</string>\n"
              << "\t\t</dict>\n";
        }
    }
    x << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
      << "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
      << "\t\t<key>realTextureFileName</key>\n\t\t<string>" << xmlEscape(pngName) << "</string>\n"
      << "\t\t<key>size</key>\n\t\t<string>{" << atlasW << "," << std::max(1, atlasH) << "}</string>\n"
      << "\t\t<key>textureFileName</key>\n\t\t<string>" << xmlEscape(pngName) << "</string>\n"
      << "\t</dict>\n</dict>\n</plist>\n";
    return writeFile(plistPath, x.str());
}

// A loose image keeps its full size: it is neither trimmed nor padded and gets no property list.
bool writeLoose(const std::string& dir, const LooseImage& image) {
    Image img = render(image.draw, image.w, image.h, image.param);
    return writePng(img.surface(), dir + "/" + image.path);
}

}  // namespace contentgen
