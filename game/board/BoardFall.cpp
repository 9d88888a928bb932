// Falling above the water line, rising below it, refill from above and below, drop exits.
#include "game/board/Board.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Design.h"
#include "game/board/Level.h"
#include "game/common/CandyAndTargetID.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"
#include "game/pieces/SpawnManager.h"
#include "game/pieces/TimebombCandySprite.h"

#include <algorithm>
#include <vector>

using engine::Vec2;

namespace {

constexpr int kBlocked = -2;
constexpr int kHole = -1;
constexpr int kEmpty = 0;
constexpr int kPiece = 1;

bool isBusy(const CandySprite* candy) { return candy->_exploding || candy->_moving; }

}  // namespace

bool Board::startCandyMove(CandySprite* candy, Cell* target) {
    if (!candy || !candy->_path) return false;
    notifyCandyMoveStart(candy, target);
    std::vector<engine::FiniteTimeAction*> actions;
    candy->_path->makeAction(actions, this);
    actions.push_back(engine::CallFunc::create([this, candy, target]() {
        candy->_cell = target;
        notifyCandyMoveEnd(candy, target);
        candy->_moving = false;
    }));
    candy->runAction(engine::Sequence::createWithVector(actions));
    candy->_path = nullptr;
    return true;
}

bool Board::dropCandies() {
    // A piece still exploding or moving holds its cell until it is done: while any does, nothing
    // else starts, and the board tries again on its next settling pass.
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            const Cell* cell = _cells[r][c];
            if (!cell->_isHole && cell->_candy && isBusy(cell->_candy)) return true;
        }

    // The map of what may move where, over the largest grid so that places outside this board
    // read as blocked. Obstacles that changed state in the explosions (a block losing a layer, a
    // shell opening) change their identifier only on the piece: the cells catch up here, while
    // everything is still.
    for (int r = 0; r < kMaxRows; ++r)
        for (int c = 0; c < kMaxCols; ++c) {
            Cell* cell = r < _rows && c < _cols ? _cells[r][c] : nullptr;
            if (cell && cell->_candy) cell->_candyId = cell->_candy->_type;
            int value = kBlocked;
            if (cell && cell->_isHole) value = kHole;
            else if (cell && cell->_isWired) value = kBlocked;
            else if (cell && cell->_candy) value = cell->_candy->isMovable() ? kPiece : kBlocked;
            else if (cell) value = kEmpty;
            g_boardMap[r][c] = value;
        }
    // A column's pieces stay between its top and bottom cells: the rows beyond them are blocked.
    for (int c = 0; c < _cols; ++c) {
        const int count = _columnCellCount[c];
        if (count < 1) continue;
        const int top = _columnCells[count - 1][c]->_row;
        const int bottom = _columnCells[0][c]->_row;
        for (int r = 0; r < top; ++r) g_boardMap[r][c] = kBlocked;
        for (int r = bottom + 1; r < _rows; ++r) g_boardMap[r][c] = kBlocked;
    }

    // The rows above the water line fall and refill from the top; the rows under it rise and
    // refill from the bottom. A water height below the grid (a level without a wave) or above it
    // moves pieces as 0 or `_rows` rows of water do.
    const int waterLine = _rows - std::clamp(_waterHeight, 0, _rows);
    for (int c = 0; c < _cols; ++c) {
        const int count = _columnCellCount[c];
        if (count < 1) continue;
        if (waterLine > 0) fallColumn(c, waterLine);
        if (waterLine < _rows) riseColumn(c, waterLine);
    }

    // Drops are collected and the board settles only once the moves just started have ended.
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            const Cell* cell = _cells[r][c];
            if (!cell->_isHole && cell->_candy && cell->_candy->_moving) return true;
        }

    // A drop at rest on a drop exit is collected; its explosion brings the board back here.
    bool collected = false;
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            Cell* cell = _cells[r][c];
            CandySprite* candy = cell->_candy;
            if (cell->_isHole || cell->_isWired || !cell->_isDropExit || !candy || !isDrop(candy->_type))
                continue;
            candy->_animType = ExplosionAnimType::Collected;
            candy->explode(ExplosionReason::Special, 0);
            collected = true;
        }
    if (collected) return true;

    // Nothing moved and nothing was collected: the board has settled. A waiting bonus piece fires
    // next (its explosion brings the board back here); once none waits, the settled-board changes
    // take over.
    if (!_bonusList.empty()) {
        CandySprite* next = takeBonusCandy();
        if (!next) return false;
        queueExplosion(CandyList::newSingle(next, ExplosionReason::Special, 0));
        setState(Exploding);
        return false;
    }
    setState(SurfaceChange);
    return false;
}

int Board::newDropCandyId() const {
    const int id = _level->generateNewDropCandy();
    // A refill piece takes one cell: a dish source gives plain jewels instead.
    return isDish(id) ? _level->generateNewColor() : id;
}

