// Checking a level file: the raw element (keys, sizes, value kinds) first, then the level as the game
// builds it (pieces, dishes, drops, fans, time bombs, targets and what can ever satisfy them), then
// its opening board.
#include "tools/levels/LevelChecker.h"

#include "game/board/Board.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "game/pieces/CandySprite.h"
#include "game/pieces/Cell.h"
#include "game/pieces/PieceKinds.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <unistd.h>

std::string LevelProblem::line() const {
    std::string where = level > 0 ? "level " + std::to_string(level) : std::string("file");
    if (row >= 0) where += ", cell " + std::to_string(row) + "," + std::to_string(column);
    return where + (warning ? ": warning: " : ": ") + what;
}

LevelChecker::LevelChecker() : _catalogue(new LevelManager()) {}
LevelChecker::~LevelChecker() { delete _catalogue; }

const LevelManager& LevelChecker::catalogue() const { return *_catalogue; }

bool LevelChecker::load(const std::string& text, const std::string& source, std::string* error) {
    // The catalogue says why on stderr; the checker says it again in its own words for its caller.
    if (!_catalogue->loadFromText(text, source)) {
        if (error) *error = "\"" + source + "\" cannot be read as a level file (not JSON, or no \"levels\" array)";
        return false;
    }
    rapidjson::Document doc;
    // Parsed a second time for the length of the array as written, which check compares with
    // kMaxLevelCount. Indexing "levels" without a test relies on loadFromText having accepted the
    // text just before.
    doc.Parse(text.c_str(), text.size());
    _fileLevelCount = static_cast<int>(doc["levels"].Size());
    return true;
}

