// SdlRenderer: quads to SDL_RenderGeometry or the copy call, clip rects, lazy texture decoding, PNG output.
#include "engine/platform/sdl/SdlRenderer.h"

#include "engine/base/Design.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/sdl/internal/ImageLibrary.h"
#include "engine/platform/sdl/internal/TextureDecoder.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {
constexpr float kDesignWidth = design::kWidth, kDesignHeight = design::kHeight;

SDL_BlendMode sdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::None: return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}
}  // namespace

// Faded-out sprites and particles wait in the scene, fully transparent, until their actions end:
// with every corner at alpha 0 a blended quad changes no pixel, but it would still be filled.
bool SdlRenderer::isInvisible(const Quad& quad) {
    if (quad.blend == BlendMode::None) return false;  // it replaces what is under it
    for (const QuadVertex& v : quad.vertices)
        if (v.color.a != 0) return false;
    return true;
}

struct SdlRenderer::Batch {
    SDL_Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int outputWidth, int outputHeight)
    : _renderer(renderer), _batch(std::make_unique<Batch>()) {
    setOutputSize(outputWidth, outputHeight);
    SDL_RendererInfo info{};
    // The software renderer blits an upright rectangle far faster than it fills two triangles;
    // an accelerated one draws both alike, and triangles keep its batches long.
    const bool known = SDL_GetRendererInfo(renderer, &info) == 0;
    const bool software = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _copyUpright = software;
    _software = software;
    // The format a texture with alpha is made in, as SDL_CreateTextureFromSurface picks it: the
    // workers convert to it, so making the texture is a plain copy. The software renderer takes
    // the sheets' own byte order (R, G, B, A): its blits from those draw a frame at rest in about
    // half the time they take from its first format (ARGB).
    if (software) _textureFormat = SDL_PIXELFORMAT_RGBA32;
    for (Uint32 i = 0; !software && known && i < info.num_texture_formats; ++i)
        if (SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i]) && !SDL_ISPIXELFORMAT_FOURCC(info.texture_formats[i])) {
            _textureFormat = info.texture_formats[i];
            break;
        }
    // Sheets and fonts loaded from now on are decoded on worker threads, while the game goes on
    // loading (the level file, the layouts); a frame that draws one only waits for it.
    _decoder = std::make_unique<TextureDecoder>(_textureFormat);
    TextureCache& cache = TextureCache::getInstance();
    cache.setAddedObserver([this](Texture* texture, bool wanted) {
        if (texture && !_textures.count(texture->getId())) _decoder->add(texture, wanted || _drewFrame);
    });
    cache.setWantedObserver([this](Texture* texture) { _decoder->want(texture->getId()); });
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("offscreen surface %dx%d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> result(new SdlRenderer(renderer, width, height));
    result->_surface = surface;
    result->_ownsRenderer = true;
    return result;
}

