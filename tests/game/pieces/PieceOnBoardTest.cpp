// Pieces on a real board: kettles leave a piece behind, coins and plates fly from the effect
// layer, explosions are counted in and out, and the board's scale reaches the time bomb's label.
#include "engine/base/UserDefault.h"
#include "engine/scene/Label.h"
#include "game/board/Board.h"
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/pieces/Cell.h"
#include "game/pieces/DishCandySprite.h"
#include "game/pieces/TimebombCandySprite.h"
#include "game/progress/GameData.h"
#include "tests/engine/support/TempDir.h"
#include "tests/game/pieces/PieceFixture.h"

#include <memory>
#include <sstream>

namespace {

constexpr ExplosionReason kNeighbor = ExplosionReason::Neighbor;

/// A board of 3 by 3 cells holding `candies` (row-major), with the given targets. The board's
/// turn cycle is not run: the tests hit pieces themselves.
class PieceOnBoardTest : public piecetest::PieceFixture {
protected:
    // The store is opened on a new file before a test can call GameData::getInstance, so the
    // singleton starts from default stocks and flags.
    void SetUp() override {
        PieceFixture::SetUp();
        engine::UserDefault::open(_dir.file("save.db"));
    }
    // The order matters: the board and the rest of the scene go before the level they were built
    // with, because they were handed a bare pointer to it. GameData goes before the store it reads
    // and writes.
    void TearDown() override {
        if (board) board->removeFromParent();
        PieceFixture::TearDown();
        _level.reset();
        GameData::destroyInstance();
        engine::UserDefault::destroyInstance();
    }

    // Writes a level as JSON text, loads it through LevelManager as the game's own levels are, and
    // builds the target bar and then the board from it. Pieces are therefore placed by the board's
    // own set-up and not by the test.
    void makeBoard(const int (&candies)[3][3], const std::vector<LevelTarget>& targets,
                   const BonusBoosterChoice& bonuses = {}) {
        std::ostringstream json;
        json << "{\"levels\":[{\"Height\":3,\"Width\":3,\"movecount\":10,\"color\":63,\"candies\":[";
        // The level text carries a grid of 10 rows by 9 columns whatever its Height and Width say.
        // `candies` fills the first three rows and columns: candies[1][2] lands in row 1, column
        // 2, and row 3 or column 3 onwards is 0.
        for (int r = 0; r < 10; ++r) {
            json << (r ? "," : "") << "[";
            for (int c = 0; c < 9; ++c) json << (c ? "," : "") << (r < 3 && c < 3 ? candies[r][c] : 0);
            json << "]";
        }
        json << "],\"scores\":[1000,2000,3000],\"targets\":[";
        for (std::size_t i = 0; i < targets.size(); ++i)
            json << (i ? "," : "") << "{\"target\":" << targets[i].target << ",\"count\":" << targets[i].count << "}";
        json << "]}]}";
        LevelManager catalogue;
        ASSERT_TRUE(catalogue.loadFromText(json.str(), "pieces.json"));
        // The level is owned by the fixture from here on, so it outlives the local catalogue.
        _level = catalogue.getLevel(0);
        ASSERT_NE(_level, nullptr);
        bar = new TargetBar();
        bar->initWithLevel(_level.get());
        scene->addChild(bar, 9);
        // Drops the reference that `new` gave. The scene's reference from addChild keeps the bar
        // alive, so `bar` is valid only while it stays in the scene.
        bar->release();
        board = Board::create();
        board->_targetBar = bar;  // as the play scene hands it over
        board->initWithLevel(_level.get(), bonuses);
        scene->addChild(board, 2);
        // Without this, the board's own per-frame update would run whenever a test lets seconds
        // pass, and could change cells and counts between a hit and its checks.
        board->unscheduleUpdate();
    }
    // Null for a cell without a piece. A piece that covers several cells is returned for each of
    // them.
    CandySprite* at(int row, int column) const { return board->_cells[row][column]->_candy; }
    // The tests are subclasses of the fixture and cannot reach its private `_level`.
    Level* playedLevel() const { return _level.get(); }

