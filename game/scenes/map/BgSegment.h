// One repeating segment of the map's strip: its background node, its level buttons and its
// looping decorations.
#pragma once

#include "engine/base/Ref.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/scene/Node.h"
#include "game/common/List.h"

#include <utility>

class LevelButton;

/// Owned by the map scene; owns its buttons. The nodes belong to the scene graph.
class BgSegment {
public:
    /// Every child of the node's "level" child (or, without one, every child of the node) is a
    /// level node; with a "level" child, the children of "ani" are its decorations.
    BgSegment(int index, engine::Node* node);
    ~BgSegment();
    BgSegment(const BgSegment&) = delete;
    BgSegment& operator=(const BgSegment&) = delete;

    /// Renumbers the buttons from `_firstLevel` when it changed (or when forced), then restarts
    /// every decoration whose node has come to rest.
    void refresh(bool force);

    int buttonCount() const { return _buttons.count(); }
    /// The segment's height in the strip.
    float height() const;

    int _index;
    int _shownFirstLevel = 0;
    int _firstLevel = 0;
    engine::Node* _node;
    List<LevelButton*> _buttons;
    /// A decoration and the timeline the layout gave it (kept even while it is not running), or null.
    using Decoration = std::pair<engine::RefPtr<engine::Node>, engine::RefPtr<engine::layout::ActionTimeline>>;
    List<Decoration*> _anims;
};
