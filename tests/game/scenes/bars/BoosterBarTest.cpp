// The booster bar's three looks (enabled, aiming, disabled) as the board's state drives them,
// choosing and cancelling a booster, the shuffle, a booster without stock, and the bonus booster
// widget of the level-start dialog.
#include "tests/game/pieces/BoosterTestSupport.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/BonusBoosterType.h"
#include "game/common/NodeHelpers.h"
#include "game/ui/widgets/BonusBoosterNode.h"

#include <vector>

using namespace boardtest;

namespace {

// Plays a small level with the booster bar attached and checks that the bar follows the board: all
// boosters enabled when idle, one left while aiming, none while pieces move. Saved stock is set
// before the level starts, since the bar shows it from the beginning; taps then change the board's
// state, and a frame is run where the bar has to catch up. The order of this list is also the
// order of the flags that enabledBoxes() returns, so expected vectors depend on it. The last test
// needs no board and works on the bonus widget alone.
const BoosterType kAll[] = {BoosterType::Hammer, BoosterType::Shuffler, BoosterType::RowRocket,
                            BoosterType::ColumnRocket, BoosterType::ColorCube};

// The pair of sixes at the left of row 4 is what the tests tap at (4, 0) to set off an explosion.
TinyLevel barLevel() {
    TinyLevel tiny = backgroundLevel(5, 5);
    tiny.candies[4][0] = tiny.candies[4][1] = 6;  // one group, so the board is not shuffled
    return tiny;
}

std::string labelText(engine::Node* node) {
    auto* label = dynamic_cast<engine::ui::Text*>(node);
    return label ? label->getString() : std::string();
}

}  // namespace

class BoosterBarTest : public BoosterTest {
protected:
    // One flag per booster in the order of kAll: with just the row rocket enabled the result is
    // false, false, true, false, false.
    std::vector<bool> enabledBoxes() const {
        std::vector<bool> out;
        for (BoosterType type : kAll) out.push_back(box(type)->isEnabled());
        return out;
    }
    bool anySelected() const {
        for (BoosterType type : kAll)
            if (box(type)->isSelected()) return true;
        return false;
    }
    // The look of an idle board with nothing chosen. Call it once the bar has had a frame to
    // follow the board after a turn.
    void expectEnabledLook() {
        EXPECT_EQ(enabledBoxes(), std::vector<bool>(5, true));
        EXPECT_FALSE(anySelected());
        EXPECT_FALSE(boosterBar->_dimLayer->isVisible());
        EXPECT_FALSE(boosterBar->_clickedEffect->isVisible());
    }
};

TEST_F(BoosterBarTest, ShowsEachSavedStockAndAPlusSignWhereThereIsNone) {
    setStock(BoosterType::RowRocket, 0);
    setStock(BoosterType::ColorCube, 12);
    playWithBar(barLevel());
    for (BoosterType type : kAll) {
        SCOPED_TRACE(static_cast<int>(type));
        BoosterNode* n = node(type);
        // The two boosters set above have 0 and 12; the others keep the fixture's stock of 3.
        const int stock = type == BoosterType::RowRocket ? 0 : type == BoosterType::ColorCube ? 12 : 3;
        EXPECT_EQ(n->_count, stock);
        EXPECT_EQ(n->_countLabel->isVisible(), stock > 0);
        EXPECT_EQ(n->_plusIcon->isVisible(), stock == 0);
        // The number is compared only where it is shown; at a stock of 0 the plus sign stands in
        // its place.
        if (stock > 0) {
            EXPECT_EQ(labelText(n->_countLabel), std::to_string(stock));
        }
        // The sprite name table is indexed by the booster's enum value, so both must keep the same
        // order.
        EXPECT_EQ(n->_icon->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance().getSpriteFrameByName(gBoostSpriteNames[static_cast<int>(type)]));
    }
    EXPECT_NE(boosterBar->_pauseButton, nullptr);
}

