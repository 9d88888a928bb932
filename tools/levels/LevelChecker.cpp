// Checking a level file: the raw element (keys, sizes, value kinds) first, then the level as the game
// builds it (pieces, dishes, drops, targets and what can ever satisfy them), then its opening board.
#include "tools/levels/LevelChecker.h"

#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/common/CandyAndTargetID.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "game/pieces/Cell.h"
#include "game/pieces/PieceKinds.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <map>
#include <set>
#include <unistd.h>

std::string LevelProblem::line() const {
    std::string where = level > 0 ? "level " + std::to_string(level) : std::string("file");
    if (row >= 0) where += ", cell " + std::to_string(row) + "," + std::to_string(column);
    return where + ": " + what;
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

// The pieces a kettle may leave behind.
bool kettleCanMake(int target) {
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
        checkRules();
        checkTargets();
    }

private:
    void add(const std::string& what, int row = -1, int column = -1) { _out.push_back({_n, row, column, what}); }

    const rapidjson::Value* raw(const char* key) const {
        auto it = _raw.FindMember(key);
        return it == _raw.MemberEnd() ? nullptr : &it->value;
    }

    void checkInt(const char* key) {
        const rapidjson::Value* v = raw(key);
        if (!v)
            add(std::string("\"") + key + "\" is missing (reads as 0)");
        else if (!v->IsInt())
            add(std::string("\"") + key + "\" is not a whole number (reads as 0)");
    }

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
    }

    int cellValue(int r, int c) const { return _level.mCells[r][c]._cellValue; }

    int rawCandy(int r, int c) const {
        const rapidjson::Value* v = raw("candies");
        if (!v || !v->IsArray() || r >= static_cast<int>(v->Size())) return 0;
        const rapidjson::Value& row = (*v)[static_cast<rapidjson::SizeType>(r)];
        if (!row.IsArray() || c >= static_cast<int>(row.Size()) || !row[static_cast<rapidjson::SizeType>(c)].IsInt())
            return 0;
        return row[static_cast<rapidjson::SizeType>(c)].GetInt();
    }

    bool inside(int r, int c) const { return r >= 0 && c >= 0 && r < _level.mHeight && c < _level.mWidth; }
    bool hole(int r, int c) const { return _level.mCells[r][c]._isHole; }

    void checkCells() {
        int cells = 0;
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
        std::set<std::pair<int, int>> dishCells;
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
                    dishCells.insert({r, c + 1});
                    dishCells.insert({r + 1, c});
                    dishCells.insert({r + 1, c + 1});
                }
            }
    }

    // Pieces of the opening board as the game reads them, by identifier.
    std::map<int, int> openingPieces() const {
        std::map<int, int> pieces;
        for (int r = 0; r < _level.mHeight; ++r)
            for (int c = 0; c < _level.mWidth; ++c) {
                const Cell& cell = _level.mCells[r][c];
                if (cell._isHole) continue;
                if (cell._candyId != 0) ++pieces[cell._candyId];
            }
        return pieces;
    }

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

    // Water lets pieces rise, so a drop under water may rest at the top of its column.
    bool hasWater() const { return _level.mWaterHeight > 0 || openingHas(isBeaker) || isBeaker(_level.mLevelCandySource); }

    bool openingHas(bool (*kind)(CandyAndTargetID)) const {
        for (const auto& [id, n] : openingPieces())
            if (kind(id)) return true;
        return false;
    }

    void checkRules() {
        const int source = _level.mLevelCandySource;
        if (!isRefillSource(source))
            add("\"mLevelCandySource\" " + std::to_string(source) + " is not a piece the refill can make");
        const bool water = hasWater();
        for (int r = 0; r < _level.mHeight; ++r)
            for (int c = 0; c < _level.mWidth; ++c) {
                const Cell& cell = _level.mCells[r][c];
                if (cell._isHole || !isDrop(cell._candyId)) continue;
                if (!hasExit(c, r, water)) add("a drop with no drop exit below it in its column", r, c);
            }
        if (isDrop(source))
            for (int c = 0; c < _level.mWidth; ++c) {
                bool cells = false;
                for (int r = 0; r < _level.mHeight; ++r) cells = cells || !hole(r, c);
                if (cells && !hasExit(c, 0, true))
                    add("the refill makes drops but column " + std::to_string(c) + " has no drop exit for them");
            }
        // The opening board must hold a group: shuffling moves the pieces that group, so with
        // fewer than two of them (and no special piece) there is nothing any shuffle can find.
        int groupable = 0, specials = 0;
        for (int r = 0; r < _level.mHeight; ++r)
            for (int c = 0; c < _level.mWidth; ++c) {
                const Cell& cell = _level.mCells[r][c];
                if (cell._isHole || cell._isWired) continue;
                if (cell._candyId == 0 || isColoredForGrouping(cell._candyId)) ++groupable;
                if (isSpecialPiece(cell._candyId)) ++specials;
            }
        if (groupable < 2 && specials == 0) add("the opening board has fewer than two pieces that can form a group");
    }

    // How many pieces matching `target` the level can ever give; -1 for as many as it takes.
    int supply(int target) const {
        const int source = _level.mLevelCandySource;
        const int mask = maskAllowsAnyColor(_level.mColorMask) ? _level.mColorMask : kAllColorsMask;
        const std::map<int, int> pieces = openingPieces();
        int playable = 0;
        for (int r = 0; r < _level.mHeight; ++r)
            for (int c = 0; c < _level.mWidth; ++c) playable += hole(r, c) ? 0 : 1;
        auto refillMakes = [&](int t) {
            if (isNormalJewel(t)) return isColorAllowed(mask, t % 10) || (isNormalJewel(source) && source % 10 == t % 10);
            if (source == 0) return false;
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
        // Special pieces come from large groups, which any board with room for one can make.
        if (target == CandyID::GoalRocket || target == CandyID::RowRocket || target == CandyID::ColumnRocket)
            return playable >= 5 ? -1 : 0;
        if (target == CandyID::Bomb) return playable >= 7 ? -1 : 0;
        if (target == CandyID::GoalColorCube || isColorCube(target)) return playable >= 9 ? -1 : 0;
        // Ice that spreads adds to its own target, so only the ice of the opening board can close it.
        if (isChameleon(target)) {  // chameleons take any allowed colour
            if (!isColorAllowed(mask, target % 10)) return 0;
            int n = 0;
            for (const auto& [id, count] : pieces) n += isChameleon(id) ? count : 0;
            return n;
        }
        int n = 0;
        for (const auto& [id, count] : pieces) {
            if (id == CandyID::Purse && (target == CandyID::Purse || target == CandyID::Purse1)) return -1;
            if (isDish(id) && isDish(target)) n += 11 * count;  // ten plates, then the dish itself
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
            if (n == 0)
                add(name + ": no piece of the board or its refill can ever count toward it");
            else if (n > 0 && n < count)
                add(name + ": asks for " + std::to_string(count) + " but the board holds only " + std::to_string(n) +
                    " and the refill makes none");
        }
    }

    int _n;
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
    if (play && problems.empty()) checkOpening(*_catalogue, number, problems);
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
