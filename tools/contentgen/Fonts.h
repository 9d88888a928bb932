// Bitmap fonts (BMFont text format) rasterised from the DejaVu faces with an outline baked in.
#pragma once

#include <string>
#include <vector>

namespace contentgen {

struct FontFace {
    const char* path;        // the ".fnt" in the content tree; the page PNG sits beside it
    const char* faceFile;    // file name inside the DejaVu folder
    const char* faceName;
    int pixelSize;
    unsigned fillTop;        // vertical gradient of the glyph body, 0xRRGGBB
    unsigned fillBottom;
    unsigned outline;
    double outlineWidth;     // pixels; 0 = none
    int shadowOffset;        // pixels down and right; 0 = none
};

const std::vector<FontFace>& fontTable();
bool writeFont(const std::string& dir, const FontFace& font);

}  // namespace contentgen
