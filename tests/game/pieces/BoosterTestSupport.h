// Tiny levels with a booster bar beside the board, as the play scene builds it, and a player's way
// of using a booster: tap its button on the bar, then the cell.
#pragma once

#include "engine/audio/NullAudioEngine.h"
#include "engine/layout/CSLoader.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/CheckBox.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/bars/BoosterBar.h"
#include "game/ui/widgets/BoosterNode.h"
#include "tests/game/board/SpecialsTestSupport.h"
#include "tools/effectview/ReviewContent.h"

namespace boardtest {

/// Forgets the game's sheets and the layouts read from them, so a later test in the same process
/// reads its own content.
inline void unloadContent() {
    engine::layout::CSLoader::purgeCache();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
}

class BoosterTest : public BoardTest {
protected:
    /// The bar's layouts and art are the game's own (the bar is tapped where its buttons are).
    void SetUp() override {
        BoardTest::SetUp();
        review::loadContent();
    }
    void TearDown() override {
        BoardTest::TearDown();
        unloadContent();
    }

    /// Builds the level and plays it to its first rest; the play scene's booster bar shows the
    /// saved stocks.
    void playWithBar(const TinyLevel& tiny) {
        play(tiny);
        if (HasFatalFailure()) return;
        boosterBar = session->playScene()->_boosterBar;
        ASSERT_NE(boosterBar, nullptr);
    }
    BoosterNode* node(BoosterType type) const { return boosterBar->nodeOf(static_cast<int>(type)); }
    engine::ui::CheckBox* box(BoosterType type) const { return node(type)->_checkBox; }
    /// Taps the centre of a booster's button and runs the frame that dispatches it.
    void tapButton(BoosterType type) {
        engine::ui::CheckBox* button = box(type);
        ASSERT_NE(button, nullptr);
        const engine::Size size = button->getContentSize();
        engine::Director::getInstance()->queueTap(
            button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        runFrames(1);
    }
    /// Taps the centre of a cell and runs the frame that dispatches it.
    void tapCell(int row, int column) {
        engine::Director::getInstance()->queueTap(
            board->_candyLayer->convertToWorldSpace(board->getCellPos(row, column)));
        runFrames(1);
    }
    /// Aims `type` and taps the cell, then runs until the board is at rest again.
    HeadlessDriver::Step useOn(BoosterType type, int row, int column) {
        tapButton(type);
        tapCell(row, column);
        return session->runUntilRest();
    }
    /// Sets the saved stock of a booster before the bar is built.
    static void setStock(BoosterType type, int count) {
        GameData* data = GameData::getInstance();
        data->addBooster(type, count - data->getBoosterCount(type));
    }
    int savedStock(BoosterType type) const { return GameData::getInstance()->getBoosterCount(type); }
    /// How many pieces of the board are of a kind `accept` takes.
    int countPieces(bool (*accept)(int)) const {
        int n = 0;
        for (int r = 0; r < board->_rows; ++r)
            for (int c = 0; c < board->_cols; ++c)
                if (cell(r, c)->_candy && accept(cell(r, c)->_candyId)) ++n;
        return n;
    }

    BoosterBar* boosterBar = nullptr;
};

}  // namespace boardtest
