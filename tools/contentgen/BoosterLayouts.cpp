// The booster bar's layouts. The bar spans the bottom of the 768 x 1356 design area below the
// largest board (ten rows end at y = 348): the pause button at the left, the five boosters in a
// rail, 124 points apart. A booster's slot is 120 points; its count sits in a badge at its lower
// right, where the plus sign takes its place when the stock is gone.
#include "tools/contentgen/BoosterLayouts.h"

#include <string>

namespace contentgen {

namespace {

std::string boosterPlaceholders() {
    std::string out;
    for (int i = 0; i < 5; ++i)
        out += R"(,
   {"name": "Booster)" + std::to_string(i + 1) + R"(", "position": [)" + std::to_string(-196 + 124 * i) +
               R"(, 4], "z": 2})";
    return out;
}

TextFile boosterBar() {
    return {"dialog/BoosterBar.csb", R"({
 "root": {"name": "BoosterBar", "size": [768, 1356], "children": [
  {"name": "ui_table", "position": [384, 96], "children": [
   {"type": "Sprite", "name": "booster_panel", "image": "images/plist/dialog2/booster_bar.png"},
   {"type": "Button", "name": "btn_pause", "position": [-318, 4], "scale": 0.85, "z": 2,
    "normal": "images/plist/dialog1/btn_round_blue_normal.png",
    "pressed": "images/plist/dialog1/btn_round_blue_pressed.png",
    "children": [
     {"type": "Sprite", "name": "icon_pause", "image": "images/plist/dialog1/icon_pause.png",
      "position": [52, 54]}
    ]})" + boosterPlaceholders() + R"(
  ]}
 ]}
}
)"};
}

TextFile boosterNode() {
    return {"dialog/BoosterNode.csb", R"({
 "root": {"name": "BoosterNode", "children": [
  {"type": "CheckBox", "name": "chkBox",
   "background": "images/plist/dialog2/booster_slot_ready.png",
   "backgroundSelected": "images/plist/dialog2/booster_slot_on.png",
   "cross": "images/plist/dialog2/booster_slot_on.png",
   "backgroundDisabled": "images/plist/dialog2/booster_slot_off.png",
   "children": [
    {"type": "Sprite", "name": "centerCandy", "image": "images/plist/dialog2/item_hammer.png",
     "position": [60, 62], "scale": 0.8},
    {"type": "Sprite", "name": "count_badge", "image": "images/plist/dialog2/count_badge.png",
     "position": [100, 22], "z": 1},
    {"type": "TextBMFont", "name": "lbl_count", "font": "Font/number.fnt", "text": "3",
     "align": "center", "position": [100, 22], "scale": 0.6, "z": 2},
    {"type": "Sprite", "name": "icon_plus", "image": "images/plist/dialog2/plus_badge.png",
     "position": [100, 22], "visible": false, "z": 3}
   ]}
 ]}
}
)"};
}

TextFile bonusBoosterNode() {
    return {"dialog/BonusBoosterNode.csb", R"({
 "root": {"name": "BonusBoosterNode", "children": [
  {"type": "Button", "name": "btn", "normal": "images/plist/dialog2/booster_slot_ready.png",
   "disabled": "images/plist/dialog2/booster_slot_off.png"},
  {"type": "Sprite", "name": "centerCandy", "image": "images/plist/dialog2/item_none.png",
   "position": [0, 2], "scale": 0.8, "z": 1},
  {"type": "Sprite", "name": "lblCountBack", "image": "images/plist/dialog2/count_badge.png",
   "position": [40, -38], "z": 2},
  {"type": "Text", "name": "lbl_count", "font": "Font/number.fnt", "text": "0",
   "align": "center", "position": [40, -38], "scale": 0.6, "z": 3},
  {"type": "Sprite", "name": "icon_tick", "image": "images/plist/dialog2/tick_badge.png",
   "position": [40, -38], "visible": false, "z": 3}
 ]}
}
)"};
}

}  // namespace

std::vector<TextFile> boosterLayoutFiles() { return {boosterBar(), boosterNode(), bonusBoosterNode()}; }

}  // namespace contentgen