    // Owned by the scene once added. It stays null if makeBoard did not get that far, which is why
    // TearDown tests it.
    Board* board = nullptr;

private:
    // Lives as long as the fixture, so the directory is still there when TearDown closes the
    // store.
    testsupport::TempDir _dir;
    std::unique_ptr<Level> _level;
};

// The board places the bonus pieces it is handed, whatever saved progress holds, and spends no
// stock itself: the play scene lowers the stocks of those it reports placed.
TEST_F(PieceOnBoardTest, TheBoardPlacesTheBonusPiecesItIsHandedAndNoOthers) {
    GameData* data = GameData::getInstance();
    // All three bonuses are marked selected in the progress while the board is handed the bomb
    // alone. A board that looked at the progress would place a rocket and a colour cube too, and
    // the counts below would show it.
    for (int j = 1; j <= 3; ++j) data->setBonusBoosterSelected(static_cast<BonusBoosterType>(j), true);
    BonusBoosterChoice bomb;
    bomb.set(BonusBoosterType::BonusBomb, true);
    makeBoard({{1, 2, 3}, {2, 3, 4}, {3, 4, 1}}, {{149, 1}}, bomb);
    int rockets = 0, bombs = 0, cubes = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int id = board->_cells[r][c]->_candyId;
            // Each comparison adds 0 or 1. The level itself holds only plain pieces 1 to 4, so
            // whatever is counted was placed as a bonus.
            rockets += id == CandyID::RowRocket;
            bombs += id == CandyID::Bomb;
            cubes += isColorCube(id);
        }
    EXPECT_EQ(rockets, 0);
    EXPECT_EQ(bombs, 1);
    EXPECT_EQ(cubes, 0);
    EXPECT_TRUE(board->_bonusBoostersPlaced.has(BonusBoosterType::BonusBomb));
    EXPECT_FALSE(board->_bonusBoostersPlaced.has(BonusBoosterType::BonusRocket));
    EXPECT_FALSE(board->_bonusBoostersPlaced.has(BonusBoosterType::BonusColorCube));
    // Three is the stock of a new save, so an unchanged 3 shows that placing the bomb took
    // nothing.
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(data->getBonusBoosterCount(static_cast<BonusBoosterType>(j)), 3) << j;
}

TEST_F(PieceOnBoardTest, AKettleLeavesAPieceOfTheChangeableListInItsCell) {
    // Find a seed whose first draw is a time bomb of the list (entries 14..17), so the new
    // piece's countdown can be checked as well.
    unsigned seed = 1;
    // Tries seeds 1, 2, 3 and so on, and keeps the first whose opening draw falls in 14..17. The
    // same call with the same bound must be the kettle's first draw, or the seed found here
    // predicts nothing.
    for (;; ++seed) {
        Math::seed(seed);
        const int index = Math::random(kChangeableCandyCount);
        if (index >= 14 && index <= 17) break;
    }
    makeBoard({{71, 1, 2}, {3, 4, 5}, {6, 1, 2}}, {{148, 1}});
    CandySprite* kettle = at(0, 0);
    ASSERT_EQ(kettle->_type, 71);
    // Seeded again right before the explosion, because the search and any draws made while
    // building the board have moved the generator on.
    Math::seed(seed);
    EXPECT_TRUE(kettle->explode(kNeighbor, 1));
    CandySprite* left = at(0, 0);
    ASSERT_NE(left, nullptr);
    EXPECT_NE(left, kettle);
    EXPECT_TRUE(isTimeBomb(left->_type));
    EXPECT_EQ(board->_cells[0][0]->_candyId, left->_type);
    EXPECT_EQ(dynamic_cast<TimebombCandySprite*>(left)->_time, 30);
    EXPECT_TRUE(kettle->_dead);
    EXPECT_EQ(kettle->getParent(), board->_effectLayer) << "flying to the kettle target";
    EXPECT_EQ(board->_explodingCount, 1);
    // Long enough for the kettle to reach the bar: the target drops from 1 to 0, the explosion is
    // counted out, and the new piece stays where it was.
    seconds(1.2f);
    EXPECT_EQ(bar->_remainingCounts[0], 0);
    EXPECT_EQ(board->_explodingCount, 0);
    EXPECT_EQ(at(0, 0), left);
}

TEST_F(PieceOnBoardTest, ADyingPieceLeavesItsCellAndFliesFromTheEffectLayer) {
    makeBoard({{1, 2, 3}, {4, 5, 6}, {1, 2, 3}}, {{5, 1}});
    CandySprite* purple = at(1, 1);
    // Copied before the explosion moves the piece to another parent. Finding the same coordinates
    // afterwards shows that it does not jump when it changes layer.
    const engine::Vec2 where = purple->getPosition();
    purple->explode(kNeighbor, 0);
    EXPECT_EQ(at(1, 1), nullptr);
    EXPECT_EQ(board->_cells[1][1]->_candyId, 0);
    EXPECT_EQ(purple->getParent(), board->_effectLayer);
    EXPECT_FLOAT_EQ(purple->getPosition().x, where.x);
    EXPECT_FLOAT_EQ(purple->getPosition().y, where.y);
    EXPECT_EQ(board->_explodingCount, 1);
    seconds(1.2f);
    EXPECT_EQ(board->_explodingCount, 0);
    EXPECT_EQ(bar->_remainingCounts[0], 0);
}

