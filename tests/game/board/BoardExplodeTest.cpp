// Explosions: covers, neighbour reactions and the once-per-turn rule, and the queue itself.
#include "tests/game/board/BoardTestSupport.h"

#include "engine/scene/ProgressTimer.h"
#include "engine/ui/Text.h"

using namespace boardtest;

// A group of four passes two thresholds on its way: each star is gained, and the bar ends showing
// the whole score.
TEST_F(BoardTest, AGroupGainsEveryStarItPassesAndShowsItsWholeScore) {
    // The search paths have to be set before play(), because the score bar's star and label nodes
    // checked below come from a layout found through them.
    engine::FileUtils::getInstance().setSearchPaths({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {1, 1, 3}, {4, 5, 6}};
    tiny.scores[0] = 100;
    tiny.scores[1] = 150;
    tiny.scores[2] = 400;
    play(tiny);
    tap(0, 0);
    // Each of the four pieces is worth 50, so the score is 200: past the thresholds 100 and 150
    // but short of 400, which makes two stars.
    EXPECT_EQ(bar()->_score, 200);
    EXPECT_EQ(bar()->_starCount, 2);
    EXPECT_EQ(level->mStar, 2);
    ASSERT_NE(bar()->_starDone[2], nullptr) << "the bar's layout is read from the content";
    // The star nodes count from 0, so with two stars gained index 1 is the last one lit and index
    // 2 stays hidden.
    EXPECT_TRUE(bar()->_starDone[1]->isVisible());
    EXPECT_FALSE(bar()->_starDone[2]->isVisible());
    auto* text = dynamic_cast<engine::ui::Text*>(bar()->_scoreLabel);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Score 200");
    ASSERT_NE(bar()->_progress, nullptr);
    // The score is half of the last threshold, yet the bar stands at 25: its percentage is not
    // simply the score divided by that threshold.
    EXPECT_FLOAT_EQ(bar()->_progress->getPercentage(), 25.0f);
}

// The block at (1, 1) touches two pieces of the tapped group, (0, 1) and (1, 0). One hit takes it
// from 113 to 112; counting both neighbours would take it to 111. The sprite must stay the same
// one, changed in place.
TEST_F(BoardTest, BlockBetweenTwoGroupPiecesIsHitOnce) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {1, 113, 3}, {4, 5, 6}};
    play(tiny);
    CandySprite* block = cell(1, 1)->_candy;
    tap(0, 0);
    EXPECT_EQ(block->_type, 112);
    EXPECT_EQ(cell(1, 1)->_candy, block);
}

TEST_F(BoardTest, ColourBlockAndKettleAnswerOnlyTheirColour) {
    const struct {
        const char* what;
        int neighbour;
        bool hit;
    } cases[] = {
        {"red colour block", 81, true},
        {"blue colour block", 83, false},
        {"red kettle", 71, true},
        {"blue kettle", 73, false},
    };
    // Each neighbour sits at (0, 2), right beside the tapped pair of 1s, so only its colour
    // decides whether it reacts.
    for (const auto& c : cases) {
        TinyLevel tiny;
        tiny.candies = {{1, 1, c.neighbour}, {2, 3, 4}};
        play(tiny);
        // A hit is recognised by the cell no longer holding this sprite. Afterwards the pointer is
        // only compared, never followed, since the piece may be gone.
        CandySprite* before = cell(0, 2)->_candy;
        tap(0, 0);
        if (c.hit) {
            EXPECT_NE(cell(0, 2)->_candy, before) << c.what;
        } else {
            EXPECT_EQ(cell(0, 2)->_candy, before) << c.what;
            EXPECT_EQ(id(0, 2), c.neighbour) << c.what;
        }
        startNextCase();
    }
}

// Adding 10000 to a piece's number puts it in a cage: 10001 holds a 1 and opens beside the pair of
// 1s, while 10003 holds a 3 and stays shut. Opening takes the whole turn's effect, so the freed 1
// does not explode with the group.
TEST_F(BoardTest, CageOpensOnlyForTheColourInside) {
    const struct {
        int caged;
        bool opens;
    } cases[] = {{3, false}, {1, true}};
    for (const auto& c : cases) {
        TinyLevel tiny;
        tiny.candies = {{1, 1, 10000 + c.caged}, {2, 3, 4}};
        play(tiny);
        tap(0, 0);
        EXPECT_EQ(cell(0, 2)->_isWired, !c.opens) << c.caged;
        EXPECT_EQ(id(0, 2), c.caged) << "the piece inside stays";
        startNextCase();
    }
}

// 3001 is a 1 under one bubble, and it still groups with the plain 1 beside it. The score of 100
// is the two pieces at 50 each; the bubble adds nothing.
TEST_F(BoardTest, TappedGroupPopsTheBubbleUnderIt) {
    TinyLevel tiny;
    tiny.candies = {{3001, 1, 2}, {3, 4, 5}};
    play(tiny);
    ASSERT_EQ(cell(0, 0)->_covers.count(), 1);
    tap(0, 0);
    EXPECT_EQ(cell(0, 0)->_covers.count(), 0);
    EXPECT_EQ(bar()->_score, 100);
}

