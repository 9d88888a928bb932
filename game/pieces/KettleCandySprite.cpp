// A kettle's hit: it leaves a random piece of the changeable list in its cell and dies.
#include "game/pieces/KettleCandySprite.h"

#include "game/common/Math.h"
#include "game/pieces/Cell.h"
#include "game/pieces/PieceBoard.h"

bool KettleCandySprite::explode(ExplosionReason /*reason*/, CandyAndTargetID /*byId*/) {
    if (_dead) return false;
    // Exploding before it is replaced: the board then leaves the kettle to finish its own death.
    _exploding = true;
    const CandyAndTargetID next = changleableCandyID[Math::random(kChangeableCandyCount)];
    if (_board && _cell) _board->addNewCandy(_cell->_row, _cell->_col, next, 30);
    explodeSelf(false, true);
    return true;
}
