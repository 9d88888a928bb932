// The boosters used on the board: which pieces each aimed booster takes, what it does to them,
// and paying for it (one from the stock, never a move).
#include "game/board/Board.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/board/BoardSpecialsShared.h"
#include "game/board/BoosterPanel.h"
#include "game/board/Level.h"
#include "game/common/BoosterType.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/Math.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "game/progress/SoundManager.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

using namespace boardspecials;

namespace {

constexpr float kHammerLanding = 0.67f;  // the hammer's swing lands at frame 40 of its effect
constexpr float kRocketEffectTime = 0.67f;
constexpr float kSweepTail = 0.016f;
constexpr float kCubeSweepPerTarget = 0.096f;

BoosterType selectedBooster(const BoosterPanel* bar) {
    return bar ? static_cast<BoosterType>(bar->getSelectedBooster()) : BoosterType::None;
}

// A colour cube shown big at `at` on `layer` while its sweep runs; removes itself.
void showGrowingCube(Board* board, engine::Node* layer, int id, const Vec2& at, float hold) {
    auto shown = engine::RefPtr<CandySprite>::adopt(board->_spawnManager->spawnCandySprite(id, board));
    if (!shown) return;
    using namespace engine;
    shown->setPosition(at);
    shown->setVisible(false);
    layer->addChild(shown.get());  // the layer keeps it until it removes itself
    shown->runAction(Sequence::create(Show::create(), ScaleTo::create(0.3f, 3), ScaleTo::create(0.2f, 2),
                                      DelayTime::create(hold), RemoveSelf::create()));
}

}  // namespace

bool Board::canUseBooster() {
    if (!_touchedCell || !_touchedCell->_candy) return false;
    const int t = _touchedCell->_candy->_type;
    switch (selectedBooster(_boosterBar)) {
    case BoosterType::Hammer:
        // A cage takes no hammer, nor do the kinds that say so (drops, dishes, fans).
        return !_touchedCell->_isWired && _touchedCell->_candy->takesHammer();
    case BoosterType::RowRocket:
    case BoosterType::ColumnRocket:
        return !isDrop(t);
    case BoosterType::ColorCube:
        return isColoredForGrouping(t) || isColorCube(t) || isSpecialPiece(t);
    default:
        return false;  // the shuffle is not aimed
    }
}

bool Board::useBooster() {
    if (!_touchedCell || !_touchedCell->_candy) return false;
    CandySprite* p = _touchedCell->_candy;
    const int row = _touchedCell->_row, col = _touchedCell->_col;
    const Vec2 at = getCellPos(static_cast<float>(row), static_cast<float>(col));
    const BoosterType type = selectedBooster(_boosterBar);
    using namespace engine;

    switch (type) {
    case BoosterType::Hammer: {
        queueExplosion(CandyList::newSingle(p, ExplosionReason::Booster, kHammerLanding));
        showEffect(_spawnManager->spawnBoosterUseEffect(type), at, 1.0f, 1.0f);
        playLater(this, kHammerLanding, SoundEffect::jewel);
        clearHints();
        setState(Exploding);
        return true;
    }
    case BoosterType::RowRocket:
    case BoosterType::ColumnRocket:
        if (type == BoosterType::RowRocket)
            composeHorizontalExplosionList(row, col, true, nullptr, 0);
        else
            composeVerticalExplosionList(row, col, true, nullptr, 0);
        setState(Exploding);
        showEffect(_spawnManager->spawnBoosterUseEffect(type), at, kRocketEffectTime, 1.0f);
        SoundManager::playEffectSound(SoundEffect::firerocket);
        return true;
    case BoosterType::ColorCube:
        if (isColorCube(p->_type))
            useColorCubeBoosterOnCube(p);
        else
            useColorCubeBooster(p);
        return true;
    default:
        return false;
    }
}

