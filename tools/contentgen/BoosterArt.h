// The booster bar's frames, added to the dialog sheet "images/plist/img_dialog2.plist".
#pragma once

#include "tools/contentgen/Frames.h"

#include <vector>

namespace contentgen {

std::vector<FrameRow> boosterArtRows();

}  // namespace contentgen
