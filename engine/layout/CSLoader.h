// Builds node trees and timelines from layout files (".csb"; the format is docs/layout-format.md).
#pragma once

#include "engine/layout/ActionTimeline.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine::layout {

class CSLoader {
public:
    /// A new tree from the file, autoreleased; each call gives an independent tree. Nested layouts
    /// run their own timelines (see the format). nullptr, reported once, when the file is missing
    /// or malformed.
    static Node* createNode(const std::string& file);
    /// A new timeline over the file's tracks, to run on a tree made from the same file. A file
    /// without a timeline gives a timeline with nothing to animate; a missing file gives nullptr.
    static ActionTimeline* createTimeline(const std::string& file);
    /// Forgets the parsed files (tests that rewrite a file; content reloads).
    static void purgeCache();
};

}  // namespace engine::layout
