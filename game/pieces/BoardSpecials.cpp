// Special pieces: turning a tapped piece into one, firing rockets, bombs and colour cubes, the
// combinations of specials tapped together, the colour cube's sweep and the area queries.
#include "game/board/Board.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/IntervalActions.h"
#include "engine/layout/CSLoader.h"
#include "game/board/CandyAndTargetID.h"
#include "game/board/Cell.h"
#include "game/flow/bars/TargetBar.h"
#include "game/flow/bars/TargetNode.h"
#include "game/meta/Math.h"
#include "game/meta/ParabolicSpline1To.h"
#include "game/meta/SoundManager.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/SpawnManager.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

namespace {

// The cell size at which a piece is drawn at scale 1; a 33-point cell gives scale 0.5.
constexpr float kCellPoints = 66;
// The merge flight: a short step away from the centre, then into it.
constexpr float kMergeOutTime = 0.2667f;
constexpr float kMergeInTime = 0.1333f;
// 0.4 s in all, the same as `kCreateDelay`, so the merging pieces arrive just as the result is
// due. Change one and the other has to follow.
constexpr float kMergeTime = kMergeOutTime + kMergeInTime;
constexpr float kMergeStep = 20;
constexpr float kCreateDelay = 0.4f;
constexpr float kSweepStep = 0.08f;  // between two rainbow lines

// Weights that classify a tapped group of specials by what it holds.
constexpr int kCubeWeight = 100000;
// Anything that is neither cube nor bomb counts 1, so the sum tells the groups apart by size: bomb
// and rocket 1001, two bombs 2000, cube and rocket 100001, cube and bomb 101000. This holds while
// a group has fewer than 1000 pieces of weight 1 and fewer than 100 bombs.
constexpr int kBombWeight = 1000;

// Accepts null, so cell contents can be passed in unchecked. A piece still moving does not count
// as alive here.
bool isAlive(const CandySprite* candy) {
    return candy && !candy->_dead && !candy->_exploding && !candy->_moving;
}

// Does not accept null: callers test `isAlive` first.
bool isWired(const CandySprite* candy) { return candy->_cell && candy->_cell->_isWired; }

// The list comes from `new`: the caller hands it to `queueExplosion` or has to delete it.
CandyList* singleList(CandySprite* candy, ExplosionReason reason, float delay) {
    auto* list = new CandyList(8);
    list->_candies.add(candy);
    list->_reason = reason;
    list->_delay = delay;
    return list;
}

// A piece (or effect) changes layer without leaving its place on screen; its actions keep running.
void moveToLayer(engine::Node* node, engine::Node* layer) {
    if (!node || !layer || node->getParent() == layer) return;
    Vec2 at = node->getPosition();
    // The position is carried over through world space, because the two layers may have different
    // origins or scales. A node without a parent keeps its coordinates unchanged.
    if (engine::Node* parent = node->getParent()) at = layer->convertToNodeSpace(parent->convertToWorldSpace(at));
    // Removal drops the parent's reference, which may be the last one, before the new layer takes
    // its own.
    engine::RefPtr<engine::Node> keep(node);
    node->removeFromParentAndCleanup(false);
    node->setPosition(at);
    layer->addChild(node);
}

// A 20-point step away from `centre` (none when the piece stands on it).
Vec2 stepAway(const Vec2& from, const Vec2& centre) {
    const Vec2 d = from - centre;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Avoids dividing by a zero length. Otherwise the offset is scaled to length 20: an offset of
    // (30, 40) has length 50 and gives the step (12, 16).
    if (length < 1e-3f) return Vec2::ZERO;
    return Vec2(d.x / length * kMergeStep, d.y / length * kMergeStep);
}

// `RandomRocket` and `Merge` have no identifier here and give `None`, so a random rocket has to go
// through `resolveRandomRocket` first.
int createdId(ConvertTo convertTo, const CandySprite* piece) {
    switch (convertTo) {
    case ConvertTo::RowRocket: return CandyID::RowRocket;
    case ConvertTo::ColumnRocket: return CandyID::ColumnRocket;
    case ConvertTo::Bomb: return CandyID::Bomb;
    // The cube takes the colour of the piece it replaces, so `piece` must still have its old type.
    case ConvertTo::ColorCube: return CandyID::ColorCubeBase + getCandyColor(piece->_type);
    case ConvertTo::Diamond: return CandyID::Diamond1;
    default: return CandyID::None;
    }
}

ConvertTo resolveRandomRocket(ConvertTo convertTo) {
    if (convertTo != ConvertTo::RandomRocket) return convertTo;
    return Math::random() ? ConvertTo::RowRocket : ConvertTo::ColumnRocket;
}

// Plays the layout once from frame 0, without looping. Null when the layout cannot be created, so
// callers need a fallback; a layout without a timeline is still returned, just not animated.
engine::Node* onceLayout(const char* file) {
    engine::Node* node = engine::layout::CSLoader::createNode(file);
    if (!node) return nullptr;
    if (auto* timeline = engine::layout::CSLoader::createTimeline(file)) {
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(0, false);
    }
    return node;
}

}  // namespace

