// The group under the mouse: lit while the board waits for a tap, shaded when it cannot be tapped.
#include "game/board/Board.h"

#include "engine/scene/LayerColor.h"
#include "game/common/GameState.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"

void Board::onMouseHover(const engine::Vec2& boardPoint, bool covered) {
    hideCursor();  // the mouse takes over from the keys
    _hovering = !covered;
    _hoverPoint = boardPoint;
    updateHover();
}

void Board::updateHover() {
    // Only what a click would do is shown: nothing while the board is busy, paused, aiming a
    // booster or over.
    const bool waiting = _hovering && _state == Idle && !GameState::_isPaused && !GameState::_isEnded;
    Cell* cell = waiting ? getTouchCell(_hoverPoint) : nullptr;
    List<CandySprite*> group(kMaxRows * kMaxCols);
    bool tappable = false;
    if (cell && cell->_candy) tappable = collectTapGroup(cell, group);

    bool same = group.count() == _hoverGroup.count() && tappable == _hoverTappable;
    for (int i = 0; same && i < group.count(); ++i) same = _hoverGroup.contains(group[i]);
    if (same) return;
    _hoverGroup = group;
    _hoverTappable = tappable;

    if (!_hoverMarks) {
        if (group.empty()) return;
        _hoverMarks = engine::Node::create();
        _markerLayer->addChild(_hoverMarks);
    }
    _hoverMarks->removeAllChildren();
    const engine::Color4B shade = tappable ? kHoverTappable : kHoverUntappable;
    for (int i = 0; i < group.count(); ++i) {
        auto* mark = engine::LayerColor::create(shade, _cellSize.width, _cellSize.height);
        const engine::Vec2 centre = group[i]->getPosition();
        mark->setPosition(engine::Vec2(centre.x - _cellSize.width / 2, centre.y - _cellSize.height / 2));
        _hoverMarks->addChild(mark);
    }
}