CandySprite* Board::spawnRefillCandy(Cell* target, const Vec2& start, int direction, int cells, int bounce) {
    CandySprite* candy = _spawnManager->spawnCandySprite(newDropCandyId(), this);
    if (!candy) return nullptr;
    if (auto* bomb = dynamic_cast<TimebombCandySprite*>(candy)) bomb->setTime(30);
    _candyLayer->addChild(candy, _rows - target->_row - 1);
    candy->_board = this;
    candy->_cell = nullptr;
    candy->setPosition(start);
    const engine::Size content = candy->getContentSize();
    if (content.width > 0 && content.height > 0)
        candy->setScale(_cellSize.width / content.width, _cellSize.height / content.height);
    target->_candy = candy;
    target->_candyId = candy->_type;
    moveAlongColumn(candy, target, direction, cells, bounce);
    return candy;
}

void Board::moveAlongColumn(CandySprite* candy, Cell* target, int direction, int cells, int bounce) {
    _path.clear();
    _path.addStep(direction, cells);
    _path._bounce = bounce;
    candy->resetForMove();
    candy->_path = &_path;
    startCandyMove(candy, target);
}

// Moves one piece from (from, c) to (to, c) on the map and in the cells, and starts its move.
void Board::shiftPiece(int c, int from, int to, int direction, int bounce) {
    Cell* source = _cells[from][c];
    Cell* target = _cells[to][c];
    CandySprite* candy = source->_candy;
    target->_candy = candy;
    target->_candyId = source->_candyId;
    moveAlongColumn(candy, target, direction, direction == CandyPath::Down ? to - from : from - to, bounce);
    candy->setLocalZOrder(_rows - to - 1);
    g_boardMap[from][c] = kEmpty;
    g_boardMap[to][c] = kPiece;
    source->_candy = nullptr;
    source->_candyId = 0;
}

void Board::fallColumn(int c, int waterLine) {
    const int count = _columnCellCount[c];
    Cell* top = _columnCells[count - 1][c];
    const int f = top->_row;

    // How many new pieces enter from above: the empties of the top segment above the water.
    int k = 0;
    if (f < waterLine && g_boardMap[f][c] != kBlocked)
        for (int r = f; r < waterLine && g_boardMap[r][c] != kBlocked; ++r)
            if (g_boardMap[r][c] == kEmpty) ++k;

    // Every piece falls as far as its segment lets it, the lowest first.
    for (int l = waterLine - 1; l >= 0; --l) {
        if (g_boardMap[l][c] != kPiece) continue;
        int target = -1;
        for (int r = l + 1; r < waterLine && g_boardMap[r][c] != kBlocked; ++r)
            if (g_boardMap[r][c] == kEmpty) target = r;
        if (target >= 0) shiftPiece(c, l, target, CandyPath::Down, -1);
    }

    // New pieces stacked above the screen's top edge fill the top k cells, lowest first.
    const float cellH = _cellSize.height;
    const float topY = top->_position.y;
    const int above = static_cast<int>((engine::design::kCentreY - topY) / cellH);
    for (int i = 0; i < k; ++i) {
        Cell* target = _columnCells[count - k + i][c];
        const Vec2 start(top->_position.x, topY + (i + 1 + above) * cellH);
        spawnRefillCandy(target, start, CandyPath::Down, (i + 1) + (target->_row - f) + above, -1);
    }
}

void Board::riseColumn(int c, int waterLine) {
    Cell* bottom = _columnCells[0][c];
    const int v = bottom->_row;

    // How many new pieces enter from below: the empties of the bottom segment under the water.
    int b = 0;
    if (v >= waterLine && g_boardMap[v][c] != kBlocked)
        for (int r = v; r >= waterLine && g_boardMap[r][c] != kBlocked; --r)
            if (g_boardMap[r][c] == kEmpty) ++b;

    // Every piece rises as far as its segment lets it, the highest first.
    for (int m = waterLine; m < _rows; ++m) {
        if (g_boardMap[m][c] != kPiece) continue;
        int target = -1;
        for (int r = m - 1; r >= waterLine && g_boardMap[r][c] != kBlocked; --r)
            if (g_boardMap[r][c] == kEmpty) target = r;
        if (target >= 0) shiftPiece(c, m, target, CandyPath::Up, 1);
    }

    // New pieces stacked below the screen's bottom edge fill the bottom b cells, highest first.
    const float cellH = _cellSize.height;
    const float bottomY = bottom->_position.y;
    const int below = static_cast<int>((bottomY + engine::design::kCentreY) / cellH);
    for (int i = 0; i < b; ++i) {
        Cell* target = _columnCells[b - 1 - i][c];
        const Vec2 start(bottom->_position.x, bottomY - (i + 1 + below) * cellH);
        spawnRefillCandy(target, start, CandyPath::Up, (i + 1) + (v - target->_row) + below, 1);
    }
}