namespace {

using Problems = std::vector<LevelProblem>;

// What the refill may be set to: 0 (plain jewels only), 147 (time bombs), or a kind the kind table
// lets the refill bring in.
bool isRefillSource(int id) {
    if (id == 0 || id == CandyID::GoalTimeBomb) return true;
    const PieceKind* kind = findPieceKind(id);
    return kind && kind->piece && kind->refill;
}

// A target some piece can count toward (149 has an image but nothing counts toward it).
bool isKnownTarget(int id) {
    for (const PieceKind* kind = pieceKindsBegin(); kind != pieceKindsEnd(); ++kind)
        if (kind->piece)
            for (int piece = kind->first; piece <= kind->last; ++piece)
                if (candyMatchesTarget(piece, id)) return true;
    return false;
}

// Whether the game's own class of a kind lets its pieces move, asked once per identifier.
bool isMovableKind(int id) {
    static std::map<int, bool> known;
    auto it = known.find(id);
    if (it != known.end()) return it->second;
    CandySprite* piece = constructPiece(id);
    const bool movable = piece->isMovable();
    piece->release();
    return known[id] = movable;
}

int colourCount(int mask) { return static_cast<int>(std::bitset<kColorCount>(mask & kAllColorsMask).count()); }

// "red, yellow and blue" for a colour mask.
std::string colourNames(int mask) {
    std::vector<std::string> names;
    for (int color = 1; color <= kColorCount; ++color) {
        if (!isColorAllowed(mask, color)) continue;
        std::string name = szColorNames[color];
        if (!name.empty() && name.back() == '_') name.pop_back();
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        names.push_back(name);
    }
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

const char* kindName(int id) {
    const PieceKind* kind = findPieceKind(id);
    return kind ? kind->name : "piece";
}

int leavesOf(int fan) { return fan == CandyID::FanFive ? 5 : 4; }

// Jewels and diamonds explode in groups of two or more; a special piece may be tapped alone.
bool needsPartner(int id) { return isColoredForGrouping(id) || isDiamond(id); }

// The pieces a kettle may leave behind.
bool kettleCanMake(int target) {
    // Goes through candyMatchesTarget rather than comparing identifiers, so a target that covers
    // several pieces counts as soon as one listed piece falls under it.
    for (int i = 0; i < kChangeableCandyCount; ++i)
        if (candyMatchesTarget(changleableCandyID[i], target)) return true;
    return false;
}

class LevelCheck {
public:
    LevelCheck(int number, const rapidjson::Value& element, const Level& level, Problems& out)
        : _n(number), _raw(element), _level(level), _out(out) {}

    void run() {
        if (!_raw.IsObject()) {
            add("is not a JSON object");
            return;
        }
        checkKeys();
        checkSizes();
        if (_level.mHeight < 1 || _level.mWidth < 1) return;  // nothing else can be judged
        checkCells();
        checkCandies();
        findForeverPieces();
        checkRules();
        checkDrops();
        checkOpeningGroups();
        checkTimeBombs();
        checkTargets();
    }

private:
    void add(const std::string& what, int row = -1, int column = -1) { _out.push_back({_n, row, column, what}); }
    void warn(const std::string& what) { _out.push_back({_n, -1, -1, what, true}); }

    // Null when the key is absent. FindMember needs an object, which run has made sure of before
    // any check gets here.
    const rapidjson::Value* raw(const char* key) const {
        auto it = _raw.FindMember(key);
        return it == _raw.MemberEnd() ? nullptr : &it->value;
    }

    // IsInt is strict: 12.0 is refused as well as text, and so is a number too large for an int.
    void checkInt(const char* key) {
        const rapidjson::Value* v = raw(key);
        if (!v)
            add(std::string("\"") + key + "\" is missing (reads as 0)");
        else if (!v->IsInt())
            add(std::string("\"") + key + "\" is not a whole number (reads as 0)");
    }

    // Both grids are expected at full storage size whatever Height and Width say, so a 6 by 7
    // board still needs 10 rows of 9 values.
    void checkGrid(const char* key, int rows, int columns) {
        const rapidjson::Value* v = raw(key);
        if (!v || !v->IsArray()) {
            add(std::string("\"") + key + "\" is missing or not an array (every value reads as 0)");
            return;
        }
        if (static_cast<int>(v->Size()) != rows)
            add(std::string("\"") + key + "\" has " + std::to_string(v->Size()) + " rows, not " + std::to_string(rows));
        for (rapidjson::SizeType r = 0; r < v->Size() && static_cast<int>(r) < rows; ++r) {
            const rapidjson::Value& row = (*v)[r];
            // A row of the wrong shape gets one message and its values are skipped; rows beyond
            // the expected number are covered by the count message alone.
            if (!row.IsArray() || static_cast<int>(row.Size()) != columns) {
                add(std::string("\"") + key + "\" row " + std::to_string(r) + " is not an array of " +
                    std::to_string(columns) + " values");
                continue;
            }
            for (rapidjson::SizeType c = 0; c < row.Size(); ++c)
                if (!row[c].IsInt())
                    add(std::string("\"") + key + "\" value is not a whole number (reads as 0)", static_cast<int>(r),
                        static_cast<int>(c));
        }
    }

    void checkKeys() {
        static const std::set<std::string> known = {"Height", "Width",   "movecount", "color",
                                                    "cells",  "candies", "scores",    "targets",
                                                    "mLevelCandySource", "mWaterHeight"};
        // Names must match exactly: "height" is reported here as unknown, and checkInt then
        // reports "Height" as missing. A key the game learns to read has to be added to the set.
        for (auto it = _raw.MemberBegin(); it != _raw.MemberEnd(); ++it)
            if (!known.count(it->name.GetString()))
                add(std::string("unknown key \"") + it->name.GetString() + "\" (the game never reads it)");
        for (const char* key : {"Height", "Width", "movecount", "color", "mLevelCandySource", "mWaterHeight"})
            checkInt(key);
        checkGrid("cells", kMaxRows, kMaxColumns);
        checkGrid("candies", kMaxRows, kMaxColumns);
        const rapidjson::Value* scores = raw("scores");
        if (!scores || !scores->IsArray() || scores->Size() != kStarCount)
            add("\"scores\" is not an array of 3 thresholds");
        const rapidjson::Value* targets = raw("targets");
        if (!targets || !targets->IsArray() || targets->Size() != kMaxTargets) {
            add("\"targets\" is not an array of 4 targets");
        } else {
            for (rapidjson::SizeType i = 0; i < targets->Size(); ++i) {
                const rapidjson::Value& t = (*targets)[i];
                // The HasMember tests must stay ahead of the brackets, because RapidJSON does not
                // allow indexing a member that is absent.
                if (!t.IsObject() || !t.HasMember("target") || !t.HasMember("count") || !t["target"].IsInt() ||
                    !t["count"].IsInt())
                    add("target " + std::to_string(i + 1) + " is not {\"target\": id, \"count\": n} with whole numbers");
            }
        }
    }

    void checkSizes() {
        const rapidjson::Value* h = raw("Height");
        const rapidjson::Value* w = raw("Width");
        const int height = h && h->IsInt() ? h->GetInt() : 0;
        const int width = w && w->IsInt() ? w->GetInt() : 0;
        if (height < 1 || height > kMaxRows)
            add("\"Height\" " + std::to_string(height) + " is outside 1..10");
        if (width < 1 || width > kMaxColumns)
            add("\"Width\" " + std::to_string(width) + " is outside 1..9");
        if (_level.mMoveCount <= 0) add("\"movecount\" " + std::to_string(_level.mMoveCount) + ": no move to play");
        const int* s = _level.mScores;
        if (s[0] <= 0 || s[0] >= s[1] || s[1] >= s[2])
            add("star thresholds " + std::to_string(s[0]) + ", " + std::to_string(s[1]) + ", " + std::to_string(s[2]) +
                " do not rise from above 0");
        if (!maskAllowsAnyColor(_level.mColorMask))
            add("\"color\" " + std::to_string(_level.mColorMask) + " allows no colour");
        else if (_level.mColorMask & ~kAllColorsMask)
            add("\"color\" " + std::to_string(_level.mColorMask) + " has bits above 32 that mean nothing");
        // Winnable, but every jewel joins every jewel beside it: each tap clears all the jewels it
        // touches, and the board is one group again after every refill.
        if (colourCount(_level.mColorMask) == 1)
            warn("\"color\" " + std::to_string(_level.mColorMask) + " allows one colour only (" +
                 colourNames(_level.mColorMask) + "): every tap clears all the jewels joined to it, so the level plays itself");
    }

    int cellValue(int r, int c) const { return _level.mCells[r][c]._cellValue; }

    // Reads the number as written, because the built Cell holds it already split into piece, wire
    // and bubbles. Anything absent or malformed gives 0, so a fault checkGrid has reported does
    // not come up again in the cell checks.
    int rawCandy(int r, int c) const {
        const rapidjson::Value* v = raw("candies");
        if (!v || !v->IsArray() || r >= static_cast<int>(v->Size())) return 0;
        const rapidjson::Value& row = (*v)[static_cast<rapidjson::SizeType>(r)];
        if (!row.IsArray() || c >= static_cast<int>(row.Size()) || !row[static_cast<rapidjson::SizeType>(c)].IsInt())
            return 0;
        return row[static_cast<rapidjson::SizeType>(c)].GetInt();
    }

    // Ask this before hole for a position that may lie off the board: hole indexes the cells
    // without a test.
    bool inside(int r, int c) const { return r >= 0 && c >= 0 && r < _level.mHeight && c < _level.mWidth; }
    bool hole(int r, int c) const { return _level.mCells[r][c]._isHole; }

    void checkCells() {
        int cells = 0;
        // Walks the full storage, not just the board, to find values left behind outside it, for
        // instance after a level was made smaller.
        for (int r = 0; r < kMaxRows; ++r)
            for (int c = 0; c < kMaxColumns; ++c) {
                const int value = cellValue(r, c);
                if (!inside(r, c)) {
                    if (value != 0 || rawCandy(r, c) != 0)
                        add("outside the " + std::to_string(_level.mHeight) + " by " + std::to_string(_level.mWidth) +
                                " board but not 0 (never used; write 0)",
                            r, c);
                    continue;
                }
                if (value != 0 && value != 1 && value != 4)
                    add("cell value " + std::to_string(value) + " is not 0 (cell), 1 (hole) or 4 (drop exit)", r, c);
                if (!hole(r, c)) ++cells;
            }
        if (cells == 0) add("every cell of the board is a hole");
    }

    void checkCandies() {
        std::set<std::pair<int, int>>& dishCells = _dishCells;
        for (int r = 0; r < _level.mHeight; ++r)
            for (int c = 0; c < _level.mWidth; ++c) {
                const int value = rawCandy(r, c);
                if (value == 0) continue;
                if (hole(r, c) && !dishCells.count({r, c})) {
                    add("candy value " + std::to_string(value) + " on a hole (never placed)", r, c);
                    continue;
                }
                if (value < 0) {
                    add("candy value " + std::to_string(value) + " is negative", r, c);
                    continue;
                }
                const int id = value % 1000;
                const int bubbles = (value % 10000) / 3000;
                const int rest = value % 10000 - bubbles * 3000;
                const int wire = (value % 100000) / 10000;
                const int time = value / 100000;
                if (dishCells.count({r, c})) {
                    add("candy value " + std::to_string(value) + " under a dish (ignored; write 0)", r, c);
                    continue;
                }
                if (id != 0 && !isPieceId(id))
                    add("unknown piece " + std::to_string(id) +
                            (isGoalOnlyId(id) ? " (145..151 name targets, not pieces)" : ""),
                        r, c);
                if (rest >= 1000) add("candy value " + std::to_string(value) + " has thousands that mean nothing", r, c);
                if (wire > 1) add("candy value " + std::to_string(value) + ": the wire digit is not 0 or 1", r, c);
                if (time > 0 && !isTimeBomb(id))
                    add("candy value " + std::to_string(value) + " has a countdown but " + std::to_string(id) +
                            " is not a time bomb",
                        r, c);
                if (isDish(id)) {
                    if (id != CandyID::Dish) {
                        add("dish 136 is the broken state; place a dish as 135", r, c);
                        continue;
                    }
                    bool fits = inside(r + 1, c + 1);
                    for (int dr = 0; dr < 2 && fits; ++dr)
                        for (int dc = 0; dc < 2; ++dc)
                            if (hole(r + dr, c + dc) || dishCells.count({r + dr, c + dc})) fits = false;
                    if (!fits) {
                        add("dish square " + std::to_string(r) + "," + std::to_string(c) + " to " + std::to_string(r + 1) +
                                "," + std::to_string(c + 1) + " does not fit on cells of the board",
                            r, c);
                        continue;
                    }
                    _dishes.insert({r, c});
                    dishCells.insert({r, c + 1});
                    dishCells.insert({r + 1, c});
                    dishCells.insert({r + 1, c + 1});
                }
            }
    }

    // Pieces of the opening board as the game places them, by identifier (a dish once).
    std::map<int, int> openingPieces() const {
        std::map<int, int> pieces;
        for (int r = 0; r < _level.mHeight; ++r)
            for (int c = 0; c < _level.mWidth; ++c) {
                const int id = openingId(r, c);
                if (id > 0 && !_dishCells.count({r, c})) ++pieces[id];
            }
        return pieces;
    }

    // The search starts in belowRow itself, so a drop standing on an exit passes. With `anywhere`
    // the row is ignored and the whole column is searched.
    bool hasExit(int column, int belowRow, bool anywhere) const {
        for (int r = anywhere ? 0 : belowRow; r < _level.mHeight; ++r)
            if (!hole(r, column) && _level.mCells[r][column]._isDropExit) return true;
        return false;
    }

    bool anyExit() const {
        for (int c = 0; c < _level.mWidth; ++c)
            if (hasExit(c, 0, true)) return true;
        return false;
    }

    // ---- what the board can ever do ----------------------------------------------------------

    // The piece the board starts with in a cell, as the game places it: 0 for a random jewel of an
    // allowed colour (a dish that does not fit is one), the dish for each of its four cells, -1 for
    // a hole.
    int openingId(int r, int c) const {
        if (hole(r, c)) return -1;
        if (_dishCells.count({r, c})) return CandyID::Dish;
        const int id = _level.mCells[r][c]._candyId;
        if (id == CandyID::Dish && !_dishes.count({r, c})) return 0;
        return id;
    }

    // The opening piece when it is known before the level starts: a random jewel is known only
    // when the colour mask allows one colour. -1 for a hole or an unknown jewel.
    int knownOpeningId(int r, int c) const {
        const int id = openingId(r, c);
        if (id != 0) return id;
        if (colourCount(_level.mColorMask) != 1) return -1;
        int color = 1;
        while (!isColorAllowed(_level.mColorMask, color)) ++color;
        return color;
    }

    bool wired(int r, int c) const { return _level.mCells[r][c]._isWired; }

    // The colours whose tapped groups can ever go off beside a piece (only a tapped group's jewels
    // hit their neighbours, and only those of a grouping colour light a fan's leaf): the colour
    // mask's (the refill and the random jewels), one the refill source brings by itself, one two
    // pieces of the opening board share (they can meet in a group), and all six where a kettle can
    // come, since it may leave a beaker of any colour.
    int groupColours() const {
        int colours = maskAllowsAnyColor(_level.mColorMask) ? _level.mColorMask & kAllColorsMask : kAllColorsMask;
        const int source = _level.mLevelCandySource;
        if (isNormalJewel(source)) colours |= colorBit(source % 10);
        if (isKettle(source)) colours = kAllColorsMask;
        int pieces[kColorCount + 1] = {};
        for (const auto& [id, count] : openingPieces()) {
            if (isKettle(id)) colours = kAllColorsMask;
            if (isColoredForGrouping(id)) pieces[id % 10] += count;
        }
        for (int color = 1; color <= kColorCount; ++color)
            if (pieces[color] >= 2) colours |= colorBit(color);
        return colours;
    }

    // Why a piece never leaves its cell, or Leaves.
    enum class Stay { Leaves, Purse, FanColours, FanAlone };

    // The pieces that never die and never move: a purse gives off coins but stays; a fan dies only
    // when tapped groups of as many colours as it has leaves go off beside it, so not when fewer
    // colours can come, nor when every side of it is a hole, the edge or another piece that stays.
    void findForeverPieces() {
        const int colours = colourCount(groupColours());
        for (int r = 0; r < _level.mHeight; ++r)
            for (int c = 0; c < _level.mWidth; ++c) {
                const int id = openingId(r, c);
                if (id == CandyID::Purse) _stay[r][c] = Stay::Purse;
                if ((id == CandyID::FanFour || id == CandyID::FanFive) && leavesOf(id) > colours)
                    _stay[r][c] = Stay::FanColours;
            }
        for (bool changed = true; changed;) {
            changed = false;
            for (int r = 0; r < _level.mHeight; ++r)
                for (int c = 0; c < _level.mWidth; ++c) {
                    const int id = openingId(r, c);
                    if ((id != CandyID::FanFour && id != CandyID::FanFive) || _stay[r][c] != Stay::Leaves) continue;
                    bool reached = false;
                    for (const auto& [dr, dc] : kSides)
                        reached = reached || (inside(r + dr, c + dc) && !hole(r + dr, c + dc) && !stays(r + dr, c + dc));
                    if (!reached) {
                        _stay[r][c] = Stay::FanAlone;
                        changed = true;
                    }
                }
        }
    }

    bool stays(int r, int c) const { return _stay[r][c] != Stay::Leaves; }

    // The refill source is a piece that would stay where it lands.
    bool sourceStays() const {
        const int source = _level.mLevelCandySource;
        if (source == CandyID::Purse) return true;
        return (source == CandyID::FanFour || source == CandyID::FanFive) && leavesOf(source) > colourCount(groupColours());
    }

    // Beakers raise the water; a kettle may leave one.
    bool waterCanRise() const {
        const int source = _level.mLevelCandySource;
        return openingHas(isBeaker) || openingHas(isKettle) || isBeaker(source) || isKettle(source);
    }

    // The first row under water: the rows above it fall, the rows from it down rise. Water
    // outside 0..Height moves pieces as none or a whole board of it does.
    int waterLine() const { return _level.mHeight - std::clamp(_level.mWaterHeight, 0, _level.mHeight); }

    // The largest area of board cells joined through their sides, leaving out the pieces that
    // never leave (a group grows only through its sides); `first` gets its first cell.
    int largestArea(std::pair<int, int>* first) const {
        bool seen[kMaxRows][kMaxColumns] = {};
        int best = 0;
        for (int r = 0; r < _level.mHeight; ++r)
            for (int c = 0; c < _level.mWidth; ++c) {
                if (seen[r][c] || hole(r, c) || stays(r, c)) continue;
                std::vector<std::pair<int, int>> todo = {{r, c}};
                seen[r][c] = true;
                int size = 0;
                while (!todo.empty()) {
                    const auto [y, x] = todo.back();
                    todo.pop_back();
                    ++size;
                    for (const auto& [dr, dc] : kSides) {
                        const int ny = y + dr, nx = x + dc;
                        if (!inside(ny, nx) || seen[ny][nx] || hole(ny, nx) || stays(ny, nx)) continue;
                        seen[ny][nx] = true;
                        todo.push_back({ny, nx});
                    }
                }
                if (size > best) {
                    best = size;
                    *first = {r, c};
                }
            }
        return best;
    }

    // Whether the opening pieces (as far as they are known) give a group to tap, as the board
    // asks before it shuffles: a special piece, or two joining pieces side by side, out of cages.
    bool knownGroupAtStart() const {
        for (int r = 0; r < _level.mHeight; ++r)
            for (int c = 0; c < _level.mWidth; ++c) {
                const int id = knownOpeningId(r, c);
                if (id < 0 || wired(r, c)) continue;
                if (isSpecialPiece(id)) return true;
                if (!needsPartner(id)) continue;
                for (const auto& [dr, dc] : kSides) {
                    const int nr = r + dr, nc = c + dc;
                    if (!inside(nr, nc) || wired(nr, nc)) continue;
                    const int other = knownOpeningId(nr, nc);
                    if (other >= 0 && Board::piecesJoin(id, other)) return true;
                }
            }
        return false;
    }

    bool openingHas(bool (*kind)(CandyAndTargetID)) const {
        for (const auto& [id, n] : openingPieces())
            if (kind(id)) return true;
        return false;
    }

    void checkRules() {
        const int source = _level.mLevelCandySource;
        const std::string sourceName = "\"mLevelCandySource\" " + std::to_string(source);
        if (source == CandyID::Purse)
            add(sourceName + ": a purse never dies or moves, so every one the refill brings stays where it lands "
                             "until purses fill the board");
        else if (sourceStays())
            add(sourceName + ": a " + kindName(source) + " needs " + std::to_string(leavesOf(source)) +
                " colours to die but only " + colourNames(groupColours()) +
                " can come, so every one the refill brings stays where it lands");
        else if (!isRefillSource(source))
            add(sourceName + " is not a piece the refill can make");
        if (isDrop(source))
            for (int c = 0; c < _level.mWidth; ++c) {
                bool cells = false;
                for (int r = 0; r < _level.mHeight; ++r) cells = cells || !hole(r, c);
                if (cells && !hasExit(c, 0, true))
                    add("the refill makes drops but column " + std::to_string(c) + " has no drop exit for them");
            }
    }

    // A drop moves only along its column: above the water it falls, under it it rises, and it is
    // collected when it comes to rest on a drop exit. With no beaker to raise it the water line
    // stays where the level sets it, so a drop reaches only the exits between it and the bottom
    // (or the water line), or between it and the top (or the water line) under water.
    void checkDrops() {
        const bool rises = waterCanRise();
        const int line = waterLine();
        for (int r = 0; r < _level.mHeight; ++r)
            for (int c = 0; c < _level.mWidth; ++c) {
                if (!isDrop(openingId(r, c))) continue;
                if (!hasExit(c, 0, true)) {
                    add(line == _level.mHeight && !rises ? "a drop with no drop exit below it in its column"
                                                         : "a drop with no drop exit in its column",
                        r, c);
                    continue;
                }
                if (rises) continue;  // it may fall now and rise later
                const bool under = r >= line;
                const int step = under ? -1 : 1;
                const int last = under ? line : line - 1;
                int blocker = -1;
                bool reached = false, exitInReach = false;
                for (int y = r; under ? y >= last : y <= last; y += step) {
                    if (hole(y, c)) continue;
                    if (y != r && stays(y, c)) {
                        if (blocker < 0) blocker = y;
                        continue;
                    }
                    if (_level.mCells[y][c]._isDropExit) {
                        exitInReach = true;
                        if (blocker < 0) reached = true;
                    }
                }
                if (reached) continue;
                if (exitInReach) {
                    add(std::string("the only way ") + (under ? "up" : "down") + " from this drop to a drop exit passes the " +
                            kindName(openingId(blocker, c)) + " at cell " + std::to_string(blocker) + "," +
                            std::to_string(c) + ", which never dies or moves",
                        r, c);
                } else if (line == 0) {
                    add("the board is under water, so this drop only rises, but every drop exit of its column is below it",
                        r, c);
                } else if (line == _level.mHeight) {
                    add("a drop with no drop exit below it in its column", r, c);
                } else if (under) {
                    add("this drop is under water and only rises, to row " + std::to_string(line) +
                            " at most (no beaker can raise the water), but no drop exit of its column is on its way",
                        r, c);
                } else {
                    add("this drop falls to row " + std::to_string(line - 1) +
                            " at most (the water starts below it and no beaker can raise it), but no drop exit of its "
                            "column is on its way",
                        r, c);
                }
            }
    }

    // The opening board must hold a group, or one a shuffle can make. Shuffling moves the pieces
    // that group, so with fewer than two of them (and no special piece) there is nothing any
    // shuffle can find. A board whose every piece is placed by hand is known before the level
    // starts: with no group to tap and none a shuffle can make (two joining pieces that can move,
    // and two neighbouring cells out of cages for them), the board's first look at it ends the
    // level.
    void checkOpeningGroups() {
        int groupable = 0, specials = 0;
        for (int r = 0; r < _level.mHeight; ++r)
            for (int c = 0; c < _level.mWidth; ++c) {
                const Cell& cell = _level.mCells[r][c];
                if (cell._isHole || cell._isWired) continue;
                if (cell._candyId == 0 || isColoredForGrouping(cell._candyId)) ++groupable;
                if (isSpecialPiece(cell._candyId)) ++specials;
            }
        if (groupable < 2 && specials == 0) {
            add("the opening board has fewer than two pieces that can form a group");
            return;
        }
        std::vector<std::pair<int, int>> movable;
        for (int r = 0; r < _level.mHeight; ++r)
            for (int c = 0; c < _level.mWidth; ++c) {
                const int id = knownOpeningId(r, c);
                if (id < 0 && !hole(r, c)) return;  // a random jewel: only starting the level tells
                if (id < 0 || isDish(id) || isDrop(id) || !isMovableKind(id)) continue;
                movable.push_back({r, c});
            }
        if (knownGroupAtStart()) return;
        bool joinable = false, adjacent = false;
        for (size_t i = 0; i < movable.size(); ++i)
            for (size_t j = i + 1; j < movable.size(); ++j) {
                const auto [ar, ac] = movable[i];
                const auto [br, bc] = movable[j];
                joinable = joinable || Board::piecesJoin(knownOpeningId(ar, ac), knownOpeningId(br, bc));
                adjacent = adjacent || (std::abs(ar - br) + std::abs(ac - bc) == 1 && !wired(ar, ac) && !wired(br, bc));
            }
        if (!(joinable && adjacent))
            add("the hand-placed opening board has no group to tap and no shuffle can make one: the level is lost "
                "before the first tap");
    }

    // A time bomb set to 1 goes off at the end of the first turn, so the first tap must clear it:
    // in a cage (which shields it from every explosion, and refuses the hammer) nothing can; out of
    // one, only a group it belongs to, a special piece or a booster can. Where the opening board may
    // have no group at all, the board shuffles first and may bring it a partner, so that case is
    // left alone.
    void checkTimeBombs() {
        bool special = false;
        for (const auto& [id, count] : openingPieces()) special = special || isSpecialPiece(id);
        const int mask = _level.mColorMask;
        for (int r = 0; r < _level.mHeight; ++r)
            for (int c = 0; c < _level.mWidth; ++c) {
                const int id = openingId(r, c);
                if (!isTimeBomb(id) || _level.mCells[r][c]._bombTime != 1) continue;
                if (wired(r, c)) {
                    add("this caged time bomb goes off at the end of the first turn (countdown 1): the cage keeps it out "
                        "of every group and shields it from every special piece",
                        r, c);
                    continue;
                }
                if (special || !knownGroupAtStart()) continue;
                bool partner = false;
                for (const auto& [dr, dc] : kSides) {
                    const int nr = r + dr, nc = c + dc;
                    if (!inside(nr, nc) || hole(nr, nc) || wired(nr, nc)) continue;
                    const int other = openingId(nr, nc);
                    partner = partner || Board::piecesJoin(id, other) || (other == 0 && isColorAllowed(mask, id % 10));
                }
                if (!partner)
                    add("this time bomb goes off at the end of the first turn (countdown 1), but no first tap can reach "
                        "it: no piece beside it can be of its colour and no special piece stands on the board (only a "
                        "booster can clear it)",
                        r, c);
            }
    }

    // How many pieces matching `target` the level can ever give; -1 for as many as it takes.
    int supply(int target) const {
        const int source = _level.mLevelCandySource;
        const int mask = maskAllowsAnyColor(_level.mColorMask) ? _level.mColorMask : kAllColorsMask;
        const std::map<int, int> pieces = openingPieces();
        auto refillMakes = [&](int t) {
            if (isNormalJewel(t)) return isColorAllowed(mask, t % 10) || (isNormalJewel(source) && source % 10 == t % 10);
            if (source == 0 || sourceStays()) return false;
            for (int color = 1; color <= kColorCount; ++color) {
                if (!isColorAllowed(mask, color)) continue;
                int made = source;
                if (isBeaker(source)) made = CandyID::BeakerBase + color;
                else if (isTimeBomb(source) || source == CandyID::GoalTimeBomb) made = CandyID::TimeBombBase + color;
                else if (isChameleon(source)) made = CandyID::ChameleonBase + color;
                else if (isDiamond(source)) made = CandyID::Diamond2;
                if (candyMatchesTarget(made, t) || (isDiamond(made) && isDiamond(t))) return true;
            }
            return false;
        };
        if (refillMakes(target)) return -1;
        // Special pieces come from large groups, which any area of joined cells that large can make.
        const int groupSize = specialGroupSize(target);
        std::pair<int, int> area;
        if (groupSize > 0 && largestArea(&area) >= groupSize &&
            (!isColorCube(target) || isColorAllowed(mask, target % 10)))
            return -1;
        // A fan that never dies counts toward nothing.
        if (target == CandyID::FanFour || target == CandyID::FanFive) {
            int n = 0;
            for (int r = 0; r < _level.mHeight; ++r)
                for (int c = 0; c < _level.mWidth; ++c) n += openingId(r, c) == target && !stays(r, c) ? 1 : 0;
            return n;
        }
        if (isChameleon(target)) {  // chameleons take any allowed colour
            if (!isColorAllowed(mask, target % 10)) return 0;
            int n = 0;
            for (const auto& [id, count] : pieces) n += isChameleon(id) ? count : 0;
            return n;
        }
        // Ice that spreads adds to its own target, so only the ice of the opening board can close it.
        int n = 0;
        for (const auto& [id, count] : pieces) {
            if (id == CandyID::Purse && (target == CandyID::Purse || target == CandyID::Purse1)) return -1;
            if (isDish(id) && isDish(target)) n += 10 * count;  // a plate a hit; the dish itself counts for none
            else if (candyMatchesTarget(id, target) || (isDiamond(id) && isDiamond(target))) n += count;
            if (isKettle(id) && kettleCanMake(target)) n += count;
        }
        if (target == CandyID::Bubble || target == CandyID::Wire)
            for (int r = 0; r < _level.mHeight; ++r)
                for (int c = 0; c < _level.mWidth; ++c) {
                    const Cell& cell = _level.mCells[r][c];
                    if (cell._isHole) continue;
                    if (target == CandyID::Bubble && cell._bubbleCount > 0) ++n;
                    if (target == CandyID::Wire && cell._isWired) ++n;
                }
        if (isKettle(source) && kettleCanMake(target)) return -1;
        return n;
    }

    // How many joined jewels make a special piece that counts toward `target`; 0 for other targets.
    static int specialGroupSize(int target) {
        if (isRocket(target) || target == CandyID::GoalRocket) return 5;
        if (target == CandyID::Bomb) return 7;
        if (isColorCube(target) || target == CandyID::GoalColorCube) return 9;
        return 0;
    }

    // A special-piece target the board cannot make, with the area (or colour) that stops it.
    bool explainSpecial(const std::string& name, int target, int n) {
        const int size = specialGroupSize(target);
        if (size == 0) return false;
        const std::string held = n > 0 ? "; the board holds only " + std::to_string(n) : "";
        if (isColorCube(target) && !isColorAllowed(_level.mColorMask, target % 10)) {
            add(name + ": a colour cube comes from 9 joined jewels of its colour, and the colour mask allows no " +
                colourNames(colorBit(target % 10)) + held);
            return true;
        }
        std::pair<int, int> first{-1, -1};
        const int area = largestArea(&first);
        const char* special = size == 5 ? "rocket" : size == 7 ? "bomb" : "colour cube";
        add(name + ": a " + special + " comes from a group of " + std::to_string(size) +
                " or more, but the largest area of joined cells" +
                (area > 0 ? ", from this cell, has only " + std::to_string(area) : " has none") + held,
            first.first, first.second);
        return true;
    }

    // A fan target short of fans that can die: each fan that never can, with why.
    bool explainFans(const std::string& name, int target) {
        if (target != CandyID::FanFour && target != CandyID::FanFive) return false;
        bool told = false;
        for (int r = 0; r < _level.mHeight; ++r)
            for (int c = 0; c < _level.mWidth; ++c) {
                if (openingId(r, c) != target) continue;
                const std::string fan = std::string(kindName(target));
                if (_stay[r][c] == Stay::FanColours) {
                    add(name + ": this " + fan + " dies only when groups of " + std::to_string(leavesOf(target)) +
                            " colours go off beside it, but only " + colourNames(groupColours()) + " can ever come",
                        r, c);
                    told = true;
                } else if (_stay[r][c] == Stay::FanAlone) {
                    add(name + ": no group can ever go off beside this " + fan +
                            " (its sides are holes, the edge or pieces that never leave), so it never dies",
                        r, c);
                    told = true;
                }
            }
        return told;
    }

    void checkTargets() {
        if (_level.mTargetCount == 0) add("no target (a count above 0): the level is won at once");
        for (int i = 0; i < _level.mTargetCount; ++i) {
            const int id = _level.mTargets[i].target;
            const int count = _level.mTargets[i].count;
            const std::string name = "target " + std::to_string(i + 1) + " (" + std::to_string(id) + " x" +
                                     std::to_string(count) + ")";
            if (!isKnownTarget(id)) {
                add(name + ": " + std::to_string(id) + " is not a target identifier" +
                    (id == CandyID::Goal149 ? " anything counts toward" : ""));
                continue;
            }
            if (isDrop(id) && !anyExit()) {
                add(name + ": drops to collect but no drop exit on the board");
                continue;
            }
            const int n = supply(id);
            if (n >= 0 && n < count && explainSpecial(name, id, n)) continue;
            if (n >= 0 && n < count && explainFans(name, id)) continue;
            if (n == 0)
                add(name + ": no piece of the board or its refill can ever count toward it");
            else if (n > 0 && n < count)
                add(name + ": asks for " + std::to_string(count) + " but the board holds only " + std::to_string(n) +
                    " and the refill makes none");
        }
    }

    static constexpr std::pair<int, int> kSides[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

    int _n;
    std::set<std::pair<int, int>> _dishes;     // the top-left cell of every dish that fits
    std::set<std::pair<int, int>> _dishCells;  // the other three cells of those dishes
    Stay _stay[kMaxRows][kMaxColumns] = {};
    const rapidjson::Value& _raw;
    const Level& _level;
    Problems& _out;
};

// Starting the level as the game does: the opening board must come to rest, not lost, with a
// group to tap (the board shuffles by itself when it has none).
void checkOpening(LevelManager& catalogue, int number, Problems& out) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        Math::seed(seed);
        HeadlessDriver session;
        const bool bonus[3] = {};
        std::string error;
        if (!session.start(catalogue, number, bonus, &error)) {
            out.push_back({number, -1, -1, "cannot be started: " + error});
            return;
        }
        std::string why;
        if (session.firstStep().stuck)
            why = "the opening board never comes to rest";
        else if (session.level()->mFailed)
            why = "the opening board has no group to tap and cannot be shuffled into one";
        else if (session.isEnded())
            why = "the level ends before the first tap";
        if (!why.empty()) {
            out.push_back({number, -1, -1, why + " (seed " + std::to_string(seed) + ")"});
            return;
        }
    }
}

}  // namespace

std::vector<LevelProblem> LevelChecker::checkLevel(int number, bool play) const {
    Problems problems;
    const rapidjson::Value* element = _catalogue->getLevelElement(number - 1);
    if (!element) return problems;
    std::unique_ptr<Level> level = _catalogue->getLevel(number - 1);
    LevelCheck(number, *element, *level, problems).run();
    const bool faults = std::any_of(problems.begin(), problems.end(), [](const LevelProblem& p) { return !p.warning; });
    if (play && !faults) checkOpening(*_catalogue, number, problems);
    return problems;
}

std::vector<LevelProblem> LevelChecker::check(bool play) const {
    Problems problems;
    if (_fileLevelCount > kMaxLevel)
        problems.push_back({0, -1, -1, "has " + std::to_string(_fileLevelCount) + " levels; those past " +
                                           std::to_string(kMaxLevel) + " are never played"});
    if (_catalogue->getLevelCount() == 0) problems.push_back({0, -1, -1, "has no levels"});
    for (int n = 1; n <= _catalogue->getLevelCount(); ++n) {
        Problems one = checkLevel(n, play);
        problems.insert(problems.end(), one.begin(), one.end());
    }
    return problems;
}