// ---- conversion ----------------------------------------------------------------------------------

CandySprite* Board::convertCandy(CandySprite* candy, ConvertTo convertTo, CandySprite* target, bool redraw,
                                 bool noDelay) {
    // Null does not mean failure alone: a piece swallowed by another target and a merge also
    // return null, after starting their animations. A piece comes back only when a new one has
    // taken over the cell.
    if (!candy || convertTo == ConvertTo::None) return nullptr;
    if (!target) target = candy;
    const bool merge = convertTo == ConvertTo::Merge;
    using namespace engine;

    if (candy != target) {
        // Swallowed by the group: flies into the tapped cell and dies there.
        candy->_exploding = true;
        if (redraw) candy->updateImage();
        moveToLayer(candy, _effectLayer);
        // Merging pieces vanish without an effect of their own.
        candy->_animType = merge ? ExplosionAnimType::None : ExplosionAnimType::Piece;
        const Vec2 centre = target->getPosition();
        // The callback holds a reference, so the piece still exists on arrival even if its layer
        // has let go of it.
        RefPtr<CandySprite> keep(candy);
        // Both variants take 0.4 s (0.2667 + 0.1333, or 0.24 + 0.16), so the piece arrives when
        // the replacement in the tapped cell is shown.
        candy->runAction(Sequence::create(
            MoveBy::create(merge ? kMergeOutTime : 0.24f, stepAway(candy->getPosition(), centre)),
            MoveTo::create(merge ? kMergeInTime : 0.16f, centre), CallFunc::create([this, keep, merge]() {
                CandySprite* piece = keep.get();
                if (!merge) {
                    piece->explodeSelf(false, false);
                    return;
                }
                // Read before the hit, so the clean-up below does not depend on what the hit does
                // to the piece's own cell pointer.
                Cell* cell = piece->_cell;
                piece->explode(ExplosionReason::Tap, 0);
                // The cell is emptied only while it holds this piece or nothing; a different piece
                // that has come to stand there meanwhile is left alone.
                if (cell && (cell->_candy == piece || !cell->_candy)) {
                    cell->_candy = nullptr;
                    cell->_candyId = 0;
                }
            })));
        return nullptr;
    }

    // From here on `candy` is the target itself. In a merge it waits where it is for 0.4 s while
    // the others fly in, then is hit and leaves its cell empty.
    if (merge) {
        if (redraw) candy->updateImage();
        moveToLayer(candy, _effectLayer);
        candy->_animType = ExplosionAnimType::Piece;
        RefPtr<CandySprite> keep(candy);
        candy->runAction(Sequence::create(DelayTime::create(kCreateDelay), CallFunc::create([keep]() {
                                              CandySprite* piece = keep.get();
                                              Cell* cell = piece->_cell;
                                              piece->explode(ExplosionReason::Tap, 0);
                                              if (cell && (cell->_candy == piece || !cell->_candy)) {
                                                  cell->_candy = nullptr;
                                                  cell->_candyId = 0;
                                              }
                                          })));
        // The sound runs on the board, not on the piece, so it does not depend on the piece's
        // actions.
        runAction(Sequence::create(DelayTime::create(kCreateDelay), CallFunc::create([]() {
                                       SoundManager::playEffectSound(SoundEffect::jewel);
                                   })));
        return nullptr;
    }

    const int id = createdId(resolveRandomRocket(convertTo), candy);
    if (id == CandyID::None) return nullptr;
    CandySprite* fresh = _spawnManager->spawnCandySprite(id, this);
    // Up to this point nothing has been changed, so a failed conversion leaves the old piece
    // standing in its cell.
    if (!fresh) return nullptr;
    const float delay = noDelay ? 0.0f : kCreateDelay;
    Cell* cell = candy->_cell;
    // The new piece stands in its cell at once but stays hidden until the old one goes, so the two
    // are not seen on top of each other.
    fresh->setVisible(false);
    if (delay > 0)
        fresh->runAction(Sequence::create(DelayTime::create(delay), Show::create()));
    else
        fresh->setVisible(true);
    fresh->setPosition(candy->getPosition());
    fresh->setScale(_cellSize.width / kCellPoints, _cellSize.height / kCellPoints);
    fresh->_exploding = false;
    fresh->_board = this;
    fresh->_cell = cell;
    // Upper rows are drawn over lower ones: with 9 rows, row 0 gets z order 8 and row 8 gets 0.
    _candyLayer->addChild(fresh, cell ? _rows - cell->_row - 1 : 0);  // the board keeps the spawn reference

    if (redraw) candy->updateImage();
    moveToLayer(candy, _effectLayer);
    // The cell changes hands immediately, even with a delay; otherwise it would still point at the
    // outgoing piece during the wait.
    if (cell) {
        cell->_candy = fresh;
        cell->_candyId = id;
    }
    // The old piece no longer stands anywhere; nothing may hit it while it goes.
    candy->_exploding = true;
    // With a delay the old piece goes with its own effect; without one it disappears silently, as
    // the new piece is already visible.
    candy->_animType = delay > 0 ? ExplosionAnimType::Piece : ExplosionAnimType::None;
    if (delay > 0) {
        RefPtr<CandySprite> keep(candy);
        candy->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([keep]() {
                                              keep->explodeSelf(false, true);
                                          })));
        runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([]() {
                                       SoundManager::playEffectSound(SoundEffect::jewel);
                                   })));
    } else {
        // The old piece goes off inside this call, so a caller that still needs it afterwards
        // should hold its own reference.
        candy->explodeSelf(false, true);
        SoundManager::playEffectSound(SoundEffect::jewel);
    }
    return fresh;
}

