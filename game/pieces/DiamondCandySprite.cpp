// A diamond's hit: 123 cracks into 122; a tapped 121 or 122 merges away at once, any other hit
// kills it (and it flies to a diamond target).
#include "game/pieces/DiamondCandySprite.h"

bool DiamondCandySprite::explode(ExplosionReason reason, CandyAndTargetID byId) {
    if (_type == CandyID::Diamond2) {
        showHitEffect();
        setType(CandyID::Diamond1);
        return true;
    }
    if (reason != ExplosionReason::Tap) return CandySprite::explode(reason, byId);
    if (_dead) return false;
    // Merged into the tapped group: it leaves without the death sequence (the merge counts it),
    // and is marked dead so that nothing hits it again.
    showHitEffect();
    _dead = true;
    engine::RefPtr<DiamondCandySprite> keep(this);  // while it leaves its parent
    removeFromParent();
    releaseLater(this);  // the board's reference
    return true;
}
