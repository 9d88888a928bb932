// Special pieces made and fired: turning a tapped piece into one, diamonds flying to their
// targets, and a rocket, bomb or colour cube going off.
#include "game/board/Board.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/board/BoardSpecialsShared.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/NodeHelpers.h"
#include "game/common/ParabolicSpline1To.h"
#include "game/pieces/SpawnManager.h"
#include "game/pieces/TargetPanel.h"
#include "game/progress/SoundManager.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;
using namespace boardspecials;

namespace {

int createdId(ConvertTo convertTo, const CandySprite* piece) {
    switch (convertTo) {
    case ConvertTo::RowRocket: return CandyID::RowRocket;
    case ConvertTo::ColumnRocket: return CandyID::ColumnRocket;
    case ConvertTo::Bomb: return CandyID::Bomb;
    case ConvertTo::ColorCube: return CandyID::ColorCubeBase + getCandyColor(piece->_type);
    case ConvertTo::Diamond: return CandyID::Diamond1;
    default: return CandyID::None;
    }
}

// A piece of a merging group goes off where it landed; the cell it stood in is left empty unless
// another piece has taken it meanwhile.
void explodeMergedAndClearCell(CandySprite* piece) {
    Cell* cell = piece->_cell;
    piece->explode(ExplosionReason::Tap, 0);
    if (cell && (cell->_candy == piece || !cell->_candy)) {
        cell->_candy = nullptr;
        cell->_candyId = 0;
    }
}

}  // namespace

// ---- conversion ----------------------------------------------------------------------------------

CandySprite* Board::convertCandy(CandySprite* candy, ConvertTo convertTo, CandySprite* target, bool redraw,
                                 bool noDelay) {
    if (!candy || convertTo == ConvertTo::None) return nullptr;
    if (!target) target = candy;
    const bool merge = convertTo == ConvertTo::Merge;
    using namespace engine;

    if (candy != target) {
        // Swallowed by the group: flies into the tapped cell and dies there.
        candy->_exploding = true;
        if (redraw) candy->updateImage();
        moveToLayer(candy, _effectLayer);
        candy->_animType = merge ? ExplosionAnimType::None : ExplosionAnimType::Piece;
        const Vec2 centre = target->getPosition();
        RefPtr<CandySprite> keep(candy);
        candy->runAction(Sequence::create(
            MoveBy::create(merge ? kMergeOutTime : 0.24f, stepAway(candy->getPosition(), centre)),
            MoveTo::create(merge ? kMergeInTime : 0.16f, centre), CallFunc::create([keep, merge]() {
                if (merge)
                    explodeMergedAndClearCell(keep.get());
                else
                    keep->explodeSelf(false, false);
            })));
        return nullptr;
    }

    if (merge) {
        if (redraw) candy->updateImage();
        moveToLayer(candy, _effectLayer);
        candy->_animType = ExplosionAnimType::Piece;
        RefPtr<CandySprite> keep(candy);
        candy->runAction(Sequence::create(DelayTime::create(kCreateDelay), CallFunc::create([keep]() {
                                              explodeMergedAndClearCell(keep.get());
                                          })));
        playLater(this, kCreateDelay, SoundEffect::jewel);
        return nullptr;
    }

    const int id = createdId(resolveRandomRocket(convertTo), candy);
    if (id == CandyID::None) return nullptr;
    CandySprite* fresh = _spawnManager->spawnCandySprite(id, this);
    if (!fresh) return nullptr;
    const float delay = noDelay ? 0.0f : kCreateDelay;
    Cell* cell = candy->_cell;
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
    _candyLayer->addChild(fresh, cell ? _rows - cell->_row - 1 : 0);  // the board keeps the spawn reference

    if (redraw) candy->updateImage();
    moveToLayer(candy, _effectLayer);
    if (cell) {
        cell->_candy = fresh;
        cell->_candyId = id;
    }
    // The old piece no longer stands anywhere; nothing may hit it while it goes.
    candy->_exploding = true;
    candy->_animType = delay > 0 ? ExplosionAnimType::Piece : ExplosionAnimType::None;
    if (delay > 0) {
        RefPtr<CandySprite> keep(candy);
        candy->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([keep]() {
                                              keep->explodeSelf(false, true);
                                          })));
        playLater(this, delay, SoundEffect::jewel);
    } else {
        candy->explodeSelf(false, true);
        SoundManager::playEffectSound(SoundEffect::jewel);
    }
    return fresh;
}