TEST_F(PieceOnBoardTest, APurseCoinIsAnExplosionOfThePurseUntilItArrives) {
    makeBoard({{141, 1, 2}, {3, 4, 5}, {6, 1, 2}}, {{141, 2}});
    CandySprite* purse = at(0, 0);
    purse->explode(kNeighbor, 1);
    EXPECT_EQ(board->_explodingCount, 1);
    int coins = 0;
    for (engine::Node* child : board->_effectLayer->getChildren()) {
        // The effect layer may hold nodes that are not pieces; for those the cast gives null and
        // nothing is added.
        auto* piece = dynamic_cast<CandySprite*>(child);
        coins += piece && piece->_type == 142;
    }
    EXPECT_EQ(coins, 1);
    seconds(1.2f);
    EXPECT_EQ(board->_explodingCount, 0);
    EXPECT_EQ(bar->_remainingCounts[0], 1);
    EXPECT_EQ(at(0, 0), purse);
}

TEST_F(PieceOnBoardTest, APurseHitAgainBeforeItsCoinArrivesGivesOffAnother) {
    makeBoard({{141, 1, 2}, {3, 4, 5}, {6, 1, 2}}, {{141, 3}});
    CandySprite* purse = at(0, 0);
    // A precondition of the scale check below: were the purse drawn at 1, a coin that wrongly took
    // over its scale would pass unnoticed.
    ASSERT_NE(purse->getScaleX(), 1.0f) << "the board draws its pieces scaled";
    // No time passes between the two hits, so the first coin is still in flight at the second.
    // Both must be counted, and the target of 3 ends at 1.
    for (int hit = 0; hit < 2; ++hit) board->explodeCandy(purse, ExplosionReason::Special, ConvertTo::None, nullptr);
    int coins = 0;
    for (engine::Node* child : board->_effectLayer->getChildren()) {
        auto* piece = dynamic_cast<CandySprite*>(child);
        if (!piece || piece->_type != 142) continue;
        ++coins;
        EXPECT_FLOAT_EQ(piece->getScaleX(), 1.0f) << "a coin starts at its own size";
    }
    EXPECT_EQ(coins, 2);
    EXPECT_EQ(board->_explodingCount, 2);
    seconds(1.2f);
    EXPECT_EQ(bar->_remainingCounts[0], 1);
    EXPECT_EQ(board->_explodingCount, 0);
}

TEST_F(PieceOnBoardTest, ALoosePlateStartsAtTheDishPlusItsPlatesPlaceInTheLayout) {
    makeBoard({{135, 0, 1}, {0, 0, 2}, {3, 4, 5}}, {{135, 4}});
    auto* dish = dynamic_cast<DishCandySprite*>(at(0, 0));
    ASSERT_NE(dish, nullptr);
    ASSERT_NE(dish->getScaleX(), 1.0f);
    for (int hit = 1; hit <= 2; ++hit) {
        SCOPED_TRACE(hit);
        // Plates leave from the end of the array: hit 1 takes index kPlateCount - 1, hit 2 the one
        // before it. The sprite is looked up before the explosion, while it is still in the dish.
        engine::Node* plateSprite = dish->_plateSprites[DishCandySprite::kPlateCount - hit];
        ASSERT_NE(plateSprite, nullptr);
        const engine::Vec2 dishAt =
            board->_effectLayer->convertToNodeSpace(dish->getParent()->convertToWorldSpace(dish->getPosition()));
        // The plate's offset is added as it stands, not multiplied by the dish's scale. With the
        // dish at (100, 100) and the plate at (10, 20) inside it, the flight starts at (110, 120)
        // at any board scale.
        const engine::Vec2 expected = dishAt + plateSprite->getPosition();
        dish->explode(kNeighbor, 1);
        CandySprite* plate = nullptr;
        for (engine::Node* child : board->_effectLayer->getChildren()) {
            auto* piece = dynamic_cast<CandySprite*>(child);
            // Type alone is not enough, since the plate of the previous hit may still be in the
            // layer. The running action and the untouched scale pick out the one just sent; if
            // several matched, the last child would be taken.
            if (piece && piece->_type == 136 && piece->getNumberOfRunningActions() > 0 && piece->getScaleX() == 1.0f)
                plate = piece;
        }
        ASSERT_NE(plate, nullptr);
        EXPECT_FLOAT_EQ(plate->getPosition().x, expected.x);
        EXPECT_FLOAT_EQ(plate->getPosition().y, expected.y);
        seconds(0.2f);
    }
}

