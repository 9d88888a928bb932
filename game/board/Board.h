// The layer a level is played on: the grid, its layers, the turn cycle, groups, explosions, refill.
//
// One class split by concern, every file in game/board/: Board.cpp (grid, layers, covers, initial
// fill), BoardTurn.cpp (update, touch, turn end, game end), BoardGroups.cpp (group search, the tap
// and any-group tests), BoardAreas.cpp (what an explosion reaches), BoardFall.cpp (falling, rising,
// refill), BoardSurface.cpp (settled-board changes, ice, water), BoardHints.cpp (hints, shuffle),
// BoardExplode.cpp (explosion queue and scoring), BoardSpecials.cpp (special pieces made and fired),
// BoardCombinations.cpp (specials tapped together), BoardColorCubeSweep.cpp (the colour cube's sweep),
// BoardPraise.cpp (praise texts), BoardBoosters.cpp (the boosters used on the board),
// BoardBonusTime.cpp (the closing bonus phase), BoardHover.cpp (the group under the mouse) and
// BoardCursor.cpp (the cell the arrow keys and the gamepad's d-pad have reached). A
// cell's own reactions to explosions are the cell's (game/pieces/CellReactions.cpp).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "game/board/CandyPath.h"
#include "game/board/Level.h"
#include "game/common/BonusBoosterChoice.h"
#include "game/common/ConvertTo.h"
#include "game/common/List.h"
#include "game/common/TextType.h"
#include "game/pieces/CandyList.h"
#include "game/pieces/PieceBoard.h"

#include <functional>

namespace engine {
class Node;
class Touch;
class Event;
class LayerColor;
class EventListener;
}  // namespace engine

class BoosterPanel;
class CandySprite;
class Cell;
class Level;
class SpawnManager;
class TargetPanel;

/// The board's state numbers; fixed because several subsystems set them.
enum BoardState : int {
    Initial = 0,        ///< after construction, while the first-target display is shown
    Exploding = 2,      ///< queued explosions are processed each frame
    Settling = 3,       ///< the end-of-turn step and a fall/refill pass are started
    TimeOut = 6,        ///< for an instant when a time bomb runs out (the failure stays in the level)
    Shuffling = 7,      ///< the board is being shuffled
    Idle = 8,           ///< waiting for a tap
    SurfaceChange = 9,  ///< settled; the settled-board changes run
    BonusTime = 11,     ///< the closing bonus phase runs on its own timers
    BoosterMode = 12,   ///< a booster is selected; the next tap uses it
};

/// The name of a state ("Idle", ...), "Unknown" for any other number.
const char* boardStateName(int state);

/// Scratch table of the group search: 1 = visited by the current search. [row][column].
extern unsigned char CheckPath[10][9];
/// Scratch table of the fall pass: -2 blocked, -1 hole, 0 empty, 1 movable piece. [row][column].
extern int g_boardMap[10][9];

class Board : public engine::Layer, public PieceBoard {
public:
    static constexpr int kMaxRows = ::kMaxRows;  // the level's grid (Level.h)
    static constexpr int kMaxCols = kMaxColumns;

    Board();
    ~Board() override;
    bool init() override;
    ENGINE_CREATE_FUNC(Board)

    // ---- grid, layers, covers, initial fill ----

    /// Builds the grid, layers, tiles, covers and border for `level` (not owned; it must outlive
    /// the board), then fills it with the level's pieces and one piece for each bonus booster in
    /// `bonuses`. Called once per game.
    bool initWithLevel(Level* level, const BonusBoosterChoice& bonuses = {});
    void setBorders();
    /// The level's pieces, then the chosen bonus pieces (a rocket, a bomb, a colour cube, in that
    /// order) each on a random normal jewel; one that finds no normal jewel is left out of
    /// `_bonusBoostersPlaced`. Then the first-target display.
    void initFill();
    /// A random cell holding a normal jewel (1..36), or null.
    Cell* findNormalCandyPos();
    /// Centre of a cell in board coordinates; fractional rows and columns interpolate.
    engine::Vec2 getCellPos(float row, float column) const;
    /// The non-hole cell under a point in board coordinates, or null.
    Cell* getTouchCell(float x, float y) const;
    Cell* getTouchCell(const engine::Vec2& p) const { return getTouchCell(p.x, p.y); }
    /// The cell at (row, column) inside the played grid, or null outside it.
    Cell* getCell(int row, int column) const;
    /// Puts a new piece of kind `id` into the cell, replacing any piece there (no explosion, no
    /// score). `time` is a time bomb's countdown (0 = 30). Returns the piece, retained by the board
    /// while on it; null when the position is outside the grid or a dish would not fit.
    CandySprite* addNewCandy(int row, int column, int id, int time) override;
    /// Adds a piece node to the piece layer.
    void addChildCandy(CandySprite* candy);

