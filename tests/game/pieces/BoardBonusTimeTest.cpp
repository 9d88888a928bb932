// The closing bonus phase after a win (specials made from the moves left, one move each, all
// bombs or rockets by one coin toss, fired one per settling) and the praise after a big turn.
#include "tests/game/pieces/BoosterTestSupport.h"

#include "engine/audio/NullAudioEngine.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/common/CandyAndTargetID.h"
#include "tools/effectview/ReviewContent.h"

#include <map>
#include <set>

using namespace boardtest;

namespace {

// A 4 by 4 background with a red pair at the top left; clearing the two reds wins.
TinyLevel winningPair(int moves) {
    TinyLevel tiny = backgroundLevel(4, 4);
    tiny.candies[0][0] = tiny.candies[0][1] = 1;
    tiny.targets = {{1, 2}};
    tiny.moves = moves;
    return tiny;
}

}  // namespace

class BonusTimeTest : public BoardTest {
protected:
    void TearDown() override {
        BoardTest::TearDown();
        unloadContent();  // the praise test reads the game's sheets
    }
    /// Taps (row, column) and runs frame by frame until the bonus phase has made its specials
    /// (the board leaves `BonusTime`); `framesInPhase` is the number of frames it took from the
    /// frame that started it.
    void winAndRunThePhase(int row, int column) {
        engine::Director::getInstance()->queueTap(board->_candyLayer->convertToWorldSpace(board->getCellPos(row, column)));
        int frames = 0;
        while (board->getState() != BonusTime) {
            runFrames(1);
            ASSERT_LT(++frames, 1200) << "the bonus phase never started";
            ASSERT_FALSE(GameState::_isEnded) << "the level ended without a bonus phase";
        }
        EXPECT_TRUE(GameState::_isBonusTime);
        framesInPhase = 0;
        while (board->getState() == BonusTime) {
            runFrames(1);
            ASSERT_LT(++framesInPhase, 1200);
        }
    }
    std::multiset<int> specialsOnBoard() const {
        std::multiset<int> out;
        for (int r = 0; r < board->_rows; ++r)
            for (int c = 0; c < board->_cols; ++c)
                if (cell(r, c)->_candy && isSpecialPiece(id(r, c))) out.insert(id(r, c));
        return out;
    }
    int framesInPhase = 0;
};

TEST_F(BonusTimeTest, ThreeMovesLeftMakeThreeSpecialsAndTheirBlastsStartAfterOnePointSixSeconds) {
    play(winningPair(4));
    winAndRunThePhase(0, 0);
    EXPECT_NEAR(framesInPhase, 96, 1) << "0.2 s per spark x 3 + 1.0 s";
    EXPECT_EQ(specialsOnBoard().size(), 3u);
    EXPECT_EQ(level->mMovesLeft, 0);
    EXPECT_EQ(bar()->_movesLeft, 0);
    EXPECT_EQ(board->_bonusList.count(), 3);

    const HeadlessDriver::Step rest = session->runUntilRest();
    EXPECT_FALSE(rest.stuck);
    EXPECT_TRUE(GameState::_isEnded);
    EXPECT_FALSE(GameState::_isBonusTime);
    EXPECT_TRUE(level->isSuccess());
    EXPECT_TRUE(board->_bonusList.empty());
    EXPECT_TRUE(specialsOnBoard().empty()) << "every special has gone off";
    EXPECT_GT(bar()->_score, 100) << "the blasts score as usual";
}

TEST_F(BonusTimeTest, MovesBeyondTheFreeJewelsStayOnTheCounter) {
    // Two rows: the red pair and a caged yellow on top, three caged jewels below. Refills are
    // blue, so after the win the two refilled cells hold the only jewels that are not caged.
    TinyLevel tiny;
    tiny.candies = {{1, 1, 10002}, {10003, 10004, 10005}};
    tiny.color = 4;
    tiny.moves = 6;
    tiny.targets = {{1, 2}};
    play(tiny);
    winAndRunThePhase(0, 0);
    EXPECT_NEAR(framesInPhase, 84, 1) << "0.2 s per spark x 2 + 1.0 s";
    EXPECT_EQ(specialsOnBoard().size(), 2u);
    EXPECT_EQ(level->mMovesLeft, 3);
    const HeadlessDriver::Step rest = session->runUntilRest();
    EXPECT_FALSE(rest.stuck);
    EXPECT_TRUE(GameState::_isEnded);
    EXPECT_EQ(level->mMovesLeft, 3);
}

