// The explosion queue: running queued lists, hitting pieces, points and the floating points label.
#include "game/board/Board.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/Math.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"
#include "game/pieces/SpawnManager.h"
#include "game/pieces/TargetPanel.h"
#include "game/progress/SoundManager.h"

#include <algorithm>

using engine::Vec2;

namespace {

constexpr int kPointsPerPiece = 50;

// Points label colours, index = the first piece's identifier modulo 7.
const engine::Color3B kLabelColors[7] = {
    {255, 255, 255}, {255, 0, 0}, {255, 255, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 255}, {255, 127, 0},
};

// Points for creating a special piece, and which conversion the tapped piece undergoes: diamonds
// crack or merge, large groups leave a special, and a tapped lone special scores its own points.
ConvertTo chooseConversion(int tappedId, int count, int* creationPoints) {
    *creationPoints = 0;
    if (tappedId == CandyID::Diamond2) return ConvertTo::Diamond;
    if (tappedId == CandyID::Diamond || tappedId == CandyID::Diamond1) return ConvertTo::Merge;
    if (count == 5 || count == 6) {
        *creationPoints = 100;
        return Math::random() ? ConvertTo::RowRocket : ConvertTo::ColumnRocket;
    }
    if (count == 7 || count == 8) {
        *creationPoints = 150;
        return ConvertTo::Bomb;
    }
    if (count >= 9) {
        *creationPoints = 200;
        return ConvertTo::ColorCube;
    }
    if (count == 1) {
        if (isRocket(tappedId)) *creationPoints = 100;
        else if (tappedId == CandyID::Bomb) *creationPoints = 150;
        else if (isColorCube(tappedId)) *creationPoints = 200;
    }
    return ConvertTo::None;
}

}  // namespace

void Board::explodeCandies() {
    int index = 0;
    for (;;) {
        // The engine's tolerance: a delay counted down by whole frames ends on the frame an action of
        // the same length would (0.9 s of 1/60 s frames leaves a float a hair above 0).
        while (index < _explosionQueue.count() && _explosionQueue[index]->_delay > engine::kActionTimeEpsilon)
            ++index;
        if (index >= _explosionQueue.count()) return;
        CandyList* list = _explosionQueue[index];
        if (!list->_done) {
            explodeCandyList(*list);
            if (list->_done) continue;  // it waits for its new delay before it is deleted
        }
        _explosionQueue.removeAt(index);
        delete list;
    }
}

void Board::explodeCandyList(CandyList& list) {
    const int n = list._candies.count();
    if (n == 0) return;

    int beakers = 0;
    for (CandySprite* candy : list._candies)
        if (isBeaker(candy->_type) && !(candy->_cell && candy->_cell->_isWired)) ++beakers;
    if (beakers > 0) increaseWaveLayer(beakers);

    ConvertTo conversion = ConvertTo::None;
    CandySprite* target = nullptr;
    int points = 0;
    if (list._reason == ExplosionReason::Tap) {
        if (isSpecialPiece(list._candies.first()->_type) && n >= 2 && explodeSpecialCandyList(list, 0)) return;
        target = list._candies.first();
        conversion = chooseConversion(target->_type, n, &points);
        if (conversion == ConvertTo::Merge) flyDiamondsToTargets(target);
    }

    CandySprite* first = list._candies.first();
    const int colourIndex = first->_type % 7;
    const Vec2 labelPosition = first->getPosition();
    bool scored = false;
    // Hitting may queue further lists, but never changes this list's pieces.
    for (int i = 0; i < list._candies.count(); ++i) {
        CandySprite* candy = list._candies[i];
        if (candy->_moving || (candy->_cell && candy->_cell->getPropagating())) continue;
        if (explodeCandyByFunction(candy, list._reason, conversion, target, points)) {
            if (_targetBar) {
                _targetBar->addScore(kPointsPerPiece);
                _targetBar->updateStars();
            }
            scored = true;
            points += kPointsPerPiece;
        }
    }
    if (scored && _targetBar) _targetBar->showScore();  // nothing draws between the pieces: the last score is what shows
    if (points == 0) return;
    _turnScore += points;
    showScoreLabel(points, labelPosition, colourIndex);
    if (conversion == ConvertTo::None && list._reason == ExplosionReason::Tap && n != 1)
        SoundManager::playEffectSound(SoundEffect::jewel);
}

void Board::explodeCandy(CandySprite* candy, ExplosionReason reason, ConvertTo convertTo, CandySprite* target) {
    if (!candy || candy->_dead || candy->_exploding) return;
    if (Cell* cell = candy->_cell) {
        if (cell->_isWired) {
            cell->onCandyExplosion(reason);  // the cage takes the hit; the piece stays
            return;
        }
        if (candy->isEffectiveToNeighbors() && reason == ExplosionReason::Tap) cell->propagateToNeighbors();
        if (reason == ExplosionReason::Tap ||
            (reason == ExplosionReason::Special && cell->_candy && isNormalJewel(cell->_candyId)))
            cell->onCandyExplosion(reason);
    }
    if (convertTo != ConvertTo::None) {
        convertCandy(candy, convertTo, target, true, false);
        return;
    }
    if (isDrop(candy->_type)) return;  // drops leave only through a drop exit
    candy->explode(reason, 0);
}

void Board::showScoreLabel(int points, const Vec2& position, int colourIndex) {
    if (_scoreLabelObserver) _scoreLabelObserver(points);
    engine::Label* label = _spawnManager->spawnScoreLabel(points);
    if (!label) return;
    label->setPosition(position);
    label->setColor(kLabelColors[std::clamp(colourIndex, 0, 6)]);
    _scoreLayer->addChild(label);
    const float top = _firstCellPos.y + _cellSize.height;
    const float rise = std::min(_cellSize.height, top - position.y);
    // The pool's reference rides with the animation: back to the pool when it ends, dropped if
    // the board goes first.
    auto held = engine::RefPtr<engine::Label>::adopt(label);
    SpawnManager* pool = _spawnManager;
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(1.0f, Vec2(0, rise)),
                              engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                       engine::FadeOut::create(0.5f), nullptr),
                              nullptr),
        engine::CallFunc::create([held, pool]() {
            held->retain();
            held->removeFromParent();
            pool->returnScoreLabel(held.get());
        }),
        nullptr));
}

void Board::showEffect(engine::Node* node, const Vec2& position, float duration, float scale, bool,
                       std::function<void()>) {
    if (!node) return;
    node->setPosition(position);
    node->setScale(scale * _cellScale);
    _effectLayer->addChild(node);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(duration),
                                             engine::RemoveSelf::create(), nullptr));
}

void Board::showEffectDelay(engine::Node* node, const Vec2& position, bool flag,
                            std::function<void()> done, float delay, float duration, float scale) {
    if (!node) return;
    if (delay <= 0) {
        showEffect(node, position, duration, scale, flag, std::move(done));
        return;
    }
    node->setPosition(position);
    node->setScale(scale * _cellScale);
    engine::RefPtr<engine::Node> keep(node);
    engine::Layer* layer = _effectLayer;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([keep, layer, duration, done]() {
            layer->addChild(keep.get());
            keep->runAction(engine::Sequence::create(
                engine::DelayTime::create(duration), engine::CallFunc::create([done]() {
                    if (done) done();
                }),
                engine::RemoveSelf::create(), nullptr));
        }),
        nullptr));
}
