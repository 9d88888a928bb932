// The tables of generated images: every sprite sheet with its frames, and the loose images.
#pragma once

#include "engine/base/Design.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace contentgen {

// Draws one image into a w x h canvas (origin top-left, y down). `param` selects the variant
// (a colour 1..6, a strength, a state ...), as the table row gives it.
using DrawFn = void (*)(cairo_t* cr, double w, double h, int param);

// One row of a frame table. When `name` contains "%d" the row stands for one frame per param in
// first..last, the number written into the name; otherwise it is one frame drawn with `first`.
// `alias`, when set, is a second name (same pattern) for the same image.
// The engine's design area in whole points, for the frames sized after it: the bars as wide as the
// screen, and the pictures drawn at half its size that their scenes scale up.
constexpr int kDesignW = static_cast<int>(engine::design::kWidth);
constexpr int kDesignH = static_cast<int>(engine::design::kHeight);

struct FrameRow {
    const char* name;
    int first;
    int last;
    int w;
    int h;
    DrawFn draw;
    const char* alias = nullptr;
};

struct Frame {
    std::string name;
    std::vector<std::string> aliases;
    int w = 0;
    int h = 0;
    DrawFn draw = nullptr;
    int param = 0;
};

struct Sheet {
    std::string plist;  // path of the property list in the content tree; the PNG sits beside it
    std::vector<Frame> frames;
    // Frames keep only their painted pixels in the atlas (the property list says where they sat),
    // so a frame's rectangle is the size of what it shows: the target bar sizes its icons by it.
    bool trim = false;
};

struct LooseImage {
    std::string path;
    int w = 0;
    int h = 0;
    DrawFn draw = nullptr;
    int param = 0;
};

std::vector<Frame> expandRows(const std::vector<FrameRow>& rows);
std::vector<Sheet> allSheets();
std::vector<LooseImage> looseImages();

}  // namespace contentgen
