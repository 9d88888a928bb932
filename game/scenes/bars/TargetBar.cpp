// The target bar: targets, moves, score gauge, stars and mascot.
#include "game/scenes/bars/TargetBar.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/board/Level.h"
#include "game/board/TargetNode.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/SpawnManager.h"

#include <algorithm>
#include <cmath>
#include <string>

// Builds the panel from its layout, then keeps the tallies of targets, moves and score and shows
// them. A target or move notification changes two records, the one in the `Level` and the bar's
// own copy, and redraws from the bar's copy. Points only add up in `_score` until `updateStars`
// compares them with the thresholds and `showScore` moves the gauge. `initWithLevel` has to run
// first, because it finds the nodes and fills the thresholds that the later calls rely on.
TargetBar* TargetBar::_instance = nullptr;

namespace {
// A gained star is drawn over the empty one it covers, and its burst effect goes one level higher
// still, at 102.
constexpr int kStarUndoneZ = 100;
constexpr int kStarDoneZ = 101;
}  // namespace

TargetBar::TargetBar() { _instance = this; }

TargetBar::~TargetBar() {
    // A newer bar may have registered itself before this one dies; the check keeps that
    // registration in place.
    if (_instance == this) _instance = nullptr;
}

TargetBar* TargetBar::create(Level* level) {
    auto* bar = new TargetBar();
    bar->initWithLevel(level);
    bar->autorelease();
    return bar;
}

TargetBar* TargetBar::getInstance() {
    if (!_instance) (new TargetBar())->autorelease();  // registers itself
    return _instance;
}

bool TargetBar::initWithLevel(Level* level) {
    init();
    _level = level;

    engine::Node* root = loadLayout("dialog/TargetBar.csb", LayoutPlay::None);
    _table = root ? findNamed(root, "ui_table") : nullptr;
    if (_table) {
        // Detaching drops the layout's reference to the table, which could be the last one. `keep`
        // holds it until `addChild` has taken a reference of its own.
        engine::RefPtr<engine::Node> keep(_table);  // out of the layout, into the bar
        _table->removeFromParentAndCleanup(false);
        addChild(_table);
    } else {
        // Without the layout the bar still keeps counts, moves and score; it just shows little.
        _table = engine::Node::create();
        addChild(_table);
    }

    // The placeholder only lends its place, depth and scale to the mascot. The three values are
    // copied before `removeFromParent`, which may destroy the node.
    if (engine::Node* placeholder = _table->getChildByName("ani_raccoon")) {
        _mascotPosition = placeholder->getPosition();
        _mascotZOrder = placeholder->getLocalZOrder() + 1;
        _mascotScale = placeholder->getScaleX();
        placeholder->removeFromParent();
    }
    // The bottom panels must cover the mascot's lower edge: with a placeholder at depth 5 the
    // mascot stands at 6 and these panels at 7.
    for (const char* panel : {"target_panel_bottom_right", "target_panel_bottom_left"})
        if (engine::Node* node = _table->getChildByName(panel)) node->setLocalZOrder(_mascotZOrder + 1);

    _movesLabel = _table->getChildByName("lbl_moveCount");
    _scoreLabel = _table->getChildByName("lbl_score");
    _levelLabel = _table->getChildByName("lbl_level");
    if (_levelLabel && level) setNodeText(_levelLabel, "Level " + decimal(level->mLevelNumber));
    // The count is used as an index into arrays of `kMaxTargets` entries, so it is forced into
    // 0..4. Without a level it is 0, which also keeps the target loop below from reading `level`.
    _targetCount = level ? std::clamp(level->mTargetCount, 0, kMaxTargets) : 0;

    engine::Node* gaugePlace = _table->getChildByName("sprite_progress");
    // This comes after the placeholder was read, since the mascot takes its position, depth and
    // scale from the stored values.
    showRaccoonAnimation(0);

    engine::Sprite* gauge = engine::Sprite::createWithSpriteFrameName("images/plist/dialog2/target_progressbar.png");
    _progress = engine::ProgressTimer::create(gauge ? gauge : engine::Sprite::create());
    if (_progress) {
        // The radial gauge is turned by -90 degrees and used for half a turn only, so a full score
        // is 50 percent here and not 100 (see `showScore`).
        _progress->setType(engine::ProgressTimer::Type::Radial);
        _progress->setMidpoint(engine::Vec2(0.01f, 0.5f));
        _progress->setRotation(-90);
        _progress->setPercentage(0);
        if (gaugePlace) _progress->setPosition(gaugePlace->getPosition());
        _table->addChild(_progress);
    }
    if (gaugePlace) gaugePlace->setVisible(false);
    _score = 0;
    if (_scoreLabel) setNodeText(_scoreLabel, "Score 0");

    for (int i = 1; i <= kMaxTargets; ++i) {
        engine::Node* placeholder = _table->getChildByName("targetNode" + std::to_string(i));
        // Slots past the level's targets keep a null node, and their placeholder is hidden so that
        // no empty frame shows.
        if (i > _targetCount) {
            if (placeholder) placeholder->setVisible(false);
            continue;
        }
        const LevelTarget& target = level->mTargets[i - 1];
        TargetNode* node = TargetNode::create();
        node->setName("target_" + std::to_string(i));
        node->_targetId = target.target;
        node->_count = target.count;
        node->_failed = false;
        node->updateState();
        if (placeholder) {
            node->setPosition(placeholder->getPosition());
            node->setScale(placeholder->getScaleX(), placeholder->getScaleY());
            placeholder->setVisible(false);
        }
        _table->addChild(node);
        _targetNodes[i - 1] = node;
        _remainingCounts[i - 1] = target.count;
    }

    _movesLeft = level ? level->mMoveCount : 0;
    setNodeText(_movesLabel, decimal(_movesLeft));

    for (int i = 1; i <= kStarCount; ++i) {
        _starDone[i - 1] = _table->getChildByName("star_done" + std::to_string(i));
        if (_starDone[i - 1]) {
            // The filled star stays hidden until `showStarGainAnim` reveals it.
            _starDone[i - 1]->setVisible(false);
            _starDone[i - 1]->setLocalZOrder(kStarDoneZ);
        }
        _starUndone[i - 1] = _table->getChildByName("star_undone" + std::to_string(i));
        if (_starUndone[i - 1]) _starUndone[i - 1]->setLocalZOrder(kStarUndoneZ);
        _starScores[i - 1] = level ? level->mScores[i - 1] : 0;
    }

    // The empty stars sit on the gauge's arc at the angle of their share of the third threshold.
    const double radius = (gaugePlace ? gaugePlace->getContentSize().height * 0.5 : 0.0) - 10;
    const double top = _starScores[kStarCount - 1];
    for (int i = 0; i < kStarCount; ++i) {
        if (!_starUndone[i]) continue;
        // A third threshold of 0 would divide by zero; every star then sits at the right end, where
        // a star equal to the third one goes.
        const double angle = top != 0 ? 3.14 - _starScores[i] * 3.14 / top : 0.0;
        // A score of 0 lies at the left end (angle 3.14) and the third threshold at the right end
        // (angle 0). With a gauge 220 high the radius is 100; a first threshold of 1000 out of
        // 3000 gives the angle 2.09 and so a position near (-50, 67).
        _starUndone[i]->setPosition(static_cast<float>(radius * std::cos(angle)),
                                    static_cast<float>(radius * std::sin(angle) - 20));
    }
    return true;
}