TEST_F(BoosterBarTest, AimingShowsOnlyTheChosenBoosterAndASecondTapCancelsIt) {
    playWithBar(barLevel());
    expectEnabledLook();
    EXPECT_EQ(board->getState(), Idle);

    tapButton(BoosterType::RowRocket);
    EXPECT_EQ(board->getState(), BoosterMode);
    EXPECT_EQ(boosterBar->_selectedBooster, static_cast<int>(BoosterType::RowRocket));
    EXPECT_EQ(enabledBoxes(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_TRUE(box(BoosterType::RowRocket)->isSelected());
    EXPECT_TRUE(boosterBar->_dimLayer->isVisible());
    ASSERT_TRUE(boosterBar->_clickedEffect->isVisible());
    // The ring is placed relative to the chosen booster's node, 5 to the right and 2 up: a node at
    // (100, 40) puts it at (105, 42).
    const engine::Vec2 ring = boosterBar->_clickedEffect->getPosition();
    const engine::Vec2 at = node(BoosterType::RowRocket)->getPosition();
    EXPECT_FLOAT_EQ(ring.x, at.x + 5);
    EXPECT_FLOAT_EQ(ring.y, at.y + 2);
    runFrames(30);  // the board leaves the bar as it is while a booster is aimed
    EXPECT_EQ(board->getState(), BoosterMode);
    EXPECT_TRUE(boosterBar->_dimLayer->isVisible());

    // A disabled booster takes no tap.
    tapButton(BoosterType::Hammer);
    // The earlier choice must survive the tap on the hammer, or the next tap on the row rocket
    // would not be a cancel.
    EXPECT_EQ(boosterBar->_selectedBooster, static_cast<int>(BoosterType::RowRocket));

    tapButton(BoosterType::RowRocket);
    EXPECT_EQ(board->getState(), Idle);
    expectEnabledLook();
    // Stock is not spent by aiming, so a cancelled booster leaves the saved 3 untouched.
    EXPECT_EQ(savedStock(BoosterType::RowRocket), 3);
}

TEST_F(BoosterBarTest, WhilePiecesExplodeOrFallEveryBoosterIsDisabled) {
    playWithBar(barLevel());
    tapCell(4, 0);
    std::vector<int> statesSeen;
    // Both conditions are needed for rest: the board must be in its idle state and its pieces must
    // have stopped. The bar is checked before each frame is run.
    while (board->getState() != Idle || !board->isStill()) {
        // A state is noted only when it differs from the last one noted, so a long explosion
        // counts once, while a state that comes back after another counts again.
        if (statesSeen.empty() || statesSeen.back() != board->getState()) statesSeen.push_back(board->getState());
        EXPECT_EQ(enabledBoxes(), std::vector<bool>(5, false)) << boardStateName(board->getState());
        EXPECT_FALSE(boosterBar->_dimLayer->isVisible());
        runFrames(1);
        ASSERT_LT(statesSeen.size(), 200u);
    }
    EXPECT_GE(statesSeen.size(), 3u) << "exploding, settling and the settled-board changes";
    // The loop stops as soon as the board rests, so one more frame is run before the bar is
    // expected to be enabled again.
    runFrames(1);
    expectEnabledLook();

    // After the turn the aimed booster is spent: the bar is disabled until the board is idle again.
    tapButton(BoosterType::Hammer);
    tapCell(0, 0);
    runFrames(1);
    EXPECT_EQ(board->getState(), Exploding);
    EXPECT_EQ(enabledBoxes(), std::vector<bool>(5, false));
    EXPECT_FALSE(boosterBar->_clickedEffect->isVisible());
}

TEST_F(BoosterBarTest, TheShuffleActsAtOnceAndItsLastOneLeavesThePlusSign) {
    // With a stock of one, a single use takes the booster from its number to the plus sign.
    setStock(BoosterType::Shuffler, 1);
    playWithBar(barLevel());
    std::vector<int> before;
    // Reads the pieces row by row into 25 values; the same order is used after the shuffle so that
    // the two lists can be compared cell by cell.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) before.push_back(id(r, c));
    tapButton(BoosterType::Shuffler);
    EXPECT_EQ(board->getState(), Shuffling);
    EXPECT_FALSE(boosterBar->_dimLayer->isVisible()) << "the shuffle is never aimed";
    EXPECT_FALSE(box(BoosterType::Shuffler)->isSelected());
    EXPECT_EQ(node(BoosterType::Shuffler)->_count, 0);
    EXPECT_FALSE(node(BoosterType::Shuffler)->_countLabel->isVisible());
    EXPECT_TRUE(node(BoosterType::Shuffler)->_plusIcon->isVisible());
    // The stock is already saved as spent while the board is still shuffling, not once it has come
    // to rest.
    EXPECT_EQ(savedStock(BoosterType::Shuffler), 0);
    ASSERT_EQ(board->_praiseLayer->getChildrenCount(), 1u);
    auto* praise = dynamic_cast<engine::Sprite*>(board->_praiseLayer->getChildren().front());
    ASSERT_NE(praise, nullptr);
    EXPECT_EQ(praise->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("images/plist/text/praise_shuffline.png"));
    const HeadlessDriver::Step rest = session->runUntilRest();
    EXPECT_FALSE(rest.stuck);
    std::vector<int> after;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) after.push_back(id(r, c));
    // One cell with a different piece is enough to make the lists unequal.
    EXPECT_NE(after, before);
    // A shuffle costs stock but no move.
    EXPECT_EQ(level->mMovesLeft, 20);
}

TEST_F(BoosterBarTest, ABoosterWithoutStockOpensThePurchaseInsteadOfBeingChosen) {
    setStock(BoosterType::Hammer, 0);
    playWithBar(barLevel());
    std::vector<BoosterType> offered;
    // Stands in for the real dialog and notes each request. It refers to a local vector, so it
    // must not be called after this test; it is replaced by null further down.
    boosterBar->_openPurchaseDialog = [&offered](BoosterType type) { offered.push_back(type); };
    tapButton(BoosterType::Hammer);
    // Comparing the whole list also proves that one tap asks for the purchase just once.
    EXPECT_EQ(offered, std::vector<BoosterType>{BoosterType::Hammer});
    EXPECT_EQ(board->getState(), Idle);
    EXPECT_FALSE(boosterBar->_dimLayer->isVisible());
    runFrames(1);
    expectEnabledLook();
    // Without a purchase dialog the tap just leaves the booster unchosen.
    boosterBar->_openPurchaseDialog = nullptr;
    tapButton(BoosterType::Hammer);
    EXPECT_EQ(board->getState(), Idle);
    EXPECT_FALSE(box(BoosterType::Hammer)->isSelected());
}

TEST_F(BoosterBarTest, ABonusBoosterShowsItsStockUntilChosenAndNothingWithoutStock) {
    // No level is played here, so the content is loaded directly; the sprite frames looked up
    // below have to be in the cache.
    review::loadContent();
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    // The node is never added to a parent, so this reference keeps it alive for the test.
    engine::RefPtr<BonusBoosterNode> stocked(BonusBoosterNode::create());
    stocked->_type = static_cast<int>(BonusBoosterType::BonusBomb);
    stocked->_count = 3;
    // Setting the fields changes nothing on screen by itself; this call carries type and count
    // over to the icon, button and labels.
    stocked->updateState();
    EXPECT_EQ(stocked->_icon->getSpriteFrame(), frames.getSpriteFrameByName("images/plist/candy/candy_bomb.png"));
    EXPECT_TRUE(stocked->_button->isEnabled());
    EXPECT_TRUE(stocked->_countLabel->isVisible());
    EXPECT_TRUE(stocked->_countBack->isVisible());
    EXPECT_FALSE(stocked->_tickIcon->isVisible());
    auto* text = dynamic_cast<engine::ui::Text*>(stocked->_countLabel);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "3");
    // Each click flips the choice: the first swaps the number and its background for the tick, the
    // second brings the number back.
    stocked->onClicked();
    EXPECT_TRUE(stocked->_selected);
    EXPECT_FALSE(stocked->_countLabel->isVisible());
    EXPECT_FALSE(stocked->_countBack->isVisible());
    EXPECT_TRUE(stocked->_tickIcon->isVisible());
    stocked->onClicked();
    EXPECT_FALSE(stocked->_selected);
    EXPECT_TRUE(stocked->_countLabel->isVisible());

    engine::RefPtr<BonusBoosterNode> empty(BonusBoosterNode::create());
    empty->_type = static_cast<int>(BonusBoosterType::BonusRocket);
    // A negative count is treated as no stock: updateState() raises -2 to 0, shows the placeholder
    // icon instead of the type's own and disables the button.
    empty->_count = -2;
    empty->updateState();
    EXPECT_EQ(empty->_count, 0);
    EXPECT_EQ(empty->_icon->getSpriteFrame(), frames.getSpriteFrameByName("images/plist/dialog2/item_none.png"));
    EXPECT_TRUE(empty->_icon->isVisible());
    EXPECT_FALSE(empty->_button->isEnabled());
    EXPECT_FALSE(empty->_countLabel->isVisible());
    EXPECT_FALSE(empty->_countBack->isVisible());
    EXPECT_FALSE(empty->_tickIcon->isVisible());
}