SdlRenderer::~SdlRenderer() {
    TextureCache::getInstance().setAddedObserver(nullptr);
    TextureCache::getInstance().setWantedObserver(nullptr);
    _decoder.reset();
    if (_canvas) SDL_DestroyTexture(_canvas);
    for (auto& [id, texture] : _textures)
        if (texture) SDL_DestroyTexture(texture);
    if (_ownsRenderer && _renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void SdlRenderer::setOutputSize(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
    setFrame(0, 0, _width, _height);
}

void SdlRenderer::setFrame(int x, int y, int width, int height) {
    _frameX = x;
    _frameY = y;
    _frameWidth = std::max(1, width);
    _frameHeight = std::max(1, height);
    _mustDraw = true;  // the same quads land elsewhere now
    _scaleX = static_cast<float>(_frameWidth) / kDesignWidth;
    _scaleY = static_cast<float>(_frameHeight) / kDesignHeight;
}

void SdlRenderer::adoptDecoded() {
    // Textures whose pixels are ready are made now, between frames' work, rather than in the
    // middle of a turn when something first shows them.
    for (TextureDecoder::Done& done : _decoder->takeFinished()) {
        SDL_Texture* texture = makeTexture(done.surface);
        if (!texture)
            logOnce("decode:" + done.path, "image \"%s\" does not decode: %s", done.path.c_str(),
                    done.why.empty() ? SDL_GetError() : done.why.c_str());
        _textures[done.id] = texture;
    }
}

void SdlRenderer::setSkipsUnchangedFrames(bool skip) {
    _skipUnchanged = skip;
    _mustDraw = true;
    _frame.clear();
    _shown.clear();
}

// A vertex that moved less than half an output pixel since the picture on screen was drawn still
// stands where it shows; everything else (colours, texture, blend, clips) must be the same.
bool SdlRenderer::looksLike(const Command& asked, const Command& shown) const {
    if (asked.kind != shown.kind) return false;
    switch (asked.kind) {
        case Command::Kind::PopClip: return true;
        case Command::Kind::PushClip: return asked.clip == shown.clip;
        case Command::Kind::Draw: {
            const Quad &a = asked.quad, &b = shown.quad;
            if (asked.textureId != shown.textureId || (a.texture == nullptr) != (b.texture == nullptr) ||
                a.blend != b.blend)
                return false;
            for (int i = 0; i < 4; ++i) {
                const QuadVertex &u = a.vertices[i], &v = b.vertices[i];
                if (u.color != v.color || u.texCoord != v.texCoord) return false;
                if (!(std::fabs(u.position.x - v.position.x) * _scaleX < 0.5f) ||
                    !(std::fabs(u.position.y - v.position.y) * _scaleY < 0.5f))
                    return false;
            }
            return true;
        }
    }
    return false;
}

// The same quad in another colour or opacity: a fade, where it stands.
bool SdlRenderer::looksLikeButColour(const Command& asked, const Command& shown) const {
    if (asked.kind != Command::Kind::Draw || shown.kind != Command::Kind::Draw) return looksLike(asked, shown);
    Command recoloured = asked;
    for (int i = 0; i < 4; ++i) recoloured.quad.vertices[i].color = shown.quad.vertices[i].color;
    return looksLike(recoloured, shown);
}

bool SdlRenderer::looksAsShown() const {
    if (_clear != _shownClear || _frame.size() != _shown.size()) return false;
    for (std::size_t i = 0; i < _frame.size(); ++i)
        if (!looksLike(_frame[i], _shown[i])) return false;
    return true;
}

// With unchanged frames skipped, a frame is only gathered until its end, where it is drawn if it
// differs from the one on screen; otherwise each call draws at once.
void SdlRenderer::beginFrame(const Color4B& clear) {
    if (!_skipUnchanged) return startFrame(clear);
    _clear = clear;
    _frame.clear();
}

void SdlRenderer::drawQuad(const Quad& quad) {
    if (!_skipUnchanged) return draw(quad);
    Command c;
    c.quad = quad;
    c.textureId = quad.texture ? quad.texture->getId() : 0;
    _frame.push_back(c);
}

void SdlRenderer::pushClip(const Rect& world) {
    if (!_skipUnchanged) return clipTo(world);
    Command c;
    c.kind = Command::Kind::PushClip;
    c.clip = world;
    _frame.push_back(c);
}

void SdlRenderer::popClip() {
    if (!_skipUnchanged) return unclip();
    Command c;
    c.kind = Command::Kind::PopClip;
    _frame.push_back(c);
}

void SdlRenderer::startFrame(const Color4B& clear) {
    if (!_decoder->empty()) adoptDecoded();
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
    applyClip();
}

SDL_Texture* SdlRenderer::makeTexture(SDL_Surface* image) {
    if (!image) return nullptr;
    SDL_Texture* result = SDL_CreateTextureFromSurface(_renderer, image);
    if (result && _copyUpright) keepAlpha(result, image);
    SDL_FreeSurface(image);
    // The art is drawn at about half its size in the default window: filter, do not pick.
    if (result) SDL_SetTextureScaleMode(result, SDL_ScaleModeLinear);
    return result;
}

SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
    auto it = _textures.find(texture.getId());
    if (it != _textures.end()) return it->second;
    std::string why;
    SDL_Surface* image = _decoder->has(texture.getId()) ? _decoder->take(texture.getId(), why)
                                                        : TextureDecoder::decode(texture, _textureFormat, why);
    SDL_Texture* result = makeTexture(image);
    if (!result)
        logOnce("decode:" + texture.getPath(), "image \"%s\" does not decode: %s", texture.getPath().c_str(),
                why.empty() ? SDL_GetError() : why.c_str());
    _textures[texture.getId()] = result;  // a failure is remembered: it draws nothing, once reported
    return result;
}

// The texture's alpha, one byte a texel, for telling opaque regions: the texture's own pixels
// cannot be read back. Textures without an alpha channel are opaque throughout.
void SdlRenderer::keepAlpha(SDL_Texture* texture, SDL_Surface* image) {
    const SDL_PixelFormat* f = image->format;
    Opacity& o = _opacity[texture];
    o.width = image->w;
    o.height = image->h;
    if (!f->Amask && !f->palette) {
        o.known = o.allOpaque = true;
        return;
    }
    if (f->BytesPerPixel != 4 || SDL_MUSTLOCK(image)) return;  // unknown: always blended
    o.known = true;
    o.alpha.resize(static_cast<std::size_t>(image->w) * static_cast<std::size_t>(image->h));
    for (int y = 0; y < image->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; ++x)
            o.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(image->w) + static_cast<std::size_t>(x)] =
                static_cast<uint8_t>((row[x] & f->Amask) >> f->Ashift);
    }
}