// ---- diamonds -----------------------------------------------------------------------------------

void Board::flyDiamondsToTargets(CandySprite* tapped) {
    TargetBar* bar = TargetBar::_instance;
    if (!bar || !tapped) return;
    using namespace engine;
    // Sends one diamond to each diamond target that is still open. The bound is both the number of
    // targets in use and the size of the node array.
    for (int i = 0; i < bar->_targetCount && i < TargetBar::kMaxTargets; ++i) {
        TargetNode* node = bar->_targetNodes[i];
        if (!node || !isDiamond(node->_targetId) || node->_count <= 0) continue;
        CandySprite* flyer = _spawnManager->spawnCandySprite(CandyID::Diamond, this);
        if (!flyer) continue;
        const Vec2 from = tapped->getPosition();
        flyer->setPosition(from);
        flyer->setScale(_cellSize.width / kCellPoints);
        flyer->setVisible(false);
        _effectLayer->addChild(flyer);
        flyer->release();  // the effect layer keeps it until it arrives
        Vec2 to = from;
        // The node's position is in its parent's space, so it is converted through world space
        // into the effect layer's. Without a parent the flight ends where it began.
        if (node->getParent()) to = _effectLayer->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
        // The arc dips one cell below the start; it must dip below the end as well.
        float apex = from.y - _cellSize.height;
        // With 66-point cells a start at y 300 gives an apex of 234. A target at y 800 keeps it; a
        // target at y 200 lies below it, so the apex becomes 134.
        if (to.y <= apex) apex = to.y - _cellSize.height;
        // Counted as exploding until it arrives, so the level is not judged before the target counts.
        notifyExplodingCandyStart(flyer);
        RefPtr<CandySprite> keep(flyer);
        flyer->runAction(Sequence::create(
            DelayTime::create(kCreateDelay), Show::create(),
            Spawn::create(EaseSineIn::create(ParabolicSpline1To::create(1.0f, from, to, apex)),
                          ScaleTo::create(0.6f, 0.6f)),
            CallFunc::create([this, keep, i]() {
                // The bar is looked up again on arrival, since the one seen at the start may be
                // gone by then; for the same reason the index is captured, not the node.
                if (TargetBar* current = TargetBar::_instance) current->notifyTargetStateChanged(i);
                // Pairs with the start notification above and has to come after the target's, or
                // the level could be judged with the old count.
                notifyExplodingCandyEnd(keep.get());
                keep->removeFromParent();
            })));
    }
}

// ---- firing a special ----------------------------------------------------------------------------

