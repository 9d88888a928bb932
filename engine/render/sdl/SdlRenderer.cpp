// SdlRenderer: quads to SDL_RenderGeometry, clip rects, lazy texture decoding, PNG output.
#include "engine/render/sdl/SdlRenderer.h"

#include "engine/core/Design.h"
#include "engine/core/Log.h"
#include "engine/scene/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {
// Quads given in design points, y up, become pixel vertices gathered in one batch, which goes to
// SDL when the texture or blend mode changes, a clip changes or the frame ends. setFrame supplies
// the origin and scales used by both drawQuad and pushClip, so quads and clips share one mapping.
// Clips sit on a stack of already intersected pixel rects, and applyClip gives the top one to SDL.
// Textures are decoded on first use and cached by id until the renderer is destroyed. The
// offscreen form draws into a surface it owns, which savePNG and readPixel read directly.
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

struct SdlRenderer::Batch {
    // Null for quads without an image, which are drawn in their vertex colours alone.
    SDL_Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    std::vector<SDL_Vertex> vertices;
    // Six for each quad: two triangles over four shared vertices.
    std::vector<int> indices;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int outputWidth, int outputHeight)
    : _renderer(renderer), _batch(std::make_unique<Batch>()) {
    // Sets the scales too, so quads can be mapped at once; the frame fills the output until
    // setFrame narrows it.
    setOutputSize(outputWidth, outputHeight);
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
        // No renderer was made to use the surface, so it has to be freed here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> result(new SdlRenderer(renderer, width, height));
    // A set _surface marks the offscreen form: endFrame then flushes instead of presenting, and
    // readPixel has pixels to read.
    result->_surface = surface;
    result->_ownsRenderer = true;
    return result;
}

