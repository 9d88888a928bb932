// SpriteFrameCache: the common sprite-sheet plist formats 2 and 3.
#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/internal/PropertyList.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <vector>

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
    // Sheets as our tools write them are read in place; anything else, damaged files included,
    // through the full parser, whose tree the nodes then view.
    PlistNodes plist;
    PlistValue tree;
    if (!plist.read(plistText)) {
        std::string error;
        if (!PlistValue::parse(plistText, tree, error)) {
            log("sprite sheet \"%s\": %s", plistPath.c_str(), error.c_str());
            return false;
        }
        plist.assign(tree);
    }
    const size_t frames = plist.find(0, "frames");
    const size_t meta = plist.find(0, "metadata");
    if (frames == PlistNodes::npos || plist[frames].kind != PlistValue::Kind::Dict) {
        log("sprite sheet \"%s\" has no frames dictionary", plistPath.c_str());
        return false;
    }
    int format = plist.scalar(plist.find(meta, "format")).asInt(2);
    std::string image = textureName;
    if (image.empty()) {
        const size_t real = plist.find(meta, "realTextureFileName");
        std::string file(plist.textOf(real == PlistNodes::npos || plist[real].kind == PlistValue::Kind::Dict ||
                                              plist[real].kind == PlistValue::Kind::Array
                                          ? plist.find(meta, "textureFileName")
                                          : real));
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

    // Frame names are unique, but an alias may name another frame or alias: then the later one
    // in name order wins, however the file orders them.
    std::vector<size_t> entries;
    bool aliased = false;
    for (size_t f = frames + 1; f < plist[frames].end; f = plist[f].end) {
        entries.push_back(f);
        aliased = aliased || plist.find(f, "aliases") != PlistNodes::npos;
    }
    if (aliased)
        std::sort(entries.begin(), entries.end(), [&plist](size_t a, size_t b) { return plist[a].key < plist[b].key; });
    const bool format3 = format == 3;
    for (size_t f : entries) {
        // The fields of both formats, read in one pass over the frame's entries.
        std::string_view rectText, offsetText, sourceSizeText, trimmedSizeText;
        size_t rotatedEntry = PlistNodes::npos, aliases = PlistNodes::npos;
        if (plist[f].kind == PlistValue::Kind::Dict) {
            for (size_t e = f + 1; e < plist[f].end; e = plist[e].end) {
                const std::string_view key = plist[e].key;
                if (key == (format3 ? "textureRect" : "frame")) rectText = plist.textOf(e);
                else if (key == (format3 ? "textureRotated" : "rotated")) rotatedEntry = e;
                else if (key == (format3 ? "spriteOffset" : "offset")) offsetText = plist.textOf(e);
                else if (key == (format3 ? "spriteSourceSize" : "sourceSize")) sourceSizeText = plist.textOf(e);
                else if (format3 && key == "spriteSize") trimmedSizeText = plist.textOf(e);
                else if (key == "aliases") aliases = e;
            }
        }
        Rect rect = parseBraceRect(rectText);
        const bool rotated = plist.scalar(rotatedEntry).asBool();
        const Vec2 offset = parseBracePoint(offsetText);
        Size original = parseBraceSize(sourceSizeText);
        if (format3) {
            Size trimmed = parseBraceSize(trimmedSizeText);
            if (trimmed.width > 0 && trimmed.height > 0) rect.size = trimmed;
        }
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        SpriteFrame* frame = SpriteFrame::create(texture, rect, rotated, offset, original);
        _frames[std::string(plist[f].key)] = frame;
        if (aliases == PlistNodes::npos || plist[aliases].kind != PlistValue::Kind::Array) continue;
        for (size_t a = aliases + 1; a < plist[aliases].end; a = plist[a].end) {
            std::string other(plist.textOf(a));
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