bool Board::explodeCandyByFunction(CandySprite* candy, ExplosionReason reason, ConvertTo convertTo,
                                   CandySprite* target, int points) {
    // A piece already going off (a special in its own area list, a cube whose sweep runs) is
    // neither hit nor scored again.
    if (!candy || candy->_dead || candy->_exploding) return false;
    Cell* cell = candy->_cell;
    const int id = candy->_type;
    // A special under a cage does not fire: the cage takes the hit.
    if (cell && isSpecialPiece(id) && !cell->_isWired) {
        using namespace engine;
        const int row = cell->_row, col = cell->_col;
        auto* area = new CandyList(16);
        area->_candies.add(candy);
        if (id == CandyID::RowRocket || id == CandyID::ColumnRocket) {
            const bool alongRow = id == CandyID::RowRocket;
            candy->_animType = alongRow ? ExplosionAnimType::Row : ExplosionAnimType::Column;
            // The delay is only ever raised here, so a special going off in the same turn cannot
            // shorten the wait another one needs.
            _explodeDelay = std::max(_explodeDelay, 0.9f);
            if (alongRow)
                composeHorizontalExplosionList(row, col, false, nullptr, 0);
            else
                composeVerticalExplosionList(row, col, false, nullptr, 0);
            SoundManager::playEffectSound(SoundEffect::firerocket);
        } else if (id == CandyID::Bomb) {
            candy->_animType = ExplosionAnimType::Bomb;
            // Collects the eight neighbours. Bombs among them are not added but queued separately
            // by the query itself, so a chain of bombs goes off step by step.
            getAliveCandiesAtCross(row, col, area->_candies);
            area->_delay = 0.5f;
            runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([]() {
                                           SoundManager::playEffectSound(SoundEffect::tnt_bomb);
                                       })));
        } else {  // colour cube
            const int color = getCandyColor(id);
            // A fresh list keeps the reason `Tap`, which the cube itself is hit with at the end of
            // its sweep, whatever set it off.
            auto* targets = new CandyList(90);
            getAliveCandies2([color](CandySprite* piece) { return isCubeTarget(piece, color); },
                             targets->_candies);
            const int n = targets->_candies.count();
            // The wait grows with the sweep: 10 targets give 10 * 0.08 * 1.2 + 1.3 = 2.26 s.
            _explodeDelay = std::max(_explodeDelay, n * kSweepStep * 1.2f + 1.3f);
            SoundManager::playEffectSound(SoundEffect::firework3);
            if (n > 0) {
                // This list was not queued, so it is freed here. The sweep hits the cube itself at
                // its end, which is why this branch returns without reaching the direct hit below.
                delete area;
                // A list on the stack is enough: `explodeFiveCandy` reads it during the call and
                // its callbacks capture pieces and `targets`, not this list.
                CandyList cube(1);
                cube._candies.add(candy);
                cube._reason = reason;
                return explodeFiveCandy(cube, reason, targets, points, ConvertTo::None, false);
            }
            // With no piece of its colour left there is nothing to sweep; the cube is hit directly
            // below, like other pieces.
            delete targets;
            area->_done = true;
            area->_delay = 0.5f;
        }
        // The pieces in the area are hit as `Special`, whatever set this one off; the special
        // itself keeps the caller's reason in the direct hit below.
        area->_reason = ExplosionReason::Special;
        queueExplosion(area);
    }
    // Plain pieces and caged specials come straight here, without an area.
    explodeCandy(candy, reason, convertTo, target);
    return true;
}

// ---- combinations --------------------------------------------------------------------------------

