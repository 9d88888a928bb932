// The board's turn cycle: the per-frame state machine, taps, the end-of-turn step, the game end
// and the first-target display.
#include "game/board/Board.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Touch.h"
#include "engine/ui/Focus.h"
#include "game/board/BoosterPanel.h"
#include "game/board/Level.h"
#include "game/board/TargetNode.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/GameState.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"
#include "game/pieces/TargetPanel.h"

#include <cstdio>
#include <cstring>

using engine::Vec2;

// The states and who moves the board between them (docs/turn.md): the update below (Exploding,
// Settling, Shuffling, Idle after a failed shuffle), a tap (Exploding), the end-of-turn step
// (TimeOut), the first-target display's end (Settling), the fall pass when the board is still
// (BoardFall.cpp: SurfaceChange, or Exploding for the next bonus piece), the settled-board changes
// (BoardSurface.cpp: Idle), the shuffle's animation (BoardHints.cpp: Settling after 1.4 s), the
// booster bar and the boosters (BoosterBar.cpp, BoardBoosters.cpp) and the bonus phase
// (BoardBonusTime.cpp).
void Board::setState(BoardState state) { _state = state; }

void Board::update(float dt) {
    if (!_level) return;  // not yet built with initWithLevel
    if (_hovering || !_hoverGroup.empty()) updateHover();  // the board changes under a still mouse
    // The boosters are usable exactly while the board waits for a tap; aiming one leaves them be.
    // Once the level has ended the board waits for nothing: a booster would be spent for nothing.
    if (_boosterBar) {
        if (_state == Idle && !GameState::_isEnded)
            _boosterBar->setEnabled(true);
        else if (_state != BoosterMode)
            _boosterBar->setEnabled(false);
    }
    _waveTime += dt;
    if (_waveTime >= 0.2f) {
        _waveTime = 0;
        updateWaveLayer();
    }
    if (_state == BonusTime || GameState::_isPaused || GameState::_isEnded) return;
    if (checkGameEnd()) return;

    if (_state == Idle && !canExplodeCandies()) {
        setState(Shuffling);
        if (canBeShaked()) {
            showPraise(TextType::Shuffle);
            shakeCandies();
            return;
        }
        _level->mFailed = true;
        setState(Idle);
        return;
    }

    for (CandyList* list : _explosionQueue) list->_delay -= dt;
    _explodeDelay -= dt;

    switch (_state) {
    case Exploding:
        explodeCandies();
        if (_explosionQueue.empty()) {
            if (!_level->isSuccess() && _turnScore > 999) showPraise(TextType::Praise);
            _turnScore = 0;
            if (_explodeDelay <= engine::kActionTimeEpsilon) setState(Settling);  // as a list's delay
        }
        break;
    case Settling:
        if (_bonusList.empty()) prepareTurn();
        setState(Exploding);
        dropCandies();
        break;
    case Idle:
        _idleTime += dt;
        if (_idleTime >= 3.0f) {
            _idleTime = 0;
            showHints();
        }
        break;
    case SurfaceChange:
        changeBoardSurface();
        break;
    default:
        break;
    }
}

bool Board::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (touch->getId() != engine::ui::Focus::kTouchId) hideCursor();  // the pointer's own tap
    if (GameState::_isPaused || GameState::_isEnded) return false;
    if (!_level) return true;
    handleTap(_candyLayer->convertToNodeSpace(touch->getLocation()));
    return true;
}

bool Board::handleTap(const Vec2& point) {
    if (GameState::_isPaused || GameState::_isEnded) return false;
    if (_level && _state == BoosterMode) return handleBoosterTap(point);
    if (!_level || _state != Idle) return false;

    _idleTime = 0;
    clearHints();
    _iceBrokenThisTurn = false;
    _explodeDelay = 0;
    _touchedCell = getTouchCell(point);
    if (!_touchedCell || !_touchedCell->_candy) return false;

    auto* list = new CandyList(kMaxRows * kMaxCols);
    if (!collectTapGroup(_touchedCell, list->_candies)) {
        delete list;
        return false;
    }
    // Only a tap that spends a move is a turn: its settling runs the end-of-turn step once.
    _turnPrepared = false;
    list->_byTouch = true;
    queueExplosion(list);
    if (_targetBar) _targetBar->notifyMovesStateChanged();
    setState(Exploding);
    return true;
}

bool Board::collectTapGroup(Cell* cell, List<CandySprite*>& group) {
    CandySprite* tapped = cell->_candy;
    group.add(tapped);
    if (!tapped->isExplodable() || cell->_isWired) return false;
    std::memset(CheckPath, 0, sizeof CheckPath);
    CheckPath[cell->_row][cell->_col] = 1;
    findSamePath(cell->_row, cell->_col, group);
    return canBeExplode(group);
}

