// TextureCache: name -> texture, resolved through FileUtils.
#include "engine/render/TextureCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

// Maps names to shared textures and tells a back end when pixels are needed. `addImage` and
// `addImageFromData` answer from the map first, so the added observer hears of a texture only when
// it is stored. One added as not wanted leaves its id in `_waiting` until `want` removes it, which
// is why the wanted observer fires once at most.
TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

Texture* TextureCache::addImage(const std::string& name, bool wanted) {
    if (name.empty()) return nullptr;
    if (auto it = _textures.find(name); it != _textures.end()) {
        if (wanted) want(it->second.get());
        return it->second.get();
    }
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        // A failure is not stored in the map, so a later call tries again; only the message is
        // held to one.
        logOnce("texture:" + name, "image \"%s\" not found", name.c_str());
        return nullptr;
    }
    std::string why;
    Texture* texture = Texture::createWithFile(path, &why);
    if (!texture) {
        logOnce("texture:" + name, "image \"%s\" is not loaded: %s", path.c_str(), why.c_str());
        return nullptr;
    }
    _textures[name] = texture;
    if (_added) {
        // The id goes in before the observer runs, so a `want` made from inside that call already
        // finds it.
        if (!wanted) _waiting.insert(texture->getId());
        _added(texture, wanted);
    }
    return texture;
}

Texture* TextureCache::addImageFromData(const std::string& key, std::vector<uint8_t> encoded) {
    // When the key is taken, the new bytes are dropped and the earlier texture stays.
    if (auto it = _textures.find(key); it != _textures.end()) return it->second.get();
    std::string why;
    Texture* texture = Texture::createWithData(key, std::move(encoded), &why);
    if (!texture) {
        logOnce("texture:" + key, "image \"%s\" is not loaded: %s", key.c_str(), why.c_str());
        return nullptr;
    }
    _textures[key] = texture;
    if (_added) _added(texture, true);
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) { _textures.erase(key); }

void TextureCache::removeAllTextures() { _textures.clear(); }

}  // namespace engine
