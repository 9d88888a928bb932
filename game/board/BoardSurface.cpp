// The settled board: the changes before the next tap, the water line, praise, and the shuffle of a
// board without any tappable group.
#include "game/board/Board.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "game/board/CandyAndTargetID.h"
#include "game/board/Cell.h"
#include "game/board/Level.h"
#include "game/meta/Math.h"
#include "game/meta/SoundManager.h"
#include "game/pieces/CandySprite.h"

#include <algorithm>

using engine::Vec2;

namespace {

// A shuffle that finds no tappable group after this many passes gives up: the level is lost.
constexpr int kMaxShufflePasses = 200;

const char* const praiseName[6] = {
    "images/plist/text/praise_awesome.png", "images/plist/text/praise_brilliant.png",
    "images/plist/text/praise_great.png",   "images/plist/text/praise_nice.png",
    "images/plist/text/praise_shuffline.png", "images/plist/text/label_sparkvolt.png",
};
const SoundEffect praiseSound[4] = {SoundEffect::awesome, SoundEffect::brilliant, SoundEffect::great,
                                   SoundEffect::nice};

}  // namespace

void Board::changeBoardSurface() {
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            Cell* cell = _cells[r][c];
            if (cell->_isHole) continue;
            cell->setPropagating(false);
            if (cell->_candy && cell->_candy->_cell == cell) cell->_candy->setLocalZOrder(_rows - r - 1);
        }
    _state = Idle;
}

void Board::setWaveLayer() {
    if (!_waveSprite || _waterHeight < 0 || _waterHeight > _rows) return;
    const float y = getCellPos(_rows - 1, 0).y - _cellSize.height / 2 + _waterHeight * _cellSize.height;
    _waveSprite->setPositionY(y);
}

void Board::updateWaveLayer() {
    _waterHeight = std::min(_waterHeight, _rows);
    if (!_waveSprite) return;
    const float y = getCellPos(_rows - 1, 0).y - _cellSize.height / 2 + _waterHeight * _cellSize.height;
    if (_waveSprite->getPositionY() == y) return;
    _waveSprite->runAction(engine::MoveTo::create(0.15f, Vec2(_waveSprite->getPositionX(), y)));
}

void Board::increaseWaveLayer(int count) {
    _waterHeight = std::min(_waterHeight + count, _rows);
    _beakerTargetCount = std::max(_beakerTargetCount - count, 0);
}

void Board::showPraise(TextType type) {
    int index = static_cast<int>(type) + 3;
    bool withSound = type == TextType::BonusTime;
    SoundEffect sound = SoundEffect::bonustime;
    if (type == TextType::Praise) {
        index = Math::random(4);
        sound = praiseSound[index];
        withSound = true;
    }
    if (engine::Sprite* praise = engine::Sprite::createWithSpriteFrameName(praiseName[index])) {
        praise->setPosition(Vec2::ZERO);
        _praiseLayer->addChild(praise);
        praise->runAction(engine::Sequence::create(
            engine::ScaleTo::create(0.2f, 2), engine::DelayTime::create(0.4f),
            engine::ScaleTo::create(0.5f, 1.5f), engine::DelayTime::create(0.4f),
            engine::RemoveSelf::create(), nullptr));
    }
    if (withSound) SoundManager::playEffectSound(sound);
}

void Board::collectShufflePieces(List<CandySprite*>& pieces) const {
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            CandySprite* candy = _cells[r][c]->_candy;
            if (candy && candy->_cell == _cells[r][c] && !isDrop(candy->_type) && candy->isMovable())
                pieces.add(candy);
        }
}

bool Board::canBeShaked() {
    List<CandySprite*> pieces(kMaxRows * kMaxCols);
    collectShufflePieces(pieces);
    bool joinable = false, adjacent = false;
    for (int i = 0; i < pieces.count() && !(joinable && adjacent); ++i)
        for (int j = i + 1; j < pieces.count(); ++j) {
            if (piecesJoin(pieces[i]->_type, pieces[j]->_type)) joinable = true;
            if (pieces[i]->_cell->isNeighbor(pieces[j]->_cell)) adjacent = true;
        }
    return joinable && adjacent;
}

void Board::swapCandiesInternal(CandySprite* a, CandySprite* b) {
    if (!a || !b || a == b) return;
    Cell* cellA = a->_cell;
    Cell* cellB = b->_cell;
    a->_cell = cellB;
    b->_cell = cellA;
    if (cellA) {
        cellA->_candy = b;
        cellA->_candyId = b->_type;
    }
    if (cellB) {
        cellB->_candy = a;
        cellB->_candyId = a->_type;
    }
    a->_moving = b->_moving = false;
    a->_exploding = b->_exploding = false;
}

void Board::shakeCandies() {
    List<CandySprite*> pieces(kMaxRows * kMaxCols);
    collectShufflePieces(pieces);
    const int n = pieces.count();
    bool playable = canExplodeCandies();
    for (int pass = 0; pass < kMaxShufflePasses && !playable && n > 1; ++pass) {
        for (int s = 0; s < n - 1; ++s) {
            const int a = Math::random(n);
            int b = Math::random(n);
            while (b == a) b = Math::random(n);
            swapCandiesInternal(pieces[a], pieces[b]);
        }
        playable = canExplodeCandies();
    }
    SoundManager::playEffectSound(SoundEffect::shuffler);

    auto jumpTo = [this](CandySprite* candy, const Cell* cell) {
        return engine::CallFunc::create([this, candy, cell]() {
            candy->setPosition(cell->_position);
            candy->setLocalZOrder(_rows - cell->_row - 1);
        });
    };
    for (int i = 0; i < n; ++i) {
        CandySprite* p = pieces[i];
        const Cell* q1 = pieces[(i + 1) % n]->_cell;
        const Cell* q2 = pieces[(i + 2) % n]->_cell;
        const Cell* own = p->_cell;
        std::vector<engine::FiniteTimeAction*> steps;
        for (int round = 0; round < 2; ++round)
            for (const Cell* cell : {q2, q1, own}) {
                steps.push_back(engine::DelayTime::create(0.2f));
                steps.push_back(jumpTo(p, cell));
            }
        p->runAction(engine::Sequence::createWithVector(steps));
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(1.4f), engine::CallFunc::create([this, playable]() {
                                           if (!playable) _level->mFailed = true;
                                           _state = Settling;
                                       }),
                                       nullptr));
}
