// The loader's former builder, straight from a layout's JSON: the reference the prepared path is
// checked against.
#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace layouttest {

/// A tree of `file` built from its JSON as the loader used to; nullptr when the file does not load.
engine::Node* buildFromJson(const std::string& file);

}  // namespace layouttest
