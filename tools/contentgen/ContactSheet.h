// Review sheets: every frame with its name, plus a sample board, in colour, in greyscale and as
// seen with a red-green deficiency.
#pragma once

#include <string>

namespace contentgen {

bool writeContactSheets(const std::string& dir);

}  // namespace contentgen
