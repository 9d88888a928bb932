// A piece's move along its column as engine actions: an eased move per step and a landing bounce.
#include "game/board/CandyPath.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/board/Board.h"

#include <cmath>

// Collects a move as packed steps in an array it owns, then turns each step into an eased vertical
// move, with one bounce after the last. `clear` resets only the count, so the array is reused
// between pieces.
CandyPath::CandyPath() { steps = new int[capacity](); }

CandyPath::~CandyPath() { delete[] steps; }

void CandyPath::addStep(int direction, int cells) {
    if (count > 0 && stepDirection(count - 1) == direction) {
        steps[count - 1] += cells;
        return;
    }
    if (count == capacity) {
        int* grown = new int[capacity + 8]();
        for (int i = 0; i < count; ++i) grown[i] = steps[i];
        delete[] steps;
        steps = grown;
        capacity += 8;
    }
    // Down by 3 cells is stored as 65539. The length has just the low 16 bits, so a merged step
    // must stay below 65536.
    steps[count++] = (direction << 16) | cells;
}

void CandyPath::makeAction(std::vector<engine::FiniteTimeAction*>& actions, const Board* board) const {
    const float cellH = board->_cellSize.height;
    for (int i = 0; i < count; ++i) {
        const int cells = stepCells(i);
        const float dy = cells * cellH * (stepDirection(i) == Down ? -1.0f : 1.0f);
        // Four cells take 0.30 s, only twice as long as one.
        auto* move = engine::MoveBy::create(0.15f * std::sqrt(static_cast<float>(cells)), engine::Vec2(0, dy));
        actions.push_back(engine::EaseOut::create(move, 0.5f));
    }
    actions.push_back(engine::JumpBy::create(0.05f, engine::Vec2::ZERO, -10.0f * _bounce, 1));
}
