// Colour names, target matching and the kettle's list.
#include "game/common/CandyAndTargetID.h"

#include "game/common/Math.h"

// Holds the colour-name and kettle tables, draws a colour that a level's mask permits, and decides
// whether a cleared piece counts toward a target. The matching tries jewel colours first, then
// equality, then targets that stand for a family, and last pieces that count for their whole
// family.
const char* const szColorNames[kColorCount + 1] = {"",       "Red_",    "Yellow_", "Blue_",
                                                   "Green_", "Purple_", "Orange_"};

const CandyAndTargetID changleableCandyID[kChangeableCandyCount] = {
    1,  2,  3,  4,  41, 42, 43, 44, 51,  52,  53,  54,  55,  56,  61,  62,
    63, 64, 81, 82, 83, 84, 124, 125, 126, 139, 140, 111, 112, 113, 114, 115};

int drawAllowedColor(int mask) {
    // With no allowed colour the loop below would never end.
    if (!maskAllowsAnyColor(mask)) return Math::random(kColorCount) + 1;
    int color;
    do {
        color = Math::random(kColorCount) + 1;
    } while (!isColorAllowed(mask, color));
    return color;
}

bool candyMatchesTarget(CandyAndTargetID candy, CandyAndTargetID target) {
    using namespace CandyID;
    // The last digit is the colour, so 23 counts toward target 3 but 24 does not.
    if (isNormalJewel(target) && isNormalJewel(candy)) return candy % 10 == target % 10;
    if (candy == target) return true;
    switch (target) {
    case GoalBeaker: return isBeaker(candy);
    case GoalRocket: return isRocket(candy);
    case GoalColorCube: return isColorCube(candy);
    case GoalTimeBomb: return isTimeBomb(candy);
    case GoalKettle: return isKettle(candy);
    case GoalColorBlock: return isColorBlock(candy);
    case Block1: return isBlock(candy);
    default: break;
    }
    // One-way: 122 counts toward targets 121..123, while 121 counts only toward 121.
    if (candy == Diamond1) return isDiamond(target);
    if (isCarafe(candy)) return isCarafe(target);
    if (isPurse(candy)) return isPurse(target);
    if (isShell(candy)) return isShell(target);
    if (isDish(candy)) return isDish(target);
    return false;
}