bool Board::explodeSpecialCandyList(CandyList& list, int points) {
    CandySprite* tapped = list._candies.first();
    // False means that this is no combination and nothing has been touched. It takes a tap, at
    // least two pieces, and a special standing in a cell at the head of the list.
    if (!list._byTouch || list._candies.count() < 2 || !tapped || !isSpecialPiece(tapped->_type) ||
        !tapped->_cell)
        return false;
    using namespace engine;

    int sum = 0;
    CandySprite* cube = nullptr;
    for (CandySprite* candy : list._candies) {
        if (isColorCube(candy->_type)) {
            sum += kCubeWeight;
            // The first cube in the list sets the colour; it need not be the tapped piece.
            if (!cube) cube = candy;
        } else if (candy->_type == CandyID::Bomb) {
            sum += kBombWeight;
        } else {
            sum += 1;
        }
    }
    const int row = tapped->_cell->_row, col = tapped->_cell->_col;

    // Two or more cubes clear the whole board, whatever else is in the group.
    if (sum >= 2 * kCubeWeight) {
        composeFiveFiveCandiesExplodeList(row, col);
        auto* everything = new CandyList(90);
        everything->_reason = ExplosionReason::Special;
        // For the whole board `explodeFiveCandy` takes the reason from this list and then deletes
        // it; the hits themselves come from the lists composed above.
        getAliveCandies2([](CandySprite* piece) { return isAlive(piece); }, everything->_candies);
        return explodeFiveCandy(list, ExplosionReason::Special, everything, points, ConvertTo::None, true);
    }
    if (sum > kCubeWeight) {
        const int color = getCandyColor(cube->_type);
        auto* targets = new CandyList(90);
        targets->_reason = ExplosionReason::Special;
        getAliveCandies2([color](CandySprite* piece) { return isCubeConversionTarget(piece, color); },
                         targets->_candies);
        // One bomb in the group is enough for bombs: cube, bomb and rocket add up to 101001. Cube
        // and rocket give 100001 and so random rockets, drawn separately for each piece.
        const ConvertTo into = sum >= kCubeWeight + kBombWeight ? ConvertTo::Bomb : ConvertTo::RandomRocket;
        return explodeFiveCandy(list, ExplosionReason::Special, targets, points, into, false);
    }

    int bonus = 0;
    if (sum >= 2 * kBombWeight) {
        auto* area = new CandyList(32);
        area->_reason = ExplosionReason::Special;
        area->_delay = 1.07f;
        getAliveCandiesAtBigCross(row, col, area->_candies);
        // Has to come after the query that fills the area: it takes the pieces flying to the
        // centre out again, as they get their own hit on arrival. The tapped piece stays in.
        showMoveAndMergeEffect(ExplosionAnimType::BigBomb, list, tapped, &area->_candies, nullptr);
        queueExplosion(area);
        runAction(Sequence::create(DelayTime::create(1.1f), CallFunc::create([]() {
                                       SoundManager::playEffectSound(SoundEffect::tnt_bomb);
                                   })));
        bonus = 300;
    } else {
        const bool withBomb = sum > kBombWeight;
        // For a bomb and a rocket tapped at row 4, column 5, this covers rows 3 to 5 and columns 4
        // to 6; rockets alone cover just row 4 and column 5.
        const int reach = withBomb ? 1 : 0;  // rows and columns on each side of the tapped one
        // All the rows are queued first, then all the columns.
        for (int d = -reach; d <= reach; ++d) composeHorizontalExplosionList(row + d, col, false, &list._candies, 0.4f);
        for (int d = -reach; d <= reach; ++d) composeVerticalExplosionList(row, col + d, false, &list._candies, 0.4f);
        showMoveAndMergeEffect(withBomb ? ExplosionAnimType::BigCross : ExplosionAnimType::Cross, list, tapped,
                               nullptr, nullptr);
        _explodeDelay = std::max(_explodeDelay, withBomb ? 1.5f : 1.0f);
        runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([]() {
                                       SoundManager::playEffectSound(SoundEffect::firerocket);
                                   })));
        bonus = withBomb ? 250 : 300;
    }
    // The members are hit by the callbacks set up in `showMoveAndMergeEffect`, so the list itself
    // counts as dealt with.
    list._done = true;
    list._delay = 1.0f;

    // Only combinations without a cube get this far. A group worth 40 points with one bomb and a
    // rocket scores 40 + 250 = 290.
    const int total = points + bonus;
    if (TargetBar* bar = TargetBar::_instance) {
        bar->_score += total;
        bar->updateScore();
    }
    if (total > 0) {
        _turnScore += total;
        showScoreLabel(total, tapped->getPosition(), tapped->_type % 7);
    }
    return true;
}

void Board::showMoveAndMergeEffect(ExplosionAnimType animType, CandyList& list, CandySprite* centre,
                                   List<CandySprite*>* exclude1, List<CandySprite*>* exclude2) {
    using namespace engine;
    const Vec2 at = centre ? centre->getPosition() : (list._candies.first() ? list._candies.first()->getPosition()
                                                                            : Vec2::ZERO);
    // Copied out, because the callbacks run later, when `list` may no longer exist.
    const ExplosionReason reason = list._reason;
    // A piece stays where it stands on the board while it flies: an area reaching its cell meanwhile
    // hits (or fires) it, and its own hit then does nothing.
    auto hitLater = [this, reason](CandySprite* piece) {
        RefPtr<CandySprite> keep(piece);
        return CallFunc::create([this, keep, reason]() { explodeCandy(keep.get(), reason, ConvertTo::None, keep.get()); });
    };
    // The first piece stays behind as the centre; the others fly to it.
    for (int i = 1; i < list._candies.count(); ++i) {
        CandySprite* piece = list._candies[i];
        if (!piece || piece->_dead) continue;
        // Taken out of the areas so that the piece is hit on its arrival and not by the area list
        // as well.
        if (exclude1) exclude1->remove(piece);
        if (exclude2) exclude2->remove(piece);
        piece->_animType = ExplosionAnimType::None;
        piece->runAction(Sequence::create(MoveBy::create(kMergeOutTime, stepAway(piece->getPosition(), at)),
                                          MoveTo::create(kMergeInTime, at), hitLater(piece)));
    }
    CandySprite* first = list._candies.first();
    // With `None` the first piece gets no hit from here. The whole-board and sweep branches of
    // `explodeFiveCandy` rely on that and schedule it themselves, later.
    if (animType != ExplosionAnimType::None && first && !first->_dead) {
        first->_animType = animType;
        // The wait equals the flight time, so the first piece goes off when the others have
        // reached it.
        first->runAction(Sequence::create(DelayTime::create(kMergeTime), hitLater(first)));
    }
}

