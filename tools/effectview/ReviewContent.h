// What both review programs load before drawing: the content folders and the game's sheets.
#pragma once

#include "engine/base/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/common/SpriteSheets.h"

namespace review {

/// The ten sheets the game loads at start-up.
inline void loadSheets() {
    for (const char* sheet : kSpriteSheets) engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
}

/// The authored tree first, then the generated one; then the sheets.
inline void loadContent() {
    engine::FileUtils::getInstance().setSearchPaths({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
    loadSheets();
}

}  // namespace review