void Board::useColorCubeBooster(CandySprite* p) {
    using namespace engine;
    // A rocket or bomb has no colour of its own: the cube takes one the level deals.
    const bool special = isSpecialPiece(p->_type);
    const int color = special ? _level->generateNewColor() : getCandyColor(p->_type);
    const ConvertTo conversion = p->_type == CandyID::Bomb ? ConvertTo::Bomb
                                 : isRocket(p->_type)      ? ConvertTo::RandomRocket
                                                           : ConvertTo::None;

    auto* targets = new CandyList(kMaxRows * kMaxCols);
    getAliveCandies2([color](CandySprite* piece) { return isCubeTarget(piece, color); }, targets->_candies);
    const int n = targets->_candies.count();

    const Vec2 origin = Vec2::ZERO;  // the cube appears in the middle of the board
    showGrowingCube(this, _effectLayer, CandyID::ColorCubeBase + color, origin, n * kCubeSweepPerTarget + 0.3f);

    for (int i = 0; i < n; ++i) {
        const int k = n - 1 - i;
        const Vec2 to = targets->_candies[i]->getPosition();
        Node* line = addRainbowLine(_effectLayer, origin, to);
        RefPtr<Node> shine = addRainbowShine(_effectLayer, to);
        // The targets list runs after the last line has struck, so it is still queued here.
        line->runAction(Sequence::create(
            DelayTime::create((i + 1) * kSweepStep + 0.5f), Show::create(),
            CallFunc::create([this, shine, targets, i, conversion]() {
                if (shine) shine->setVisible(true);
                if (conversion == ConvertTo::None) return;
                CandySprite* old = targets->_candies[i];
                const ConvertTo into = resolveRandomRocket(conversion);  // a rocket is decided per target
                if (old && !old->_dead && !old->_exploding && old->_cell && old->_cell->_candy == old)
                    if (CandySprite* fresh = convertCandy(old, into, old, false, true)) {
                        targets->hold(fresh);
                        targets->_candies.set(i, fresh);
                    }
            }),
            DelayTime::create((i + 1) * kSweepTail + k * kSweepStep + 0.2f), CallFunc::create([shine]() {
                if (shine) shine->removeFromParent();
            }),
            Hide::create(), DelayTime::create(k * kSweepTail), RemoveSelf::create()));
    }

    if (special) {
        // The tapped rocket or bomb is no target; it goes off last, after the converted pieces,
        // one per settling as the bonus pieces do.
        List<CandySprite*> bonus(n + 1);
        for (CandySprite* candy : targets->_candies) bonus.add(candy);
        bonus.add(p);
        setBonusList(bonus);
    }

    const float sweep = n * kCubeSweepPerTarget + 1.0f;
    targets->_reason = ExplosionReason::Special;
    targets->_delay = sweep;
    queueExplosion(targets);
    _explodeDelay = std::max(_explodeDelay, sweep);
    setState(Exploding);
    playLater(this, 0.1f, SoundEffect::sound_die_candy_6x6);
}

void Board::useColorCubeBoosterOnCube(CandySprite* p) {
    const Cell* cell = _touchedCell;
    showGrowingCube(this, _effectLayer, p->_type, p->getPosition(), 0.2f);
    auto* everything = new CandyList(kMaxRows * kMaxCols);
    everything->_reason = ExplosionReason::Special;
    getAliveCandies2([](CandySprite* piece) { return !piece->_dead && !piece->_exploding && !piece->_moving; },
                     everything->_candies);
    composeFiveFiveCandiesExplodeList(cell->_row, cell->_col);
    CandyList cube(1);
    cube._candies.add(p);
    cube._reason = ExplosionReason::Special;
    explodeFiveCandy(cube, ExplosionReason::Special, everything, 0, ConvertTo::None, true);
    setState(Exploding);
}

bool Board::handleBoosterTap(const Vec2& point) {
    clearHints();
    _touchedCell = getTouchCell(point);
    if (!_touchedCell || !_touchedCell->_candy) return false;
    if (!canUseBooster() || !useBooster()) return false;
    // Paid for only once it has taken effect; no move is spent.
    const int type = _boosterBar->getSelectedBooster();
    _boosterBar->showBoosterSpent(type);
    GameData::getInstance()->decreaseBooster(static_cast<BoosterType>(type));
    return true;
}