// ---- the colour cube's sweep ---------------------------------------------------------------------

bool Board::explodeFiveCandy(CandyList& list, ExplosionReason, CandyList* targets, int, ConvertTo convertTo,
                             bool wholeBoard) {
    using namespace engine;
    // Takes over `targets`: each way out of this method either deletes it or queues it. `list`
    // stays the caller's and is not used after the return.
    CandySprite* tapped = list._candies.first();
    if (!tapped || !targets) {
        delete targets;
        return true;
    }
    CandySprite* cube = nullptr;
    for (CandySprite* candy : list._candies)
        if (isColorCube(candy->_type)) {
            cube = candy;
            break;
        }
    const int n = targets->_candies.count();
    // Read now, because the list is deleted or given a new reason further down while the tapped
    // piece's hit still needs the original one.
    const ExplosionReason hitReason = targets->_reason;
    RefPtr<CandySprite> keepTapped(tapped);

    if (wholeBoard) {
        // Every other piece is already queued by distance; the tapped one goes with the first ring.
        runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([]() {
                                       SoundManager::playEffectSound(SoundEffect::sound_die_candy_6x6);
                                   })));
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
    // A conversion starts 0.4 s later, which leaves the specials time to merge first.
    const float e = convertTo != ConvertTo::None ? 0.4f : 0.0f;
    // The length of the sweep; 10 targets give 0.96 s.
    const float g = n * kSweepStep * 1.2f;

    // A combination can find no targets; `explodeCandyByFunction` checks for that itself before it
    // calls. The pieces then merge and the list gets a delay of 0.8 + 0.5 = 1.3 s.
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
    showMoveAndMergeEffect(ExplosionAnimType::None, list, tapped, nullptr, nullptr);
    if (cube) {
        moveToLayer(tapped, _effectLayer);
        // The tapped piece is hidden after e seconds but hit only at e + g + 0.5 s (0.18 + 0.12 +
        // 0.2 beside e and g), 0.3 s ahead of the targets. It stays alive until then through the
        // captured reference.
        tapped->runAction(Sequence::create(
            DelayTime::create(e), Hide::create(), ScaleTo::create(0.18f, 3), ScaleTo::create(0.12f, 2),
            DelayTime::create(g + 0.2f), CallFunc::create([this, keepTapped, hitReason]() {
                explodeCandy(keepTapped.get(), hitReason, ConvertTo::None, keepTapped.get());
            })));
        // A cube is shown in place of the hidden piece, which may be a rocket or bomb. It lasts e
        // + g + 0.8 s, until the targets are due. If it cannot be spawned, just the picture is
        // missing.
        if (CandySprite* shown = _spawnManager->spawnCandySprite(cube->_type, this)) {
            shown->setPosition(origin);
            shown->setVisible(false);
            _effectLayer->addChild(shown);
            shown->release();  // the effect layer keeps it until it removes itself
            shown->runAction(Sequence::create(DelayTime::create(e), Show::create(), ScaleTo::create(0.18f, 3),
                                              ScaleTo::create(0.12f, 2), DelayTime::create(g + 0.5f),
                                              RemoveSelf::create()));
        }
    }

    targets->_reason = ExplosionReason::Special;
    // For 10 targets without conversion the last line strikes at 1.1 s and the list is due at 1.76
    // s. This margin must stay: the callbacks below write into the list through a plain pointer.
    targets->_delay = e + g + 0.8f;
    queueExplosion(targets);
    // Kept as a value for the callbacks, because `list` may be gone when they run.
    const bool combination = list._candies.count() > 1;

    for (int i = 0; i < n; ++i) {
        CandySprite* piece = targets->_candies[i];
        // The number of lines still to strike after this one; it keeps the early lines on screen
        // until the late ones have appeared.
        const int k = n - 1 - i;
        const Vec2 to = piece->getPosition();
        engine::Node* line = onceLayout("effect/efx_RainbowLine.csb");
        // An empty node stands in when the effect cannot be loaded, because this node's actions
        // also carry the conversion and the bonus list.
        if (!line) line = engine::Node::create();
        const Vec2 d = to - lineStart;
        // The line is centred halfway between both ends, so turning and stretching it about its
        // middle makes it span them.
        line->setPosition((lineStart + to) * 0.5f);
        line->setAnchorPoint(Vec2(0.5f, 0.5f));
        line->setRotation(Math::getRotation(lineStart, to) + 90);
        line->setScaleX(std::sqrt(d.x * d.x + d.y * d.y) / 128);
        line->setVisible(false);
        _bigEffectLayer->addChild(line);
        RefPtr<engine::Node> shine(onceLayout("effect/efx_shining.csb"));
        if (shine) {
            shine->setPosition(to);
            shine->setVisible(false);
            _bigEffectLayer->addChild(shine.get());
        }
        // The targets list runs after the last line has struck (e + g + 0.8 s), so it is still queued.
        line->runAction(Sequence::create(
            DelayTime::create((i + 1) * kSweepStep + e + 0.3f),
            Show::create(), CallFunc::create([this, shine, targets, i, convertTo, combination, last = i == n - 1]() {
                if (shine) shine->setVisible(true);
                CandySprite* old = targets->_candies[i];
                // Another explosion may have reached the piece since the sweep began, so it is
                // converted only if it is still alive and still the one in its cell.
                if (convertTo != ConvertTo::None && isAlive(old) && old->_cell && old->_cell->_candy == old) {
                    if (CandySprite* fresh = convertCandy(old, resolveRandomRocket(convertTo), old, false, true)) {
                        // The new special takes the old piece's slot, so the queued list will fire
                        // it. The list must hold it, as the slot alone is a plain pointer.
                        targets->hold(fresh);
                        targets->_candies.set(i, fresh);
                    }
                }
                // Waits for the last line, when the slots have their final pieces; set earlier,
                // the bonus list would keep jewels that are converted afterwards.
                if (last && combination) setBonusList(targets->_candies);
            }),
            DelayTime::create(0.2f + k * kSweepStep + (i + 1) * 0.016f), CallFunc::create([shine]() {
                if (shine) shine->removeFromParent();
            }),
            RemoveSelf::create()));
    }
    return true;
}

