// Textures by name, loaded once and kept until removed, so every sprite of a sheet shares one.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Texture.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class TextureCache {
public:
    static TextureCache& getInstance();

    /// The texture of the image `name` (looked up through FileUtils), loaded on first use.
    /// nullptr, reported once with the name, when the file is missing or is not a PNG.
    Texture* addImage(const std::string& name);
    /// Registers encoded image bytes under `key` (or returns the texture already there).
    Texture* addImageFromData(const std::string& key, std::vector<uint8_t> encoded);
    /// The texture already loaded under a name or key; nullptr otherwise. Never loads.
    Texture* getTextureForKey(const std::string& key) const;

    void removeTextureForKey(const std::string& key);
    void removeAllTextures();

    /// Told of every texture added from now on, as it is added: a drawing back end starts
    /// decoding its pixels at once, beside whatever the game loads next, so they are ready when a
    /// frame first draws them. One observer at a time; an empty function removes it.
    void setAddedObserver(std::function<void(Texture*)> observer) { _added = std::move(observer); }

private:
    TextureCache() = default;
    std::unordered_map<std::string, RefPtr<Texture>> _textures;
    std::function<void(Texture*)> _added;
};

}  // namespace engine
