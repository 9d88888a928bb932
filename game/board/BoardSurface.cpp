// The settled board: the changes made once the board has come to rest (refill source, beakers,
// rockets turning, jewels re-tagged by group size), the spreading of ice, the water line.
#include "game/board/Board.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "game/board/Level.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/Math.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"
#include "game/pieces/FrozenCandySprite.h"
#include "game/pieces/TargetPanel.h"
#include "game/progress/SoundManager.h"

#include <algorithm>
#include <cstring>

namespace {

// A refill source that keeps producing its pieces when the board is under water.
constexpr int kChameleonSource = 101;

// The plain-jewel identifier a group of `size` pieces of `color` shows.
int taggedId(int color, int size) {
    // The thresholds are tested from the largest down, so a size lands in the highest band it
    // reaches: 8 gives Group7Base + color, 5 or 6 gives Group5Base + color, and 4 or fewer gives
    // the plain jewel.
    if (size >= 9) return CandyID::Group9Base + color;
    if (size >= 7) return CandyID::Group7Base + color;
    if (size >= 5) return CandyID::Group5Base + color;
    return CandyID::PlainBase + color;
}

}  // namespace

// Runs in two passes: the first settles single cells and marks in CheckPath those that cannot
// start a group, the second grows each remaining group once and re-tags its jewels.
void Board::changeBoardSurface() {
    // Re-tagging replaces pieces: a hint must not keep pointing at them.
    clearHints();

    // The count alone is not enough: a level without a beaker target may also stand at zero, so
    // the flag needs a GoalBeaker entry as well.
    if (!_beakerTargetDone && _beakerTargetCount <= 0)
        for (int i = 0; i < std::clamp(_level->mTargetCount, 0, kMaxTargets); ++i)
            if (_level->mTargets[i].target == CandyID::GoalBeaker) _beakerTargetDone = true;
    const bool flooded = _waterHeight >= _rows;
    if (_beakerTargetDone && flooded && _level->mLevelCandySource != kChameleonSource)
        _level->mLevelCandySource = 0;

    std::memset(CheckPath, 0, sizeof CheckPath);
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            Cell* cell = _cells[r][c];
            if (cell->_isHole) {
                CheckPath[r][c] = 1;
                continue;
            }
            cell->setPropagating(false);
            CandySprite* candy = cell->_candy;
            if (candy && candy->_cell == cell) {
                // If no replacement comes back, the beaker stays and the steps below go on with
                // it.
                if (flooded && _beakerTargetDone && isBeaker(candy->_type))
                    if (CandySprite* plain = addNewCandy(r, c, getCandyColor(candy->_type), 0)) candy = plain;
                // With 9 rows, row 0 gets order 8 and row 8 gets 0, so a piece draws over the one
                // in the next row.
                candy->setLocalZOrder(_rows - r - 1);
                if (isRocket(cell->_candyId)) turnRocket(candy);
            }
            if (!isColoredForGrouping(cell->_candyId)) CheckPath[r][c] = 1;
        }

    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            if (CheckPath[r][c]) continue;
            // findSamePath marks only the cells it adds. Unmarked, the start would be added again
            // through its neighbour and a pair would count as three.
            CheckPath[r][c] = 1;
            CandySprite* first = _cells[r][c]->_candy;
            if (!first) continue;
            _groupList.clear();
            _groupList.add(first);
            // From a caged cell the search returns at once, so a caged jewel counts as a group of
            // one.
            findSamePath(r, c, _groupList);
            const int tag = taggedId(getCandyColor(first->_type), _groupList.count());
            // Runs backwards because removeAt shifts the later entries, which have been handled by
            // then.
            for (int i = _groupList.count() - 1; i >= 0; --i) {
                CandySprite* candy = _groupList[i];
                // Beakers, time bombs and chameleons count toward the size but keep their kind; a
                // jewel that already shows the right size stays as it is.
                if (!isNormalJewel(candy->_type) || !candy->_cell) continue;
                if (candy->_type != tag) addNewCandy(candy->_cell->_row, candy->_cell->_col, tag, 0);
                _groupList.removeAt(i);
            }
        }
    _groupList.clear();

    // Pieces put in by the re-tagging came after the first pass set the draw order, so it is set
    // again.
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            CandySprite* candy = _cells[r][c]->_candy;
            if (candy && candy->_cell == _cells[r][c]) candy->setLocalZOrder(_rows - r - 1);
        }
    setState(Idle);
}

