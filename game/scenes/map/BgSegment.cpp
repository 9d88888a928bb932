// A map segment: its level nodes, renumbered as the strip repeats, and its decorations.
#include "game/scenes/map/BgSegment.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/scene/Node.h"
#include "game/scenes/map/LevelButton.h"
#include "game/scenes/map/LevelSelectScene.h"

// Wraps one background node of the strip: each level node gets a button wrapper, and each
// decoration is paired with the timeline found under the node's own tag. The order of the children
// fixes the numbering, so button i shows level `_firstLevel` + i. The map scene sets `_firstLevel`
// when it moves a segment and then calls `refresh`; taps go back to whichever map scene is
// current.
BgSegment::BgSegment(int index, engine::Node* node) : _index(index), _node(node) {
    engine::Node* levels = node->getChildByName("level");
    for (engine::Node* levelNode : (levels ? levels : node)->getChildren()) {
        auto* button = new LevelButton(levelNode);
        button->setListener([](engine::Node* sender) {
            if (LevelSelectScene::_instance) LevelSelectScene::_instance->onSelectLevel(sender);
        });
        _buttons.add(button);
    }
    if (!levels) return;
    if (engine::Node* ani = node->getChildByName("ani"))
        for (engine::Node* decoration : ani->getChildren()) {
            auto* timeline = dynamic_cast<engine::layout::ActionTimeline*>(decoration->getActionByTag(decoration->getTag()));
            _anims.add(new Decoration(decoration, timeline));
        }
}

BgSegment::~BgSegment() {
    for (int i = 0; i < _buttons.count(); ++i) delete _buttons[i];
    for (int i = 0; i < _anims.count(); ++i) delete _anims[i];
}

float BgSegment::height() const { return _node->getContentSize().height; }

void BgSegment::refresh(bool force) {
    // A first level of 0 means the segment has no place yet, so even a forced refresh leaves its
    // buttons alone.
    if (_firstLevel > 0 && (force || _firstLevel != _shownFirstLevel)) {
        for (int i = 0; i < _buttons.count(); ++i) _buttons[i]->setLevel(_firstLevel + i);
        _shownFirstLevel = _firstLevel;
    }
    for (int i = 0; i < _anims.count(); ++i) {
        engine::Node* node = _anims[i]->first.get();
        engine::layout::ActionTimeline* timeline = _anims[i]->second.get();
        // Starting a timeline that still runs would throw the loop back to frame 0 at every
        // refresh.
        if (!timeline || node->getNumberOfRunningActions() > 0) continue;
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
}