TEST_F(BoardTest, QueueRunsListsWhenTheirDelayRunsOut) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 5}};
    play(tiny);
    auto queue = [&](int row, int column, float delay) {
        auto* list = new CandyList(0);
        list->_candies.add(cell(row, column)->_candy);
        list->_reason = ExplosionReason::Special;
        list->_delay = delay;
        board->queueExplosion(list);
    };
    // The delayed list goes in first, so a queue that stopped at a waiting list would never reach
    // the two behind it.
    queue(1, 0, 0.5f);
    queue(1, 1, 0);
    queue(1, 2, 0);
    board->explodeCandies();
    ASSERT_EQ(board->_explosionQueue.count(), 1);
    // Running the queue does not itself count delays down, so the waiting list still has its full
    // 0.5 s.
    EXPECT_FLOAT_EQ(board->_explosionQueue[0]->_delay, 0.5f);
    // The piece may already have left its cell or may still be exploding in it; either shows that
    // its list ran.
    EXPECT_TRUE(cell(1, 1)->_candy == nullptr || cell(1, 1)->_candy->_exploding);
    EXPECT_EQ(bar()->_score, 100);
    // Clearing the delay by hand replaces the passing of time. The third piece then adds its 50 to
    // the 100 already scored.
    board->_explosionQueue[0]->_delay = 0;
    board->explodeCandies();
    EXPECT_TRUE(board->_explosionQueue.empty());
    EXPECT_EQ(bar()->_score, 150);
}

TEST_F(BoardTest, ListOfDeadPiecesScoresNothing) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 5}};
    play(tiny);
    std::vector<int> labels;
    // The observer also catches a label of 0 points, which the total score alone would not reveal.
    board->setScoreLabelObserver([&](int points) { labels.push_back(points); });
    CandySprite* piece = cell(1, 0)->_candy;
    piece->_exploding = true;
    CandyList empty(0);
    board->explodeCandyList(empty);
    CandyList list(0);
    list._candies.add(piece);
    board->explodeCandyList(list);
    EXPECT_TRUE(labels.empty());
    EXPECT_EQ(bar()->_score, 0);
    // The flag was set by hand and no explosion is under way to finish it, so it is put back
    // before the board goes away.
    piece->_exploding = false;
}

TEST_F(BoardTest, MergedDiamondsSendOneDiamondToEveryDiamondTarget) {
    TinyLevel tiny;
    tiny.candies = {{122, 122, 1}, {2, 3, 4}};
    tiny.targets = {{121, 2}, {5, 3}, {123, 1}};
    play(tiny);
    // The tapped diamonds are 122s, yet the targets 121 and 123 each drop by one, from 2 to 1 and
    // from 1 to 0. The target for the jewel 5 keeps its 3.
    const HeadlessDriver::Step step = tap(0, 0);
    EXPECT_TRUE(step.accepted);
    EXPECT_EQ(bar()->_remainingCounts[0], 1);
    EXPECT_EQ(bar()->_remainingCounts[1], 3);
    EXPECT_EQ(bar()->_remainingCounts[2], 0);
    EXPECT_EQ(board->_explodingCount, 0) << "the step waited for both flights";
    // At 60 frames a second the 1.4 s of hiding and flying make 84 frames.
    EXPECT_GT(step.frames, 84) << "0.4 s hidden, then a 1 s flight";
    EXPECT_FALSE(isDiamond(id(0, 0)));
    EXPECT_FALSE(isDiamond(id(0, 1)));
}

// A list may wait longer than the two seconds a piece that left the board is kept (a colour cube's
// sweep over many targets does): the queued list keeps its pieces alive, so running it never reads
// a freed piece (the sanitizer run of this test shows the difference).
TEST_F(BoardTest, QueuedListOutlivesTheGraceOfAPieceThatDiedMeanwhile) {
    TinyLevel tiny;
    tiny.candies = {{1, 1, 2}, {3, 4, 5}, {6, 2, 3}};
    play(tiny);
    auto* late = new CandyList;
    late->_reason = ExplosionReason::Special;
    late->_delay = 5;
    // The same piece is now in the waiting list and in the group tapped below.
    late->_candies.add(cell(0, 0)->_candy);
    board->queueExplosion(late);

    const HeadlessDriver::Step step = tap(0, 0);  // the piece dies with its group long before the list runs
    EXPECT_TRUE(step.accepted);
    // An empty queue shows that the step lasted until the five-second list had run too, not just
    // until the group was gone.
    EXPECT_TRUE(board->_explosionQueue.empty());
    EXPECT_EQ(board->getState(), Idle);
}