// Whether every texel of the rectangle is opaque; each rectangle is looked at once.
bool SdlRenderer::opaque(SDL_Texture* texture, const SDL_Rect& src) {
    auto it = _opacity.find(texture);
    if (it == _opacity.end() || !it->second.known) return false;
    Opacity& o = it->second;
    if (o.allOpaque) return true;
    if (src.x < 0 || src.y < 0 || src.x + src.w > o.width || src.y + src.h > o.height) return false;
    const uint64_t key = (static_cast<uint64_t>(src.x) << 48) | (static_cast<uint64_t>(src.y) << 32) |
                         (static_cast<uint64_t>(src.w) << 16) | static_cast<uint64_t>(src.h);
    auto known = o.rects.find(key);
    if (known != o.rects.end()) return known->second;
    bool all = true;
    for (int y = src.y; y < src.y + src.h && all; ++y) {
        const uint8_t* row = o.alpha.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(o.width);
        for (int x = src.x; x < src.x + src.w; ++x)
            if (row[x] != 255) {
                all = false;
                break;
            }
    }
    o.rects.emplace(key, all);
    return all;
}

// A solid quad that is an upright rectangle in one colour (a dimming layer, a panel): the
// renderer's rectangle fill draws it, the same pixels as its two triangles (their edges by pixel
// centres), blended alike.
bool SdlRenderer::drawAsFill(const Quad& quad) {
    const QuadVertex* v = quad.vertices;
    const Color4B& c = v[0].color;
    for (int i = 1; i < 4; ++i)
        if (v[i].color.r != c.r || v[i].color.g != c.g || v[i].color.b != c.b || v[i].color.a != c.a) return false;
    if (v[0].position.y != v[1].position.y || v[2].position.y != v[3].position.y ||
        v[0].position.x != v[3].position.x || v[1].position.x != v[2].position.x)
        return false;
    float x0 = std::round(_frameX + v[0].position.x * _scaleX), x1 = std::round(_frameX + v[1].position.x * _scaleX);
    float y0 = std::round(_frameY + (kDesignHeight - v[3].position.y) * _scaleY);
    float y1 = std::round(_frameY + (kDesignHeight - v[0].position.y) * _scaleY);
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    flush();
    if (x1 <= x0 || y1 <= y0) return true;
    // The fill is cut to the output (and the clip) by SDL itself, without a surface of its own.
    const SDL_FRect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_SetRenderDrawBlendMode(_renderer, sdlBlend(quad.blend));
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(_renderer, &rect);
    return true;
}

