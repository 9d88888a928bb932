// A bar that shows the given percentage of its image, filled from the left or from the right.
#pragma once

#include "engine/render/SpriteFrame.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    ENGINE_CREATE_FUNC(LoadingBar)
    static LoadingBar* create(const std::string& image, float percent = 0);
    void loadTexture(const std::string& image, TextureResType = TextureResType::LOCAL);
    /// Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    RefPtr<SpriteFrame> _frame;
    float _percent = 0;
    Direction _direction = Direction::LEFT;
};

}  // namespace engine::ui
