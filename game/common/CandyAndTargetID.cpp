// Colour names, target matching, the kettle's list and the two image-name tables, built at
// compile time so no other code's static set-up can see them half-made.
#include "game/common/CandyAndTargetID.h"

const char* const szColorNames[kColorCount + 1] = {"",       "Red_",    "Yellow_", "Blue_",
                                                   "Green_", "Purple_", "Orange_"};

const CandyAndTargetID changleableCandyID[kChangeableCandyCount] = {
    1,  2,  3,  4,  41, 42, 43, 44, 51,  52,  53,  54,  55,  56,  61,  62,
    63, 64, 81, 82, 83, 84, 124, 125, 126, 139, 140, 111, 112, 113, 114, 115};

bool candyMatchesTarget(CandyAndTargetID candy, CandyAndTargetID target) {
    using namespace CandyID;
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
    if (candy == Diamond1) return isDiamond(target);
    if (isCarafe(candy)) return isCarafe(target);
    if (isPurse(candy)) return isPurse(target);
    if (isShell(candy)) return isShell(target);
    if (isDish(candy)) return isDish(target);
    return false;
}

namespace {

class NameBuilder {
public:
    constexpr NameBuilder& add(const char* s) {
        while (*s) put(*s++);
        return *this;
    }
    constexpr NameBuilder& add(int n) {
        if (n >= 10) add(n / 10);
        put(static_cast<char>('0' + n % 10));
        return *this;
    }
    constexpr SpriteName get() const { return _name; }

private:
    // Running past the buffer is an out-of-bounds write, which stops compilation.
    constexpr void put(char c) { _name.text[_length++] = c; }
    SpriteName _name{};
    int _length = 0;
};

constexpr SpriteName name(const char* folder, const char* stem, int number, const char* ext) {
    NameBuilder b;
    b.add(folder).add(stem);
    if (number > 0) b.add(number);
    return b.add(ext).get();
}

constexpr const char* kCandy = "images/plist/candy/";
constexpr const char* kGoal = "images/plist/candy_goal/";

struct FamilyImages {
    CandyAndTargetID first;
    int count;
    const char* stem;  // followed by 1..count
};
// Shared by both tables; the beakers differ and are added separately.
constexpr FamilyImages kFamilies[] = {
    {1, 6, "candy_1_"},        {11, 6, "candy_2_"},   {21, 6, "candy_3_"},
    {31, 6, "candy_4_"},       {41, 6, "candy_rubic_"}, {61, 6, "candy_8_"},
    {71, 6, "candy_9_"},       {81, 6, "candy_7_"},   {91, 6, "candy_10_"},
    {101, 6, "candy_11_"},     {111, 5, "candy_block_"}, {131, 4, "candy_6_"},
};

struct SingleImage {
    CandyAndTargetID id;
    const char* folder;
    const char* file;
};
constexpr SingleImage kSingles[] = {
    {0, kCandy, "transparent_candy_sprite.png"},
    {121, kCandy, "candy_diamond.png"},        {122, kCandy, "candy_diamond_1.png"},
    {123, kCandy, "candy_diamond_2.png"},      {124, kCandy, "candy_rotor_horizontal.png"},
    {125, kCandy, "candy_rotor_vertical.png"}, {126, kCandy, "candy_bomb.png"},
    {127, kCandy, "candy_bubble.png"},         {128, kCandy, "candy_wired.png"},
    {129, kCandy, "candy_circle.png"},         {130, kCandy, "candy_ice.png"},
    {135, kCandy, "candy_dish.png"},           {136, kCandy, "candy_dish_1.png"},
    {137, kCandy, "candy_fan_4.png"},          {138, kCandy, "candy_fan_5.png"},
    {139, kCandy, "candy_kettle.png"},         {140, kCandy, "candy_kettle_1.png"},
    {141, kCandy, "candy_purse.png"},          {142, kCandy, "candy_purse_1.png"},
    {143, kCandy, "candy_shell_opened.png"},   {144, kCandy, "candy_shell_closed.png"},
    {145, kGoal, "goal_candy_5.png"},          {146, kGoal, "goal_candy_7.png"},
    {147, kGoal, "goal_candy_8_1.png"},        {148, kGoal, "goal_candy_9.png"},
    {149, kGoal, "goal_candy_10.png"},         {150, kGoal, "goal_candy_rotor.png"},
    {151, kGoal, "goal_candy_rubic.png"},
};

constexpr SpriteNameTable makeTable(bool forTargets) {
    SpriteNameTable table{};
    for (const FamilyImages& f : kFamilies)
        for (int i = 1; i <= f.count; ++i) table[f.first + i - 1] = name(kCandy, f.stem, i, ".png");
    for (const SingleImage& s : kSingles) table[s.id] = name(s.folder, s.file, 0, "");
    for (int color = 1; color <= kColorCount; ++color)
        table[CandyID::BeakerBase + color] =
            forTargets ? name(kCandy, "candy_5_", color, ".png")
                       : name("effect/", "candy_Init_Beaker_", color, ".csb");
    return table;
}

const char* lookup(const SpriteNameTable& table, CandyAndTargetID id) {
    return isValidCandyId(id) ? table[id].c_str() : "";
}

}  // namespace

constexpr SpriteNameTable szCandySpriteNames = makeTable(false);
constexpr SpriteNameTable gTargetSpriteNames = makeTable(true);

const char* getCandySpriteName(CandyAndTargetID id) { return lookup(szCandySpriteNames, id); }
const char* getTargetSpriteName(CandyAndTargetID id) { return lookup(gTargetSpriteNames, id); }
