// The frame tables: one table per sprite sheet, and the loose images.
//
// A frame's folder names its sheet ("images/plist/candy/..." lives in "img_candy.plist").
// To add a frame, add a row to its sheet's table and a drawing function in the art files.
#include "game/common/SpriteSheets.h"
#include "game/pieces/PieceBoard.h"
#include "tools/contentgen/Art.h"
#include "tools/contentgen/BoosterArt.h"
#include "tools/contentgen/Frames.h"

#include <cstdio>
#include <cstring>

namespace contentgen {

namespace {

// The cast cuts off any fraction, because the tables give their sizes in whole units. The candy,
// goal and map cell rows take their size from this constant and so follow the board's cell size;
// the border pieces below have fixed sizes and do not.
constexpr int kCell = static_cast<int>(PieceBoard::kCellPoints);  // a board cell at scale 1

// Each row gives a name, the first and last number, the width and height, the painter and, in a
// few rows, an alias. With "%d" in the name the row stands for a run: "candy_1_%d.png" with 1 to 6
// gives six frames, and drawJewel gets 1 to 6. Without it the row is one frame and the number only
// tells the painter which variant to draw: drawRotor gets 0 for the horizontal rotor and 1 for the
// vertical one, drawDish gets 0, 1 or 2. The dishes span two cells each way.
const std::vector<FrameRow> kCandyRows = {
    {"images/plist/candy/transparent_candy_sprite.png", 0, 0, kCell, kCell, drawNothing},
    {"images/plist/candy/candy_1_%d.png", 1, 6, kCell, kCell, drawJewel},
    {"images/plist/candy/candy_2_%d.png", 1, 6, kCell, kCell, drawJewelRocket},
    {"images/plist/candy/candy_3_%d.png", 1, 6, kCell, kCell, drawJewelBomb},
    {"images/plist/candy/candy_4_%d.png", 1, 6, kCell, kCell, drawJewelCube},
    {"images/plist/candy/candy_rubic_%d.png", 1, 6, kCell, kCell, drawColourCube},
    {"images/plist/candy/candy_5_%d.png", 1, 6, kCell, kCell, drawBeaker},
    {"images/plist/candy/candy_7_%d.png", 1, 6, kCell, kCell, drawColourBlock},
    {"images/plist/candy/candy_8_%d.png", 1, 6, kCell, kCell, drawTimeBomb},
    {"images/plist/candy/candy_9_%d.png", 1, 6, kCell, kCell, drawKettle},
    {"images/plist/candy/candy_10_%d.png", 1, 6, kCell, kCell, drawIdleJewel},
    {"images/plist/candy/candy_11_%d.png", 1, 6, kCell, kCell, drawChameleon},
    {"images/plist/candy/candy_block_%d.png", 1, 5, kCell, kCell, drawBlock},
    {"images/plist/candy/candy_diamond.png", 0, 0, kCell, kCell, drawDiamond},
    {"images/plist/candy/candy_diamond_%d.png", 1, 2, kCell, kCell, drawDiamond},
    {"images/plist/candy/candy_rotor_horizontal.png", 0, 0, kCell, kCell, drawRotor},
    {"images/plist/candy/candy_rotor_vertical.png", 1, 1, kCell, kCell, drawRotor},
    {"images/plist/candy/candy_bomb.png", 0, 0, kCell, kCell, drawBomb},
    {"images/plist/candy/candy_bubble.png", 0, 0, kCell, kCell, drawBubble},
    {"images/plist/candy/candy_wired.png", 0, 0, kCell, kCell, drawWire},
    {"images/plist/candy/candy_circle.png", 0, 0, kCell, kCell, drawCircle},
    {"images/plist/candy/candy_ice.png", 0, 0, kCell, kCell, drawIce},
    {"images/plist/candy/candy_6_%d.png", 1, 4, kCell, kCell, drawDrop, "candy_6_%d.png"},
    {"images/plist/candy/candy_dish.png", 0, 0, kCell * 2, kCell * 2, drawDish},
    {"images/plist/candy/candy_dish_1.png", 1, 1, kCell * 2, kCell * 2, drawDish, "candy_dish_1.png"},
    {"images/plist/candy/dish_platter.png", 2, 2, kCell * 2, kCell * 2, drawDish},
    {"images/plist/candy/dish_plate.png", 0, 0, 84, 40, drawDishPlate},
    {"images/plist/candy/candy_fan_4.png", 4, 4, kCell, kCell, drawFan},
    {"images/plist/candy/candy_fan_5.png", 5, 5, kCell, kCell, drawFan},
    {"images/plist/candy/fan_leaf_%d.png", 1, 6, 18, 30, drawFanLeaf},
    {"images/plist/candy/fan_hub.png", 0, 0, 16, 16, drawFanHub},
    {"images/plist/candy/candy_kettle.png", 0, 0, kCell, kCell, drawCarafe},
    {"images/plist/candy/candy_kettle_1.png", 1, 1, kCell, kCell, drawCarafe},
    {"images/plist/candy/candy_purse.png", 0, 0, kCell, kCell, drawPurse, "candy_purse.png"},
    {"images/plist/candy/candy_purse_1.png", 1, 1, kCell, kCell, drawPurse, "candy_purse_1.png"},
    {"images/plist/candy/candy_shell_opened.png", 0, 0, kCell, kCell, drawShell},
    {"images/plist/candy/candy_shell_closed.png", 1, 1, kCell, kCell, drawShell},
};

// No name here has a "%d", so the number never reaches the name; it only selects the picture in
// drawGoal. The two can differ: "goal_candy_8_1.png" passes 8, the rotor 11 and the rubic 12.
// Renaming a frame therefore leaves its picture alone, while changing the number changes the
// picture under the same name.
const std::vector<FrameRow> kCandyGoalRows = {
    {"images/plist/candy_goal/goal_candy_5.png", 5, 5, kCell, kCell, drawGoal},
    {"images/plist/candy_goal/goal_candy_7.png", 7, 7, kCell, kCell, drawGoal},
    {"images/plist/candy_goal/goal_candy_8_1.png", 8, 8, kCell, kCell, drawGoal},
    {"images/plist/candy_goal/goal_candy_9.png", 9, 9, kCell, kCell, drawGoal},
    {"images/plist/candy_goal/goal_candy_10.png", 10, 10, kCell, kCell, drawGoal},
    {"images/plist/candy_goal/goal_candy_rotor.png", 11, 11, kCell, kCell, drawGoal},
    {"images/plist/candy_goal/goal_candy_rubic.png", 12, 12, kCell, kCell, drawGoal},
};

// Border pieces: the number is the piece of the border painter (see TileArt.cpp for the units).
const std::vector<FrameRow> kBorderRows = {
    {"images/plist/tile/borders_8.png", 0, 0, 40, 40, drawBorder},
    {"images/plist/tile/borders_2.png", 1, 1, 40, 40, drawBorder},
    {"images/plist/tile/borders_4.png", 2, 2, 40, 40, drawBorder},
    {"images/plist/tile/borders_6.png", 3, 3, 40, 40, drawBorder},
    {"images/plist/tile/borders_7.png", 4, 4, 40, 40, drawBorder},
    {"images/plist/tile/borders_9.png", 5, 5, 40, 40, drawBorder},
    {"images/plist/tile/borders_3.png", 6, 6, 40, 40, drawBorder},
    {"images/plist/tile/borders_1.png", 7, 7, 40, 40, drawBorder},
    {"images/plist/tile/interior_borders_7.png", 8, 8, 40, 40, drawBorder},
    {"images/plist/tile/interior_borders_9.png", 9, 9, 40, 40, drawBorder},
    {"images/plist/tile/interior_borders_3.png", 10, 10, 40, 40, drawBorder},
    {"images/plist/tile/interior_borders_1.png", 11, 11, 40, 40, drawBorder},
    {"images/plist/tile/cross_border_1.png", 12, 12, 46, 60, drawBorder},
    {"images/plist/tile/cross_border_2.png", 13, 13, 46, 60, drawBorder},
};

// Gives map_cell_1 and map_cell_2. The table is kept apart from the border pieces because its size
// follows the board cell, and allSheets joins the two again, these rows first.
const std::vector<FrameRow> kTileRows = {
    {"images/plist/tile/map_cell_%d.png", 1, 2, kCell, kCell, drawCellTile},
};

// The numbers belong to the painter, not to the table, so they start again with each painter, and
// one picture can appear under several names or sizes: "checkbox_back.png" is drawPanel's 4, the
// same as "plate.png", and the large and small stars share 0 and 1. For a button,
// "btn_round_blue_disabled.png" is 100 + 2 * 3 + 2 = 108. The icon numbers jump from 16 to 20
// because kDialog2Rows uses 17 to 19 for its items.
const std::vector<FrameRow> kDialog1Rows = {
    {"images/plist/dialog1/panel_dialog.png", 0, 0, 600, 680, drawPanel},
    {"images/plist/dialog1/panel_small.png", 1, 1, 520, 360, drawPanel},
    {"images/plist/dialog1/panel_inner.png", 2, 2, 480, 200, drawPanel},
    {"images/plist/dialog1/title_ribbon.png", 3, 3, 520, 110, drawPanel},
    {"images/plist/dialog1/plate.png", 4, 4, 200, 64, drawPanel},
    {"images/plist/dialog1/target_bar.png", 5, 5, kDesignW, 200, drawPanel},
    // buttons: param = colour * 3 + state (0 normal, 1 pressed, 2 disabled); round ones add 100
    {"images/plist/dialog1/btn_green_normal.png", 0, 0, 260, 96, drawButton},
    {"images/plist/dialog1/btn_green_pressed.png", 1, 1, 260, 96, drawButton},
    {"images/plist/dialog1/btn_green_disabled.png", 2, 2, 260, 96, drawButton},
    {"images/plist/dialog1/btn_orange_normal.png", 3, 3, 260, 96, drawButton},
    {"images/plist/dialog1/btn_orange_pressed.png", 4, 4, 260, 96, drawButton},
    {"images/plist/dialog1/btn_orange_disabled.png", 5, 5, 260, 96, drawButton},
    {"images/plist/dialog1/btn_blue_normal.png", 6, 6, 260, 96, drawButton},
    {"images/plist/dialog1/btn_blue_pressed.png", 7, 7, 260, 96, drawButton},
    {"images/plist/dialog1/btn_blue_disabled.png", 8, 8, 260, 96, drawButton},
    {"images/plist/dialog1/btn_red_normal.png", 9, 9, 260, 96, drawButton},
    {"images/plist/dialog1/btn_red_pressed.png", 10, 10, 260, 96, drawButton},
    {"images/plist/dialog1/btn_red_disabled.png", 11, 11, 260, 96, drawButton},
    {"images/plist/dialog1/btn_round_green_normal.png", 100, 100, 104, 104, drawButton},
    {"images/plist/dialog1/btn_round_green_pressed.png", 101, 101, 104, 104, drawButton},
    {"images/plist/dialog1/btn_round_green_disabled.png", 102, 102, 104, 104, drawButton},
    {"images/plist/dialog1/btn_round_orange_normal.png", 103, 103, 104, 104, drawButton},
    {"images/plist/dialog1/btn_round_orange_pressed.png", 104, 104, 104, 104, drawButton},
    {"images/plist/dialog1/btn_round_orange_disabled.png", 105, 105, 104, 104, drawButton},
    {"images/plist/dialog1/btn_round_blue_normal.png", 106, 106, 104, 104, drawButton},
    {"images/plist/dialog1/btn_round_blue_pressed.png", 107, 107, 104, 104, drawButton},
    {"images/plist/dialog1/btn_round_blue_disabled.png", 108, 108, 104, 104, drawButton},
    {"images/plist/dialog1/btn_round_red_normal.png", 109, 109, 104, 104, drawButton},
    {"images/plist/dialog1/btn_round_red_pressed.png", 110, 110, 104, 104, drawButton},
    {"images/plist/dialog1/btn_round_red_disabled.png", 111, 111, 104, 104, drawButton},
    {"images/plist/dialog1/star_large_on.png", 1, 1, 120, 120, drawStar},
    {"images/plist/dialog1/star_large_off.png", 0, 0, 120, 120, drawStar},
    {"images/plist/dialog1/star_small_on.png", 1, 1, 48, 48, drawStar},
    {"images/plist/dialog1/star_small_off.png", 0, 0, 48, 48, drawStar},
    {"images/plist/dialog1/bar_back.png", 0, 0, 420, 40, drawBar},
    {"images/plist/dialog1/bar_fill.png", 1, 1, 420, 40, drawBar},
    {"images/plist/dialog1/bar_fill_gold.png", 2, 2, 420, 40, drawBar},
    {"images/plist/dialog1/checkbox_back.png", 4, 4, 64, 64, drawPanel},
    {"images/plist/dialog1/icon_settings.png", 0, 0, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_pause.png", 1, 1, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_music.png", 2, 2, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_music_off.png", 3, 3, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_sound.png", 4, 4, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_sound_off.png", 5, 5, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_close.png", 6, 6, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_play.png", 7, 7, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_replay.png", 8, 8, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_home.png", 9, 9, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_next.png", 10, 10, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_plus.png", 11, 11, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_lock.png", 12, 12, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_coin.png", 13, 13, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_tick.png", 14, 14, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_video.png", 15, 15, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_gift.png", 16, 16, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_moves.png", 20, 20, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_clock.png", 21, 21, 64, 64, drawIcon},
    {"images/plist/dialog1/icon_exit.png", 22, 22, 64, 64, drawIcon},
};

// Most rows borrow painters and numbers from the first dialog sheet at other sizes:
// "icon_penny.png" is icon 13, the same as "icon_coin.png", and the plus and tick badges are icons
// 11 and 14 at 44 by 44. "count_badge.png" is button 9, which is 3 * 3 + 0, red in its normal
// state. Renumbering drawIcon, drawButton or drawPanel therefore changes this sheet too. allSheets
// appends the booster rows after these.
const std::vector<FrameRow> kDialog2Rows = {
    {"images/plist/dialog2/item_hammer.png", 17, 17, 96, 96, drawIcon},
    {"images/plist/dialog2/item_shffle.png", 18, 18, 96, 96, drawIcon},
    {"images/plist/dialog2/item_none.png", 19, 19, 96, 96, drawIcon},
    {"images/plist/dialog2/icon_penny.png", 13, 13, 64, 64, drawIcon},
    {"images/plist/dialog2/bonus_tick.png", 0, 0, 128, 150, drawBonusBack},
    {"images/plist/dialog2/bonus_collecting.png", 1, 1, 128, 150, drawBonusBack},
    {"images/plist/dialog2/bonus_schedule.png", 2, 2, 128, 150, drawBonusBack},
    {"images/plist/dialog2/target_progressbar.png", 0, 0, 100, 200, drawRadialBar},
    {"images/plist/dialog2/target_progress_bg.png", 1, 1, 100, 200, drawRadialBar},
    {"images/plist/dialog2/booster_slot.png", 4, 4, 120, 120, drawPanel},
    {"images/plist/dialog2/count_badge.png", 9, 9, 64, 40, drawButton},  // a red pill: room for "100"
    {"images/plist/dialog2/plus_badge.png", 11, 11, 44, 44, drawIcon},
    {"images/plist/dialog2/tick_badge.png", 14, 14, 44, 44, drawIcon},
};

// The map: segments are drawn at half size (the layout places them at scale 2).
const std::vector<FrameRow> kDialog4Rows = {
    // the fixed bottom piece with the house is short, so level 1 sits low on a fresh map
    {"images/plist/dialog4/map_segment_0.png", 0, 0, kDesignW / 2, 180, drawMapSegment},
    {"images/plist/dialog4/map_segment_%d.png", 1, 4, kDesignW / 2, 640, drawMapSegment},
    {"images/plist/dialog4/level_node_normal.png", 0, 0, 100, 100, drawMapNode},
    {"images/plist/dialog4/level_node_pressed.png", 1, 1, 100, 100, drawMapNode},
    {"images/plist/dialog4/level_node_locked.png", 2, 2, 100, 100, drawMapNode},
    {"images/plist/dialog4/level_node_current.png", 3, 3, 100, 100, drawMapNode},
    {"images/plist/dialog4/level_star_on.png", 1, 1, 34, 34, drawStar},
    {"images/plist/dialog4/level_star_off.png", 0, 0, 34, 34, drawStar},
    {"images/plist/dialog4/map_lock.png", 0, 0, 640, 280, drawCloud},
    {"images/plist/dialog4/top_bar.png", 5, 5, kDesignW, 120, drawPanel},
    {"images/plist/dialog4/btn_daily_bonus.png", 16, 16, 110, 110, drawIcon},
};

// The last two rows repeat size, painter and number from looseImages by hand, so a change to one
// must be made in both, or the sheet frame and the loose file of the same name will show different
// pictures. Their names also lack the "plist" folder, which makes them the exception to the rule
// that the folder names the sheet.
const std::vector<FrameRow> kBackgroundRows = {
    {"images/plist/background/img_levelselectscene.png", 0, 0, kDesignW / 2, kDesignH / 2, drawBackground},
    {"images/plist/background/bg_start.png", 1, 1, kDesignW / 2, kDesignH / 2, drawBackground},
    // also written as loose files (see looseImages), for code that loads them as files
    {"images/background/bg_gua6.png", 2, 2, 96, 96, drawBackground},
    {"images/background/cloud_comingsoon.png", 1, 1, 640, 280, drawCloud},
};

// The number picks the image in drawPraise, so rows may be reordered freely as long as each keeps
// its own number. Sizes are set per row: the logo is 600 by 200, for example, and the level
// results are 520 by 120.
const std::vector<FrameRow> kTextRows = {
    {"images/plist/text/praise_awesome.png", 0, 0, 420, 130, drawPraise},
    {"images/plist/text/praise_brilliant.png", 1, 1, 420, 130, drawPraise},
    {"images/plist/text/praise_great.png", 2, 2, 420, 130, drawPraise},
    {"images/plist/text/praise_nice.png", 3, 3, 420, 130, drawPraise},
    {"images/plist/text/praise_shuffline.png", 4, 4, 420, 130, drawPraise},
    {"images/plist/text/label_sparkvolt.png", 5, 5, 480, 130, drawPraise},
    {"images/plist/text/logo.png", 6, 6, 600, 200, drawPraise},
    {"images/plist/text/text_level_clear.png", 7, 7, 520, 120, drawPraise},
    {"images/plist/text/text_level_failed.png", 8, 8, 520, 120, drawPraise},
    {"images/plist/text/text_out_of_moves.png", 9, 9, 520, 120, drawPraise},
};

// White effect images (layouts tint them); the number is the effect painter's image.
const std::vector<FrameRow> kAniRows = {
    {"images/plist/ani/spark.png", 0, 0, 32, 32, drawEffectFrame},
    {"images/plist/ani/star.png", 1, 1, 48, 48, drawEffectFrame},
    {"images/plist/ani/ring.png", 2, 2, 128, 128, drawEffectFrame},
    {"images/plist/ani/shard.png", 3, 3, 24, 16, drawEffectFrame},
    {"images/plist/ani/glow.png", 4, 4, 128, 128, drawEffectFrame},
    {"images/plist/ani/beam.png", 5, 5, 32, 256, drawEffectFrame},
    {"images/plist/ani/rainbow_line.png", 6, 6, 512, 32, drawEffectFrame},
    {"images/plist/ani/shine.png", 7, 7, 192, 192, drawEffectFrame},
    {"images/plist/ani/smoke.png", 8, 8, 64, 64, drawEffectFrame},
    {"images/plist/ani/splinter.png", 9, 9, 24, 14, drawEffectFrame},
    {"images/plist/ani/stone_chip.png", 10, 10, 20, 18, drawEffectFrame},
    {"images/plist/ani/ice_shard.png", 11, 11, 20, 28, drawEffectFrame},
    {"images/plist/ani/drop_exit.png", 12, 12, 66, 50, drawEffectFrame},
    {"images/plist/ani/wave.png", 13, 13, 256, 48, drawEffectFrame},
    {"images/plist/ani/water.png", 14, 14, 256, 64, drawEffectFrame},
    {"images/plist/ani/mark_top_level.png", 15, 15, 64, 88, drawEffectFrame},
    {"images/plist/ani/hammer.png", 16, 16, 110, 110, drawEffectFrame},
    {"images/plist/ani/cross_beam.png", 17, 17, 256, 256, drawEffectFrame},
    {"images/plist/ani/blast.png", 18, 18, 192, 192, drawEffectFrame},
    {"images/plist/ani/bolt.png", 19, 19, 40, 80, drawEffectFrame},
    {"images/plist/ani/wire_piece.png", 20, 20, 24, 24, drawEffectFrame},
    {"images/plist/ani/confetti.png", 21, 21, 12, 8, drawEffectFrame},
    {"images/plist/ani/bubble_piece.png", 22, 22, 32, 32, drawEffectFrame},
};

// One painter draws all the parts, and the number, 0 to 5, picks the part. Each part is a frame of
// its own with its own size.
const std::vector<FrameRow> kSkeletonRows = {
    {"images/plist/skeleton/raccoon_body.png", 0, 0, 90, 100, drawRaccoon},
    {"images/plist/skeleton/raccoon_head.png", 1, 1, 110, 96, drawRaccoon},
    {"images/plist/skeleton/raccoon_tail.png", 2, 2, 56, 100, drawRaccoon},
    {"images/plist/skeleton/raccoon_arm.png", 3, 3, 30, 54, drawRaccoon},
    {"images/plist/skeleton/raccoon_blink.png", 4, 4, 70, 22, drawRaccoon},
    {"images/plist/skeleton/raccoon_mouth.png", 5, 5, 34, 22, drawRaccoon},
};

// Puts n into a name pattern; expandRows uses it for names and aliases alike. "candy_1_%d.png"
// with 3 becomes "candy_1_3.png".
std::string expand(const char* pattern, int n) {
    // A fixed name is returned untouched and never goes through snprintf, so its number is dropped
    // here and survives only as the painter's parameter.
    if (!std::strstr(pattern, "%d"))
        return pattern;
    // Holds 255 characters and the terminator. snprintf would cut a longer name short without an
    // error, and two long names could then come out the same; the names in these tables are far
    // below that.
    char buf[256];
    // The table text itself is the format string and exactly one int is passed, so a pattern may
    // hold a single "%d" and no other conversion. A literal percent sign beside it would have to
    // be written as "%%".
    std::snprintf(buf, sizeof buf, pattern, n);
    // The return value is a std::string made from the buffer, so nothing points into the local
    // array once the function ends.
    return buf;
}

// Puts two tables in a row for one sheet. The first is taken by value, so the rows are added to a
// copy and the shared const tables stay as they are.
std::vector<FrameRow> join(std::vector<FrameRow> a, const std::vector<FrameRow>& b) {
    // Appending keeps the order within both tables, with all rows of the first before those of the
    // second.
    a.insert(a.end(), b.begin(), b.end());
    // Returning a by-value parameter moves it, so the joined rows are not copied again.
    return a;
}

}  // namespace

// Turns table rows into single frames, in table order and with rising numbers within a row. The
// tables are built when the program starts, so this and allSheets must not be called from the
// initialiser of a global in another source file, where the tables might still be empty.
std::vector<Frame> expandRows(const std::vector<FrameRow>& rows) {
    std::vector<Frame> frames;
    for (const FrameRow& row : rows) {
        // Uses the same test as expand, so the count of frames and the names agree: a row gets
        // more than one frame only if its names can differ.
        const bool many = std::strstr(row.name, "%d") != nullptr;
        // Both ends are included, so 1 to 4 gives four frames. For a fixed name the upper bound is
        // the first number and the last one is ignored; otherwise a wide range would yield several
        // frames with the same name. A pattern whose last number is below its first gives no
        // frames.
        for (int n = row.first; n <= (many ? row.last : row.first); ++n) {
            Frame f;
            f.name = expand(row.name, n);
            // Rows without an alias have a null pointer here, which must not reach the strstr in
            // expand. An alias takes the same number as the name: "candy_6_%d.png" with 2 adds
            // "candy_6_2.png" as a second name beside the full path.
            if (row.alias)
                f.aliases.push_back(expand(row.alias, n));
            // All frames of a row share one size, so a variant that needs another size needs a row
            // of its own.
            f.w = row.w;
            f.h = row.h;
            f.draw = row.draw;
            // The number is passed on even when the name does not show it. This is how one painter
            // serves many fixed names, as with "candy_shell_closed.png", which gives drawShell a
            // 1.
            f.param = n;
            // Moves the name and alias strings instead of copying them; f is not used again, and
            // the next turn starts with a new one.
            frames.push_back(std::move(f));
        }
    }
    return frames;
}

// Builds the full list anew on each call and returns it by value. The sheet names come from the
// game's own header, so the generator and the game share one definition of them.
std::vector<Sheet> allSheets() {
    // The tile and border sheets are built from the same two tables, so both hold the same 16
    // frames, 2 map cells and 14 border pieces, under the same "images/plist/tile/" names. A
    // change to either table reaches both sheets.
    return {
        {sheets::kAni, expandRows(kAniRows)},
        {sheets::kBackground, expandRows(kBackgroundRows)},
        {sheets::kCandy, expandRows(kCandyRows), true},
        {sheets::kCandyGoal, expandRows(kCandyGoalRows), true},
        {sheets::kDialog1, expandRows(kDialog1Rows)},
        {sheets::kDialog2, expandRows(join(kDialog2Rows, boosterArtRows()))},
        {sheets::kDialog4, expandRows(kDialog4Rows)},
        {sheets::kTile, expandRows(join(kTileRows, kBorderRows))},
        {sheets::kText, expandRows(kTextRows)},
        {sheets::kSkeleton, expandRows(kSkeletonRows)},
        {sheets::kBorder, expandRows(join(kTileRows, kBorderRows))},
    };
}

// Images listed one by one, without the row expansion: a "%d" in a name would not be filled in
// here.
std::vector<LooseImage> looseImages() {
    // The painter's number comes last here, after the size and the painter, unlike in the frame
    // tables, where it comes before the size. The two particle textures use the same sizes and
    // numbers as "spark.png" and "star.png" in kAniRows, 32 by 32 with 0 and 48 by 48 with 1, so
    // an edit there has to be repeated here to keep the pictures alike.
    return {
        {"images/background/bg_gua6.png", 96, 96, drawBackground, 2},
        {"images/background/cloud_comingsoon.png", 640, 280, drawCloud, 1},
        // particle textures sit beside the particle files that name them
        {"effect/particle/spark.png", 32, 32, drawEffectFrame, 0},
        {"effect/particle/star.png", 48, 48, drawEffectFrame, 1},
        // the application's icon, for the window and the desktop entry
        {"icons/gleamora.png", 256, 256, drawAppIcon, 0},
    };
}

}  // namespace contentgen
