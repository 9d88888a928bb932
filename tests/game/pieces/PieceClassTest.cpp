// Which class the spawn pool makes for each identifier, and the six questions each class answers.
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
#include "tests/game/pieces/PieceFixture.h"

#include <typeindex>

namespace {

using piecetest::PieceFixture;

// Spawns one piece for each identifier in a table and compares its exact runtime class and six
// rule answers with that row. The later tests cover the base class built without the pool, the
// state a new piece starts in, and the identifier the pool changes. Every piece comes back with
// one reference owned by the test, so each test ends by releasing what it made.
struct ClassCase {
    CandyAndTargetID id;
    // A `type_index` can be copied and compared, which a bare `type_info` cannot, so the class can
    // sit in the table beside plain values.
    std::type_index cls;
    // isExplodable, isMovable, isExplodableByNeighbor, isExplodableBySpecialItem,
    // isEffectiveToNeighbors, isFixed
    bool explodable, movable, byNeighbor, bySpecial, effective, fixed;
};

// The type is named here without an object; the test sets it against the type of a live piece.
#define CLS(T) std::type_index(typeid(T))

// The six digits become bools in the order the fields are declared, and a swapped pair would still
// compile. Row 143, for example, reads: not explodable, movable, explodable by a neighbour and by
// a special, not effective to neighbours, not fixed.
const ClassCase kClassCases[] = {
    {1, CLS(ColorCandySprite), 1, 1, 0, 1, 1, 0},
    {13, CLS(ColorCandySprite), 1, 1, 0, 1, 1, 0},
    {26, CLS(ColorCandySprite), 1, 1, 0, 1, 1, 0},
    {36, CLS(ColorCandySprite), 1, 1, 0, 1, 1, 0},
    {95, CLS(ColorCandySprite), 1, 1, 0, 1, 1, 0},   // the idle family has no class of its own
    {7, CLS(ColorCandySprite), 1, 1, 0, 1, 1, 0},    // nor does an identifier that names nothing
    {0, CLS(ColorCandySprite), 1, 1, 0, 1, 1, 0},
    {101, CLS(ChameleonCandySprite), 1, 1, 0, 1, 1, 0},
    {46, CLS(RubicCandySprite), 1, 1, 0, 1, 1, 0},
    {124, CLS(RotorBombCandySprite), 1, 1, 0, 1, 0, 0},
    {125, CLS(RotorBombCandySprite), 1, 1, 0, 1, 0, 0},
    {126, CLS(RotorBombCandySprite), 1, 1, 0, 1, 0, 0},
    {53, CLS(BeakerCandySprite), 1, 1, 0, 1, 1, 0},
    {64, CLS(TimebombCandySprite), 1, 1, 0, 1, 1, 0},
    {71, CLS(KettleCandySprite), 0, 1, 0, 1, 0, 0},
    {86, CLS(ColorBlockCandySprite), 0, 0, 0, 1, 0, 0},
    {111, CLS(BlockCandySprite), 0, 0, 1, 1, 0, 0},
    {115, CLS(BlockCandySprite), 0, 0, 1, 1, 0, 0},
    {121, CLS(DiamondCandySprite), 1, 1, 0, 1, 1, 0},
    {123, CLS(DiamondCandySprite), 1, 1, 0, 1, 1, 0},
    {127, CLS(BubbleCandySprite), 0, 0, 0, 1, 0, 1},
    {128, CLS(WiredCandySprite), 0, 0, 0, 1, 0, 1},
    {129, CLS(CircleCandySprite), 1, 1, 1, 1, 0, 0},
    {130, CLS(FrozenCandySprite), 0, 0, 1, 1, 0, 0},
    {131, CLS(DropCandySprite), 0, 1, 0, 0, 0, 0},
    {134, CLS(DropCandySprite), 0, 1, 0, 0, 0, 0},
    {135, CLS(DishCandySprite), 0, 0, 1, 1, 0, 0},
    {136, CLS(DishCandySprite), 0, 0, 1, 1, 0, 0},
    {137, CLS(FanFourCandySprite), 0, 0, 1, 0, 0, 0},
    {138, CLS(FanFiveCandySprite), 0, 0, 1, 0, 0, 0},
    {139, CLS(CarafeCandySprite), 0, 1, 0, 1, 0, 0},
    {140, CLS(CarafeCandySprite), 0, 1, 0, 1, 0, 0},
    {141, CLS(PurseCandySprite), 0, 0, 1, 1, 0, 0},
    {142, CLS(PurseCandySprite), 0, 0, 1, 1, 0, 0},
    {143, CLS(ShellCandySprite), 0, 1, 1, 1, 0, 0},
    {144, CLS(ShellCandySprite), 0, 1, 1, 1, 0, 0},
};

using PieceClassTest = PieceFixture;

TEST_F(PieceClassTest, EachIdentifierGetsItsClassAndItsSixAnswers) {
    for (const ClassCase& c : kClassCases) {
        // The checks below mostly carry on after a failure, so the trace is what tells which row a
        // message belongs to.
        SCOPED_TRACE("identifier " + std::to_string(c.id));
        CandySprite* piece = SpawnManager::getInstance()->spawnCandySprite(c.id, nullptr);
        ASSERT_NE(piece, nullptr);
        // Dereferencing gives the dynamic type, hence the null check before it. Comparing types
        // for equality is stricter than a `dynamic_cast`, which would also accept a subclass.
        EXPECT_EQ(std::type_index(typeid(*piece)), c.cls);
        EXPECT_EQ(piece->isExplodable(), c.explodable);
        EXPECT_EQ(piece->isMovable(), c.movable);
        EXPECT_EQ(piece->isExplodableByNeighbor(), c.byNeighbor);
        EXPECT_EQ(piece->isExplodableBySpecialItem(), c.bySpecial);
        EXPECT_EQ(piece->isEffectiveToNeighbors(), c.effective);
        EXPECT_EQ(piece->isFixed(), c.fixed);
        piece->release();
    }
}

TEST_F(PieceClassTest, TheBaseClassAnswersLikeAPieceWithoutRules) {
    // Built directly, because the pool answers even identifiers 0 and 7 with a `ColorCandySprite`.
    // The base differs from that class in one answer: it is not effective to neighbours.
    auto* piece = new CandySprite();
    ASSERT_TRUE(piece->init());
    EXPECT_TRUE(piece->isExplodable());
    EXPECT_TRUE(piece->isMovable());
    EXPECT_FALSE(piece->isExplodableByNeighbor());
    EXPECT_TRUE(piece->isExplodableBySpecialItem());
    EXPECT_FALSE(piece->isEffectiveToNeighbors());
    EXPECT_FALSE(piece->isFixed());
    piece->release();
}

TEST_F(PieceClassTest, ANewPieceStartsAliveVisibleUnrotatedAndJustGenerated) {
    CandySprite* piece = SpawnManager::getInstance()->spawnCandySprite(23, nullptr);
    EXPECT_EQ(piece->_type, 23);
    EXPECT_EQ(piece->_animType, ExplosionAnimType::Piece);
    EXPECT_FALSE(piece->_exploding);
    EXPECT_FALSE(piece->_dead);
    EXPECT_FALSE(piece->_moving);
    EXPECT_FALSE(piece->getPropagating());
    EXPECT_TRUE(piece->justGenerated());
    EXPECT_TRUE(piece->isVisible());
    EXPECT_EQ(piece->getRotation(), 0);
    // A count of exactly one means the single `release()` at the end balances the spawn.
    EXPECT_EQ(piece->getReferenceCount(), 1u);  // the caller's reference
    piece->setPropagating(true);
    EXPECT_TRUE(piece->getPropagating());
    piece->release();
}

// Both pieces must be alive when their addresses are compared; if the first were released earlier,
// the second could be given the same memory and look like a reused piece.
TEST_F(PieceClassTest, EveryCallMakesANewPiece) {
    CandySprite* a = SpawnManager::getInstance()->spawnCandySprite(1, nullptr);
    CandySprite* b = SpawnManager::getInstance()->spawnCandySprite(1, nullptr);
    EXPECT_NE(a, b);
    a->release();
    b->release();
}

// The stored `_type` need not equal the identifier asked for: 143 becomes 144, while 144 stays as
// it is. Code that looks for a new shell by `_type` must expect 144.
TEST_F(PieceClassTest, AShellAlwaysStartsClosed) {
    for (CandyAndTargetID id : {143, 144}) {
        CandySprite* shell = SpawnManager::getInstance()->spawnCandySprite(id, nullptr);
        EXPECT_EQ(shell->_type, 144);
        shell->release();
    }
}

}  // namespace
