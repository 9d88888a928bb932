// The keyboard's cursor on the board: a ring on one cell, moved by the arrows or the d-pad, whose
// group is lit as the mouse's is and which taps its cell with Enter or the pad's A.
#include "game/board/Board.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/Focus.h"
#include "game/pieces/Cell.h"

namespace {
// The cursor's ring sits above the lit shades, which are made later in the same layer.
constexpr int kCursorZOrder = 10;
}  // namespace

void Board::moveCursor(int dRow, int dColumn) {
    auto usable = [this](int row, int column) {
        const Cell* cell = getCell(row, column);
        return cell && !cell->_isHole;
    };
    if (!_cursorShown || !usable(_cursorRow, _cursorColumn)) {
        if (!usable(_cursorRow, _cursorColumn)) {
            // The usable cell nearest the middle of the grid.
            const float midRow = (_rows - 1) / 2.0f, midColumn = (_cols - 1) / 2.0f;
            float best = -1;
            for (int r = 0; r < _rows; ++r) {
                for (int c = 0; c < _cols; ++c) {
                    const float d = (r - midRow) * (r - midRow) + (c - midColumn) * (c - midColumn);
                    if (usable(r, c) && (best < 0 || d < best)) {
                        best = d;
                        _cursorRow = r;
                        _cursorColumn = c;
                    }
                }
            }
            if (best < 0) return;  // no grid to move on
        }
    } else {
        for (int r = _cursorRow + dRow, c = _cursorColumn + dColumn; getCell(r, c); r += dRow, c += dColumn) {
            if (!usable(r, c)) continue;
            _cursorRow = r;
            _cursorColumn = c;
            break;
        }
    }
    _cursorShown = true;

    const engine::Vec2 centre = getCellPos(static_cast<float>(_cursorRow), static_cast<float>(_cursorColumn));
    if (!_cursorRing) {
        _cursorRing = engine::Node::create();
        const float w = _cellSize.width, h = _cellSize.height, t = kCursorWidth;
        const engine::Rect bars[] = {{0, 0, w, t}, {0, h - t, w, t}, {0, t, t, h - 2 * t}, {w - t, t, t, h - 2 * t}};
        for (const engine::Rect& bar : bars) {
            auto* piece = engine::LayerColor::create(kCursorColor, bar.size.width, bar.size.height);
            piece->setPosition(bar.origin);
            _cursorRing->addChild(piece);
        }
        _markerLayer->addChild(_cursorRing, kCursorZOrder);
    }
    _cursorRing->setPosition(engine::Vec2(centre.x - _cellSize.width / 2, centre.y - _cellSize.height / 2));
    _cursorRing->setVisible(true);
    _hovering = true;
    _hoverPoint = centre;
    updateHover();
}

bool Board::tapCursor() {
    if (!_cursorShown) {
        moveCursor(0, 0);
        return false;
    }
    const engine::Vec2 centre = getCellPos(static_cast<float>(_cursorRow), static_cast<float>(_cursorColumn));
    engine::ui::Focus::tapAt(_candyLayer->convertToWorldSpace(centre));
    return true;
}

void Board::hideCursor() {
    if (!_cursorShown) return;
    _cursorShown = false;
    if (_cursorRing) _cursorRing->setVisible(false);
    _hovering = false;
    updateHover();
}
