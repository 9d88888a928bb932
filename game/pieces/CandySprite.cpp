// The base piece: image rule, explosion animation, hit, death and the flight to the target bar.
#include "game/pieces/CandySprite.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/KeepAlive.h"
#include "engine/scene/ParticleSystem.h"
#include "game/common/NodeHelpers.h"
#include "game/common/ParabolicSpline1To.h"
#include "game/pieces/Cell.h"
#include "game/pieces/PieceBoard.h"
#include "game/pieces/PieceKinds.h"
#include "game/pieces/SpawnManager.h"
#include "game/pieces/TargetPanel.h"

#include <cstring>

namespace {

constexpr float kReleaseDelay = 2.0f;

bool endsWith(const char* s, const char* suffix) {
    std::size_t n = std::strlen(s), m = std::strlen(suffix);
    return n >= m && std::strcmp(s + n - m, suffix) == 0;
}

}  // namespace

bool CandySprite::initWithType(CandyAndTargetID id, PieceBoard* board) {
    _type = id;
    _board = board;
    updateImage();
    return true;
}

void CandySprite::setType(CandyAndTargetID id) {
    _type = id;
    updateImage();
}

bool CandySprite::explode(ExplosionReason /*reason*/, CandyAndTargetID /*byId*/) {
    _exploding = true;
    if (_dead) return false;
    explodeSelf(false, false);
    return true;
}

void CandySprite::explodeSelf(bool /*unused*/, bool keepCell) {
    if (_dead) return;
    playExplosionAnimation([this, keepCell] { onDeath(false, keepCell); });
}

void CandySprite::resetForMove() { _path = nullptr; }

void CandySprite::updateImage() { updateBaseImage(); }

void CandySprite::updateBaseImage() {
    const char* name = getCandySpriteName(_type);
    if (_type == 0 || std::strlen(name) < 5) return;
    if (endsWith(name, ".png")) {
        removeAllChildren();
        setSpriteFrame(name);
        if (isColorCube(_type) || _type == CandyID::RowRocket || _type == CandyID::ColumnRocket ||
            _type == CandyID::Bomb) {
            if (auto* tail = engine::ParticleSystem::create("effect/particle/Tail_particle.plist")) {
                const engine::Size& size = getContentSize();
                tail->setPosition(size.width * 0.5f, size.height * 0.5f);
                tail->setScale(0.8f);
                addChild(tail);
            }
        }
    } else if (endsWith(name, ".csb")) {
        removeAllChildren();
        setSpriteFrame(getCandySpriteName(CandyID::None));
        if (engine::Node* layout = loadLayout(name, LayoutPlay::LoopNamed)) {
            const engine::Size& size = getContentSize();
            layout->setPosition(size.width * 0.5f, size.height * 0.5f);
            addChild(layout);
        }
    }
}

void CandySprite::playExplosionAnimation(const std::function<void()>& done) {
    engine::Node* effect = SpawnManager::getInstance()->spawnCandyExplosionEffect(_animType, _type);
    if (_board) _board->notifyExplodingCandyStart(this);
    if (effect && _board) {
        engine::Vec2 at = getPosition();
        if (_animType == ExplosionAnimType::Row) at.x = 0;
        if (_animType == ExplosionAnimType::Column) at.y = 0;
        _board->showEffect(effect, at, 2.0f, 1.0f);
    }
    if (done) done();
}

void CandySprite::showHitEffect() {
    engine::Node* effect =
        SpawnManager::getInstance()->spawnCandyExplosionEffect(ExplosionAnimType::Piece, _type);
    if (effect && _board) _board->showEffect(effect, getPosition(), 1.0f, 1.0f);
}

void CandySprite::onDeath(bool /*unused*/, bool keepCell) {
    // A cover lives in its cell's cover list, not as the cell's piece; but a bubble or a wire that a
    // level (or its refill) put in as the cell's piece must leave the cell, or the cell would keep a
    // piece that is freed two seconds later.
    const bool cover = _type == CandyID::Bubble || _type == CandyID::Wire;
    if (!keepCell && _cell && (!cover || _cell->_candy == this)) {
        _cell->_candy = nullptr;
        _cell->_candyId = 0;
    }
    _dead = true;

    const int target = findTargetIndex(_type);
    if (target >= 0) {
        if (isDiamond(_type)) {
            // Every diamond flies as the finished diamond; the piece itself waits hidden.
            moveToEffectLayer(this);
            updateImage();
            setVisible(false);
            releaseLater(this);
            auto substitute = engine::RefPtr<CandySprite>::adopt(
                SpawnManager::getInstance()->spawnCandySprite(CandyID::Diamond, _board));
            _targetIndex = target;
            engine::Node* layer = effectLayer();
            if (substitute && layer) {
                substitute->setPosition(positionOn(layer));
                layer->addChild(substitute.get());  // the effect layer keeps it until it arrives
                engine::RefPtr<CandySprite> self(this);
                runTargetFlight(substitute.get(), target, [self, flyer = substitute.get()] {
                    flyer->removeFromParent();
                    self->notifyTargetBar();
                });
            } else {
                notifyTargetBar();
            }
        } else {
            moveToEffectLayer(this);
            updateImage();
            releaseLater(this);
            _targetIndex = target;
            runTargetFlight(this, target, [this] { notifyTargetBar(); });
        }
        return;
    }

    _exploding = false;
    if (_board) _board->notifyExplodingCandyEnd(this);
    removeFromParent();
    releaseLater(this);
}

