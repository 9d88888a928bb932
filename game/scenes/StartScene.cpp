// The title screen's layout, its looping timeline and the play button.
#include "game/scenes/StartScene.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/layout/CSLoader.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Widget.h"
#include "game/progress/NuboBridge.h"
#include "game/scenes/map/LevelSelectScene.h"

namespace {

const char* const kLayout = "dialog/GameStartingScene.csb";

}  // namespace

engine::Scene* StartScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (StartScene* layer = StartScene::create()) scene->addChild(layer);
    return scene;
}

StartScene* StartScene::create() { return engine::createAutoreleased<StartScene>(); }

// The listener's callbacks hold a bare `this`, so it has to leave the dispatcher before the layer
// is gone. It is null when `init` failed before reaching `setButtonAction`.
StartScene::~StartScene() {
    if (_playListener) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_playListener.get());
}

// Both required nodes are looked up before `root` is attached, so a layout lacking either one
// fails with nothing added to the layer. The label and the progress bar may be null: nothing here
// dereferences them.
bool StartScene::init() {
    if (!Layer::init()) return false;
    engine::Node* root = engine::layout::CSLoader::createNode(kLayout);
    if (!root) return false;
    _playButton = root->getChildByName("btn_play");
    _preparingBar = root->getChildByName("preparingBar");
    if (!_playButton || !_preparingBar) return false;
    _percentLabel = _preparingBar->getChildByName("label_percent_count");
    _progressBar = _preparingBar->getChildByName("progressBar");
    addChild(root);
    // The timeline is optional: without it the screen stays still but the button works all the
    // same.
    if (engine::layout::ActionTimeline* timeline = engine::layout::CSLoader::createTimeline(kLayout)) {
        root->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    _playButton->setVisible(true);
    _preparingBar->setVisible(false);
    // Needs `_playButton` already found, since the listener is bound to that node.
    setButtonAction();
    return true;
}

void StartScene::setButtonAction() {
    // The scene's own listener answers the button's touches; the widget's would claim them first.
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(_playButton)) widget->setTouchEnabled(false);
    _playListener = engine::EventListenerTouchOneByOne::create();
    _playListener->setSwallowTouches(true);
    _playListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // In the button's own space its box starts at (0, 0) whatever its position or scale. With
        // a content size of 200 by 80, a local point (150, 40) is a hit and (210, 40) a miss.
        const engine::Vec2 local = _playButton->convertToNodeSpace(touch->getLocation());
        // A refused touch is not swallowed, and `onTouchEnded` does not run for it.
        if (!engine::Rect({0, 0}, _playButton->getContentSize()).containsPoint(local)) return false;
        _playButton->setColor(engine::Color3B::GREEN);
        return true;
    };
    _playListener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        _playButton->setColor(engine::Color3B::WHITE);
        replace();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_playListener.get(),
                                                                                                 _playButton);
}

void StartScene::replace() {
    // The sequence runs on this layer, which must keep running its actions into the fade: the
    // pop-up is asked for 0.1 s after the replacement, with about 0.9 s of the fade left.
    runAction(engine::Sequence::create(
        engine::CallFunc::create([] {
            engine::Director::getInstance()->replaceScene(
                engine::TransitionFade::create(1.0f, LevelSelectScene::createScene()));
        }),
        engine::DelayTime::create(0.1f), engine::CallFunc::create([] { NuboBridge::showPopWindow(); }), nullptr));
}
