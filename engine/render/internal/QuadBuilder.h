// Turns the images of nodes into the quads a Renderer draws: a rectangle of a node's own space,
// optionally a part of a sprite frame, transformed to the world.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class SpriteFrame;

/// The texture coordinate at fraction (u, v) of a frame's trimmed region, u to the right and v
/// up, from its four corner coordinates in quad order; rotated regions come out right.
Vec2 bilinearTexCoord(const Vec2 corners[4], float u, float v);

/// Emits `local` (a rectangle in the node's space) as one solid or textured quad.
void emitRect(Renderer& renderer, const AffineTransform& nodeToWorld, const Rect& local,
              const Color4B& color, const Texture* texture = nullptr, const Vec2* texCoords = nullptr,
              BlendMode blend = BlendMode::Alpha);

struct FrameDraw {
    const SpriteFrame* frame = nullptr;
    Size size;               ///< the untrimmed image is stretched to this size in the node's space
    Rect part;               ///< the part of the untrimmed image to draw, in its own points; empty = all
    bool flipX = false, flipY = false;
    Color4B color;
    BlendMode blend = BlendMode::Alpha;
    Vec2 origin;             ///< where the image's lower-left corner sits in the node's space
};

/// Emits the visible (trimmed) part of a sprite frame; nothing for a frame without a texture.
void emitFrame(Renderer& renderer, const AffineTransform& nodeToWorld, const FrameDraw& d);

/// The colour a node draws with: its displayed colour with its displayed opacity.
inline Color4B displayedColor4B(const Color3B& color, uint8_t opacity) { return Color4B(color, opacity); }

}  // namespace engine
