// The closing bonus phase after a win: every move left flies as a spark from the moves counter to
// a random plain jewel and turns it into a bomb or a rocket; then every special on the board goes
// off, one per settling, scoring as usual.
#include "game/board/Board.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/ParticleSystem.h"
#include "game/board/Level.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/Math.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"
#include "game/pieces/TargetPanel.h"
#include "game/progress/SoundManager.h"

using engine::Vec2;

namespace {

constexpr float kSparkStagger = 0.2f;  // between two sparks
constexpr float kSparkFlight = 0.8f;
constexpr float kSparkLinger = 0.5f;   // the spark's trail fades out after it has struck
constexpr float kPhaseTail = 1.0f;     // after the last spark set off, the bonus pieces start

}  // namespace

void Board::addBonusCandy(CandySprite* candy) {
    if (!candy) return;
    candy->retain();
    _bonusList.add(candy);
}

void Board::startBonusTime() {
    using namespace engine;
    // One toss for the whole phase: all bombs, or each special a rocket of either kind.
    const bool bombs = Math::random();
    clearBonusList();
    setState(BonusTime);
    if (_level->mMovesLeft < 1) {
        setState(Exploding);
        return;
    }

    List<CandySprite*> specials(16);
    getAliveCandies([](int id) { return isSpecialPiece(id); }, specials);
    for (CandySprite* candy : specials) addBonusCandy(candy);

    List<CandySprite*> candidates(kMaxRows * kMaxCols);
    getAliveCandies2(
        [](CandySprite* piece) {
            return isNormalJewel(piece->_type) && !piece->_dead && !piece->_exploding && !piece->_moving &&
                   !(piece->_cell && piece->_cell->_isWired);
        },
        candidates);
    const int m = std::min(candidates.count(), _level->mMovesLeft);
    if (m == 0) {
        setState(Exploding);
        return;
    }

    // The sparks fly over the board and the bars, from the moves count to the jewels.
    Node* layer = _lighteningLayer;
    if (!layer) layer = _bigEffectLayer;  // a board outside a play scene
    const Vec2 start = _targetBar ? _targetBar->movesLabelInWorld() : Vec2::ZERO;
    for (int i = 0; i < m; ++i) {
        const int pick = Math::random(candidates.count());
        RefPtr<CandySprite> jewel(candidates[pick]);
        candidates.removeAt(pick);

        RefPtr<Node> effect(loadLayout("effect/efx_bonusTime.csb", LayoutPlay::Once));
        if (!effect) effect = Node::create();
        Node* spark = findNamed(effect.get(), "Particle_1");
        if (!spark) spark = effect.get();
        if (auto* particles = dynamic_cast<ParticleSystem*>(spark)) {
            particles->setDuration(1.0f + kSparkStagger * i);
            particles->setPositionType(ParticlePositionType::Relative);  // the moving spark leaves a trail
        }
        if (layer) layer->addChild(effect.get());
        Node* sparkParent = spark->getParent() ? spark->getParent() : spark;
        spark->setPosition(spark->getParent() ? sparkParent->convertToNodeSpace(start) : start);
        spark->setVisible(false);
        Vec2 to = jewel->getParent() ? jewel->getParent()->convertToWorldSpace(jewel->getPosition()) : Vec2::ZERO;
        if (spark->getParent()) to = sparkParent->convertToNodeSpace(to);

        spark->runAction(Sequence::create(
            DelayTime::create(kSparkStagger * i), Show::create(), EaseSineIn::create(MoveTo::create(kSparkFlight, to)),
            CallFunc::create([this, jewel, bombs, effect]() {
                CandySprite* piece = jewel.get();
                if (!piece->_dead && !piece->_exploding && piece->_cell && piece->_cell->_candy == piece) {
                    const ConvertTo into = bombs           ? ConvertTo::Bomb
                                           : Math::random() ? ConvertTo::RowRocket
                                                            : ConvertTo::ColumnRocket;
                    if (CandySprite* fresh = convertCandy(piece, into, piece, false, true)) {
                        SoundManager::playEffectSound(SoundEffect::jewel);
                        addBonusCandy(fresh);
                        // The move is spent only on a special that was made.
                        if (_targetBar) _targetBar->notifyMovesStateChanged();
                    }
                }
                effect->runAction(Sequence::create(DelayTime::create(kSparkLinger), RemoveSelf::create()));
            })));
    }
    runAction(Sequence::create(DelayTime::create(kSparkStagger * m + kPhaseTail),
                               CallFunc::create([this]() { setState(Exploding); })));
}
