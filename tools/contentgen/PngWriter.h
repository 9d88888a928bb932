// Writes the generated images as 8-bit RGBA PNGs with unfiltered rows, so the game's start decodes
// them at the speed of inflating (no Paeth or average filter to undo, byte by byte).
#pragma once

#include <cairo.h>

#include <string>

namespace contentgen {

/// Writes `surface` (an ARGB32 image surface, premultiplied as cairo keeps it) to `path` as an
/// 8-bit RGBA PNG, not interlaced, rows unfiltered, even where every pixel is opaque. The colours are
/// un-premultiplied exactly as cairo_surface_write_to_png does it, so the decoded pixels are the
/// ones cairo's own writer gives. Returns false with a message on stderr and leaves no file when
/// the surface is not ARGB32 or the file cannot be written.
bool writeRgbaPng(cairo_surface_t* surface, const std::string& path);

}  // namespace contentgen