// ---- area queries --------------------------------------------------------------------------------

bool Board::isCubeTarget(const CandySprite* candy, int color) {
    // `isAlive` has to come first, since `isWired` dereferences the piece. Caged pieces are left
    // out of the sweep.
    return isAlive(candy) && !isWired(candy) && isColoredForGrouping(candy->_type) &&
           getCandyColor(candy->_type) == color;
}

bool Board::isCubeConversionTarget(const CandySprite* candy, int color) {
    // Narrower than `isCubeTarget`: just normal jewels are turned into rockets or bombs, so other
    // coloured pieces are not replaced.
    return isAlive(candy) && !isWired(candy) && isNormalJewel(candy->_type) && getCandyColor(candy->_type) == color;
}

CandySprite* Board::aliveCandyAt(int row, int column) const {
    Cell* cell = getCell(row, column);
    // Covers positions outside the board too: the area queries step past the edges and count on
    // null coming back.
    if (!cell || cell->_isHole || !isAlive(cell->_candy)) return nullptr;
    return cell->_candy;
}

int Board::getAliveCandiesAtRow(int row, int col, List<CandySprite*>& list, bool includeSelf) {
    return getAliveCandiesAtLine(row, col, list, includeSelf, true);
}

int Board::getAliveCandiesAtCol(int row, int col, List<CandySprite*>& list, bool includeSelf) {
    return getAliveCandiesAtLine(row, col, list, includeSelf, false);
}

// Appends to `list` without clearing it and returns the number added.
int Board::getAliveCandiesAtLine(int row, int col, List<CandySprite*>& list, bool includeSelf, bool alongRow) {
    const int before = list.count();
    if (includeSelf)
        if (CandySprite* self = aliveCandyAt(row, col)) list.add(self);
    const int length = alongRow ? _cols : _rows;
    // Works outwards, nearest first. From column 3 of 9 the order is 2, 4, 1, 5, 0, 6, 7, 8;
    // places off the board are skipped, and running d up to the full length reaches both ends from
    // wherever it starts.
    for (int d = 1; d <= length; ++d)
        for (int side : {-d, d}) {
            CandySprite* candy = alongRow ? aliveCandyAt(row, col + side) : aliveCandyAt(row + side, col);
            if (candy) list.add(candy);
        }
    return list.count() - before;
}

