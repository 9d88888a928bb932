// The board's grid: cells and their links, coordinates, layers, tiles, covers, border, initial fill.
#include "game/board/Board.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Design.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Sprite.h"
#include "game/board/BorderCell.h"
#include "game/board/Level.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/Math.h"
#include "game/common/NodeHelpers.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"
#include "game/pieces/SpawnManager.h"
#include "game/pieces/TimebombCandySprite.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

// Turns a Level into a playable grid on screen and keeps cells and pieces in step. initWithLevel
// works out the geometry first, then builds the layers, links the cells, lays tiles and covers,
// and ends with initFill, which adds borders, pieces and bonus boosters. Pieces enter a cell
// through addNewCandy and leave through removeCandyFromBoard, which update the cell's _candy and
// _candyId together. Rows count downwards from the top while y grows upwards. Touch and mouse
// input is connected only once the entering transition has finished.
unsigned char CheckPath[10][9];
int g_boardMap[10][9];

namespace {

// Scale of the board by its number of rows and of columns (index = count, 0 unused).
const float kRowScale[11] = {3.5f, 3.5f, 3.4f, 3.4f, 3.0f, 2.35f, 1.75f, 1.55f, 1.45f, 1.25f, 1.15f};
const float kColScale[10] = {3.5f, 3.5f, 3.4f, 3.4f, 3.0f, 2.15f, 1.55f, 1.35f, 1.35f, 1.2f};

// Given to a time bomb when its cell specifies no time (0).
constexpr int kDefaultBombTime = 30;

}  // namespace

const char* boardStateName(int state) {
    switch (state) {
    case Initial: return "Initial";
    case Exploding: return "Exploding";
    case Settling: return "Settling";
    case TimeOut: return "TimeOut";
    case Shuffling: return "Shuffling";
    case Idle: return "Idle";
    case SurfaceChange: return "SurfaceChange";
    case BonusTime: return "BonusTime";
    case BoosterMode: return "BoosterMode";
    default: return "Unknown";
    }
}

Board::Board() : _explosionQueue(8), _bonusList(8), _hintCandies(8), _groupList(90) {}

Board::~Board() {
    for (CandyList* list : _explosionQueue) delete list;
    _explosionQueue.clear();
    clearBonusList();
    // The board holds one reference to every live piece standing on it (a dish stands in four
    // cells, a moving piece is already registered in its target) and to every cover.
    List<CandySprite*> pieces(kMaxRows * kMaxCols);
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            Cell* cell = _cells[r][c];
            // Covers are kept apart from _candy, so they are released in their own pass over each
            // cell; those already marked dead are skipped.
            for (CandySprite* cover : cell->_covers)
                if (!cover->_dead) cover->release();
            cell->_covers.clear();
            if (cell->_candy && !cell->_candy->_dead && !pieces.contains(cell->_candy)) pieces.add(cell->_candy);
            cell->_candy = nullptr;
        }
    // Released only after every cell has let go of its piece, so no cell still points at a piece
    // that is being destroyed.
    for (CandySprite* candy : pieces) candy->release();
}

bool Board::init() {
    if (!engine::Layer::init()) return false;
    _spawnManager = SpawnManager::getInstance();
    return true;
}

// Positions off the board give null, which the neighbour links and dishFits rely on. Holes are
// returned like other cells, so callers have to check _isHole themselves.
Cell* Board::getCell(int row, int column) const {
    if (row < 0 || row >= _rows || column < 0 || column >= _cols) return nullptr;
    return _cells[row][column];
}

// Takes fractions as well, for points between cells. Moving down a row lowers y, hence the minus
// sign.
Vec2 Board::getCellPos(float row, float column) const {
    return Vec2(_firstCellPos.x + column * _cellSize.width, _firstCellPos.y - row * _cellSize.height);
}

Cell* Board::getTouchCell(float x, float y) const {
    if (_rows < 1 || _cols < 1) return nullptr;
    // Reverses getCellPos. The added half moves the boundary from a cell's centre to its edge:
    // with cells 100 high and the first centre at y = 400, a touch at y = 320 gives 0.8 + 0.5 =
    // 1.3, which is row 1.
    const float rowF = (_firstCellPos.y - y) / _cellSize.height + 0.5f;
    const float colF = (x - _firstCellPos.x) / _cellSize.width + 0.5f;
    // Far-away (or NaN) points are outside; checking first keeps the conversion to int defined.
    if (!(rowF > -2 && rowF < kMaxRows + 2 && colF > -2 && colF < kMaxCols + 2)) return nullptr;
    Cell* cell = getCell(static_cast<int>(rowF), static_cast<int>(colF));
    return cell && !cell->_isHole ? cell : nullptr;
}

