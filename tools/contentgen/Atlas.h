// Renders frames, packs them into one atlas image and writes the PNG and its property list.
#pragma once

#include "tools/contentgen/Frames.h"

#include <string>

namespace contentgen {

// A rendered image (premultiplied ARGB32, as cairo keeps it); owns its surface.
class Image {
public:
    Image(int w, int h);
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&&) = delete;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    cairo_surface_t* surface() const { return _surface; }
    int width() const { return _w; }
    int height() const { return _h; }

private:
    cairo_surface_t* _surface;
    int _w, _h;
};

Image render(DrawFn draw, int w, int h, int param);

// Writes `<dir>/<sheet.plist>` and its PNG (same name, ".png"). Returns false with a message on
// stderr when a file cannot be written.
bool writeSheet(const std::string& dir, const Sheet& sheet);
bool writeLoose(const std::string& dir, const LooseImage& image);
bool makeParentDirs(const std::string& path);

}  // namespace contentgen
