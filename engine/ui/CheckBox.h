// A check box: a box image, a cross shown over it when selected, selected/unselected events.
#pragma once

#include "engine/render/SpriteFrame.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// A click toggles the selection and tells the listener; setSelected does not.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

    ENGINE_CREATE_FUNC(CheckBox)
    static CheckBox* create(const std::string& background, const std::string& cross);
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled);
    bool init() override;

    // The five names share one type, so the compiler cannot catch two that are swapped. Their
    // order is that of the five-image create and of the frame fields below.
    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureResType = TextureResType::LOCAL);
    // Stores the flag without comparing it with the old one, so setting the same state twice
    // changes nothing.
    void setSelected(bool selected) { _selected = selected; }
    bool isSelected() const { return _selected; }
    // There is one slot: a second call replaces the callback set before, and an empty function
    // leaves no listener.
    void addEventListener(const ccCheckBoxCallback& callback) { _callback = callback; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    void releaseUpEvent() override;

private:
    // Counted references, one for each image, which keep the frames alive as long as the box holds
    // them.
    RefPtr<SpriteFrame> _background, _backgroundSelected, _cross, _backgroundDisabled, _crossDisabled;
    bool _selected = false;
    ccCheckBoxCallback _callback;
};

}  // namespace engine::ui
