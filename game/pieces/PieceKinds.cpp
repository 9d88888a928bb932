// The kind table and what is built from it at compile time: the row of every identifier and the
// two image-name tables, so no other code's static set-up can see them half-made.
#include "game/pieces/PieceKinds.h"

#include "game/pieces/BeakerCandySprite.h"
#include "game/pieces/BlockCandySprite.h"
#include "game/pieces/BubbleCandySprite.h"
#include "game/pieces/CarafeCandySprite.h"
#include "game/pieces/ChameleonCandySprite.h"
#include "game/pieces/CircleCandySprite.h"
#include "game/pieces/ColorBlockCandySprite.h"
#include "game/pieces/ColorCandySprite.h"
#include "game/pieces/DiamondCandySprite.h"
#include "game/pieces/DishCandySprite.h"
#include "game/pieces/DropCandySprite.h"
#include "game/pieces/FanFiveCandySprite.h"
#include "game/pieces/FanFourCandySprite.h"
#include "game/pieces/FrozenCandySprite.h"
#include "game/pieces/KettleCandySprite.h"
#include "game/pieces/PurseCandySprite.h"
#include "game/pieces/RotorBombCandySprite.h"
#include "game/pieces/RubicCandySprite.h"
#include "game/pieces/ShellCandySprite.h"
#include "game/pieces/TimebombCandySprite.h"
#include "game/pieces/WiredCandySprite.h"