// A quad that is an upright rectangle on screen and in its texture, in one colour that leaves the
// texture's colours alone (only its alpha may fade it): the renderer's copy call draws it, which
// on the software renderer is a plain stretched blit instead of two rasterised triangles.
bool SdlRenderer::drawAsCopy(const Quad& quad, SDL_Texture* texture) {
    const QuadVertex* v = quad.vertices;
    const Color4B& c = v[0].color;
    if (c.r != 255 || c.g != 255 || c.b != 255) return false;
    for (int i = 1; i < 4; ++i)
        if (v[i].color.r != c.r || v[i].color.g != c.g || v[i].color.b != c.b || v[i].color.a != c.a) return false;
    // Corners bottom-left, bottom-right, top-right, top-left, in design points (y up).
    if (v[0].position.y != v[1].position.y || v[2].position.y != v[3].position.y ||
        v[0].position.x != v[3].position.x || v[1].position.x != v[2].position.x)
        return false;
    if (v[0].texCoord.y != v[1].texCoord.y || v[2].texCoord.y != v[3].texCoord.y ||
        v[0].texCoord.x != v[3].texCoord.x || v[1].texCoord.x != v[2].texCoord.x)
        return false;
    float left = _frameX + v[0].position.x * _scaleX, right = _frameX + v[1].position.x * _scaleX;
    float top = _frameY + (kDesignHeight - v[3].position.y) * _scaleY;
    float bottom = _frameY + (kDesignHeight - v[0].position.y) * _scaleY;
    float u0 = v[0].texCoord.x, u1 = v[1].texCoord.x, vTop = v[3].texCoord.y, vBottom = v[0].texCoord.y;
    int flip = SDL_FLIP_NONE;
    // A mirrored rectangle is the same rectangle with its image flipped.
    if ((right < left) != (u1 < u0)) flip |= SDL_FLIP_HORIZONTAL;
    if ((bottom < top) != (vBottom < vTop)) flip |= SDL_FLIP_VERTICAL;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (u1 < u0) std::swap(u0, u1);
    if (vBottom < vTop) std::swap(vTop, vBottom);
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // The source must be whole texels: a frame cut between texels is left to the triangles.
    const float sx = u0 * static_cast<float>(w), sy = vTop * static_cast<float>(h);
    const float sw = (u1 - u0) * static_cast<float>(w), sh = (vBottom - vTop) * static_cast<float>(h);
    auto whole = [](float x) { return std::fabs(x - std::round(x)) < 1e-3f; };
    if (!whole(sx) || !whole(sy) || !whole(sw) || !whole(sh) || sw < 1 || sh < 1) return false;
    flush();
    SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)), static_cast<int>(std::lround(sw)),
                 static_cast<int>(std::lround(sh))};
    // Whole pixels, edges rounded as the triangles cover them (by pixel centres): the software
    // renderer would cut the corner and the size down each on its own.
    const float x0 = std::round(left), x1 = std::round(right), y0 = std::round(top), y1 = std::round(bottom);
    if (x1 <= x0 || y1 <= y0) return true;  // covers no pixel centre: the triangles draw nothing either
    // SDL copies a rectangle that crosses the output's edge through a surface of its own, which
    // does not blend as the triangles do: that one stays with the triangles.
    if (x0 < 0 || y0 < 0 || x1 > static_cast<float>(_width) || y1 > static_cast<float>(_height)) return false;
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    // An opaque region blended at full opacity is the region itself: a plain copy (a stretch
    // without blending, far cheaper on the software renderer) draws the same pixels.
    const bool plain = quad.blend == BlendMode::Alpha && c.a == 255 && opaque(texture, src);
    SDL_SetTextureBlendMode(texture, plain ? SDL_BLENDMODE_NONE : sdlBlend(quad.blend));
    // The colour mod too, every time: SDL's software renderer draws some one-coloured triangles
    // (a quad turned a quarter, a shadow) as a copy of its own and leaves their colour on the
    // texture. Its triangles ignore that colour, but a copy would be multiplied by it.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, c.a);
    // The software renderer's triangles pick a texel each (their mapping repeats one texel about
    // halfway across and drops the last, a one-pixel shift the copy does not share); the copy
    // picks the nearest (a filtered copy is softer, and further from the triangles' picture).
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(_renderer, texture, &src, &dst);
    else
        SDL_RenderCopyExF(_renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return true;
}