TEST_F(BonusTimeTest, WithNoMoveLeftNothingIsMadeAndTheSpecialsOnTheBoardStay) {
    TinyLevel tiny = winningPair(1);
    tiny.candies[3][3] = 126;
    play(tiny);
    const HeadlessDriver::Step win = tap(0, 0);
    EXPECT_TRUE(win.accepted);
    EXPECT_TRUE(GameState::_isEnded);
    EXPECT_TRUE(level->isSuccess());
    EXPECT_EQ(id(3, 3), 126);
    EXPECT_EQ(specialsOnBoard(), std::multiset<int>{126});
    EXPECT_TRUE(board->_bonusList.empty());
    EXPECT_EQ(std::count(win.sounds.begin(), win.sounds.end(), "bonustime.mp3"), 1);
}

// The specials already on the board go off in the phase too, before the ones it makes.
TEST_F(BonusTimeTest, SpecialsAlreadyOnTheBoardJoinTheBonusList) {
    TinyLevel tiny = winningPair(2);
    tiny.candies[3][3] = 126;
    play(tiny);
    PieceRecord record(board);
    winAndRunThePhase(0, 0);
    ASSERT_EQ(board->_bonusList.count(), 2);
    EXPECT_EQ(board->_bonusList[0], record.at(3, 3));
    EXPECT_FALSE(session->runUntilRest().stuck);
    EXPECT_TRUE(record.at(3, 3)->_dead);
    EXPECT_TRUE(GameState::_isEnded);
}

// One coin for the whole phase: all bombs, or rockets each of either kind.
TEST_F(BonusTimeTest, OnePhaseMakesOnlyBombsOrOnlyRocketsOfEitherKind) {
    int bombPhases = 0, rocketPhases = 0, mixedRocketPhases = 0;
    for (unsigned seed = 1; seed <= 30 && (bombPhases == 0 || mixedRocketPhases == 0); ++seed) {
        SCOPED_TRACE(seed);
        startNextCase();
        Math::seed(seed);
        play(winningPair(7));
        winAndRunThePhase(0, 0);
        const std::multiset<int> made = specialsOnBoard();
        ASSERT_EQ(made.size(), 6u);
        const auto bombs = made.count(CandyID::Bomb);
        const auto rows = made.count(CandyID::RowRocket), columns = made.count(CandyID::ColumnRocket);
        if (bombs > 0) {
            EXPECT_EQ(bombs, 6u);
            ++bombPhases;
        } else {
            EXPECT_EQ(rows + columns, 6u);
            ++rocketPhases;
            if (rows > 0 && columns > 0) ++mixedRocketPhases;
        }
    }
    EXPECT_GT(bombPhases, 0);
    EXPECT_GT(rocketPhases, 0);
    EXPECT_GT(mixedRocketPhases, 0);
}

// A turn worth 999 shows nothing; 1000 shows one of the four compliments with its own sound.
TEST_F(BonusTimeTest, ATurnAbove999PointsEarnsACompliment) {
    review::loadContent();
    const std::map<std::string, std::string> soundOf = {
        {"images/plist/text/praise_awesome.png", "awesome.mp3"},
        {"images/plist/text/praise_brilliant.png", "brilliant.mp3"},
        {"images/plist/text/praise_great.png", "great.mp3"},
        {"images/plist/text/praise_nice.png", "nice.mp3"}};
    play(backgroundLevel(3, 3));
    std::set<std::string> shown;
    for (int turn = 0; turn < 24; ++turn) {
        for (int points : {999, 1000}) {
            board->_praiseLayer->removeAllChildren();
            session->audio()->clearCalls();
            board->_state = Exploding;
            board->_explodeDelay = 1;
            board->_turnScore = points;
            board->update(HeadlessDriver::kFrameTime);
            EXPECT_EQ(board->_turnScore, 0);
            if (points == 999) {
                EXPECT_EQ(board->_praiseLayer->getChildrenCount(), 0u);
                EXPECT_TRUE(session->audio()->calls().empty());
                continue;
            }
            ASSERT_EQ(board->_praiseLayer->getChildrenCount(), 1u);
            auto* praise = dynamic_cast<engine::Sprite*>(board->_praiseLayer->getChildren().front());
            ASSERT_NE(praise, nullptr);
            std::string name;
            for (const auto& [frame, sound] : soundOf)
                if (praise->getSpriteFrame() == engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame))
                    name = frame;
            ASSERT_FALSE(name.empty()) << "one of the four compliments";
            shown.insert(name);
            ASSERT_EQ(session->audio()->calls().size(), 1u);
            EXPECT_EQ(session->audio()->calls().front().file, soundOf.at(name));
        }
    }
    EXPECT_EQ(shown.size(), 4u) << "each compliment comes up";
}