// An index outside the level's targets is ignored. The bar's copy stops at 0 so the panel never
// shows a negative number; the level's own count is not clamped.
void TargetBar::notifyTargetStateChanged(int index) {
    if (index < 0 || index >= _targetCount) return;
    if (_level) _level->mRemaining[index].count -= 1;
    _remainingCounts[index] = std::max(_remainingCounts[index] - 1, 0);
    if (_targetNodes[index]) _targetNodes[index]->setCount(_remainingCounts[index]);
}

void TargetBar::notifyTargetIncreased(int index) {
    if (index < 0 || index >= _targetCount) return;
    if (_level) _level->mRemaining[index].count += 1;
    _remainingCounts[index] += 1;
    if (_targetNodes[index]) _targetNodes[index]->setCount(_remainingCounts[index]);
}

// Like the targets, the moves are counted down in the level and in the bar, and only the bar's
// number is held at 0.
void TargetBar::notifyMovesStateChanged() {
    if (_level) _level->mMovesLeft -= 1;
    _movesLeft = std::max(_movesLeft - 1, 0);
    setNodeText(_movesLabel, decimal(_movesLeft));
}

void TargetBar::addMoveCount() {
    if (_level) _level->mMovesLeft += 5;
    _movesLeft += 5;
    setNodeText(_movesLabel, decimal(_movesLeft));
}

void TargetBar::updateScore() {
    updateStars();
    showScore();
}