void SdlRenderer::draw(const Quad& quad) {
    SDL_Texture* texture = nullptr;
    if (quad.texture) {
        texture = textureFor(*quad.texture);
        if (!texture) return;
    }
    if (isInvisible(quad) || outsideClip(quad)) return;
    if (_copyUpright && (texture ? drawAsCopy(quad, texture) : drawAsFill(quad))) return;
    Batch& b = *_batch;
    if (!b.vertices.empty() && (b.texture != texture || b.blend != quad.blend)) flush();
    b.texture = texture;
    b.blend = quad.blend;
    int base = static_cast<int>(b.vertices.size());
    for (const QuadVertex& q : quad.vertices) {
        SDL_Vertex v;
        v.position = {_frameX + q.position.x * _scaleX, _frameY + (kDesignHeight - q.position.y) * _scaleY};
        v.color = {q.color.r, q.color.g, q.color.b, q.color.a};
        v.tex_coord = {q.texCoord.x, q.texCoord.y};
        b.vertices.push_back(v);
    }
    if (_software && texture && turnedInItsRectangle(quad)) {
        // SDL's software renderer takes two triangles that share two vertices and make an upright
        // rectangle on the screen for a copy of the texture between two opposite corners, which
        // draws an image turned a quarter inside its rectangle mirrored across the diagonal (the
        // target bar's gauge track). The second triangle's own copies of the shared corners keep
        // the two apart, so each is drawn as the triangle it is.
        b.vertices.push_back(b.vertices[base]);
        b.vertices.push_back(b.vertices[base + 2]);
        for (int i : {0, 1, 2, 4, 5, 3}) b.indices.push_back(base + i);
        return;
    }
    for (int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + i);
}

bool SdlRenderer::turnedInItsRectangle(const Quad& quad) {
    const QuadVertex* v = quad.vertices;
    // Corners bottom-left, bottom-right, top-right, top-left: an upright rectangle on the screen
    // either way round (the sides 0-1 and 2-3 level, or upright).
    const bool level = v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
                       v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x;
    const bool upright = v[0].position.x == v[1].position.x && v[2].position.x == v[3].position.x &&
                         v[0].position.y == v[3].position.y && v[1].position.y == v[2].position.y;
    if (!level && !upright) return false;
    // The texture runs along the same sides when the side 0-1 keeps one of its coordinates.
    const bool texLevel = v[0].texCoord.y == v[1].texCoord.y && v[0].texCoord.x != v[1].texCoord.x;
    const bool texUpright = v[0].texCoord.x == v[1].texCoord.x && v[0].texCoord.y != v[1].texCoord.y;
    return level ? texUpright : texLevel;
}

void SdlRenderer::flush() {
    Batch& b = *_batch;
    if (b.vertices.empty()) return;
    if (b.texture) SDL_SetTextureBlendMode(b.texture, sdlBlend(b.blend));
    else SDL_SetRenderDrawBlendMode(_renderer, sdlBlend(b.blend));
    SDL_RenderGeometry(_renderer, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                       static_cast<int>(b.indices.size()));
    b.vertices.clear();
    b.indices.clear();
}

void SdlRenderer::clipTo(const Rect& world) {
    flush();
    float x0 = _frameX + std::floor(world.getMinX() * _scaleX);
    float x1 = _frameX + std::ceil(world.getMaxX() * _scaleX);
    float y0 = _frameY + std::floor((kDesignHeight - world.getMaxY()) * _scaleY);
    float y1 = _frameY + std::ceil((kDesignHeight - world.getMinY()) * _scaleY);
    Rect r(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    if (!_clips.empty()) {
        const Rect& o = _clips.back();
        float ix0 = std::max(r.getMinX(), o.getMinX()), iy0 = std::max(r.getMinY(), o.getMinY());
        float ix1 = std::min(r.getMaxX(), o.getMaxX()), iy1 = std::min(r.getMaxY(), o.getMaxY());
        r = Rect(ix0, iy0, std::max(0.f, ix1 - ix0), std::max(0.f, iy1 - iy0));
    }
    _clips.push_back(r);
    applyClip();
}

void SdlRenderer::unclip() {
    flush();
    if (!_clips.empty()) _clips.pop_back();
    applyClip();
}

// A quad whose corners all lie beyond one side of the clip (a pixel's margin for the software
// renderer's rounding) colours no pixel: off screen, outside a scroll view, away from the part
// drawn again. Left out, it costs neither SDL's queue nor the rasteriser's setup.
bool SdlRenderer::outsideClip(const Quad& quad) const {
    const PixelBox b = pixelBox(quad);
    return b.x1 < _visible.getMinX() - 1 || b.x0 > _visible.getMaxX() + 1 || b.y1 < _visible.getMinY() - 1 ||
           b.y0 > _visible.getMaxY() + 1;
}

// The box around a quad's corners in output pixels (y down).
SdlRenderer::PixelBox SdlRenderer::pixelBox(const Quad& quad) const {
    PixelBox b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const QuadVertex& v : quad.vertices) {
        const float x = _frameX + v.position.x * _scaleX, y = _frameY + (kDesignHeight - v.position.y) * _scaleY;
        b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
    }
    return b;
}

