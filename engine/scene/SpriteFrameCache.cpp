// SpriteFrameCache: the common sprite-sheet plist formats 2 and 3.
#include "engine/scene/SpriteFrameCache.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/PropertyList.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _loadedFiles.count(plist) > 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    FileUtils& files = FileUtils::getInstance();
    if (files.fullPathForFilename(plist).empty()) {
        logOnce("sheet:" + plist, "sprite sheet \"%s\" not found", plist.c_str());
        return false;
    }
    if (!addSpriteFramesWithData(files.getStringFromFile(plist), plist)) return false;
    _loadedFiles.insert(plist);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithData(const std::string& plistText, const std::string& plistPath,
                                               const std::string& textureName) {
    PlistValue root;
    std::string error;
    if (!PlistValue::parse(plistText, root, error)) {
        log("sprite sheet \"%s\": %s", plistPath.c_str(), error.c_str());
        return false;
    }
    const PlistValue& frames = root["frames"];
    const PlistValue& meta = root["metadata"];
    if (!frames.isDict()) {
        log("sprite sheet \"%s\" has no frames dictionary", plistPath.c_str());
        return false;
    }
    int format = meta["format"].asInt(2);
    std::string image = textureName;
    if (image.empty()) {
        std::string file = meta["realTextureFileName"].asString(meta["textureFileName"].asString());
        if (file.empty()) {
            // Writers that leave the name out put the atlas beside the plist, named after it.
            file = plistPath.substr(folderOf(plistPath).size());
            auto dot = file.rfind('.');
            file = (dot == std::string::npos ? file : file.substr(0, dot)) + ".png";
        }
        image = folderOf(plistPath) + file;
    }
    // The atlas's pixels are wanted once one of its frames is looked up (something is built
    // from it), not for being loaded: a back end may decode the ones the first frame draws first.
    Texture* texture = TextureCache::getInstance().addImage(image, false);
    // Without its atlas a sheet still defines its frames (sizes and names), so layouts built from
    // them keep their geometry; they draw nothing.

    for (const auto& [name, f] : frames.dict()) {
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        if (format == 3) {
            rect = parseBraceRect(f["textureRect"].asString());
            rotated = f["textureRotated"].asBool();
            offset = parseBracePoint(f["spriteOffset"].asString());
            original = parseBraceSize(f["spriteSourceSize"].asString());
            Size trimmed = parseBraceSize(f["spriteSize"].asString());
            if (trimmed.width > 0 && trimmed.height > 0) rect.size = trimmed;
        } else {
            rect = parseBraceRect(f["frame"].asString());
            rotated = f["rotated"].asBool();
            offset = parseBracePoint(f["offset"].asString());
            original = parseBraceSize(f["sourceSize"].asString());
        }
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        SpriteFrame* frame = SpriteFrame::create(texture, rect, rotated, offset, original);
        _frames[name] = frame;
        for (const PlistValue& alias : f["aliases"].array()) {
            std::string other = alias.asString();
            if (!other.empty()) _frames[other] = frame;
        }
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) _frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = _frames.find(name);
    if (it == _frames.end()) return nullptr;
    TextureCache::getInstance().want(it->second->getTexture());
    return it->second.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) logOnce("frame:" + name, "sprite frame \"%s\" not found", name.c_str());
    return frame;
}

SpriteFrame* SpriteFrameCache::frameForImage(const std::string& name) {
    if (name.empty()) return nullptr;
    if (SpriteFrame* frame = findSpriteFrame(name)) return frame;
    if (auto it = _fileFrames.find(name); it != _fileFrames.end()) return it->second.get();
    FileUtils& files = FileUtils::getInstance();
    if (_missingGeneration != files.getSearchGeneration()) {
        _missingImages.clear();
        _missingGeneration = files.getSearchGeneration();
    }
    if (_missingImages.count(name)) return nullptr;
    if (files.fullPathForFilename(name).empty()) {
        logOnce("frame:" + name, "image \"%s\" is neither a loaded frame nor a file", name.c_str());
        _missingImages.insert(name);
        return nullptr;
    }
    Texture* texture = TextureCache::getInstance().addImage(name);
    if (!texture) return nullptr;
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture);
    _fileFrames[name] = frame;
    return frame;
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _fileFrames.clear();
    _missingImages.clear();
    _loadedFiles.clear();
}

}  // namespace engine