// Needs _rows, _cols, _cellSize and _firstCellPos to be set already, because the clipping region
// of the candy layer is computed from them.
void Board::buildLayers() {
    engine::Node* layout = loadLayout("effect/board_effect.csb", LayoutPlay::None);
    engine::Node* root = layout ? layout->getChildByName("root") : nullptr;
    if (root) {
        // removeFromParent may drop the last reference to the node; this one keeps it alive until
        // addChild has taken it over.
        engine::RefPtr<engine::Node> keep(root);  // out of the layout, into the board
        root->removeFromParent();
        addChild(root);
    } else {
        // Without the layout or its root child, an empty node takes its place, so the layers still
        // have a parent.
        root = engine::Node::create();
        addChild(root);
    }
    _rootNode = root;
    engine::Layer** layers[] = {&_tileLayer,   &_candyLayer,     &_bubbleLayer, &_wireLayer,
                                &_markerLayer, &_effectLayer,    &_bigEffectLayer, &_waveLayer,
                                &_scoreLayer,  &_praiseLayer,    &_hintLayer};
    // Runs parallel to the list above: entry i is the z order of layer i. A new layer needs an
    // entry in both lists and a higher loop bound.
    const int z[] = {3, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16};
    for (int i = 0; i < 11; ++i) {
        engine::Layer* layer = engine::Layer::create();
        layer->setContentSize(engine::Size::ZERO);
        *layers[i] = layer;
        // The comparison works because the member was assigned on the line before.
        if (layer == _candyLayer) {
            // New pieces enter from above the top row (and, under water, from below the bottom
            // one): they show only once inside the board's rows, never over its frame. Sideways
            // a cell's room is left, since pieces there only ever move within their columns.
            auto* rows = engine::ClippingRectangleNode::create();
            // The region starts 1.5 cells left of the first centre, one full cell beyond the
            // board's edge, and is two cells wider than the board: 5 columns give a width of 7
            // cells. Its height is exactly that of the rows.
            rows->setClippingRegion(engine::Rect(_firstCellPos.x - 1.5f * _cellSize.width,
                                                 _firstCellPos.y + _cellSize.height / 2 - _rows * _cellSize.height,
                                                 (_cols + 2) * _cellSize.width, _rows * _cellSize.height));
            _rootNode->addChild(rows, z[i]);
            rows->addChild(layer);
            continue;
        }
        _rootNode->addChild(layer, z[i]);
    }
}

namespace {

// Scales a node so that its content fills `size` exactly (nothing to scale without content).
void fillSize(engine::Node* node, const engine::Size& size) {
    // Width and height are scaled separately, so the proportions may change: content of 50 by 100
    // in a cell of 100 by 100 gets scales of 2 and 1. The node's earlier scale is replaced, not
    // multiplied.
    const engine::Size content = node->getContentSize();
    if (content.width > 0 && content.height > 0)
        node->setScale(size.width / content.width, size.height / content.height);
}

}  // namespace

