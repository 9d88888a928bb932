// The settled board on the real board: jewels re-tagged by group size, rockets turning, beakers
// and the water line, the refill source switched off, and ice spreading.
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/game/board/SpecialsTestSupport.h"

using namespace boardtest;

namespace {

// Counts the played cells holding exactly this id. The ice and beaker tests compare totals with
// it, because which neighbour a spread picks is not fixed.
int countId(const Board* board, int id) {
    int n = 0;
    for (int r = 0; r < board->_rows; ++r)
        for (int c = 0; c < board->_cols; ++c)
            if (board->_cells[r][c]->_candyId == id) ++n;
    return n;
}

}  // namespace

// Colour 1 gains ten per size tier: 1 below five, then 11 from five, 21 from seven and 31 from
// nine. The sizes sit on both sides of each step, so a shifted threshold fails a case.
TEST_F(BoardTest, JewelsShowTheSizeOfTheirGroup) {
    struct Case {
        int size;
        int tag;
    } cases[] = {{2, 1}, {4, 1}, {5, 11}, {6, 11}, {7, 21}, {8, 21}, {9, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Tears the previous game down and seeds again with 1, so each size starts from the same
        // state. It must come before play, which builds the new game.
        startNextCase();
        TinyLevel tiny = backgroundLevel(3, 9);
        for (int col = 0; col < c.size; ++col) tiny.candies[1][col] = 1;
        play(tiny);
        for (int col = 0; col < c.size; ++col) EXPECT_EQ(id(1, col), c.tag) << col;
        EXPECT_EQ(id(0, 0), background(0, 0));
    }
}

// Four reds alone would stay at 1, so the 11 shows that beaker 51 made the group five. The beaker
// itself must not take a size tag.
TEST_F(BoardTest, BeakersCountTowardTheGroupButKeepTheirKind) {
    TinyLevel tiny = backgroundLevel(3, 9);
    tiny.candies[1][0] = tiny.candies[1][1] = tiny.candies[1][2] = tiny.candies[1][3] = 1;
    tiny.candies[1][4] = 51;
    play(tiny);
    for (int col = 0; col < 4; ++col) EXPECT_EQ(id(1, col), 11) << col;
    EXPECT_EQ(id(1, 4), 51);
}

TEST_F(BoardTest, ASplitGroupIsTaggedAgainByItsParts) {
    // Six reds in row 1; a column rocket below the third one cuts them into 2 and 3.
    TinyLevel tiny = backgroundLevel(3, 9);
    for (int col = 0; col < 6; ++col) tiny.candies[1][col] = 1;
    tiny.candies[2][2] = 125;
    play(tiny);
    ASSERT_EQ(id(1, 0), 11);
    ASSERT_TRUE(tap(2, 2).accepted);
    for (int col : {0, 1, 3, 4, 5}) EXPECT_EQ(id(1, col), 1) << col;
    // If a red had landed in the gap, the two parts would join into a group of six again and the
    // check above would prove nothing.
    EXPECT_NE(getCandyColor(id(1, 2)), 1);
}

TEST_F(BoardTest, ARocketTurnsOnlyAfterTheSettledBoardThatFollowsItsCreation) {
    TinyLevel tiny = backgroundLevel(3, 9);
    for (int col = 0; col < 5; ++col) tiny.candies[2][col] = 1;
    tiny.candies[0][7] = tiny.candies[0][8] = 1;  // a pair to tap afterwards
    play(tiny);
    ASSERT_TRUE(tap(2, 0).accepted);
    const int made = id(2, 0);
    ASSERT_TRUE(isRocket(made)) << made;
    // The sprite is kept so that the later checks can show the same rocket changed in place and
    // was not replaced by another.
    CandySprite* rocket = cell(2, 0)->_candy;
    // The flag is already down once the creating tap has come to rest, yet the rocket still has
    // its first direction; the next tap's settling is what turns it.
    EXPECT_FALSE(rocket->justGenerated());
    ASSERT_TRUE(tap(0, 7).accepted);
    ASSERT_EQ(cell(2, 0)->_candy, rocket);
    // Either direction may come out of the tap, so the expected one is derived: 124 becomes 125
    // and 125 becomes 124.
    const int turned = made == 124 ? 125 : 124;
    EXPECT_EQ(id(2, 0), turned);
    EXPECT_EQ(rocket->_type, turned);
    // The new direction is carried by the type alone; no rotation may be left on the sprite.
    EXPECT_FLOAT_EQ(rocket->getRotation(), 0.0f);
}

TEST_F(BoardTest, ExplodedBeakersRaiseTheWaterAndPiecesUnderItRise) {
    // A pair on the bottom row of a 3-row board. Beakers raise the water by two rows, so the gap
    // is under water: the piece above stays and the gap fills from below. Jewels leave the water
    // alone and the piece above falls into the gap.
    struct Case {
        int pair;
        int water;
        bool pieceAboveFalls;
    } cases[] = {{53, 2, false}, {3, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        startNextCase();
        TinyLevel tiny = backgroundLevel(3, 9);
        tiny.candies[2][0] = tiny.candies[2][1] = c.pair;
        // The water line starts at zero rows, not at the default of -1, which marks a level
        // without water.
        tiny.water = 0;
        play(tiny);
        // Taken before the tap, since the checks below compare sprites. Ids would not do: a
        // different piece with the same id could fill the gap.
        PieceRecord before(board);
        ASSERT_TRUE(tap(2, 0).accepted);
        EXPECT_EQ(board->_waterHeight, c.water);
        EXPECT_EQ(cell(2, 0)->_candy == before.at(1, 0), c.pieceAboveFalls);
        EXPECT_EQ(cell(1, 0)->_candy == before.at(1, 0), !c.pieceAboveFalls);
    }
}

// Sources 52 and 62 drop to 0 under a full flood with the target done, while 101 is not a beaker
// source and stays.
TEST_F(BoardTest, AFloodedBoardWithTheBeakerTargetDoneTurnsBeakersIntoJewels) {
    struct Case {
        int source;
        int sourceAfter;
    } cases[] = {{52, 0}, {62, 0}, {101, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        startNextCase();
        TinyLevel tiny = backgroundLevel(8, 9);
        tiny.candies[3][3] = 54;
        tiny.candies[6][1] = 56;
        tiny.water = 8;
        tiny.source = c.source;
        // A count of 0 makes the beaker target done from the start; the five still open on the
        // second target keep the level from being won.
        tiny.targets = {{145, 0}, {111, 5}};
        play(tiny);
        EXPECT_TRUE(board->_beakerTargetDone);
        EXPECT_EQ(countId(board, 54) + countId(board, 56), 0);
        EXPECT_TRUE(isNormalJewel(id(3, 3)));
        // Each beaker keeps its colour, 54 giving 4 and 56 giving 6. The colour is compared and
        // not the id, because a jewel's id may also carry a size tag.
        EXPECT_EQ(getCandyColor(id(3, 3)), 4);
        EXPECT_EQ(getCandyColor(id(6, 1)), 6);
        EXPECT_EQ(level->mLevelCandySource, c.sourceAfter);
    }
}

// Each case breaks just one of the two conditions: seven of eight rows under water with the target
// done, or a full flood with three beakers still to collect.
TEST_F(BoardTest, BeakersStayWhileTheBoardIsNotFloodedOrTheTargetIsOpen) {
    struct Case {
        const char* name;
        int water;
        int beakerTarget;
        bool done;
    } cases[] = {{"water below the top", 7, 0, true}, {"beaker target open", 8, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startNextCase();
        TinyLevel tiny = backgroundLevel(8, 9);
        tiny.candies[3][3] = 54;
        tiny.water = c.water;
        tiny.source = 52;
        tiny.targets = {{145, c.beakerTarget}, {111, 5}};
        play(tiny);
        EXPECT_EQ(board->_beakerTargetDone, c.done);
        EXPECT_EQ(id(3, 3), 54);
        EXPECT_EQ(level->mLevelCandySource, 52);
    }
}

TEST_F(BoardTest, ALevelWithoutTheBeakerTargetHasItDoneFromTheStart) {
    TinyLevel tiny = backgroundLevel(3, 3);
    play(tiny);
    EXPECT_TRUE(board->_beakerTargetDone);
    // The count of -1 tells a missing target from one that has reached 0; both count as done.
    EXPECT_EQ(board->_beakerTargetCount, -1);
}

TEST_F(BoardTest, IceSpreadsIntoOneJewelBesideItAfterATurn) {
    TinyLevel tiny = backgroundLevel(4, 9);
    tiny.candies[0][0] = 130;
    tiny.candies[3][7] = tiny.candies[3][8] = 1;  // a pair far from the ice
    tiny.targets = {{130, 1}};
    play(tiny);
    ASSERT_EQ(countId(board, 130), 1);
    ASSERT_TRUE(tap(3, 7).accepted);
    EXPECT_EQ(countId(board, 130), 2);
    // Ice in the corner has only two neighbours, to the right and below, and either may be chosen.
    EXPECT_TRUE(id(0, 1) == 130 || id(1, 0) == 130);
    // The level asked for one ice; the spread adds one to what remains, so the bar shows 2.
    EXPECT_EQ(bar()->_remainingCounts[0], 2);
}

TEST_F(BoardTest, IceDoesNotSpreadInATurnThatBrokeIce) {
    TinyLevel tiny = backgroundLevel(4, 9);
    tiny.candies[0][0] = 130;
    tiny.candies[3][8] = 130;
    tiny.candies[2][8] = tiny.candies[2][7] = 1;  // a pair beside the second ice
    play(tiny);
    ASSERT_EQ(countId(board, 130), 2);
    ASSERT_TRUE(tap(2, 7).accepted);
    // Two ices less the broken one leave 1; a spread in the same turn would bring the count back
    // to 2.
    EXPECT_EQ(countId(board, 130), 1);
    EXPECT_EQ(id(0, 0), 130);
}

TEST_F(BoardTest, IceDoesNotSpreadIntoACage) {
    TinyLevel tiny = backgroundLevel(2, 2);
    // The ices stand on one diagonal and the caged jewels on the other, so both neighbours of each
    // ice are cages.
    tiny.candies = {{130, 10000 + 2}, {10000 + 3, 130}};
    play(tiny);
    EXPECT_EQ(board->getFrozenMakableCell(), nullptr);
    // Called directly with no cell to freeze: it must accept the null result and leave the board
    // as it is.
    board->spreadIce();
    EXPECT_EQ(countId(board, 130), 2);
}

TEST_F(BoardTest, TheWaveFollowsTheWaterLine) {
    TinyLevel tiny = backgroundLevel(6, 9);
    tiny.water = 2;
    play(tiny);
    if (!board->_waveSprite) {  // without the wave's layout, any node shows where it would be
        board->_waveSprite = engine::Node::create();
        board->_waveLayer->addChild(board->_waveSprite);
        board->setWaveLayer();
    }
    // A cell's position is its centre, so half a cell down from the last row gives the board's
    // lower edge, from which the water is measured.
    const float bottom = board->getCellPos(5, 0).y - board->_cellSize.height / 2;
    EXPECT_FLOAT_EQ(board->_waveSprite->getPositionY(), bottom + 2 * board->_cellSize.height);
    // Two rows plus ten would be twelve; the height stops at the six rows of the board.
    board->increaseWaveLayer(10);
    EXPECT_EQ(board->_waterHeight, 6);
    // The height changes at once, but the wave's position is read only after half a second of
    // frames.
    runFrames(30);
    EXPECT_FLOAT_EQ(board->_waveSprite->getPositionY(), bottom + 6 * board->_cellSize.height);
}

// A level that starts with water shows its surface: a board wholly under water stands at its height,
// so its wave runs along the top edge instead of being left out.
TEST_F(BoardTest, EveryShippedLevelWithWaterShowsItsWave) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
    for (const char* sheet : {"images/plist/img_ani.plist", "images/plist/img_candy.plist"})
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet));
    ASSERT_TRUE(catalogue.loadFromText(files.getStringFromFile("level/levels.json"), "level/levels.json"));
    int water = 0, whole = 0;
    for (int number = 1; number <= catalogue.getLevelCount(); ++number) {
        const std::unique_ptr<Level> shipped = catalogue.getLevel(number - 1);
        if (shipped->mWaterHeight < 0) continue;
        SCOPED_TRACE("level " + std::to_string(number));
        ++water;
        whole += shipped->mWaterHeight >= shipped->mHeight;
        const bool none[3] = {};
        // Only the driver is renewed here. startNextCase would put back the saved search paths and
        // lose the content folders set above.
        newDriver();
        std::string error;
        // The last argument stops the game before its first settling, so the wave has to exist as
        // soon as the board is built.
        ASSERT_TRUE(session->start(catalogue, number, none, &error, false)) << error;
        EXPECT_NE(session->board()->_waveSprite, nullptr)
            << "water " << shipped->mWaterHeight << " on " << shipped->mHeight << " rows";
    }
    EXPECT_GT(whole, 0) << "the set has boards wholly under water";
    // Together with the check above, this makes sure both kinds of level were met, so the loop
    // cannot pass by skipping them.
    EXPECT_GT(water, whole) << "and boards with a water line";
}

// The water's crests and body reach past the board; they are drawn only inside the cells'
// frame, wherever the board stands on the screen.
TEST_F(BoardTest, TheWaterIsCutAtTheBoardsFrame) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("images/plist/img_ani.plist"));
    TinyLevel tiny = backgroundLevel(4, 5);
    tiny.water = 2;
    play(tiny);
    ASSERT_NE(board->_waveSprite, nullptr) << "the build generates the wave's layout";
    // The upper left corner of the frame, and below it the lower right one, in world space because
    // the recorded clip rectangles are compared with them directly.
    const engine::Vec2 a = board->_waveLayer->convertToWorldSpace(
        board->getCellPos(0, 0) + engine::Vec2(-board->_cellSize.width / 2, board->_cellSize.height / 2));
    const engine::Vec2 b = board->_waveLayer->convertToWorldSpace(
        board->getCellPos(3, 4) + engine::Vec2(board->_cellSize.width / 2, -board->_cellSize.height / 2));
    engine::RecordingRenderer renderer;
    engine::Director::getInstance()->setRenderer(&renderer);
    runFrames(1);
    int water = 0, reachingOut = 0;
    for (const auto& r : renderer.quads()) {
        // Only quads drawn from the water's sheet count; untextured ones and those of other sheets
        // are passed over.
        if (!r.quad.texture || r.quad.texture->getPath().find("img_ani") == std::string::npos) continue;
        ++water;
        ASSERT_TRUE(r.clipped) << "every piece of the water is clipped";
        EXPECT_NEAR(r.clip.getMinX(), a.x, 0.5);
        EXPECT_NEAR(r.clip.getMaxY(), a.y, 0.5);
        EXPECT_NEAR(r.clip.getMaxX(), b.x, 0.5);
        EXPECT_NEAR(r.clip.getMinY(), b.y, 0.5);
        // The recorded vertices are not cut by the clip, so those left or right of the frame show
        // that there is something to cut off.
        for (const auto& v : r.quad.vertices) reachingOut += v.position.x < a.x || v.position.x > b.x;
    }
    EXPECT_GT(water, 0);
    EXPECT_GT(reachingOut, 0) << "the crests are wider than the board: the clip is what keeps them in";
    // The renderer is a local of this test, so the director has to let go of it before it goes out
    // of scope.
    engine::Director::getInstance()->setRenderer(nullptr);
}
