// Reading a level from the parsed level file, and the random draws of colours and refill pieces.
#include "game/board/Level.h"

#include "engine/base/Log.h"
#include "game/common/Math.h"
#include "game/pieces/PieceKinds.h"

#include <rapidjson/document.h>

namespace {

// Null for a missing key or a non-object. The helpers below pass null on, so a whole chain of
// lookups ends in 0 without a check at each step.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// `IsInt` also refuses fractions, strings and numbers beyond 32 bits, which therefore read as 0.
int intValue(const rapidjson::Value* value) { return value && value->IsInt() ? value->GetInt() : 0; }

int intMember(const rapidjson::Value& object, const char* key) { return intValue(member(object, key)); }

// Only the upper bound is tested; `index` must not be negative.
const rapidjson::Value* element(const rapidjson::Value* array, int index) {
    if (!array || !array->IsArray() || index >= static_cast<int>(array->Size())) return nullptr;
    return &(*array)[static_cast<rapidjson::SizeType>(index)];
}

int intElement(const rapidjson::Value* array, int index) { return intValue(element(array, index)); }

// Clamps to the nearer bound, so that loops over the size stay inside `mCells`: with limit 10, a
// 12 becomes 10 and a -3 becomes 0.
int gridSize(int number, const char* key, int value, int limit) {
    if (value <= limit && value >= 0) return value;
    int kept = value < 0 ? 0 : limit;
    engine::log("level %d: \"%s\" %d is outside 0..%d; using %d", number, key, value, limit, kept);
    return kept;
}

// A candy value whose piece identifier (value mod 1000) names no piece would become a piece the
// rules do not know (a -1 even looks like a hole): it is reported and read as 0, a random jewel.
// A negative value has no meaningful parts at all and reads as 0 whole. Cells outside the
// level's rows and columns are never used, so only their value is corrected, silently.
int checkedCandyValue(int number, int row, int col, int value, bool used) {
    // The remainder keeps the sign in C++, so -1 gives -1 and not 999; hence the separate test for
    // negative values.
    const int id = value % 1000;
    if (value >= 0 && (id == 0 || isPieceId(id))) return value;
    if (used)
        engine::log("level %d: the candy value %d at row %d, column %d names no piece (identifier %d); "
                    "its piece is read as 0, a random jewel",
                    number, value, row + 1, col + 1, id);
    // Dropping only the identifier keeps the thousands: if 999 names no piece, 2999 becomes 2000.
    return value < 0 ? 0 : value - id;
}

}  // namespace

void Level::init(int number, const rapidjson::Value& level) {
    mLevelNumber = number;
    mHeight = gridSize(number, "Height", intMember(level, "Height"), kMaxRows);
    mWidth = gridSize(number, "Width", intMember(level, "Width"), kMaxColumns);
    mMoveCount = intMember(level, "movecount");
    mColorMask = intMember(level, "color");
    // The mask is stored as it is; the fallback to six colours happens at each draw.
    if (!maskAllowsAnyColor(mColorMask))
        engine::log("level %d: \"color\" %d allows none of the six colours; using all six", number,
                    mColorMask);
    // The target loop below counts up from here, and `reset` leaves the stars alone, so both are
    // cleared now.
    mTargetCount = 0;
    mStar = 0;

    const rapidjson::Value* cells = member(level, "cells");
    const rapidjson::Value* candies = member(level, "candies");
    // Runs over the whole grid, not just the level's size, so every cell is initialised. A missing
    // row is null and gives zeros.
    for (int row = 0; row < kMaxRows; ++row) {
        const rapidjson::Value* cellRow = element(cells, row);
        const rapidjson::Value* candyRow = element(candies, row);
        for (int col = 0; col < kMaxColumns; ++col) {
            const int candy = checkedCandyValue(number, row, col, intElement(candyRow, col),
                                                row < mHeight && col < mWidth);
            mCells[row][col].initWithValue(row, col, intElement(cellRow, col), candy);
        }
    }

    const rapidjson::Value* scores = member(level, "scores");
    for (int i = 0; i < kStarCount; ++i) mScores[i] = intElement(scores, i);

    const rapidjson::Value* targets = member(level, "targets");
    for (int i = 0; i < kMaxTargets; ++i) {
        const rapidjson::Value* target = element(targets, i);
        if (!target) continue;
        int count = intMember(*target, "count");
        if (count <= 0) continue;
        // Targets without a positive count are skipped and the rest close up: counts 5, 0, 3 fill
        // entries 0 and 1, and `mTargetCount` is 2. The loop after this clears the entries left
        // over.
        mTargets[mTargetCount++] = {intMember(*target, "target"), count};
    }
    for (int i = mTargetCount; i < kMaxTargets; ++i) mTargets[i] = {};

    mLevelCandySource = intMember(level, "mLevelCandySource");
    // `GoalTimeBomb` is let through by name, as `generateNewDropCandy` turns it into a coloured
    // time bomb.
    if (mLevelCandySource != 0 && !isPieceId(mLevelCandySource) && mLevelCandySource != CandyID::GoalTimeBomb) {
        engine::log("level %d: \"mLevelCandySource\" %d names no piece; the refill has no extra piece (0)",
                    number, mLevelCandySource);
        mLevelCandySource = 0;
    }
    mWaterHeight = intMember(level, "mWaterHeight");
    // Must come last: it copies the move count and targets read above.
    reset();
}

// Play counts down in `mRemaining`, a copy, so `mTargets` can refill it. The cells are not
// restored here.
void Level::reset() {
    mFailed = false;
    mMovesLeft = mMoveCount;
    for (int i = 0; i < kMaxTargets; ++i) mRemaining[i] = i < mTargetCount ? mTargets[i] : LevelTarget{};
}

int Level::generateNewColor() const { return drawAllowedColor(mColorMask); }

CandyAndTargetID Level::generateNewDropCandy() const {
    const int source = mLevelCandySource;
    // With no source the random number is not drawn at all; otherwise one value in ten goes on to
    // the special piece.
    if (source == 0 || Math::random(10) != 1) return generateNewColor();
    // For coloured kinds the source only names the kind: the colour, 1 to 6, is drawn anew and
    // added to the base.
    if (isBeaker(source)) return CandyID::BeakerBase + generateNewColor();
    if (isTimeBomb(source) || source == CandyID::GoalTimeBomb)
        return CandyID::TimeBombBase + generateNewColor();
    if (isChameleon(source)) return CandyID::ChameleonBase + generateNewColor();
    if (isDiamond(source)) return CandyID::Diamond2;
    // Kinds not handled above drop exactly as the level names them.
    return source;
}

bool Level::isSuccess() const {
    // Looks at targets only, not at the moves left or `mFailed`. A count may have gone below 0 and
    // still passes.
    for (int i = 0; i < mTargetCount; ++i)
        if (mRemaining[i].count > 0) return false;
    return true;
}