// Needs init to have run, since the spawn manager is fetched there. Returns false only for a null
// level.
bool Board::initWithLevel(Level* level, const BonusBoosterChoice& bonuses) {
    if (!level) return false;
    _level = level;
    _bonusBoosters = bonuses;
    // The clamp keeps row and column indices inside the fixed-size cell arrays and the scale
    // tables, whatever size the level states.
    _rows = std::clamp(level->mHeight, 0, static_cast<int>(kMaxRows));
    _cols = std::clamp(level->mWidth, 0, static_cast<int>(kMaxCols));
    _waterHeight = level->mWaterHeight;

    // A count of -1 stands for a level without a beaker target, which then counts as done from the
    // start. If several targets name the beaker, the last one wins.
    _beakerTargetCount = -1;
    for (int i = 0; i < std::clamp(level->mTargetCount, 0, kMaxTargets); ++i)
        if (level->mTargets[i].target == CandyID::GoalBeaker) _beakerTargetCount = level->mTargets[i].count;
    _beakerTargetDone = _beakerTargetCount == -1;

    // The tighter dimension decides: 10 rows allow 1.15 and 9 columns allow 1.2, so the scale is
    // 1.15. An empty board uses index 1.
    _cellScale = std::min(kRowScale[std::max(_rows, 1)], kColScale[std::max(_cols, 1)]);
    _cellSize = engine::Size(kCellPoints * _cellScale, kCellPoints * _cellScale);
    _origin = Vec2::ZERO;
    // Centres the grid on the origin: three columns of width 100 have their centres at -100, 0 and
    // 100, hence half of (columns - 1).
    _firstCellPos = Vec2(_origin.x - (_cols - 1) * _cellSize.width * 0.5f,
                         _origin.y + (_rows - 1) * _cellSize.height * 0.5f);

    setPosition(Vec2(engine::design::kCentreX, engine::design::kCentreY + 50));  // a little above the centre
    buildLayers();

    // A water height outside 0 to _rows means that no wave is created.
    if (_waterHeight >= 0 && _waterHeight <= _rows) {
        _waveSprite = _spawnManager->createAnimationSprite(AnimationSpriteType::Wave);
        if (_waveSprite) {
            // The water's crests and body reach past the board on every side: cut them at the
            // edges of the cells, so the water stays inside the board's frame.
            auto* inside = engine::ClippingRectangleNode::create();
            const Vec2 topLeft = getCellPos(0, 0);
            inside->setClippingRegion(engine::Rect(topLeft.x - _cellSize.width / 2,
                                                   topLeft.y + _cellSize.height / 2 - _rows * _cellSize.height,
                                                   _cols * _cellSize.width, _rows * _cellSize.height));
            _waveLayer->addChild(inside);
            inside->addChild(_waveSprite);
            setWaveLayer();
        }
    }
    for (int r = 0; r < kMaxRows; ++r)
        for (int c = 0; c < kMaxCols; ++c) {
            // The cells stay in the level and the board only points at them. Changes made here
            // therefore write into the level, and the level has to outlive the board, whose
            // destructor still reads the cells.
            _cells[r][c] = &level->mCells[r][c];
            _columnCells[r][c] = nullptr;
        }
    for (int c = 0; c < kMaxCols; ++c) _columnCellCount[c] = 0;

    // Runs after all the pointers are set, because getCell reads them. Cells at the edge get null
    // links, and links to holes are kept.
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            Cell* cell = _cells[r][c];
            cell->_row = r;
            cell->_col = c;
            cell->_up = getCell(r - 1, c);
            cell->_down = getCell(r + 1, c);
            cell->_left = getCell(r, c - 1);
            cell->_right = getCell(r, c + 1);
        }

    // Numbers the usable cells of each column from the bottom up, leaving out holes. In a column
    // of 5 rows with a hole at row 3, row 4 gets index 0, row 2 gets index 1, and the count is 4.
    // Holes still receive a position.
    for (int c = 0; c < _cols; ++c) {
        int k = 0;
        for (int r = _rows - 1; r >= 0; --r) {
            Cell* cell = _cells[r][c];
            cell->_position = getCellPos(r, c);
            if (cell->_isHole) continue;
            cell->_columnIndex = k;
            cell->_columnNumber = c;
            _columnCells[k][c] = cell;
            ++k;
        }
        _columnCellCount[c] = k;
    }

    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            Cell* cell = _cells[r][c];
            if (cell->_isHole) continue;
            engine::Sprite* tile = engine::Sprite::createWithSpriteFrameName(
                (r + c) % 2 == 0 ? "images/plist/tile/map_cell_1.png" : "images/plist/tile/map_cell_2.png");
            if (tile) {
                tile->setPosition(cell->_position);
                tile->setOpacity(160);
                fillSize(tile, _cellSize);
                _tileLayer->addChild(tile);
            }
            if (cell->_isDropExit) {
                engine::Node* marker = _spawnManager->createAnimationSprite(AnimationSpriteType::DropBox);
                if (marker) {
                    // Index 0 is the lowest usable cell of the column, where the marker sits one
                    // cell below. At any other exit it is turned upside down and placed half a
                    // cell above the centre.
                    if (cell->_columnIndex == 0) {
                        marker->setPosition(cell->_position - Vec2(0, _cellSize.height));
                    } else {
                        marker->setRotation(180);
                        marker->setPosition(cell->_position + Vec2(0, _cellSize.height * 0.5f));
                    }
                    _markerLayer->addChild(marker);
                }
            }
            if (cell->_bubbleCount > 0) addCover(cell, CandyID::Bubble, _bubbleLayer);
            if (cell->_isWired) addCover(cell, CandyID::Wire, _wireLayer);
        }

    initFill();
    return true;
}