namespace {

// Turns one table of id ranges into everything else known about a kind: a row index by id, image
// names for the board and for targets, and the constructor to call. The index and both name tables
// are computed from the rows during compilation, so a row is the single place to edit. At run time
// a lookup checks the id, goes through the index to its row, and reads the flags or calls the
// row's function pointer, which is an instance of this template.
template <class T>
CandySprite* make() {
    return new T();
}

// These are macros because only adjacent string literals are joined by the compiler, which lets a
// row hold one complete path. Both are undefined again after the table.
#define CANDY "images/plist/candy/"
#define GOAL "images/plist/candy_goal/"

// first, last, name, class, image, target image (null: the same), piece, refill
constexpr PieceKind kPieceKinds[] = {
    {0, 0, "no piece", nullptr, CANDY "transparent_candy_sprite.png", nullptr, false, false},
    {1, 6, "plain jewel", make<ColorCandySprite>, CANDY "candy_1_#.png", nullptr, true, true},
    {11, 16, "group-5 jewel", make<ColorCandySprite>, CANDY "candy_2_#.png", nullptr, true, true},
    {21, 26, "group-7 jewel", make<ColorCandySprite>, CANDY "candy_3_#.png", nullptr, true, true},
    {31, 36, "group-9 jewel", make<ColorCandySprite>, CANDY "candy_4_#.png", nullptr, true, true},
    {41, 46, "colour cube", make<RubicCandySprite>, CANDY "candy_rubic_#.png", nullptr, true, true},
    {51, 56, "beaker", make<BeakerCandySprite>, "effect/candy_Init_Beaker_#.csb", CANDY "candy_5_#.png", true,
     true},
    {61, 66, "time bomb", make<TimebombCandySprite>, CANDY "candy_8_#.png", nullptr, true, true},
    {71, 76, "kettle", make<KettleCandySprite>, CANDY "candy_9_#.png", nullptr, true, true},
    {81, 86, "colour block", make<ColorBlockCandySprite>, CANDY "candy_7_#.png", nullptr, true, true},
    {91, 96, "idle jewel", make<ColorCandySprite>, CANDY "candy_10_#.png", nullptr, true, false},
    {101, 106, "chameleon", make<ChameleonCandySprite>, CANDY "candy_11_#.png", nullptr, true, true},
    {111, 115, "block", make<BlockCandySprite>, CANDY "candy_block_#.png", nullptr, true, true},
    {121, 121, "diamond", make<DiamondCandySprite>, CANDY "candy_diamond.png", nullptr, true, true},
    {122, 122, "diamond", make<DiamondCandySprite>, CANDY "candy_diamond_1.png", nullptr, true, true},
    {123, 123, "diamond", make<DiamondCandySprite>, CANDY "candy_diamond_2.png", nullptr, true, true},
    {124, 124, "row rocket", make<RotorBombCandySprite>, CANDY "candy_rotor_horizontal.png", nullptr, true, true},
    {125, 125, "column rocket", make<RotorBombCandySprite>, CANDY "candy_rotor_vertical.png", nullptr, true, true},
    {126, 126, "bomb", make<RotorBombCandySprite>, CANDY "candy_bomb.png", nullptr, true, true},
    {127, 127, "bubble", make<BubbleCandySprite>, CANDY "candy_bubble.png", nullptr, true, false},
    {128, 128, "wire", make<WiredCandySprite>, CANDY "candy_wired.png", nullptr, true, false},
    {129, 129, "circle", make<CircleCandySprite>, CANDY "candy_circle.png", nullptr, true, true},
    {130, 130, "ice", make<FrozenCandySprite>, CANDY "candy_ice.png", nullptr, true, true},
    {131, 134, "drop", make<DropCandySprite>, CANDY "candy_6_#.png", nullptr, true, true},
    {135, 135, "dish", make<DishCandySprite>, CANDY "candy_dish.png", nullptr, true, false},
    {136, 136, "dish", make<DishCandySprite>, CANDY "candy_dish_1.png", nullptr, true, false},
    {137, 137, "four-leaf fan", make<FanFourCandySprite>, CANDY "candy_fan_4.png", nullptr, true, true},
    {138, 138, "five-leaf fan", make<FanFiveCandySprite>, CANDY "candy_fan_5.png", nullptr, true, true},
    {139, 139, "carafe", make<CarafeCandySprite>, CANDY "candy_kettle.png", nullptr, true, true},
    {140, 140, "carafe", make<CarafeCandySprite>, CANDY "candy_kettle_1.png", nullptr, true, true},
    {141, 141, "purse", make<PurseCandySprite>, CANDY "candy_purse.png", nullptr, true, false},
    {142, 142, "purse", make<PurseCandySprite>, CANDY "candy_purse_1.png", nullptr, true, true},
    {143, 143, "open shell", make<ShellCandySprite>, CANDY "candy_shell_opened.png", nullptr, true, true},
    {144, 144, "closed shell", make<ShellCandySprite>, CANDY "candy_shell_closed.png", nullptr, true, true},
    {145, 145, "beaker goal", nullptr, GOAL "goal_candy_5.png", nullptr, false, false},
    {146, 146, "colour block goal", nullptr, GOAL "goal_candy_7.png", nullptr, false, false},
    {147, 147, "time bomb goal", nullptr, GOAL "goal_candy_8_1.png", nullptr, false, false},
    {148, 148, "kettle goal", nullptr, GOAL "goal_candy_9.png", nullptr, false, false},
    {149, 149, "goal 149", nullptr, GOAL "goal_candy_10.png", nullptr, false, false},
    {150, 150, "rocket goal", nullptr, GOAL "goal_candy_rotor.png", nullptr, false, false},
    {151, 151, "colour cube goal", nullptr, GOAL "goal_candy_rubic.png", nullptr, false, false},
};

#undef CANDY
#undef GOAL

// Follows the table's length, so a new row needs no count changed elsewhere.
constexpr int kRowCount = static_cast<int>(sizeof kPieceKinds / sizeof kPieceKinds[0]);

// Row index of every identifier, −1 for the gaps; a row overlapping another stops compilation.
constexpr std::array<signed char, CandyID::Count> makeRowIndex() {
    std::array<signed char, CandyID::Count> index{};
    // Zero is a real row, the one for no piece, so the gaps must be filled with -1 explicitly.
    for (auto& i : index) i = -1;
    for (int row = 0; row < kRowCount; ++row)
        for (int id = kPieceKinds[row].first; id <= kPieceKinds[row].last; ++id) {
            // A throw is not allowed in a constant expression, so reaching it while kRowIndex is
            // computed is a compile error.
            if (index[id] != -1) throw "two rows of the kind table name one identifier";
            // A signed char can hold row numbers up to 127 as well as the -1 of a gap.
            index[id] = static_cast<signed char>(row);
        }
    return index;
}
// Being constexpr forces the function to run in the compiler, which is what turns its overlap
// check into a build error.
constexpr std::array<signed char, CandyID::Count> kRowIndex = makeRowIndex();

// Running past the buffer is an out-of-bounds write, which stops compilation.
constexpr SpriteName expand(const char* pattern, int number) {
    // The value initialisation matters: no terminator is written below, so the text relies on the
    // rest of the buffer being zero.
    SpriteName name{};
    int length = 0;
    for (const char* p = pattern; *p; ++p) {
        if (*p != '#') {
            name.text[length++] = *p;
            continue;
        }
        // Digits come out lowest first and are copied back in reverse: 12 is stored as 2, 1 and
        // written as 12. The n == 0 test makes the number 0 still yield one digit. Four digits are
        // the limit of this buffer.
        char digits[4] = {};
        int n = 0;
        for (int v = number; v > 0 || n == 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
        while (n > 0) name.text[length++] = digits[--n];
    }
    return name;
}

constexpr SpriteNameTable makeTable(bool forTargets) {
    // Ids that no row covers keep this initial entry.
    SpriteNameTable table{};
    for (const PieceKind& kind : kPieceKinds) {
        // Only a row with a target image of its own differs between the two tables; the beaker
        // shows a layout file on the board but a still image as a target.
        const char* pattern = forTargets && kind.targetImage ? kind.targetImage : kind.image;
        // Numbering restarts at 1 in each row: drop 133 lies in the row starting at 131, so it
        // becomes number 3 and its image candy_6_3.png. A pattern without # ignores the number.
        for (int id = kind.first; id <= kind.last; ++id) table[id] = expand(pattern, id - kind.first + 1);
    }
    return table;
}

const char* lookup(const SpriteNameTable& table, CandyAndTargetID id) {
    // The id is checked before it indexes the table, and a refused id gives an empty string, not
    // null. The other result points into a table that lives as long as the program, so callers may
    // keep it but must not free it.
    return isValidCandyId(id) ? table[id].c_str() : "";
}

}  // namespace

constexpr SpriteNameTable szCandySpriteNames = makeTable(false);
constexpr SpriteNameTable gTargetSpriteNames = makeTable(true);

const char* getCandySpriteName(CandyAndTargetID id) { return lookup(szCandySpriteNames, id); }
const char* getTargetSpriteName(CandyAndTargetID id) { return lookup(gTargetSpriteNames, id); }

const PieceKind* findPieceKind(CandyAndTargetID id) {
    // The order of the tests matters, since an invalid id must not reach the index array. A valid
    // id can still be a gap, such as 7, which lies between the rows 1 to 6 and 11 to 16; both
    // cases give null.
    if (!isValidCandyId(id) || kRowIndex[id] < 0) return nullptr;
    return &kPieceKinds[kRowIndex[id]];
}

const PieceKind* pieceKindsBegin() { return kPieceKinds; }
// One past the last row, so the pair forms a half-open range for loops.
const PieceKind* pieceKindsEnd() { return kPieceKinds + kRowCount; }

bool isPieceId(CandyAndTargetID id) {
    const PieceKind* kind = findPieceKind(id);
    // Having a row is not enough: 0 and the goal ids 145 to 151 have one, but with the piece flag
    // false.
    return kind && kind->piece;
}

CandySprite* constructPiece(CandyAndTargetID id) {
    const PieceKind* kind = findPieceKind(id);
    // The result is never null: a gap, 0 or a goal id falls back to the plain jewel class. The id
    // only selects the class and is not passed to the new object, so the caller still has to
    // initialise it with the id.
    return kind && kind->make ? kind->make() : new ColorCandySprite();
}
