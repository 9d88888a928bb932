// Every frame of the loaded sprite sheets, by its full name ("images/plist/candy/candy_2_3.png").
#pragma once

#include "engine/render/SpriteFrame.h"

#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    /// Loads the sheet's frames (formats 2 and 3, trimmed, rotated, aliases); the atlas image is
    /// the metadata's textureFileName beside the plist. A sheet already loaded is not read again.
    /// False, with a message, when the plist is missing or malformed. Frames whose names are
    /// already known are replaced.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// Same, with the plist's text given and the atlas taken as `textureName` when not empty.
    bool addSpriteFramesWithData(const std::string& plistText, const std::string& plistPath,
                                 const std::string& textureName = "");
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame, or nullptr (reported once with its name).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /// The frame or nullptr, silently.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    /// An image by name as the layouts and widgets name them: a loaded frame, else the image file
    /// of that name as one whole frame. nullptr, reported once with the name, when it is neither.
    SpriteFrame* frameForImage(const std::string& name);

    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    std::set<std::string> _loadedFiles;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> _fileFrames;
    // Image names that were neither a frame nor a file, so a piece made again and again does not
    // search the folders again and again; forgotten when the search paths change.
    std::unordered_set<std::string> _missingImages;
    unsigned long _missingGeneration = 0;
};

}  // namespace engine
