// What both review programs load before drawing: the content folders and the game's sheets.
#pragma once

#include "engine/base/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"

namespace review {

/// The ten sheets the game loads at start-up.
inline void loadSheets() {
    for (const char* sheet : {"images/plist/img_ani.plist", "images/plist/img_background.plist",
                              "images/plist/img_candy.plist", "images/plist/img_candy_goal.plist",
                              "images/plist/img_dialog1.plist", "images/plist/img_dialog2.plist",
                              "images/plist/img_dialog4.plist", "images/plist/img_tile.plist",
                              "images/plist/img_text.plist", "images/plist/img_skeleton.plist"})
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
}

/// The authored tree first, then the generated one; then the sheets.
inline void loadContent() {
    engine::FileUtils::getInstance().setSearchPaths({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
    loadSheets();
}

}  // namespace review
