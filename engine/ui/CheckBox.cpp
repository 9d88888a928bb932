// CheckBox: toggles on click.
#include "engine/ui/CheckBox.h"

#include "engine/scene/SpriteFrameCache.h"

namespace engine::ui {

// Keeps a selected flag that a click flips and `draw` reads. Up to five frames are looked up when
// the images are loaded; the ones for special states may be null, and `draw` then falls back to
// the plain background or cross. The listener hears of clicks through `releaseUpEvent`.
bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross) {
    return create(background, "", cross, "", "");
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled) {
    CheckBox* box = create();
    box->loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled);
    return box;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType) {
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    _background = frames.frameForImage(background);
    _backgroundSelected = frames.frameForImage(backgroundSelected);
    _cross = frames.frameForImage(cross);
    _backgroundDisabled = frames.frameForImage(backgroundDisabled);
    _crossDisabled = frames.frameForImage(crossDisabled);
    // The background decides the size, and the cross does so only when there is no background.
    // With neither, the size is left alone.
    if (_background) setContentSize(_background->getOriginalSize());
    else if (_cross) setContentSize(_cross->getOriginalSize());
}

void CheckBox::releaseUpEvent() {
    // Flipped before the callback, so a listener that asks `isSelected` gets the new state.
    _selected = !_selected;
    // The listener may drop the last reference to this box; without this one the box, and the
    // callback held in it, would be destroyed while the callback is still running.
    RefPtr<CheckBox> keep(this);
    if (_callback) _callback(this, _selected ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::draw(Renderer& renderer, const AffineTransform& m) {
    bool disabled = !isEnabled() || !isBright();
    const SpriteFrame* box = _background.get();
    // The disabled image comes first. A disabled box that has none can still show the highlighted
    // background.
    if (disabled && _backgroundDisabled) box = _backgroundDisabled.get();
    else if (isHighlighted() && _backgroundSelected) box = _backgroundSelected.get();
    drawFrame(renderer, m, box);
    // The cross is drawn second so that it lies over the box.
    if (_selected) drawFrame(renderer, m, disabled && _crossDisabled ? _crossDisabled.get() : _cross.get());
}

}  // namespace engine::ui