void SdlRenderer::applyClip() {
    const bool wholeOutput = _frameX == 0 && _frameY == 0 && _frameWidth == _width && _frameHeight == _height;
    if (_clips.empty() && wholeOutput && _damage.size.width <= 0) {
        _visible = Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height));
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    // The bars beside the frame stay the clear colour: every clip lies inside the frame (and inside
    // the region drawn again, when only a part is).
    const Rect whole(static_cast<float>(_frameX), static_cast<float>(_frameY), static_cast<float>(_frameWidth),
                     static_cast<float>(_frameHeight));
    const Rect frame = _damage.size.width > 0 ? _damage : whole;
    Rect r = _clips.empty() ? frame : _clips.back();
    const float ix0 = std::max(r.getMinX(), frame.getMinX()), iy0 = std::max(r.getMinY(), frame.getMinY());
    const float ix1 = std::min(r.getMaxX(), frame.getMaxX()), iy1 = std::min(r.getMaxY(), frame.getMaxY());
    r = Rect(ix0, iy0, std::max(0.f, ix1 - ix0), std::max(0.f, iy1 - iy0));
    _visible = r;
    // SDL treats an empty clip rect as "no clip": an empty clip is a 1-pixel one off the target.
    SDL_Rect rect{static_cast<int>(r.origin.x), static_cast<int>(r.origin.y), static_cast<int>(r.size.width),
                  static_cast<int>(r.size.height)};
    if (rect.w <= 0 || rect.h <= 0) rect = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(_renderer, &rect);
}

// Where the quads that changed stood on screen and stand now, in whole output pixels with a
// margin for filtering. What changed is what lies between the longest run of commands that look
// alike from the start and the longest from the end; inside it, only the commands that pair with
// none in the other frame count (a particle system that gained or lost particles, a sprite that
// moved). `area` is how many pixels those quads cover, old places and new; `fadeOnly`, whether
// they are all the same quads in other colours. False when a clip or the clear colour changed
// (`area` then counts the whole frame).
bool SdlRenderer::damagedRegion(SDL_Rect& region, double& area, bool& fadeOnly) const {
    const double frameArea = static_cast<double>(_frameWidth) * _frameHeight;
    area = frameArea;
    fadeOnly = false;
    if (_clear != _shownClear) return false;
    const std::size_t asked = _frame.size(), shown = _shown.size();
    std::size_t head = 0, tail = 0;
    while (head < asked && head < shown && looksLike(_frame[head], _shown[head])) ++head;
    while (tail < asked - head && tail < shown - head &&
           looksLike(_frame[asked - 1 - tail], _shown[shown - 1 - tail]))
        ++tail;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    double covered = 0;
    auto cover = [&](const Command& c) {
        if (c.kind != Command::Kind::Draw) return false;
        const PixelBox q = pixelBox(c.quad);
        x0 = std::min(x0, q.x0), x1 = std::max(x1, q.x1), y0 = std::min(y0, q.y0), y1 = std::max(y1, q.y1);
        const float w = std::min(q.x1, static_cast<float>(_frameX + _frameWidth)) - std::max(q.x0, static_cast<float>(_frameX));
        const float h = std::min(q.y1, static_cast<float>(_frameY + _frameHeight)) - std::max(q.y0, static_cast<float>(_frameY));
        if (w > 0 && h > 0) covered += static_cast<double>(w) * h;
        return true;
    };
    // The two runs are walked side by side, in order: commands that look alike pair up; where
    // they do not, a few commands gained on one side (particles born or gone) are looked for
    // ahead, else the two are one command changed. Every command that pairs with none is covered,
    // so outside the region both frames draw the same commands in the same order, under the same
    // clips (a clip that pairs with none gives up).
    constexpr std::size_t kLookAhead = 16;
    fadeOnly = true;
    const std::size_t endAsked = asked - tail, endShown = shown - tail;
    for (std::size_t i = head, j = head; i < endAsked || j < endShown;) {
        if (i < endAsked && j < endShown && looksLike(_frame[i], _shown[j])) {
            ++i, ++j;
            continue;
        }
        std::size_t gainedAsked = 0, gainedShown = 0;
        for (std::size_t d = 1; d <= kLookAhead && !gainedAsked && !gainedShown && j < endShown && i < endAsked; ++d) {
            if (i + d < endAsked && looksLike(_frame[i + d], _shown[j])) gainedAsked = d;
            else if (j + d < endShown && looksLike(_frame[i], _shown[j + d])) gainedShown = d;
        }
        if (i < endAsked && j < endShown && !gainedAsked && !gainedShown) {
            fadeOnly = fadeOnly && looksLikeButColour(_frame[i], _shown[j]);
            if (!cover(_frame[i++]) || !cover(_shown[j++])) return false;
            continue;
        }
        fadeOnly = false;
        if (j >= endShown) gainedAsked = endAsked - i;
        if (i >= endAsked) gainedShown = endShown - j;
        for (; gainedAsked > 0; --gainedAsked)
            if (!cover(_frame[i++])) return false;
        for (; gainedShown > 0; --gainedShown)
            if (!cover(_shown[j++])) return false;
    }
    area = std::min(covered, frameArea);
    const float left = std::max(static_cast<float>(_frameX), std::floor(x0) - 2);
    const float top = std::max(static_cast<float>(_frameY), std::floor(y0) - 2);
    const float right = std::min(static_cast<float>(_frameX + _frameWidth), std::ceil(x1) + 2);
    const float bottom = std::min(static_cast<float>(_frameY + _frameHeight), std::ceil(y1) + 2);
    if (!(right > left && bottom > top)) return false;
    region = SDL_Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                      static_cast<int>(bottom - top)};
    return true;
}

