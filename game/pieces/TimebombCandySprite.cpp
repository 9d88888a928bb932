// A time bomb's countdown and the label that shows it.
#include "game/pieces/TimebombCandySprite.h"

#include "engine/scene/Label.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/PieceBoard.h"

bool TimebombCandySprite::initWithType(CandyAndTargetID id, PieceBoard* board) {
    CandySprite::initWithType(id, board);
    // Made after the base initialisation because `updateImage` removes every child. It shows the
    // current `_time`, which is 0 unless `setTime` came first.
    _timeLabel = engine::Label::createWithBMFont("Font/fnt_bomb.fnt", decimal(_time), engine::TextHAlignment::Center);
    if (_timeLabel) {
        const float s = _board ? _board->getCellScale() : 1.0f;
        const float w = PieceBoard::kCellPoints * 0.9f * s;
        const float h = 75 * 0.9f * s;
        // The anchor is the label's top centre. At scale 1, `h` is 67.5, so the top edge sits at
        // 33.75 - 15 = 18.75.
        _timeLabel->setScale(0.5f);
        _timeLabel->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        _timeLabel->setPosition(w * 0.5f - 5, h * 0.5f - 15);
        _timeLabel->setColor(engine::Color3B::BLACK);
        addChild(_timeLabel);
    }
    return true;
}

void TimebombCandySprite::updateImage() {
    removeAllChildren();
    // The child was just removed, so the pointer is cleared to keep `setTime` and `decTime` from
    // using it.
    _timeLabel = nullptr;
    updateBaseImage();
}

void TimebombCandySprite::setTime(int time) {
    _time = time;
    if (_timeLabel) _timeLabel->setString(decimal(_time));
}

bool TimebombCandySprite::decTime() {
    // From 2 it drops to 1 and returns true; from 1, or already 0, it ends at 0 and returns false.
    if (_time > 0) --_time;
    if (_timeLabel) _timeLabel->setString(decimal(_time));
    return _time > 0;
}
