// Quad building shared by every drawable node.
#include "engine/render/internal/QuadBuilder.h"

#include "engine/render/SpriteFrame.h"

#include <algorithm>

namespace engine {

// Works out which piece of a node's image is visible, where it lands and which texels it shows,
// then hands the renderer one quad. `emitFrame` clips the requested part to the trimmed region,
// finds the texture coordinates of what remains with `bilinearTexCoord`, scales and mirrors the
// rectangle, and passes both to `emitRect`, which moves the corners to world space. All corner
// arrays share the quad order, so positions and coordinates pair up by index.
Vec2 bilinearTexCoord(const Vec2 c[4], float u, float v) {
    // c: bottom-left, bottom-right, top-right, top-left.
    Vec2 bottom = c[0] * (1 - u) + c[1] * u;
    Vec2 top = c[3] * (1 - u) + c[2] * u;
    return bottom * (1 - v) + top * v;
}

void emitRect(Renderer& renderer, const AffineTransform& m, const Rect& r, const Color4B& color,
              const Texture* texture, const Vec2* uv, BlendMode blend) {
    Quad q;
    const Vec2 corners[4] = {{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()},
                             {r.getMaxX(), r.getMaxY()}, {r.getMinX(), r.getMaxY()}};
    for (int i = 0; i < 4; ++i) {
        q.vertices[i].position = m.apply(corners[i]);
        q.vertices[i].color = color;
        q.vertices[i].texCoord = uv ? uv[i] : Vec2();
    }
    q.texture = texture;
    q.blend = blend;
    renderer.drawQuad(q);
}

void emitFrame(Renderer& renderer, const AffineTransform& m, const FrameDraw& d) {
    if (!d.frame || !d.frame->getTexture()) return;
    const SpriteFrame& f = *d.frame;
    Size original = f.getOriginalSize();
    if (original.width <= 0 || original.height <= 0) return;
    Rect trimmed = f.getTrimmedRectInOriginal();
    // A part with both sides zero or less means the whole image; one with a single positive side
    // stays as given and is dropped below as an empty overlap.
    Rect part = d.part.size.width > 0 || d.part.size.height > 0 ? d.part : Rect({0, 0}, original);
    float x0 = std::max(trimmed.getMinX(), part.getMinX()), x1 = std::min(trimmed.getMaxX(), part.getMaxX());
    float y0 = std::max(trimmed.getMinY(), part.getMinY()), y1 = std::min(trimmed.getMaxY(), part.getMaxY());
    if (x1 <= x0 || y1 <= y0 || trimmed.size.width <= 0 || trimmed.size.height <= 0) return;

    Vec2 frameUV[4];
    f.getTexCoords(frameUV);
    // Fractions are taken within the trimmed region, since the frame's four coordinates mark its
    // corners and not those of the untrimmed image.
    auto u = [&](float x) { return (x - trimmed.origin.x) / trimmed.size.width; };
    auto v = [&](float y) { return (y - trimmed.origin.y) / trimmed.size.height; };
    Vec2 uv[4] = {bilinearTexCoord(frameUV, u(x0), v(y0)), bilinearTexCoord(frameUV, u(x1), v(y0)),
                  bilinearTexCoord(frameUV, u(x1), v(y1)), bilinearTexCoord(frameUV, u(x0), v(y1))};

    float sx = d.size.width / original.width, sy = d.size.height / original.height;
    float left = x0 * sx, right = x1 * sx, bottom = y0 * sy, top = y1 * sy;
    // Mirrors about the middle of the full size, so uneven trimming changes sides too: in a width
    // of 100, a piece from 10 to 40 moves to 60 to 90.
    if (d.flipX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
        float l = d.size.width - right, r = d.size.width - left;
        left = l;
        right = r;
    }
    if (d.flipY) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
        float b = d.size.height - top, t = d.size.height - bottom;
        bottom = b;
        top = t;
    }
    emitRect(renderer, m, Rect(d.origin.x + left, d.origin.y + bottom, right - left, top - bottom), d.color,
             f.getTexture(), uv, d.blend);
}

}  // namespace engine
