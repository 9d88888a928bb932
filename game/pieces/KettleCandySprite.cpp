// A kettle's hit: it leaves a random piece of the changeable list in its cell and dies.
#include "game/pieces/KettleCandySprite.h"

#include "game/board/Board.h"
#include "game/board/Cell.h"
#include "game/meta/Math.h"

bool KettleCandySprite::explode(ExplosionReason /*reason*/, CandyAndTargetID /*byId*/) {
    if (_dead) return false;
    _exploding = true;
    const CandyAndTargetID next = changleableCandyID[Math::random(kChangeableCandyCount)];
    if (_board && _cell) {
        // The kettle leaves the cell first, so that the new piece takes its place without the
        // board removing the kettle before its own death has run.
        if (_cell->_candy == this) {
            _cell->_candy = nullptr;
            _cell->_candyId = 0;
        }
        _board->addNewCandy(_cell->_row, _cell->_col, next, 30);
    }
    explodeSelf(false, true);
    return true;
}