// The cover is listed in _covers and leaves the cell's _candy untouched, so a piece can stand
// under it. If nothing can be spawned, the cell stays uncovered.
void Board::addCover(Cell* cell, int id, engine::Layer* layer) {
    CandySprite* cover = _spawnManager->spawnCandySprite(id, this);
    if (!cover) return;
    cover->setPosition(cell->_position);
    fillSize(cover, _cellSize);
    layer->addChild(cover);
    cover->_cell = cell;
    cell->_covers.add(cover);
}

void Board::setBorders() {
    int holes[kMaxRows][kMaxCols] = {};
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) holes[r][c] = _cells[r][c]->_cellValue == 1 ? 1 : 0;
    // Everything beyond the grid counts as a hole, so the outer edge is framed in the same way as
    // the rim of an inner hole.
    auto hole = [&](int r, int c) {
        return r < 0 || r >= _rows || c < 0 || c >= _cols ? 1 : holes[r][c];
    };
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            if (holes[r][c]) continue;
            BorderCell* border = BorderCell::create();
            // The neighbours are passed clockwise, starting at the upper left.
            border->initWithBorderInfo(hole(r - 1, c - 1), hole(r - 1, c), hole(r - 1, c + 1),
                                       hole(r, c + 1), hole(r + 1, c + 1), hole(r + 1, c),
                                       hole(r + 1, c - 1), hole(r, c - 1), false, false, false);
            border->setPosition(getCellPos(r, c));
            border->setScale((_cellSize.width + 1) / 86, (_cellSize.height + 1) / 100);
            _tileLayer->addChild(border);
        }
}

// The given cell is the upper-left corner of the 2 by 2 square. Pieces standing there don't
// matter, only holes and the board's edge.
bool Board::dishFits(int row, int column) const {
    for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 2; ++dc) {
            Cell* cell = getCell(row + dr, column + dc);
            if (!cell || cell->_isHole) return false;
        }
    return true;
}

void Board::initFill() {
    bool filled[kMaxRows][kMaxCols] = {};
    setBorders();
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c) {
            // Cells are visited from the top left, so a dish is met at its upper-left corner
            // first. It marks its other three cells as filled, which keeps later steps from
            // putting pieces on top of it.
            if (filled[r][c]) continue;
            filled[r][c] = true;
            Cell* cell = _cells[r][c];
            if (cell->_isHole) continue;
            cell->setPropagating(false);
            int id = cell->_candyId;
            // An id of 0 leaves the choice to the level's colour generator.
            if (id == 0) id = _level->generateNewColor();
            if (id == CandyID::Dish) {
                if (dishFits(r, c)) {
                    for (int dr = 0; dr < 2; ++dr)
                        for (int dc = 0; dc < 2; ++dc) {
                            filled[r + dr][c + dc] = true;
                            _cells[r + dr][c + dc]->setPropagating(false);
                        }
                } else {
                    engine::log("level %d: the dish at row %d, column %d does not fit its 2 by 2 "
                                "square inside the board; a jewel stands there instead",
                                _level->mLevelNumber, r + 1, c + 1);
                    id = _level->generateNewColor();
                }
            }
            if (CandySprite* candy = addNewCandy(r, c, id, cell->_bombTime)) candy->_board = this;
        }

    // Boosters come after the fill because each one replaces a normal jewel already on the board.
    // Those that find no such jewel are skipped and stay unmarked in _bonusBoostersPlaced.
    _bonusBoostersPlaced = BonusBoosterChoice();
    const BonusBoosterType bonuses[3] = {BonusBoosterType::BonusRocket, BonusBoosterType::BonusBomb,
                                         BonusBoosterType::BonusColorCube};
    for (BonusBoosterType type : bonuses) {
        if (!_bonusBoosters.has(type)) continue;
        Cell* cell = findNormalCandyPos();
        if (!cell) continue;
        const int id = type == BonusBoosterType::BonusColorCube
                           ? bonusBoosterPiece(type, _level->generateNewColor())
                           : bonusBoosterPiece(type, 0);
        addNewCandy(cell->_row, cell->_col, id, 0);
        _bonusBoostersPlaced.set(type, true);
    }
    showFirstTargetHint();
}

