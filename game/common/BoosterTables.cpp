// Texts and icons of the boosters and the bonus boosters.
#include "game/common/BonusBoosterType.h"
#include "game/common/BoosterType.h"

// Constant tables indexed by the integer value of a booster enum, entry 0 being None, so the
// strings must stay in enum order. The sizes come from the enum headers: an extra string fails to
// compile, a missing one leaves a null pointer.
const char* const szBoosterHindLabel1[kBoosterTypeCount] = {
    "", "Hammer", "Shuffler", "Fire rocket row", "Fire rocket column", "Crystal Cube"};

const char* const szBoosterHindLabel2[kBoosterTypeCount] = {
    "",
    "Clear any Jewel or Item!",
    "Shuffling all jewels on the board!",
    "Clear every jewels in a row!",
    "Clear every jewels in a column!",
    "Clear all jewels of the same color!"};

const char* const szBoosterSprteNames[kBoosterTypeCount] = {
    "images/background/bg_gua6.png",
    "images/plist/dialog2/item_hammer.png",
    "images/plist/dialog2/item_shffle.png",
    "images/plist/candy/candy_rotor_horizontal.png",
    "images/plist/candy/candy_rotor_vertical.png",
    "images/plist/candy_goal/goal_candy_rubic.png"};

// Binds to the array itself without copying it.
const char* const (&gBoostSpriteNames)[kBoosterTypeCount] = szBoosterSprteNames;

// Indexed by BonusBoosterType, whose numbering differs: 1 is the rocket here but the hammer above.
const char* const szBonusBoosterSpriteNames[kBonusBoosterTypeCount] = {
    "images/plist/dialog2/item_none.png",
    "images/plist/candy_goal/goal_candy_rotor.png",
    "images/plist/candy/candy_bomb.png",
    "images/plist/candy_goal/goal_candy_rubic.png"};