    void onEnterTransitionDidFinish() override;

    // ---- turn cycle ----

    void update(float dt) override;
    /// The touch handler; false (touch not claimed) while the game is paused or ended.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    /// The taps of the turn cycle, in board coordinates (what a touch is converted into).
    bool handleTap(const engine::Vec2& boardPoint);
    /// The group a tap on `cell` (which holds a piece) would take, into `group` (the piece first);
    /// true when it may explode.
    bool collectTapGroup(Cell* cell, List<CandySprite*>& group);
    /// The mouse over `boardPoint` with no button down (desktop only); `covered`: a dialog lies
    /// between. While the board waits for a tap, the group under the mouse lights up, and a piece
    /// that cannot be tapped there is shaded.
    void onMouseHover(const engine::Vec2& boardPoint, bool covered);
    /// The pieces lit up under the mouse (empty without one), and whether they may be tapped.
    const List<CandySprite*>& getHoverGroup() const { return _hoverGroup; }
    bool isHoverGroupTappable() const { return _hoverTappable; }
    static constexpr engine::Color4B kHoverTappable{255, 255, 255, 70};
    static constexpr engine::Color4B kHoverUntappable{20, 10, 40, 110};
    /// The keyboard's cursor: the first call shows it (on the cell it had, else the middle of the
    /// grid), later ones move it by (dRow, dColumn) to the next cell of the grid that way (holes
    /// are skipped; at the edge it stays). The group under it is lit as under the mouse. The
    /// mouse moving or touching the board hides it.
    void moveCursor(int dRow, int dColumn);
    /// Taps the cursor's cell as the pointer would (a booster being aimed takes it); false while
    /// the cursor is hidden (the first call then only shows it).
    bool tapCursor();
    bool isCursorShown() const { return _cursorShown; }
    int getCursorRow() const { return _cursorRow; }
    int getCursorColumn() const { return _cursorColumn; }
    static constexpr engine::Color4B kCursorColor{255, 212, 40, 255};
    static constexpr float kCursorWidth = 5;
    void prepareTurn();
    bool checkGameEnd();
    /// The first-target display ended: start the first settling pass.
    void onStart();
    void showFirstTargetHint();
    void notifyCandyMoveStart(CandySprite* candy, Cell* cell);
    void notifyCandyMoveEnd(CandySprite* candy, Cell* cell);
    void notifyExplodingCandyStart(CandySprite* candy) override;
    void notifyExplodingCandyEnd(CandySprite* candy) override;

    // ---- groups and areas ----

    /// Extends `list` with the group reachable from (row, column). The caller puts the start piece
    /// into `list`, clears `CheckPath` and marks the start position.
    void findSamePath(int row, int column, List<CandySprite*>& list);
    bool canBeExplode(List<CandySprite*>& list);
    /// Two neighbouring pieces of these kinds belong to one group: the same colour among the
    /// coloured kinds, any two special pieces, or two identical diamonds.
    static bool piecesJoin(int a, int b);
    /// True when at least one cell starts a group that may explode.
    bool canExplodeCandies();
    float composeHorizontalExplosionList(int row, int column, bool includeOrigin,
                                         List<CandySprite*>* exclude, float baseDelay);
    float composeVerticalExplosionList(int row, int column, bool includeOrigin,
                                       List<CandySprite*>* exclude, float baseDelay);
    void composeFiveFiveCandiesExplodeList(int row, int column);
    /// Appends a list to the explosion queue; the queue owns it from now on.
    void queueExplosion(CandyList* list);