// ---- diamonds -----------------------------------------------------------------------------------

void Board::flyDiamondsToTargets(CandySprite* tapped) {
    TargetPanel* bar = _targetBar;
    if (!bar || !tapped) return;
    using namespace engine;
    for (int i = 0; i < bar->targetCount(); ++i) {
        if (!isDiamond(bar->targetIdAt(i)) || bar->shownCountAt(i) <= 0) continue;
        auto flyer = RefPtr<CandySprite>::adopt(_spawnManager->spawnCandySprite(CandyID::Diamond, this));
        if (!flyer) continue;
        const Vec2 from = tapped->getPosition();
        flyer->setPosition(from);
        flyer->setScale(_cellSize.width / kCellPoints);
        flyer->setVisible(false);
        _effectLayer->addChild(flyer.get());  // the effect layer keeps it until it arrives
        Vec2 to = from;
        Vec2 icon;
        if (bar->targetIconInWorld(i, icon)) to = _effectLayer->convertToNodeSpace(icon);
        // The arc dips one cell below the start; it must dip below the end as well.
        float apex = from.y - _cellSize.height;
        if (to.y <= apex) apex = to.y - _cellSize.height;
        // Counted as exploding until it arrives, so the level is not judged before the target counts.
        notifyExplodingCandyStart(flyer.get());
        RefPtr<CandySprite> keep = flyer;
        flyer->runAction(Sequence::create(
            DelayTime::create(kCreateDelay), Show::create(),
            Spawn::create(EaseSineIn::create(ParabolicSpline1To::create(1.0f, from, to, apex)),
                          ScaleTo::create(0.6f, 0.6f)),
            CallFunc::create([this, keep, i]() {
                if (_targetBar) _targetBar->notifyTargetStateChanged(i);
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
            _explodeDelay = std::max(_explodeDelay, 0.9f);
            if (alongRow)
                composeHorizontalExplosionList(row, col, false, nullptr, 0);
            else
                composeVerticalExplosionList(row, col, false, nullptr, 0);
            SoundManager::playEffectSound(SoundEffect::firerocket);
        } else if (id == CandyID::Bomb) {
            candy->_animType = ExplosionAnimType::Bomb;
            getAliveCandiesAtCross(row, col, area->_candies);
            area->_delay = 0.5f;
            playLater(this, 0.5f, SoundEffect::tnt_bomb);
        } else {  // colour cube
            const int color = getCandyColor(id);
            // A fresh list keeps the reason `Tap`, which the cube itself is hit with at the end of
            // its sweep, whatever set it off.
            auto* targets = new CandyList(90);
            getAliveCandies2([color](CandySprite* piece) { return isCubeTarget(piece, color); },
                             targets->_candies);
            const int n = targets->_candies.count();
            _explodeDelay = std::max(_explodeDelay, n * kSweepStep * 1.2f + 1.3f);
            SoundManager::playEffectSound(SoundEffect::firework3);
            if (n > 0) {
                delete area;
                CandyList cube(1);
                cube._candies.add(candy);
                cube._reason = reason;
                return explodeFiveCandy(cube, reason, targets, points, ConvertTo::None, false);
            }
            delete targets;
            area->_done = true;
            area->_delay = 0.5f;
        }
        area->_reason = ExplosionReason::Special;
        queueExplosion(area);
    }
    explodeCandy(candy, reason, convertTo, target);
    return true;
}