TEST_F(PieceOnBoardTest, EveryPlateFlightIsCountedInAndOut) {
    makeBoard({{135, 0, 1}, {0, 0, 2}, {3, 4, 5}}, {{135, 4}});
    CandySprite* dish = at(0, 0);
    ASSERT_EQ(dish->_type, 135);
    // The dish covers two rows and two columns, so the cell diagonal to its own holds the same
    // piece. The level leaves those covered cells at 0.
    EXPECT_EQ(at(1, 1), dish);
    for (int hit = 1; hit <= 10; ++hit) {
        dish->explode(kNeighbor, 1);
        // Only 0.2 seconds have passed at the third hit, so no plate has arrived yet and all three
        // flights are still counted.
        if (hit == 3) {
            EXPECT_EQ(board->_explodingCount, 3);
        }
        seconds(0.1f);
    }
    EXPECT_TRUE(dish->_dead);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(at(r, c), nullptr);
    seconds(1.5f);
    EXPECT_EQ(board->_explodingCount, 0) << "the count never goes below zero or stays up";
    // Ten plates arrive against a target of 4: the bar stops at 0, while the level's own count
    // goes on down to -6.
    EXPECT_EQ(bar->_remainingCounts[0], 0);
    // The shown count drops only when a plate arrives, so all ten hits inside one second sent a
    // plate each; every arrival counts.
    EXPECT_EQ(playedLevel()->mRemaining[0].count, 4 - 10);
}

TEST_F(PieceOnBoardTest, TheTimeBombLabelSitsByTheBoardsScale) {
    makeBoard({{61, 1, 2}, {3, 4, 5}, {6, 1, 2}}, {{149, 1}});
    auto* bomb = dynamic_cast<TimebombCandySprite*>(at(0, 0));
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(bomb->_timeLabel, nullptr);
    const float s = board->_cellScale;
    // Only the image size follows the board's scale; the 5 and 15 are fixed. At a scale of 1 the
    // label sits at (24.7, 18.75), at 0.5 at (9.85, 1.875).
    EXPECT_FLOAT_EQ(bomb->_timeLabel->getPosition().x, 66 * 0.9f * s * 0.5f - 5);
    EXPECT_FLOAT_EQ(bomb->_timeLabel->getPosition().y, 75 * 0.9f * s * 0.5f - 15);
    EXPECT_FLOAT_EQ(bomb->_timeLabel->getScaleX(), 0.5f);
    EXPECT_EQ(bomb->_timeLabel->getString(), "30");
}

TEST_F(PieceOnBoardTest, BreakingIceStopsItSpreadingThisTurn) {
    makeBoard({{130, 1, 2}, {3, 4, 5}, {6, 1, 2}}, {{149, 1}});
    EXPECT_FALSE(board->_iceBrokenThisTurn);
    at(0, 0)->explode(kNeighbor, 1);
    EXPECT_TRUE(board->_iceBrokenThisTurn);
}

TEST_F(PieceOnBoardTest, LineEffectsStartAtTheEdgeOfTheBoard) {
    makeBoard({{1, 2, 3}, {4, 5, 6}, {1, 2, 3}}, {{149, 1}});
    CandySprite* rowPiece = at(1, 2);
    CandySprite* columnPiece = at(2, 0);
    // Set before the explosion, which chooses its effect by this type.
    rowPiece->_animType = ExplosionAnimType::Row;
    columnPiece->_animType = ExplosionAnimType::Column;
    const engine::Vec2 rowAt = rowPiece->getPosition();
    const engine::Vec2 columnAt = columnPiece->getPosition();
    rowPiece->explode(kNeighbor, 0);
    columnPiece->explode(kNeighbor, 0);
    // Holding references keeps both effects alive after the layer drops them, so the parent can
    // still be asked for at the end.
    engine::RefPtr<engine::Node> rowEffect;
    engine::RefPtr<engine::Node> columnEffect;
    for (engine::Node* child : board->_effectLayer->getChildren()) {
        if (child->getName() == "rotor_h_fixture") rowEffect = child;
        if (child->getName() == "rotor_v_fixture") columnEffect = child;
    }
    ASSERT_NE(rowEffect, nullptr);
    ASSERT_NE(columnEffect, nullptr);
    // A row effect takes its height from the piece and starts at x = 0; a column effect takes its
    // x from the piece and starts at y = 0.
    EXPECT_FLOAT_EQ(rowEffect->getPosition().x, 0);
    EXPECT_FLOAT_EQ(rowEffect->getPosition().y, rowAt.y);
    EXPECT_FLOAT_EQ(columnEffect->getPosition().x, columnAt.x);
    EXPECT_FLOAT_EQ(columnEffect->getPosition().y, 0);
    seconds(2.1f);
    EXPECT_EQ(rowEffect->getParent(), nullptr) << "shown for two seconds";
}

}  // namespace
