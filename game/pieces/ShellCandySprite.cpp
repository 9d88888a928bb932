// A shell: it always starts closed; a hit opens it, the next breaks it.
#include "game/pieces/ShellCandySprite.h"

bool ShellCandySprite::initWithType(CandyAndTargetID /*id*/, PieceBoard* board) {
    return CandySprite::initWithType(CandyID::ShellClosed, board);
}

bool ShellCandySprite::explode(ExplosionReason reason, CandyAndTargetID byId) {
    if (_type == CandyID::ShellClosed) {
        showHitEffect();
        setType(CandyID::ShellOpen);
        return true;
    }
    return CandySprite::explode(reason, byId);
}
