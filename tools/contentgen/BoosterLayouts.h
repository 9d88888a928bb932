// The booster bar's layouts: the bar, one in-level booster, one bonus booster of the level-start
// dialog.
#pragma once

#include "tools/contentgen/Layouts.h"

#include <vector>

namespace contentgen {

std::vector<TextFile> boosterLayoutFiles();

}  // namespace contentgen