void SdlRenderer::endFrame() {
    if (_skipUnchanged) {
        if (_sinceDrawn < _idleInterval) ++_sinceDrawn;  // no further count matters
        if (_lively > 0) --_lively;
        if (!_mustDraw && looksAsShown()) {
            ++_framesSkipped;
            return;
        }
        // A small part that moved (a bouncing marker, a swaying title) is drawn again alone into
        // the kept picture, which is then copied to the window: a window's own buffer holds
        // nothing certain after a present. Anything larger is drawn straight into the window.
        // A change is small when its quads, where they were and where they are, cover at most
        // half the frame (a title swaying, a marker bouncing: not a turn's cascade or a scene
        // coming in), or when it only fades quads where they stand (a character's glow breathing).
        // Drawing a part costs little more than drawing everything once it is a quarter.
        const double quarter = 0.25 * static_cast<double>(_frameWidth) * _frameHeight;
        SDL_Rect region{};
        double area = 0;
        bool fadeOnly = false;
        const bool local = !_mustDraw && damagedRegion(region, area, fadeOnly);
        const bool small = !_mustDraw && (area <= 2 * quarter || (local && fadeOnly));
        // At rest, small changes are the idle animations: they wait for their turn, and the
        // picture on screen stays what it was meanwhile (the next frame is compared with it).
        if (small && _lively == 0 && _sinceDrawn < _idleInterval) {
            ++_framesSkipped;
            return;
        }
        // Something large moved (a turn, a scene coming in): what follows is its end, drawn
        // smoothly too.
        if (!small) _lively = kLivelyFrames;
        _sinceDrawn = 0;
        const bool partial = local && static_cast<double>(region.w) * region.h <= quarter && keepCanvas();
        if (partial) {
            SDL_SetRenderTarget(_renderer, _canvas);
            if (_canvasCurrent) {
                if (!_decoder->empty()) adoptDecoded();
                _damage = Rect(static_cast<float>(region.x), static_cast<float>(region.y), static_cast<float>(region.w),
                               static_cast<float>(region.h));
                _clips.clear();
                applyClip();
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(_renderer, _clear.r, _clear.g, _clear.b, _clear.a);
                SDL_RenderFillRect(_renderer, &region);
            } else {
                startFrame(_clear);
            }
        } else {
            startFrame(_clear);
        }
        _mustDraw = false;
        for (const Command& c : _frame) {
            switch (c.kind) {
                case Command::Kind::Draw: draw(c.quad); break;
                case Command::Kind::PushClip: clipTo(c.clip); break;
                case Command::Kind::PopClip: unclip(); break;
            }
        }
        flush();
        if (partial) {
            _damage = Rect();
            SDL_SetRenderTarget(_renderer, nullptr);
            SDL_RenderSetClipRect(_renderer, nullptr);
            SDL_RenderCopy(_renderer, _canvas, nullptr, nullptr);
        }
        _canvasCurrent = partial;
        _shownClear = _clear;
        std::swap(_shown, _frame);
    }
    ++_framesDrawn;
    flush();
    if (!_drewFrame) {
        _drewFrame = true;
        _decoder->openAll();  // the art the first frame did not draw, now that it is out
    }
    if (!_surface) SDL_RenderPresent(_renderer);
    else SDL_RenderFlush(_renderer);
}

