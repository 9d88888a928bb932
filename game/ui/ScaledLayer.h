// The base layer of the play scene and the map: children added through `addChildLayout` keep
// their proportions on any frame, though the view stretches the design area per axis.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace pro {

/// How a child added with `addChildLayout` undoes the view's stretching.
enum class ScaleMode : int {
    None = 0,  ///< no correction: the child stretches with the view
    Fit = 1,   ///< the child ends up scaled uniformly by the smaller axis factor
    Fill = 2,  ///< the child ends up scaled uniformly by the larger axis factor
};

/// Which screen edge keeps its distance to the child when the vertical axis is corrected.
enum class VerticalAnchor : int {
    None = 0,    ///< the design position unchanged
    Top = 1,     ///< the distance to the top edge, at the uniform scale
    Bottom = 2,  ///< the distance to the bottom edge, at the uniform scale
};

/// Which screen edge keeps its distance to the child when the horizontal axis is corrected.
enum class HorizontalAnchor : int {
    None = 0,   ///< the design position unchanged
    Right = 1,  ///< the distance to the right edge, at the uniform scale
    Left = 2,   ///< the distance to the left edge, at the uniform scale
};

/// The view stretches the 768 x 1356 design area onto the frame by `_scaleX` and `_scaleY`.
/// `addChildLayout` puts a child inside a wrapper node scaled on one axis only, so that after the
/// view's stretching the child is scaled by the same factor on both axes, and moves the wrapper so
/// that the anchored screen edge keeps its distance (at that factor). The factors are read once, by
/// `init`; a layer made before the frame changes size keeps the old ones.
class ScaledLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(ScaledLayer)
    /// Sets up the layer and reads the frame size and the design size from the director. Always
    /// true. Subclasses call it from their own initialisation.
    bool init() override;

    /// Adds `node` at (0, 0) inside a new wrapper node, and the wrapper to this layer at `zOrder`,
    /// at `position` (design points) corrected as described above. Only one axis is ever
    /// corrected: vertically for Fit on a frame taller than the design proportions and for Fill on
    /// a wider one (then `v` is used), horizontally in the other two cases (then `h` is used).
    /// On a frame of exactly the design proportions, or with ScaleMode::None, the wrapper is not
    /// scaled and sits at `position`. Returns the wrapper (owned by this layer); null for a null
    /// node.
    engine::Node* addChildLayout(engine::Node* node, ScaleMode mode, const engine::Vec2& position,
                                 VerticalAnchor v, HorizontalAnchor h, int zOrder);

    engine::Size _frameSize;   ///< the view's frame in pixels
    engine::Size _designSize;  ///< the design resolution, 768 x 1356
    float _scaleX = 1;         ///< frame width / design width
    float _scaleY = 1;         ///< frame height / design height
    float _aspectRatio = 1;    ///< `_scaleY` / `_scaleX`: above 1 on a taller frame
};

}  // namespace pro