SdlRenderer::~SdlRenderer() {
    // Textures go before the renderer they belong to, and the surface goes last because the
    // software renderer draws into it. A borrowed renderer must therefore outlive this object.
    for (auto& [id, texture] : _textures)
        if (texture) SDL_DestroyTexture(texture);
    if (_ownsRenderer && _renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void SdlRenderer::setOutputSize(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
    // The frame goes back to the whole output, so a caller that wants bars must call setFrame
    // after this.
    setFrame(0, 0, _width, _height);
}

void SdlRenderer::setFrame(int x, int y, int width, int height) {
    _frameX = x;
    _frameY = y;
    // At least one pixel, which keeps both scales above zero.
    _frameWidth = std::max(1, width);
    _frameHeight = std::max(1, height);
    // With a design of 768 x 1356, a frame of 384 x 678 gives 0.5 on both axes.
    _scaleX = static_cast<float>(_frameWidth) / kDesignWidth;
    _scaleY = static_cast<float>(_frameHeight) / kDesignHeight;
}

void SdlRenderer::beginFrame(const Color4B& clear) {
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
    // The clear has filled the bars as well; from here on, drawing is held to the frame.
    applyClip();
}

SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
    auto it = _textures.find(texture.getId());
    // The hit may be null, for an image that failed earlier. Looking up with find keeps that case
    // apart from an id not tried yet.
    if (it != _textures.end()) return it->second;
    SDL_Surface* image = nullptr;
    const auto& data = texture.getEncodedData();
    // Bytes held in memory win over the path. The final 1 makes SDL_image close the stream,
    // whether or not the decoding works.
    if (!data.empty()) image = IMG_Load_RW(SDL_RWFromConstMem(data.data(), static_cast<int>(data.size())), 1);
    else image = IMG_Load(texture.getPath().c_str());
    SDL_Texture* result = nullptr;
    if (image) {
        result = SDL_CreateTextureFromSurface(_renderer, image);
        // The texture has its own copy of the pixels, so the surface goes even if creating the
        // texture failed.
        SDL_FreeSurface(image);
        // The art is drawn at about half its size in the default window: filter, do not pick.
        if (result) SDL_SetTextureScaleMode(result, SDL_ScaleModeLinear);
    }
    if (!result)
        logOnce("decode:" + texture.getPath(), "image \"%s\" does not decode: %s", texture.getPath().c_str(),
                SDL_GetError());
    _textures[texture.getId()] = result;  // a failure is remembered: it draws nothing, once reported
    return result;
}

void SdlRenderer::drawQuad(const Quad& quad) {
    SDL_Texture* texture = nullptr;
    if (quad.texture) {
        texture = textureFor(*quad.texture);
        // Leaves before the batch is touched, so a failed image neither flushes nor changes it.
        if (!texture) return;
    }
    Batch& b = *_batch;
    // SDL takes one texture and one blend mode for each call. Flushing before the switch also
    // keeps the quads in the order they were given.
    if (!b.vertices.empty() && (b.texture != texture || b.blend != quad.blend)) flush();
    b.texture = texture;
    b.blend = quad.blend;
    int base = static_cast<int>(b.vertices.size());
    for (const QuadVertex& q : quad.vertices) {
        SDL_Vertex v;
        // Design y runs up and pixel y runs down. At scale 0.5 with the frame at 0, y = 1356 lands
        // on pixel row 0 and y = 0 on 678.
        v.position = {_frameX + q.position.x * _scaleX, _frameY + (kDesignHeight - q.position.y) * _scaleY};
        v.color = {q.color.r, q.color.g, q.color.b, q.color.a};
        v.tex_coord = {q.texCoord.x, q.texCoord.y};
        b.vertices.push_back(v);
    }
    // Both triangles share the diagonal from corner 0 to corner 2, so the corners must follow the
    // outline in order. For the second quad base is 4, giving 4, 5, 6 and 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + i);
}

void SdlRenderer::flush() {
    Batch& b = *_batch;
    if (b.vertices.empty()) return;
    // The mode is stored in the texture, or in the renderer for plain quads, and is set at each
    // flush because an earlier batch may have left another one.
    if (b.texture) SDL_SetTextureBlendMode(b.texture, sdlBlend(b.blend));
    else SDL_SetRenderDrawBlendMode(_renderer, sdlBlend(b.blend));
    SDL_RenderGeometry(_renderer, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                       static_cast<int>(b.indices.size()));
    b.vertices.clear();
    b.indices.clear();
}

void SdlRenderer::pushClip(const Rect& world) {
    // Waiting quads were drawn under the previous clip and must reach SDL before it changes.
    flush();
    // Edges are rounded outwards so that partly covered pixels stay visible: at scale 0.5, x from
    // 11 to 21 is 5.5 to 10.5, which becomes 5 to 11.
    float x0 = _frameX + std::floor(world.getMinX() * _scaleX);
    float x1 = _frameX + std::ceil(world.getMaxX() * _scaleX);
    float y0 = _frameY + std::floor((kDesignHeight - world.getMaxY()) * _scaleY);
    float y1 = _frameY + std::ceil((kDesignHeight - world.getMinY()) * _scaleY);
    Rect r(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    if (!_clips.empty()) {
        const Rect& o = _clips.back();
        float ix0 = std::max(r.getMinX(), o.getMinX()), iy0 = std::max(r.getMinY(), o.getMinY());
        float ix1 = std::min(r.getMaxX(), o.getMaxX()), iy1 = std::min(r.getMaxY(), o.getMaxY());
        // A nested clip can only shrink the one around it. Rects that do not meet get size zero,
        // and the empty rect stays on the stack so anything nested in it is empty too.
        r = Rect(ix0, iy0, std::max(0.f, ix1 - ix0), std::max(0.f, iy1 - iy0));
    }
    _clips.push_back(r);
    applyClip();
}

void SdlRenderer::popClip() {
    flush();
    // Each entry is already intersected with those below it, so the one uncovered can be used as
    // it is. With none left, applyClip falls back to the frame.
    if (!_clips.empty()) _clips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    const bool wholeOutput = _frameX == 0 && _frameY == 0 && _frameWidth == _width && _frameHeight == _height;
    if (_clips.empty() && wholeOutput) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    // The bars beside the frame stay the clear colour: every clip lies inside the frame.
    const Rect frame(static_cast<float>(_frameX), static_cast<float>(_frameY), static_cast<float>(_frameWidth),
                     static_cast<float>(_frameHeight));
    Rect r = _clips.empty() ? frame : _clips.back();
    const float ix0 = std::max(r.getMinX(), frame.getMinX()), iy0 = std::max(r.getMinY(), frame.getMinY());
    const float ix1 = std::min(r.getMaxX(), frame.getMaxX()), iy1 = std::min(r.getMaxY(), frame.getMaxY());
    r = Rect(ix0, iy0, std::max(0.f, ix1 - ix0), std::max(0.f, iy1 - iy0));
    // SDL treats an empty clip rect as "no clip": an empty clip is a 1-pixel one off the target.
    SDL_Rect rect{static_cast<int>(r.origin.x), static_cast<int>(r.origin.y), static_cast<int>(r.size.width),
                  static_cast<int>(r.size.height)};
    if (rect.w <= 0 || rect.h <= 0) rect = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(_renderer, &rect);
}

void SdlRenderer::endFrame() {
    flush();
    // Without a window there is nothing to present, but SDL's queued commands must run before the
    // surface is read.
    if (!_surface) SDL_RenderPresent(_renderer);
    else SDL_RenderFlush(_renderer);
}

namespace {

// Writes the whole buffer and closes the file, every step checked; a partial file is removed.
bool writeAll(const std::string& path, const std::vector<unsigned char>& bytes, std::string& why) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the data, so the loop goes on from where the last one
        // stopped.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A result of zero sets no errno, hence the fixed text.
            why = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only on closing, so success is not known before
    // this.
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
        // A null rectangle reads the whole output, bars included.
        if (!shot || SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
            log("screenshot: %s", SDL_GetError());
            if (shot) SDL_FreeSurface(shot);
            return false;
        }
        owned = true;
    }
    // The picture is encoded in memory and written with checked writes: the encoder writing to a
    // file itself misses a failure that shows only when its buffer is flushed (a full disk).
    bool ok = false;
    std::string why;
    if (file.empty()) {
        why = "no file name";
    } else {
        // Deflate never grows the filtered rows by more than a small fraction.
        std::vector<unsigned char> png(static_cast<std::size_t>(shot->h) * (shot->w * 4 + 1) * 11 / 10 + 65536);
        // The stream cannot enlarge the buffer, so the size above is a hard limit: 100 x 100
        // pixels give 100 * 401 * 11 / 10 + 65536 = 109646 bytes.
        SDL_RWops* memory = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
        // The 0 leaves the stream open, because its position is needed next.
        if (memory && IMG_SavePNG_RW(shot, memory, 0) == 0) {
            // The position after encoding is the length of the PNG; the rest of the buffer is cut
            // off.
            png.resize(static_cast<std::size_t>(SDL_RWtell(memory)));
            ok = writeAll(file, png, why);
        } else {
            why = SDL_GetError();
        }
        if (memory) SDL_RWclose(memory);
    }
    if (!ok) log("screenshot \"%s\" not written: %s", file.c_str(), why.c_str());
    if (owned) SDL_FreeSurface(shot);
    return ok;
}

Color4B SdlRenderer::readPixel(int x, int y) const {
    // Transparent black stands for a point outside the surface and for a window renderer.
    // Coordinates are output pixels with y down, not design points.
    if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return Color4B(0, 0, 0, 0);
    // Rows are stepped by pitch, which may be more than four bytes times the width.
    const auto* row = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
    const uint8_t* p = row + x * 4;  // RGBA32: bytes r, g, b, a in memory order
    return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace engine