// The picture kept between frames for drawing parts of it again: a target texture the output's
// size, made when first needed and again when the output's size changes.
bool SdlRenderer::keepCanvas() {
    int w = 0, h = 0;
    if (_canvas && (SDL_QueryTexture(_canvas, nullptr, nullptr, &w, &h) != 0 || w != _width || h != _height)) {
        SDL_DestroyTexture(_canvas);
        _canvas = nullptr;
        _canvasCurrent = false;
    }
    if (!_canvas && !_noCanvas) {
        _canvas = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, _width, _height);
        _noCanvas = !_canvas;  // a renderer without target textures draws whole frames
        _canvasCurrent = false;
        if (_canvas) {
            SDL_SetTextureBlendMode(_canvas, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(_canvas, SDL_ScaleModeNearest);
        }
    }
    return _canvas != nullptr;
}

namespace {

// Writes the whole buffer into the open file `fd` (of `path`) and closes it, every step checked;
// a partial file is removed.
bool writeAll(int fd, const std::string& path, const std::vector<unsigned char>& bytes, std::string& why) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        why = std::strerror(errno);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool SdlRenderer::savePNG(const std::string& file) {
    SDL_Surface* shot = _surface;
    bool owned = false;
    if (!shot) {
        shot = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!shot || SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
            log("screenshot: %s", SDL_GetError());
            if (shot) SDL_FreeSurface(shot);
            return false;
        }
        owned = true;
    }
    // The picture is encoded in memory and written with checked writes: the encoder writing to a
    // file itself misses a failure that shows only when its buffer is flushed (a full disk). The
    // file is made first, so a folder it cannot go in costs no encoding, and its creation marks
    // the moment the frame was done (bench_startup watches for it).
    bool ok = false;
    std::string why;
    FileUtils::letWritesFailPastSizeLimit();
    const int fd = file.empty() ? -1 : ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file.empty()) {
        why = "no file name";
    } else if (fd < 0) {
        why = std::strerror(errno);
    } else {
        // Deflate never grows the filtered rows by more than a small fraction.
        std::vector<unsigned char> png(static_cast<std::size_t>(shot->h) * (shot->w * 4 + 1) * 11 / 10 + 65536);
        SDL_RWops* memory = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
        const ImageFunctions* img = ImageLibrary::get();  // loaded after the file marks the frame
        if (memory && img && img->SavePNG_RW(shot, memory, 0) == 0) {
            png.resize(static_cast<std::size_t>(SDL_RWtell(memory)));
            ok = writeAll(fd, file, png, why);
        } else {
            why = img ? SDL_GetError() : imageLibraryMissing();
            ::close(fd);
            ::unlink(file.c_str());
        }
        if (memory) SDL_RWclose(memory);
    }
    if (!ok) log("screenshot \"%s\" not written: %s", file.c_str(), why.c_str());
    if (owned) SDL_FreeSurface(shot);
    return ok;
}

Color4B SdlRenderer::readPixel(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return Color4B(0, 0, 0, 0);
    const auto* row = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
    const uint8_t* p = row + x * 4;  // RGBA32: bytes r, g, b, a in memory order
    return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace engine