// A rocket made during this turn keeps its direction once; after that it turns at every settled
// board.
void Board::turnRocket(CandySprite* rocket) {
    if (rocket->justGenerated()) {
        rocket->_justGenerated = false;
        return;
    }
    const bool row = rocket->_type == CandyID::RowRocket;
    const int next = row ? CandyID::ColumnRocket : CandyID::RowRocket;
    // The callback keeps its own reference, so the piece still exists when it runs, even if the
    // board has let go of it meanwhile.
    engine::RefPtr<CandySprite> keep(rocket);
    rocket->runAction(engine::Sequence::create(
        engine::RotateTo::create(0.02f, row ? -90.0f : 90.0f), engine::CallFunc::create([keep, next]() {
            CandySprite* piece = keep.get();
            if (piece->_dead || piece->_exploding) return;
            // The type changes only after the 0.02 s turn. The rotation then returns to 0, and the
            // cell's identifier follows if the rocket still sits there.
            piece->setType(next);
            piece->setRotation(0);
            piece->_justGenerated = false;
            if (piece->_cell && piece->_cell->_candy == piece) piece->_cell->_candyId = next;
        })));
}

// ---- ice -----------------------------------------------------------------------------------------

Cell* Board::getFrozenMakableCell() {
    const int total = _rows * _cols;
    if (total < 1) return nullptr;
    int r = Math::random(_rows);
    int c = Math::random(_cols);
    auto isIce = FrozenCandySprite::spreadsFrom;
    for (int i = 0; i < total; ++i) {
        Cell* cell = _cells[r][c];
        if (FrozenCandySprite::canFreeze(cell) && (isIce(getCell(r - 1, c)) || isIce(getCell(r + 1, c)) ||
                                                   isIce(getCell(r, c + 1)) || isIce(getCell(r, c - 1))))
            return cell;
        if (++c >= _cols) {
            c = 0;
            if (++r >= _rows) r = 0;
        }
    }
    return nullptr;
}

void Board::increaseFrozenCount() {
    if (!_targetBar) return;
    for (int i = 0; i < std::clamp(_level->mTargetCount, 0, kMaxTargets); ++i)
        if (_level->mTargets[i].target == CandyID::Ice) _targetBar->notifyTargetIncreased(i);
}

// prepareTurn calls this when ice is on the board and none was broken this turn. Without a
// suitable cell, neither the board nor the target changes.
void Board::spreadIce() {
    Cell* cell = getFrozenMakableCell();
    if (!cell) return;
    addNewCandy(cell->_row, cell->_col, CandyID::Ice, 0);
    increaseFrozenCount();
}

// ---- the water line ------------------------------------------------------------------------------

float Board::waveY() const {
    // Lower edge of the last row plus the flooded rows: with cells 80 high and that row centred at
    // -320, three rows of water give -320 - 40 + 240 = -120.
    return getCellPos(_rows - 1, 0).y - _cellSize.height / 2 + _waterHeight * _cellSize.height;
}

// Places the wave at once, while updateWaveLayer slides it there.
void Board::setWaveLayer() {
    if (!_waveSprite || _waterHeight < 0 || _waterHeight > _rows) return;
    _waveSprite->setPositionY(waveY());
}

void Board::updateWaveLayer() {
    _waterHeight = std::min(_waterHeight, _rows);
    if (!_waveSprite) return;
    const float y = waveY();
    if (_waveSprite->getPositionY() == y) return;  // already there: no action to run
    // The slide is shorter than the 0.2 s between calls from update, so one normally ends before
    // the next begins.
    _waveSprite->runAction(engine::MoveTo::create(0.15f, engine::Vec2(_waveSprite->getPositionX(), y)));
}

// Changes only the numbers; the sprite follows at the next updateWaveLayer. With 8 rows, a height
// of 7 and a count of 2 give 8.
void Board::increaseWaveLayer(int count) {
    _waterHeight = std::min(_waterHeight + count, _rows);
    _beakerTargetCount = std::max(_beakerTargetCount - count, 0);
}
