// The colour cube's sweep: rainbow lines to every target, the pieces they turn into specials, and
// the whole-board blast of two cubes.
#include "game/board/Board.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/board/BoardSpecialsShared.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/SoundManager.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;
using namespace boardspecials;

// ---- the colour cube's sweep ---------------------------------------------------------------------

bool Board::explodeFiveCandy(CandyList& list, ExplosionReason, CandyList* targets, int, ConvertTo convertTo,
                             bool wholeBoard) {
    using namespace engine;
    // This function must dispose of `targets`: every return either deletes it or follows its
    // handover to queueExplosion.
    CandySprite* tapped = list._candies.first();
    if (!tapped || !targets) {
        delete targets;
        return true;
    }
    // The cube need not be the tapped piece, so the whole list is searched and the first cube
    // found is used.
    CandySprite* cube = nullptr;
    for (CandySprite* candy : list._candies)
        if (isColorCube(candy->_type)) {
            cube = candy;
            break;
        }
    const int n = targets->_candies.count();
    // Copied now because the list is deleted on some paths and has its reason overwritten on the
    // sweep path, while the delayed hit on the tapped piece still needs the value.
    const ExplosionReason hitReason = targets->_reason;
    // The delayed callbacks copy this reference, so the tapped piece stays alive until they have
    // run.
    RefPtr<CandySprite> keepTapped(tapped);

    // On this path `targets` supplies nothing but the hit reason; the board's pieces were queued
    // by composeFiveFiveCandiesExplodeList before the call.
    if (wholeBoard) {
        // Every other piece is already queued by distance; the tapped one goes with the first ring.
        playLater(this, 0.2f, SoundEffect::sound_die_candy_6x6);
        showMoveAndMergeEffect(ExplosionAnimType::None, list, tapped, nullptr, nullptr);
        showEffectDelay(_spawnManager->spawnCandyExplosionEffect(ExplosionAnimType::Five, tapped->_type),
                        tapped->getPosition(), false, nullptr, 0.5f, 2.0f, 1.4f);
        tapped->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this, keepTapped, hitReason]() {
                                               explodeCandy(keepTapped.get(), hitReason, ConvertTo::None,
                                                            keepTapped.get());
                                           })));
        delete targets;
        return true;
    }

    SoundManager::playEffectSound(SoundEffect::electric);
    // e is an extra lead of 0.4 s when targets are converted, and g grows with the number of
    // targets. Both enter the cube's timing and the targets' delay, so a change to either moves
    // them together.
    const float e = convertTo != ConvertTo::None ? 0.4f : 0.0f;
    const float g = n * kSweepStep * 1.2f;

    // No target means no lines: the tapped piece goes off with its own animation. With n at 0 the
    // delay below comes to 1.3 s.
    if (n == 0) {
        showMoveAndMergeEffect(tapped->_animType, list, tapped, nullptr, nullptr);
        list._done = true;
        list._delay = 0.8f + n * 0.05f + 0.5f;
        delete targets;
        return true;
    }

    // The rainbow lines start where the cube stands, which is not the tapped cell when another
    // special of the combination was tapped.
    const Vec2 origin = tapped->getPosition();
    const Vec2 lineStart = cube ? cube->getPosition() : origin;
    // Passing None keeps the merge from hitting the tapped piece; its hit is scheduled below,
    // after the sweep.
    showMoveAndMergeEffect(ExplosionAnimType::None, list, tapped, nullptr, nullptr);
    if (cube) {
        moveToLayer(tapped, _effectLayer);
        // The tapped piece is hidden while a fresh cube sprite grows in its place. The scale steps
        // take 0.3 s, so the hit falls at e + g + 0.5, which is 0.3 s before the targets' delay
        // ends.
        tapped->runAction(Sequence::create(
            DelayTime::create(e), Hide::create(), ScaleTo::create(0.18f, 3), ScaleTo::create(0.12f, 2),
            DelayTime::create(g + 0.2f), CallFunc::create([this, keepTapped, hitReason]() {
                explodeCandy(keepTapped.get(), hitReason, ConvertTo::None, keepTapped.get());
            })));
        if (auto shown = RefPtr<CandySprite>::adopt(_spawnManager->spawnCandySprite(cube->_type, this))) {
            shown->setPosition(origin);
            shown->setVisible(false);
            _effectLayer->addChild(shown.get());  // the effect layer keeps it until it removes itself
            // Removed at e + 0.3 + g + 0.5, the same moment as the targets' delay of e + g + 0.8.
            shown->runAction(Sequence::create(DelayTime::create(e), Show::create(), ScaleTo::create(0.18f, 3),
                                              ScaleTo::create(0.12f, 2), DelayTime::create(g + 0.5f),
                                              RemoveSelf::create()));
        }
    }

    targets->_reason = ExplosionReason::Special;
    targets->_delay = e + g + 0.8f;
    // Queued before any line strikes. The callbacks below then replace entries by index, so the
    // list's order and length must not change while it waits.
    queueExplosion(targets);
    const bool combination = list._candies.count() > 1;

    for (int i = 0; i < n; ++i) {
        CandySprite* piece = targets->_candies[i];
        // k is the number of lines still to come. Line i waits i + 1 steps before it shows and k
        // steps afterwards, always n in total: with five targets the first waits 1 + 4 and the
        // last 5 + 0. The lines therefore vanish almost together, 0.016 s apart.
        const int k = n - 1 - i;
        const Vec2 to = piece->getPosition();
        engine::Node* line = addRainbowLine(_bigEffectLayer, lineStart, to);
        RefPtr<engine::Node> shine = addRainbowShine(_bigEffectLayer, to);
        // The targets list runs after the last line has struck (e + g + 0.8 s), so it is still queued.
        line->runAction(Sequence::create(
            DelayTime::create((i + 1) * kSweepStep + e + 0.3f),
            Show::create(), CallFunc::create([this, shine, targets, i, convertTo, combination, last = i == n - 1]() {
                if (shine) shine->setVisible(true);
                CandySprite* old = targets->_candies[i];
                // The piece may have been hit or moved since the list was made, so it is converted
                // only if it is alive and its cell still holds it. Otherwise the old entry stays.
                if (convertTo != ConvertTo::None && isAlive(old) && old->_cell && old->_cell->_candy == old) {
                    if (CandySprite* fresh = convertCandy(old, resolveRandomRocket(convertTo), old, false, true)) {
                        targets->hold(fresh);
                        targets->_candies.set(i, fresh);
                    }
                }
                // Done at the last strike, so that the bonus list receives the converted pieces
                // and not the ones they replaced. A cube tapped alone sets no bonus list.
                if (last && combination) setBonusList(targets->_candies);
            }),
            DelayTime::create(0.2f + k * kSweepStep + (i + 1) * 0.016f), CallFunc::create([shine]() {
                if (shine) shine->removeFromParent();
            }),
            RemoveSelf::create()));
    }
    return true;
}