Cell* Board::findNormalCandyPos() {
    const int total = _rows * _cols;
    if (total < 1) return nullptr;
    // Starts at a random cell and goes on row by row, wrapping from the last cell to the first. On
    // a 3 by 3 board a start at (2, 2) continues at (0, 0). With total steps each cell is tried
    // once, so null means there is no normal jewel at all.
    int r = Math::random(_rows);
    int c = Math::random(_cols);
    for (int i = 0; i < total; ++i) {
        Cell* cell = _cells[r][c];
        if (!cell->_isHole && cell->_candy && isNormalJewel(cell->_candy->_type)) return cell;
        if (++c >= _cols) {
            c = 0;
            if (++r >= _rows) r = 0;
        }
    }
    return nullptr;
}

void Board::removeCandyFromBoard(CandySprite* candy) {
    if (!candy) return;
    Cell* home = candy->_cell;
    // Looks at the 2 by 2 square from the piece's home cell, which is the upper-left one for a
    // dish. Comparing pointers means that a single piece clears its own cell and not its
    // neighbours, while a dish clears all four even when it was found through another cell.
    for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 2; ++dc) {
            Cell* cell = home ? getCell(home->_row + dr, home->_col + dc) : nullptr;
            if (cell && cell->_candy == candy) {
                cell->_candy = nullptr;
                cell->_candyId = 0;
            }
        }
    // A piece whose death is under way (a kettle leaving a piece in its own cell) finishes it and
    // releases itself; any other piece leaves the scene now.
    if (candy->_exploding || candy->_dead) return;
    candy->stopAllActions();
    candy->removeFromParent();
    candy->releaseLater(candy);
}

CandySprite* Board::addNewCandy(int row, int column, int id, int time) {
    Cell* cell = getCell(row, column);
    if (!cell || cell->_isHole) return nullptr;
    const bool dish = id == CandyID::Dish;
    if (dish && !dishFits(row, column)) return nullptr;

    // The checks above come first, so a refused position leaves the old pieces standing. From here
    // on they are gone, and a failed spawn leaves the cells empty. A dish clears four cells, any
    // other piece one.
    for (int dr = 0; dr < (dish ? 2 : 1); ++dr)
        for (int dc = 0; dc < (dish ? 2 : 1); ++dc)
            removeCandyFromBoard(_cells[row + dr][column + dc]->_candy);

    CandySprite* candy = _spawnManager->spawnCandySprite(id, this);
    if (!candy) return nullptr;
    // Upper rows are drawn over lower ones: with 9 rows, row 0 gets z order 8 and row 8 gets 0.
    _candyLayer->addChild(candy, _rows - row - 1);
    candy->_board = this;
    const float scale = _cellSize.width / kCellPoints;
    if (dish) {
        // The midpoint between two diagonal cells is the corner shared by all four, so the dish is
        // centred on its square.
        candy->setPosition((getCellPos(row, column) + getCellPos(row + 1, column + 1)) * 0.5f);
        candy->setScale(scale);
        for (int dr = 0; dr < 2; ++dr)
            for (int dc = 0; dc < 2; ++dc) {
                _cells[row + dr][column + dc]->_candy = candy;
                _cells[row + dr][column + dc]->_candyId = id;
            }
        candy->_cell = cell;
        return candy;
    }
    candy->setPosition(cell->_position);
    // Multiplies the scale the piece was spawned with, so any size set at creation is kept in
    // proportion to the cell.
    candy->setScale(candy->getScaleX() * scale, candy->getScaleY() * scale);
    candy->_cell = cell;
    cell->_candy = candy;
    cell->_candyId = id;
    if (auto* bomb = dynamic_cast<TimebombCandySprite*>(candy)) bomb->setTime(time != 0 ? time : kDefaultBombTime);
    return candy;
}

// Only adds the piece to the scene; no cell is told about it.
void Board::addChildCandy(CandySprite* candy) {
    if (candy) _candyLayer->addChild(candy);
}

void Board::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // This method runs again whenever the board re-enters a scene, so the checks keep each
    // listener from being registered twice.
    if (!_touchListener) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
            return onTouchBegan(touch, event);
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        _touchListener = listener;
    }
    if (!_hoverListener) {
        auto* listener = engine::EventListenerMouse::create();
        listener->onMouseMove = [this](engine::EventMouseMove* event) {
            // The position is converted to the candy layer's space, the one in which pieces and
            // cell positions are expressed.
            onMouseHover(_candyLayer->convertToNodeSpace(event->getLocation()), event->isCovered());
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        _hoverListener = listener;
    }
    scheduleUpdate();
}