// A star is gained only when it is the next one due, so each is animated once. Raising
// `_starCount` inside the loop lets one large gain take several: with thresholds 1000, 2000 and
// 3000 a score of 2500 gains the first two in a single pass. The level's star count follows each
// step.
void TargetBar::updateStars() {
    for (int star = 0; star < kStarCount; ++star) {
        if (_starCount == star && _score >= _starScores[star]) {
            _starCount = star + 1;
            showStarGainAnim(star);
            if (_level) _level->mStar = _starCount;
        }
    }
}

void TargetBar::showScore() {
    const float top = static_cast<float>(_starScores[kStarCount - 1]);
    // With a third threshold of 0 every score has reached it: the gauge is full.
    const float percent = top != 0 ? std::min(static_cast<float>(_score), top) * 50 / top : 50.0f;
    // With a third threshold of 3000, a score of 1500 gives 25 percent, the middle of the half
    // circle; a score of 4000 is capped at 3000 and gives 50.
    if (_progress) _progress->setPercentage(percent);
    if (_scoreLabel) setNodeText(_scoreLabel, "Score " + decimal(_score));
}

// The filled star swells at its own place, then shrinks while it flies to the empty star, or stays
// where it is when the layout has no empty one.
void TargetBar::showStarGainAnim(int starIndex) {
    if (starIndex < 0 || starIndex >= kStarCount) return;
    engine::Node* star = _starDone[starIndex];
    if (!star) return;
    const engine::Vec2 to = _starUndone[starIndex] ? _starUndone[starIndex]->getPosition() : star->getPosition();
    star->setVisible(true);
    // The callback captures the table node and not the bar, as the star running the action is
    // itself a child of that table.
    engine::Node* table = _table;
    using namespace engine;
    // The effect starts after 0.2 + 0.7 + 0.5 = 1.4 seconds, when the star has landed, and removes
    // itself half a second later.
    star->runAction(Sequence::create(
        ScaleTo::create(0.2f, 5.0f), ScaleTo::create(0.7f, 3.0f),
        Spawn::create(MoveTo::create(0.5f, to), ScaleTo::create(0.5f, 1.0f)), CallFunc::create([table, to] {
            if (Node* effect = loadLayout("effect/efx_star_done_small.csb", LayoutPlay::Once)) {
                effect->setPosition(to);
                table->addChild(effect, kStarDoneZ + 1);
                effect->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create()));
            }
        })));
}

// There is one mascot at a time: the old one goes before the new one is made. The 2 second wait
// runs on the cheering mascot itself, so a second cheer replaces both the node and its wait, and
// the time starts afresh.
void TargetBar::showRaccoonAnimation(int kind) {
    if (_mascot) {
        _mascot->removeFromParent();
        _mascot = nullptr;
    }
    // A bar that `getInstance` made without `initWithLevel` has no table to hold a mascot.
    if (!_table) return;
    const auto type = kind == 0 ? AnimationSpriteType::RaccoonNormal : AnimationSpriteType::RaccoonSpecial;
    _mascot = SpawnManager::getInstance()->createAnimationSprite(type);
    if (!_mascot) return;
    _mascot->setScale(_mascotScale);
    _table->addChild(_mascot, _mascotZOrder);
    _mascot->setPosition(_mascotPosition);
    if (kind != 0) {
        using namespace engine;
        _mascot->runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { showRaccoonAnimation(0); })));
    }
}

void TargetBar::onEnterTransitionDidFinish() { engine::Layer::onEnterTransitionDidFinish(); }

int TargetBar::targetCount() const { return std::min(_targetCount, kMaxTargets); }

// The answer comes from the target's node; a bad index or an unused slot gives 0.
CandyAndTargetID TargetBar::targetIdAt(int index) const {
    const TargetNode* node = index >= 0 && index < kMaxTargets ? _targetNodes[index] : nullptr;
    return node ? node->_targetId : 0;
}

int TargetBar::shownCountAt(int index) const {
    const TargetNode* node = index >= 0 && index < kMaxTargets ? _targetNodes[index] : nullptr;
    return node ? node->_count : 0;
}

// When there is no node on the panel the result is false and `world` is left as it was. A position
// is relative to the parent, so the parent does the conversion.
bool TargetBar::targetIconInWorld(int index, engine::Vec2& world) const {
    const TargetNode* node = index >= 0 && index < kMaxTargets ? _targetNodes[index] : nullptr;
    if (!node || !node->getParent()) return false;
    world = node->getParent()->convertToWorldSpace(node->getPosition());
    return true;
}

engine::Vec2 TargetBar::movesLabelInWorld() const {
    if (!_movesLabel || !_movesLabel->getParent()) return engine::Vec2::ZERO;
    return _movesLabel->getParent()->convertToWorldSpace(_movesLabel->getPosition());
}