    // ---- explosions and scoring ----

    void explodeCandies();
    void explodeCandyList(CandyList& list);
    /// The per-piece step of a running list; true when the piece was alive.
    bool explodeCandyByFunction(CandySprite* candy, ExplosionReason reason, ConvertTo convertTo,
                                CandySprite* target, int points);
    void explodeCandy(CandySprite* candy, ExplosionReason reason, ConvertTo convertTo,
                      CandySprite* target);
    void showScoreLabel(int points, const engine::Vec2& position, int colourIndex);
    /// Places an effect node (scaled by `scale` x `_cellScale`) on the effect layer and removes
    /// it after `duration` seconds.
    void showEffect(engine::Node* node, const engine::Vec2& position, float duration, float scale,
                    bool flag = false, std::function<void()> done = nullptr) override;
    void showEffectDelay(engine::Node* node, const engine::Vec2& position, bool flag,
                         std::function<void()> done, float delay, float duration, float scale);
    void increaseWaveLayer(int count);

    // ---- falling, rising, refill ----

    /// One fall/refill pass; true while the board is busy, false once it has set the next state.
    bool dropCandies();

    // ---- settled board, hints, shuffle, bonus, praise ----

    void changeBoardSurface();
    void setWaveLayer();
    void updateWaveLayer();
    bool canBeShaked();
    void shakeCandies();
    void swapCandiesInternal(CandySprite* a, CandySprite* b);
    void showPraise(TextType type);

    // ---- boosters and the bonus phase ----

    /// Whether the booster chosen on the booster bar may be used on the piece in `_touchedCell`.
    bool canUseBooster();
    /// Uses the chosen booster on the piece in `_touchedCell`; true when it took effect.
    bool useBooster();
    /// The closing bonus phase: each move left turns a random plain jewel into a special, then
    /// every special on the board goes off, one per settling. Called once, on the first win.
    void startBonusTime();

    /// Called with the points of every points label the board shows (tools and tests watch it).
    void setScoreLabelObserver(std::function<void(int points)> observer) {
        _scoreLabelObserver = std::move(observer);
    }
    int getState() const { return _state; }
    /// Every change of `_state` goes through here (BoardTurn.cpp); docs/turn.md lists who calls it.
    void setState(BoardState state);
    /// True when nothing is exploding, moving or flying to the target bar.
    bool isStill() const { return _explodingCount < 1 && _movingCount < 1; }
    /// The board waits for the player: idle, or a booster chosen and waiting for its cell.
    bool waitsForPlayer() const { return _state == Idle || _state == BoosterMode; }

    // What the pieces ask of the board (PieceBoard).
    engine::Node* getEffectLayer() const override { return _effectLayer; }
    engine::Node* getReleaseKeeper() override { return this; }
    float getCellScale() const override { return _cellScale; }
    float getCellWidth() const override { return _cellSize.width; }
    void setIceBroken() override { _iceBrokenThisTurn = true; }
    TargetPanel* getTargetBar() const override { return _targetBar; }

    // ---- members (names shared with the pieces, the bars and the play scene) ----

    Level* _level = nullptr;
    int _rows = 0;
    int _cols = 0;
    SpawnManager* _spawnManager = nullptr;
    float _cellScale = 1;
    engine::Size _cellSize;
    engine::Vec2 _origin;
    engine::Vec2 _firstCellPos;
    Cell* _cells[kMaxRows][kMaxCols] = {};
    Cell* _columnCells[kMaxRows][kMaxCols] = {};
    int _columnCellCount[kMaxCols] = {};

    engine::Node* _rootNode = nullptr;
    engine::Layer* _tileLayer = nullptr;
    engine::Layer* _candyLayer = nullptr;
    engine::Layer* _bubbleLayer = nullptr;
    engine::Layer* _wireLayer = nullptr;
    engine::Layer* _markerLayer = nullptr;
    engine::Layer* _effectLayer = nullptr;
    engine::Layer* _bigEffectLayer = nullptr;
    engine::Layer* _waveLayer = nullptr;
    engine::Layer* _scoreLayer = nullptr;
    engine::Layer* _praiseLayer = nullptr;
    engine::Layer* _hintLayer = nullptr;
    engine::Node* _waveSprite = nullptr;