void Board::prepareTurn() {
    if (_turnPrepared) return;
    if (!_firstTurnSkipped) {
        // The settling at level start is not a turn, however many passes it takes.
        _firstTurnSkipped = true;
        _turnPrepared = true;
        return;
    }
    _turnPrepared = true;

    bool ice = false;
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            Cell* cell = _cells[r][c];
            CandySprite* candy = cell->_candy;
            if (!candy || candy->_exploding) continue;
            candy->setPropagating(false);
            cell->setPropagating(false);
            TurnEnd turn;
            turn.cell = cell;
            turn.colorMask = _level->mColorMask;
            candy->onTurnEnd(turn);
            ice = ice || turn.iceStands;
            if (turn.timeRanOut) {
                _level->mFailed = true;
                setState(TimeOut);
            }
            if (turn.replaceWith != CandyID::None) addNewCandy(r, c, turn.replaceWith, 0);
        }
    if (ice && !_iceBrokenThisTurn) spreadIce();
}

bool Board::checkGameEnd() {
    if (_state != Idle) return false;
    const bool success = _level->isSuccess();
    const bool lost = (_level->mFailed || _level->mMovesLeft < 1) && _explodingCount < 1;
    if (!success && !lost) return false;
    if (success && !GameState::_isBonusTime) {
        // The first win: the moves left go off as specials before the level ends.
        GameState::_isBonusTime = true;
        if (_targetBar) _targetBar->showRaccoonAnimation(1);
        showPraise(TextType::BonusTime);
        startBonusTime();
        return false;
    }
    if (success) GameState::_isBonusTime = false;
    GameState::_isEnded = true;
    if (_boosterBar) _boosterBar->setEnabled(false);  // from the very frame the level ends
    return true;
}

void Board::onStart() { setState(Settling); }

void Board::showFirstTargetHint() {
    engine::RefPtr<engine::Node> display = loadLayout("dialog/LevelTargetDisplay.csb", LayoutPlay::Once);
    if (display) {
        _hintLayer->addChild(display.get());
        if (engine::Node* box = display->getChildByName("targetBox")) {
            const int n = std::min(std::max(_level->mTargetCount, 0), kMaxTargets);
            for (int i = 1; i <= kMaxTargets; ++i) {
                char name[16];
                std::snprintf(name, sizeof name, "Target%d", i);
                engine::Node* placeholder = box->getChildByName(name);
                if (i <= n) {
                    TargetNode* node = TargetNode::create();
                    node->_targetId = _level->mTargets[i - 1].target;
                    node->_count = _level->mTargets[i - 1].count;
                    node->_failed = false;
                    node->updateState();
                    const float y = placeholder ? placeholder->getPositionY() : 0;
                    node->setPosition(Vec2((-n / 2.0f + 0.5f + (i - 1)) * 80, y));
                    box->addChild(node);
                }
                if (placeholder) placeholder->setVisible(false);
            }
        }
    }

    // A black veil over the whole screen dims the board under the display (not the display, so
    // the targets read clearly); the target bar, drawn above the board, stays bright.
    engine::RefPtr<engine::Node> dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 130));
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    dim->setContentSize(window);
    dim->setIgnoreAnchorPointForPosition(false);
    dim->setAnchorPoint(Vec2(0.5f, 0.5f));
    dim->setScale(4);
    dim->setPosition(_hintLayer->convertToNodeSpace(Vec2(window.width / 2, window.height / 2)));
    _hintLayer->addChild(dim.get(), -1);

    runAction(engine::Sequence::create(
        engine::DelayTime::create(2.0f), engine::CallFunc::create([this, display, dim]() {
            if (display) display->removeFromParent();
            dim->removeFromParent();
            onStart();
        }),
        nullptr));
}

void Board::notifyCandyMoveStart(CandySprite* candy, Cell*) {
    if (!candy) return;
    candy->_moving = true;
    ++_movingCount;
}

void Board::notifyCandyMoveEnd(CandySprite* candy, Cell* cell) {
    if (!candy) return;
    --_movingCount;
    candy->_moving = false;
    if (!cell) return;
    cell->_candy = candy;
    cell->_candyId = candy->_type;
    candy->_cell = cell;
}

void Board::notifyExplodingCandyStart(CandySprite*) { ++_explodingCount; }

void Board::notifyExplodingCandyEnd(CandySprite*) { --_explodingCount; }
