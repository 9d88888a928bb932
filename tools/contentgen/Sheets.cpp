// The frame tables: one table per sprite sheet, and the loose images.
//
// A frame's folder names its sheet ("images/plist/candy/..." lives in "img_candy.plist").
// To add a frame, add a row to its sheet's table and a drawing function in the art files.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Frames.h"

#include <cstdio>
#include <cstring>

namespace contentgen {

namespace {

constexpr int kCell = 66;  // a board cell measures 66 points at scale 1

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

const std::vector<FrameRow> kTileRows = {
    {"images/plist/tile/map_cell_%d.png", 1, 2, kCell, kCell, drawCellTile},
};

std::string expand(const char* pattern, int n) {
    if (!std::strstr(pattern, "%d"))
        return pattern;
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

std::vector<FrameRow> join(std::vector<FrameRow> a, const std::vector<FrameRow>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

std::vector<Frame> expandRows(const std::vector<FrameRow>& rows) {
    std::vector<Frame> frames;
    for (const FrameRow& row : rows) {
        const bool many = std::strstr(row.name, "%d") != nullptr;
        for (int n = row.first; n <= (many ? row.last : row.first); ++n) {
            Frame f;
            f.name = expand(row.name, n);
            if (row.alias)
                f.aliases.push_back(expand(row.alias, n));
            f.w = row.w;
            f.h = row.h;
            f.draw = row.draw;
            f.param = n;
            frames.push_back(std::move(f));
        }
    }
    return frames;
}

std::vector<Sheet> allSheets() {
    return {
        {"images/plist/img_candy.plist", expandRows(kCandyRows)},
        {"images/plist/img_candy_goal.plist", expandRows(kCandyGoalRows)},
        {"images/plist/img_tile.plist", expandRows(join(kTileRows, kBorderRows))},
        {"10001.plist", expandRows(join(kTileRows, kBorderRows))},
    };
}

std::vector<LooseImage> looseImages() { return {}; }

}  // namespace contentgen