    BonusBoosterChoice _bonusBoosters;        ///< chosen for this start (initWithLevel)
    BonusBoosterChoice _bonusBoostersPlaced;  ///< those initFill placed: the stocks the scene lowers
    int _beakerTargetCount = -1;
    bool _beakerTargetDone = false;
    int _waterHeight = 0;

    int _state = Initial;
    List<CandyList*> _explosionQueue;
    float _explodeDelay = 0;
    float _idleTime = 0;
    float _waveTime = 0;
    int _turnScore = 0;
    int _movingCount = 0;
    int _explodingCount = 0;
    Cell* _touchedCell = nullptr;
    bool _turnPrepared = false;
    bool _firstTurnSkipped = false;
    bool _iceBrokenThisTurn = false;
    // Handed by the play scene; null on a board outside one, which then reports nothing.
    BoosterPanel* _boosterBar = nullptr;
    TargetPanel* _targetBar = nullptr;
    engine::Node* _lighteningLayer = nullptr;  ///< the scene's layer of full-screen effects
    List<CandySprite*> _bonusList;
    List<CandySprite*> _hintCandies;
    /// Where a hint search starts: a generator of the board's own, so that however long the
    /// player waits (and however many hints blink) the game's draws stay those of its taps.
    engine::Random _hintRandom;
    List<CandySprite*> _groupList;

private:
    void buildLayers();
    /// Puts a bubble or wire cover on a cell, on its own layer, at the end of the cell's covers.
    void addCover(Cell* cell, int id, engine::Layer* layer);
    /// True when the 2 by 2 square of a dish at (row, column) lies on non-hole cells of the grid.
    bool dishFits(int row, int column) const;
    float composeLineExplosionList(int row, int column, bool alongRow, bool includeOrigin,
                                   List<CandySprite*>* exclude, float baseDelay);
    void fallColumn(int column, int waterLine);
    void riseColumn(int column, int waterLine);
    void shiftPiece(int column, int fromRow, int toRow, int direction, int bounce);
    void moveAlongColumn(CandySprite* candy, Cell* target, int direction, int cells, int bounce);
    CandySprite* spawnRefillCandy(Cell* target, const engine::Vec2& start, int direction, int cells,
                                  int bounce);
    int newDropCandyId() const;
    /// The pieces a shuffle moves: movable pieces in their own cells, drops excepted, row-major.
    void collectShufflePieces(List<CandySprite*>& pieces) const;
    /// Starts the move in the piece's path toward `target`; false when it has no path.
    bool startCandyMove(CandySprite* candy, Cell* target);
    void removeCandyFromBoard(CandySprite* candy);

    std::function<void(int)> _scoreLabelObserver;
    engine::EventListener* _touchListener = nullptr;
    engine::EventListener* _hoverListener = nullptr;
    /// The mouse's last point over the board, while it is there: the highlight follows the board
    /// as it changes under a still mouse.
    bool _hovering = false;
    engine::Vec2 _hoverPoint;
    List<CandySprite*> _hoverGroup;
    bool _hoverTappable = false;
    engine::Node* _hoverMarks = nullptr;  // one shade per lit cell, made on the first hover
    void updateHover();
    bool _cursorShown = false;
    int _cursorRow = -1, _cursorColumn = -1;
    engine::Node* _cursorRing = nullptr;  // made when the cursor first shows
    void hideCursor();
    CandyPath _path;  // the path of the move being started; a piece refers to it only meanwhile

public:
    // ---- specials, turn-end changes, hints ----

    /// Turns `candy` into what `convertTo` makes (`target` is the tapped piece, into which the other
    /// pieces of a group fly); returns the new piece, or null when none is made.
    CandySprite* convertCandy(CandySprite* candy, ConvertTo convertTo, CandySprite* target, bool redraw,
                              bool noDelay);
    /// Runs a tapped group of specials as a combination; true when it has taken over the list.
    bool explodeSpecialCandyList(CandyList& list, int points);
    /// One finished diamond flies from the tapped one to every diamond target still open.
    void flyDiamondsToTargets(CandySprite* tapped);

