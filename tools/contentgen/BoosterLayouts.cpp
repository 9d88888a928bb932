// The booster bar's layouts. The bar spans the bottom of the 768 x 1356 design area below the
// largest board (ten rows end at y = 348): the pause button at the left, the five boosters in a
// rail, 124 points apart. A booster's slot is 120 points; its count sits in a badge at its lower
// right, where the plus sign takes its place when the stock is gone.
#include "tools/contentgen/BoosterLayouts.h"

#include "tools/contentgen/LayoutWriter.h"

#include <string>

namespace contentgen {

namespace {

constexpr double kBoosterStep = 124;
constexpr double kFirstBoosterX = -196;

TextFile boosterBar() {
    LNode root = group("BoosterBar");
    root.set("size", pair(kDesignWidth, kDesignHeight));
    LNode& table = root.add(group("ui_table"));
    table.set("position", pair(kDesignCentreX, 96));
    table.add(sprite("booster_panel", "dialog2/booster_bar.png"));
    table.add(roundButton("btn_pause", "blue", "icon_pause", -318, 4)).set("scale", "0.85").set("z", "2");
    for (int i = 0; i < 5; ++i)
        table.add(group("Booster" + std::to_string(i + 1)))
            .set("position", pair(kFirstBoosterX + kBoosterStep * i, 4))
            .set("z", "2");
    return layout("dialog/BoosterBar.csb", root, 0);
}

// The count, its badge and the plus sign share one place; `at` is that place in the parent.
void addCountBadge(LNode& parent, const std::string& labelType, double x, double y, bool withPlus,
                   const std::string& backName) {
    parent.add(sprite(backName, "dialog2/count_badge.png")).set("position", pair(x, y)).set("z", "1");
    LNode count;
    count.type = labelType;
    count.name = "lbl_count";
    count.set("font", quote("Font/number.fnt")).set("text", quote("3")).set("align", quote("center"));
    count.set("position", pair(x, y)).set("scale", "0.6").set("z", "2");
    parent.add(std::move(count));
    if (withPlus)
        parent.add(sprite("icon_plus", "dialog2/plus_badge.png"))
            .set("position", pair(x, y))
            .set("visible", "false")
            .set("z", "3");
}

TextFile boosterNode() {
    LNode root = group("BoosterNode");
    LNode box;
    box.type = "CheckBox";
    box.name = "chkBox";
    box.set("background", quote("images/plist/dialog2/booster_slot_ready.png"));
    box.set("backgroundSelected", quote("images/plist/dialog2/booster_slot_on.png"));
    box.set("cross", quote("images/plist/dialog2/booster_slot_on.png"));
    box.set("backgroundDisabled", quote("images/plist/dialog2/booster_slot_off.png"));
    // Inside the 120-point box, positions count from its lower left corner.
    box.add(sprite("centerCandy", "dialog2/item_hammer.png")).set("position", pair(60, 62)).set("scale", "0.8");
    addCountBadge(box, "TextBMFont", 100, 22, true, "count_badge");
    root.add(std::move(box));
    return layout("dialog/BoosterNode.csb", root, 0);
}

TextFile bonusBoosterNode() {
    LNode root = group("BonusBoosterNode");
    LNode button;
    button.type = "Button";
    button.name = "btn";
    button.set("normal", quote("images/plist/dialog2/booster_slot_ready.png"));
    button.set("disabled", quote("images/plist/dialog2/booster_slot_off.png"));
    root.add(std::move(button));
    root.add(sprite("centerCandy", "dialog2/item_none.png")).set("position", pair(0, 2)).set("scale", "0.8").set("z", "1");
    addCountBadge(root, "Text", 40, -38, false, "lblCountBack");
    root.add(sprite("icon_tick", "dialog2/tick_badge.png"))
        .set("position", pair(40, -38))
        .set("visible", "false")
        .set("z", "3");
    return layout("dialog/BonusBoosterNode.csb", root, 0);
}

}  // namespace

std::vector<TextFile> boosterLayoutFiles() { return {boosterBar(), boosterNode(), bonusBoosterNode()}; }

}  // namespace contentgen