void CandySprite::notifyTargetBar() {
    _exploding = false;
    if (TargetPanel* bar = _board ? _board->getTargetBar() : nullptr) bar->notifyTargetStateChanged(_targetIndex);
    if (_board) _board->notifyExplodingCandyEnd(this);
    removeFromParent();  // the reference it got at its spawn was handed to `releaseLater` at its death
}

int CandySprite::findTargetIndex(CandyAndTargetID id) const {
    const TargetPanel* bar = _board ? _board->getTargetBar() : nullptr;
    if (!bar) return -1;
    for (int i = 0; i < bar->targetCount(); ++i)
        if (bar->shownCountAt(i) > 0 && candyMatchesTarget(id, bar->targetIdAt(i))) return i;
    return -1;
}

void CandySprite::runTargetFlight(engine::Node* flyer, int targetIndex, const std::function<void()>& done) {
    const engine::Vec2 from = flyer->getPosition();
    engine::Vec2 to = from;
    const TargetPanel* bar = _board ? _board->getTargetBar() : nullptr;
    engine::Vec2 world;
    if (bar && bar->targetIconInWorld(targetIndex, world) && flyer->getParent())
        to = flyer->getParent()->convertToNodeSpace(world);
    const float cell = _board ? _board->getCellWidth() : PieceBoard::kCellPoints;
    // The path dips one cell below the start; a target lower still would make a parabola through
    // both ends impossible, so then it dips one cell below the target instead.
    float apex = from.y - cell;
    if (to.y < apex) apex = to.y - cell;

    using namespace engine;
    auto* fly = Spawn::create(EaseSineIn::create(ParabolicSpline1To::create(0.8f, from, to, apex)),
                              ScaleTo::create(0.6f, 0.6f));
    // The flyer stays alive until its own call-back has run, even if that call-back removes it.
    RefPtr<Node> keep(flyer);
    flyer->runAction(Sequence::create(ScaleTo::create(0.1f, 1.4f), ScaleTo::create(0.2f, 1.0f), fly,
                                      CallFunc::create([keep, done] {
                                          if (done) done();
                                      })));
}

void CandySprite::sendCollectable(CandySprite* collectable, int targetIndex) {
    if (_board) _board->notifyExplodingCandyStart(this);
    releaseLater(collectable);  // the effect layer and the flight keep it until it arrives
    engine::RefPtr<CandySprite> owner(this);
    runTargetFlight(collectable, targetIndex, [owner, collectable, targetIndex] {
        owner->_exploding = false;
        if (TargetPanel* bar = owner->_board ? owner->_board->getTargetBar() : nullptr)
            bar->notifyTargetStateChanged(targetIndex);
        if (owner->_board) owner->_board->notifyExplodingCandyEnd(owner.get());
        collectable->removeFromParent();
    });
}

void CandySprite::releaseLater(engine::Node* node) {
    if (!node) return;
    engine::Node* keeper = _board ? _board->getReleaseKeeper() : nullptr;
    if (keeper && node != keeper) {
        // The board's actions keep the reference; it goes when the delay ends or the board does.
        engine::keepAlive(keeper, engine::RefPtr<engine::Ref>::adopt(node), kReleaseDelay);
    } else {
        node->autorelease();
    }
}

engine::Node* CandySprite::effectLayer() const {
    if (engine::Node* layer = _board ? _board->getEffectLayer() : nullptr) return layer;
    return getParent();
}

engine::Vec2 CandySprite::positionOn(const engine::Node* layer) const {
    const engine::Node* parent = getParent();
    if (!layer || !parent || parent == layer) return getPosition();
    return layer->convertToNodeSpace(parent->convertToWorldSpace(getPosition()));
}

void CandySprite::moveToEffectLayer(engine::Node* node) {
    if (_board) moveToLayer(node, _board->getEffectLayer());
}
