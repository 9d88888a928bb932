// The manifest: one line per file and per frame that the generator writes, for tests and tools.
#pragma once

#include <string>

namespace contentgen {

// Lines: "sheet <plist> <png>", "frame <plist> <frame name>", "image <png>",
// "font <fnt> <png>", "layout <csb>", "particle <plist>", "sound <file>"; paths relative to the
// content tree.
std::string manifest();

}  // namespace contentgen