    /// Flies the pieces of `list` after the first into `centre` and hits them there; the first one
    /// is hit too, with effect `animType`, unless that is `None`. Pieces flying in are taken out of
    /// the two exclude lists.
    void showMoveAndMergeEffect(ExplosionAnimType animType, CandyList& list, CandySprite* centre,
                                List<CandySprite*>* exclude1, List<CandySprite*>* exclude2);
    /// The colour cube's sweep over `targets` (owned from now on: queued, or deleted). Always true.
    bool explodeFiveCandy(CandyList& list, ExplosionReason reason, CandyList* targets, int points,
                          ConvertTo convertTo, bool wholeBoard);
    /// Area queries: append alive pieces (not dead, exploding or moving) and return how many.
    /// Positions outside the grid are skipped.
    int getAliveCandiesAtRow(int row, int col, List<CandySprite*>& list, bool includeSelf);
    int getAliveCandiesAtCol(int row, int col, List<CandySprite*>& list, bool includeSelf);
    /// The eight cells around (row, col); an alive bomb there is queued on its own instead.
    int getAliveCandiesAtCross(int row, int col, List<CandySprite*>& list);
    /// The 5 by 5 square centred on (row, col), centre included.
    int getAliveCandiesAtBigCross(int row, int col, List<CandySprite*>& list);
    /// Walks of the whole board, row by row; each piece is added once. They differ in what they
    /// pass over before asking the filter: `getAliveCandies` dead pieces (and asks by identifier),
    /// `getAliveCandies2` drops, `getAliveCandies3` dead and exploding pieces.
    int getAliveCandies(const std::function<bool(int)>& filterById, List<CandySprite*>& list);
    int getAliveCandies2(const std::function<bool(CandySprite*)>& filter, List<CandySprite*>& list);
    int getAliveCandies3(const std::function<bool(CandySprite*)>& filter, List<CandySprite*>& list);
    /// The one walk behind them: every piece that `take` accepts, once.
    int collectCandies(const std::function<bool(CandySprite*)>& take, List<CandySprite*>& list);
    /// What a colour cube of `color` strikes, and what a cube combination converts.
    static bool isCubeTarget(const CandySprite* candy, int color);
    static bool isCubeConversionTarget(const CandySprite* candy, int color);

    /// Shows a hint (a tappable group of plain jewels blinks), or repeats the current one.
    void showHints();
    /// Makes every hinted piece blink twice.
    void showHintAnimation();
    /// Stops the hint and shows its pieces fully again.
    void clearHints();
    /// A random cell where new ice may appear, or null.
    Cell* getFrozenMakableCell();
    /// Every ice target has one more to clear.
    void increaseFrozenCount();
    /// One jewel next to ice turns to ice (run at the end of a turn).
    void spreadIce();

    /// The bonus list holds a reference to each of its pieces. `setBonusList` replaces it;
    /// `takeBonusCandy` drops empty entries from the front and removes and returns the first piece,
    /// even one that has already gone off (kept alive long enough for its list to run), or null
    /// when none is left.
    void setBonusList(const List<CandySprite*>& candies);
    void clearBonusList();
    CandySprite* takeBonusCandy();
    /// Appends one piece to the bonus list (which keeps a reference to it).
    void addBonusCandy(CandySprite* candy);

private:
    /// A tap in booster mode: uses the chosen booster on the tapped cell and pays for it.
    bool handleBoosterTap(const engine::Vec2& boardPoint);
    /// The colour cube booster on the piece `p`, which is not a colour cube.
    void useColorCubeBooster(CandySprite* p);
    /// The colour cube booster on a colour cube: the whole board goes.
    void useColorCubeBoosterOnCube(CandySprite* p);
    CandySprite* aliveCandyAt(int row, int column) const;
    int getAliveCandiesAtLine(int row, int col, List<CandySprite*>& list, bool includeSelf, bool alongRow);
    void turnRocket(CandySprite* rocket);
    float waveY() const;
    bool placeJoiningPair(List<CandySprite*>& pieces);
};