int Board::getAliveCandiesAtCross(int row, int col, List<CandySprite*>& list) {
    // Clockwise from the top-left; row 0 is the top.
    static const int around[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
    const int before = list.count();
    for (const auto& step : around) {
        CandySprite* candy = aliveCandyAt(row + step[0], col + step[1]);
        if (!candy) continue;
        if (candy->_type == CandyID::Bomb) {
            // A side effect to know about: this query queues explosions, so it is not for merely
            // looking. Bombs queued here are neither in `list` nor in the returned count.
            queueExplosion(singleList(candy, ExplosionReason::Special, 0.3f));  // goes off in its own turn
            continue;
        }
        // A piece standing in several cells would otherwise be met more than once.
        if (!list.contains(candy)) list.add(candy);
    }
    return list.count() - before;
}

int Board::getAliveCandiesAtBigCross(int row, int col, List<CandySprite*>& list) {
    const int before = list.count();
    // The 5 by 5 square around the position, centre included. Unlike the smaller area, bombs are
    // added like other pieces.
    for (int r = row - 2; r <= row + 2; ++r)
        for (int c = col - 2; c <= col + 2; ++c)
            if (CandySprite* candy = aliveCandyAt(r, c)) list.add(candy);
    return list.count() - before;
}

// A piece standing in several cells (a dish) is added once.
int Board::getAliveCandies(const std::function<bool(int)>& filter, List<CandySprite*>& list) {
    const int before = list.count();
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            CandySprite* candy = _cells[r][c]->_candy;
            // Just the dead are left out: pieces that are exploding or moving still pass if their
            // type does.
            if (!candy || candy->_dead || !filter(candy->_type) || list.contains(candy)) continue;
            list.add(candy);
        }
    return list.count() - before;
}

int Board::getAliveCandies2(const std::function<bool(CandySprite*)>& filter, List<CandySprite*>& list) {
    const int before = list.count();
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            CandySprite* candy = _cells[r][c]->_candy;
            // Makes no check of its own for dead, exploding or moving pieces; the filter has to do
            // that, as those passed in above do through `isAlive`. Drops are left out before the
            // filter is asked.
            if (!candy || isDrop(candy->_type) || !filter(candy) || list.contains(candy)) continue;
            list.add(candy);
        }
    return list.count() - before;
}

int Board::getAliveCandies3(const std::function<bool(CandySprite*)>& filter, List<CandySprite*>& list) {
    const int before = list.count();
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            CandySprite* candy = _cells[r][c]->_candy;
            // Between the other two: dead and exploding pieces are left out, moving ones are not,
            // and the filter sees the piece rather than its type.
            if (!candy || candy->_dead || candy->_exploding || !filter(candy) || list.contains(candy)) continue;
            list.add(candy);
        }
    return list.count() - before;
}

// ---- the bonus list ------------------------------------------------------------------------------

void Board::setBonusList(const List<CandySprite*>& candies) {
    // The old entries go first, so `candies` must not be `_bonusList` itself.
    clearBonusList();
    for (CandySprite* candy : candies) {
        if (!candy) continue;
        // The list stores plain pointers, so each entry carries a reference, given back by
        // `clearBonusList` or `takeBonusCandy`.
        candy->retain();
        _bonusList.add(candy);
    }
}

void Board::clearBonusList() {
    for (CandySprite* candy : _bonusList)
        if (candy) candy->release();
    _bonusList.clear();
}

CandySprite* Board::takeBonusCandy() {
    // Hands out pieces from the front, in the order of the sweep; null when none are left.
    while (!_bonusList.empty()) {
        CandySprite* candy = _bonusList.first();
        _bonusList.removeAt(0);
        if (!candy) continue;
        // A piece that has already gone off still takes its settling: its list runs and does
        // nothing. The list does not keep it, so it is kept here a while longer.
        engine::RefPtr<CandySprite> keep(candy);
        // Gives back the list's reference, after `keep` has taken its own; the other way round the
        // piece could be freed in between.
        candy->release();
        // The empty callback serves to carry the reference: the piece stays valid for another
        // second, and a caller that needs it longer must retain it.
        runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::CallFunc::create([keep]() {})));
        return candy;
    }
    return nullptr;
}
