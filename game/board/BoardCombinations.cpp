// Special pieces tapped together: what the combination fires, and the merge flight into the
// tapped cell.
#include "game/board/Board.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/board/BoardSpecialsShared.h"
#include "game/common/CandyAndTargetID.h"
#include "game/pieces/TargetPanel.h"
#include "game/progress/SoundManager.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;
using namespace boardspecials;

namespace {

// Weights that classify a tapped group of specials by what it holds.
constexpr int kCubeWeight = 100000;
// The weights lie far enough apart for one sum to show what the group holds: a cube, a bomb and
// two rockets give 101002. This works while a group has fewer than 100 bombs and 1000 other
// pieces.
constexpr int kBombWeight = 1000;

}  // namespace

// ---- combinations --------------------------------------------------------------------------------

bool Board::explodeSpecialCandyList(CandyList& list, int points) {
    // False means nothing was fired and the list is unchanged. It takes a touched group of at
    // least two pieces whose first is a special still standing in a cell.
    CandySprite* tapped = list._candies.first();
    if (!list._byTouch || list._candies.count() < 2 || !tapped || !isSpecialPiece(tapped->_type) ||
        !tapped->_cell)
        return false;
    using namespace engine;

    int sum = 0;
    CandySprite* cube = nullptr;
    for (CandySprite* candy : list._candies) {
        if (isColorCube(candy->_type)) {
            sum += kCubeWeight;
            if (!cube) cube = candy;
        } else if (candy->_type == CandyID::Bomb) {
            sum += kBombWeight;
        } else {
            sum += 1;
        }
    }
    const int row = tapped->_cell->_row, col = tapped->_cell->_col;

    // Two cubes or more. The compose call queues the blast, and `everything` only carries the
    // reason into explodeFiveCandy, which deletes it. Both cube branches return before the scoring
    // at the end.
    if (sum >= 2 * kCubeWeight) {
        composeFiveFiveCandiesExplodeList(row, col);
        auto* everything = new CandyList(90);
        everything->_reason = ExplosionReason::Special;
        getAliveCandies2([](CandySprite* piece) { return isAlive(piece); }, everything->_candies);
        return explodeFiveCandy(list, ExplosionReason::Special, everything, points, ConvertTo::None, true);
    }
    // One cube with something else, as the group has at least two pieces. Cube and rocket give
    // 100001 and make rockets; cube and bomb give 101000 and make bombs. A bomb in the group
    // decides it, however many rockets are there.
    if (sum > kCubeWeight) {
        const int color = getCandyColor(cube->_type);
        auto* targets = new CandyList(90);
        targets->_reason = ExplosionReason::Special;
        getAliveCandies2([color](CandySprite* piece) { return isCubeConversionTarget(piece, color); },
                         targets->_candies);
        const ConvertTo into = sum >= kCubeWeight + kBombWeight ? ConvertTo::Bomb : ConvertTo::RandomRocket;
        return explodeFiveCandy(list, ExplosionReason::Special, targets, points, into, false);
    }

    int bonus = 0;
    // Two bombs or more, with or without rockets, since 2001 passes too.
    if (sum >= 2 * kBombWeight) {
        auto* area = new CandyList(32);
        area->_reason = ExplosionReason::Special;
        area->_delay = 1.07f;
        // The area is filled before the merge effect, which takes the pieces flying in out of it:
        // those are hit on landing. The tapped piece is not taken out.
        getAliveCandiesAtBigCross(row, col, area->_candies);
        showMoveAndMergeEffect(ExplosionAnimType::BigBomb, list, tapped, &area->_candies, nullptr);
        queueExplosion(area);
        playLater(this, 1.1f, SoundEffect::tnt_bomb);
        bonus = 300;
    } else {
        // At most one bomb is left at this point. Bomb and rocket give 1001, so three rows and
        // three columns fire; two rockets give 2, so one of each.
        const bool withBomb = sum > kBombWeight;
        const int reach = withBomb ? 1 : 0;  // rows and columns on each side of the tapped one
        // All the rows are queued first, then all the columns.
        for (int d = -reach; d <= reach; ++d) composeHorizontalExplosionList(row + d, col, false, &list._candies, 0.4f);
        for (int d = -reach; d <= reach; ++d) composeVerticalExplosionList(row, col + d, false, &list._candies, 0.4f);
        showMoveAndMergeEffect(withBomb ? ExplosionAnimType::BigCross : ExplosionAnimType::Cross, list, tapped,
                               nullptr, nullptr);
        // The larger value is kept, so a longer wait already set is not cut short.
        _explodeDelay = std::max(_explodeDelay, withBomb ? 1.5f : 1.0f);
        playLater(this, 0.4f, SoundEffect::firerocket);
        bonus = withBomb ? 250 : 300;
    }
    list._done = true;
    list._delay = 1.0f;

    // Two bombs add 300, a bomb with rockets 250, and rockets alone 300. With 40 points passed in,
    // a bomb and a rocket score 290.
    const int total = points + bonus;
    if (_targetBar) {
        _targetBar->addScore(total);
        _targetBar->updateScore();
    }
    if (total > 0) {
        _turnScore += total;
        showScoreLabel(total, tapped->getPosition(), tapped->_type % 7);
    }
    return true;
}

// More than a visual effect: each piece that flies in is hit through explodeCandy when it lands,
// and the first piece is hit too if an animation type is given.
void Board::showMoveAndMergeEffect(ExplosionAnimType animType, CandyList& list, CandySprite* centre,
                                   List<CandySprite*>* exclude1, List<CandySprite*>* exclude2) {
    using namespace engine;
    const Vec2 at = centre ? centre->getPosition() : (list._candies.first() ? list._candies.first()->getPosition()
                                                                            : Vec2::ZERO);
    // The callbacks run after this function has returned, so they carry a copy of the reason and
    // do not refer to the list.
    const ExplosionReason reason = list._reason;
    // A piece stays where it stands on the board while it flies: an area reaching its cell meanwhile
    // hits (or fires) it, and its own hit then does nothing.
    auto hitLater = [this, reason](CandySprite* piece) {
        // The reference keeps the piece alive until its hit has run, even if the board lets go of
        // it during the flight.
        RefPtr<CandySprite> keep(piece);
        return CallFunc::create([this, keep, reason]() { explodeCandy(keep.get(), reason, ConvertTo::None, keep.get()); });
    };
    // Starts at 1 because the first piece does not fly; it is handled after the loop.
    for (int i = 1; i < list._candies.count(); ++i) {
        CandySprite* piece = list._candies[i];
        if (!piece || piece->_dead) continue;
        // Taken out of the caller's areas, so the piece is not hit there as well as on landing.
        if (exclude1) exclude1->remove(piece);
        if (exclude2) exclude2->remove(piece);
        // Flying pieces lose their own animation type; the combination's type goes to the first
        // piece alone.
        piece->_animType = ExplosionAnimType::None;
        // A short step away from the centre, then the flight into it, and only then the hit.
        piece->runAction(Sequence::create(MoveBy::create(kMergeOutTime, stepAway(piece->getPosition(), at)),
                                          MoveTo::create(kMergeInTime, at), hitLater(piece)));
    }
    CandySprite* first = list._candies.first();
    // With None the first piece is left alone, and the caller has to schedule its hit, as
    // explodeFiveCandy does for the tapped piece.
    if (animType != ExplosionAnimType::None && first && !first->_dead) {
        first->_animType = animType;
        first->runAction(Sequence::create(DelayTime::create(kMergeTime), hitLater(first)));
    }
}
