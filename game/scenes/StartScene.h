// The title screen: the logo, the play button that leads to the level map.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Node;
class Scene;
namespace ui {
class LoadingBar;
class Text;
}  // namespace ui
}  // namespace engine

class StartScene : public engine::Layer {
public:
    /// A scene holding a new start layer (an empty scene if the layout cannot be loaded).
    static engine::Scene* createScene();
    static StartScene* create();
    ~StartScene() override;

    bool init() override;
    /// The play button's touch: claimed on the button, it tints green; released anywhere, it leads on.
    void setButtonAction();
    /// Replaces the running scene with the level map (1.0 s fade), then asks the host for its pop-up.
    void replace();

    engine::Node* _playButton = nullptr;
    engine::Node* _preparingBar = nullptr;
    engine::Node* _percentLabel = nullptr;
    engine::Node* _progressBar = nullptr;

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> _playListener;
};
