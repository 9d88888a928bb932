// What a drawing back end must provide. Nodes emit textured quads in design points (768 x 1356,
// y up); the back end maps them onto its target. Back ends: NullRenderer (counts work, draws
// nothing) and the SDL renderer (window or offscreen surface).
#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>

namespace engine {

class Texture;

/// How a quad's colour combines with what is below it (straight alpha throughout).
enum class BlendMode { Alpha, Additive, None };

struct QuadVertex {
    Vec2 position;   ///< design points, already transformed to world space
    Color4B color;   ///< multiplies the texture; alpha is the displayed opacity
    Vec2 texCoord;   ///< normalised 0..1 in the texture; ignored without a texture
};

/// Four corners in the order bottom-left, bottom-right, top-right, top-left; drawn as the two
/// triangles {0,1,2} and {0,2,3}.
struct Quad {
    QuadVertex vertices[4];
    const Texture* texture = nullptr;  ///< nullptr draws a solid colour
    BlendMode blend = BlendMode::Alpha;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame by clearing the target to `clear`.
    virtual void beginFrame(const Color4B& clear) = 0;
    virtual void drawQuad(const Quad& quad) = 0;
    /// Restricts drawing to `worldRect` (design points) until the matching popClip; nests by
    /// intersection. Scroll views clip their content with it.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    /// Ends the frame (presents it, for a window).
    virtual void endFrame() = 0;
    /// True when whatever is drawn into it is thrown away unseen: a visit then builds no quads and
    /// only keeps every node's children in drawing order, as drawing would.
    virtual bool discardsQuads() const { return false; }
};

/// Draws nothing and costs almost nothing, so headless play runs far faster than real time: no
/// quad is built for it. Tests and benchmarks that want to see the work ask for the quads with
/// `setCountsQuads(true)`; it then counts what it was asked to draw.
class NullRenderer : public Renderer {
public:
    void setCountsQuads(bool counts) { _countsQuads = counts; }
    bool discardsQuads() const override { return !_countsQuads; }

    void beginFrame(const Color4B&) override { ++_frames; _quadsThisFrame = 0; }
    void drawQuad(const Quad&) override { ++_quadsThisFrame; ++_quadsTotal; }
    void pushClip(const Rect&) override { ++_clipDepth; }
    void popClip() override { if (_clipDepth > 0) --_clipDepth; }
    void endFrame() override {}

    std::size_t frames() const { return _frames; }
    std::size_t quadsThisFrame() const { return _quadsThisFrame; }
    std::size_t quadsTotal() const { return _quadsTotal; }
    int clipDepth() const { return _clipDepth; }

private:
    std::size_t _frames = 0, _quadsThisFrame = 0, _quadsTotal = 0;
    int _clipDepth = 0;
    bool _countsQuads = false;
};

}  // namespace engine
