// Textures by name, loaded once and kept until removed, so every sprite of a sheet shares one.
#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class TextureCache {
public:
    static TextureCache& getInstance();

    /// The texture of the image `name` (looked up through FileUtils), loaded on first use.
    /// nullptr, reported once with the name, when the file is missing or is not a PNG.
    /// `wanted` false (a sheet's atlas, before any frame of it is used) tells a drawing back end
    /// its pixels can wait until something asks for them (`want`) or the first frame is drawn.
    Texture* addImage(const std::string& name, bool wanted = true);
    /// Registers encoded image bytes under `key` (or returns the texture already there).
    Texture* addImageFromData(const std::string& key, std::vector<uint8_t> encoded);
    /// The texture already loaded under a name or key; nullptr otherwise. Never loads.
    Texture* getTextureForKey(const std::string& key) const;

    void removeTextureForKey(const std::string& key);
    void removeAllTextures();

    /// Told of every texture added from now on, as it is added: a drawing back end starts
    /// decoding its pixels at once, beside whatever the game loads next, so they are ready when a
    /// frame first draws them. One observer at a time; an empty function removes it. The flag
    /// says whether something wants the pixels already.
    void setAddedObserver(std::function<void(Texture*, bool)> observer) {
        _added = std::move(observer);
        _waiting.clear();
    }
    /// Told once when a texture added as not yet wanted is asked for (its first frame looked up).
    void setWantedObserver(std::function<void(Texture*)> observer) { _wanted = std::move(observer); }
    /// Something is about to draw from `texture`: the observer hears of it if it was waiting.
    void want(const Texture* texture) {
        if (!_waiting.empty() && texture && _waiting.erase(texture->getId()) && _wanted)
            _wanted(const_cast<Texture*>(texture));
    }

private:
    TextureCache() = default;
    std::unordered_map<std::string, RefPtr<Texture>> _textures;
    std::function<void(Texture*, bool)> _added;
    std::function<void(Texture*)> _wanted;
    std::unordered_set<uint64_t> _waiting;  ///< ids added as not yet wanted, while observed
};

}  // namespace engine
