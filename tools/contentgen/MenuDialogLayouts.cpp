// The layouts of the dialogs around the map: settings, rating, exit, the store, the coin bonus,
// the daily bonus calendar and one day of it. Widgets are direct children of the root, under the
// names the dialogs look up.
#include "tools/contentgen/LayoutWriter.h"

#include <string>
#include <tuple>

namespace contentgen {

namespace {

// Builds each dialog as a tree of nodes in code and renders it to the text of one layout file. A
// builder makes a root group, frames it with a panel, adds widgets at offsets from the design
// centre and hands the tree to layout() with its path. The calendar day differs: it has no frame
// and is placed around its own origin. menuDialogFiles() gathers the results.
constexpr double kCentreX = kDesignCentreX;
constexpr double kCentreY = kDesignCentreY;

// A panel with a title ribbon and a close button on the ribbon's corner. Returns the ribbon's y.
double framedPanel(LNode& root, const std::string& panel, double halfW, double halfH, const std::string& title) {
    return dialogFrame(root, panel, halfW, halfH, "lbl_dialog_title", title, 6, 16);
}

// The position counts in the parent's space: callers adding to a root pass centre-based
// coordinates, while offerPanel passes offsets from the panel's middle.
LNode image(const std::string& name, const std::string& frame, double x, double y) {
    LNode n = sprite(name, frame);
    n.set("position", pair(x, y));
    return n;
}

TextFile settings() {
    LNode root = group("SettingDlg");
    framedPanel(root, "panel_small", 260, 180, "Settings");
    const double y = kCentreY + 45;
    // The tuples must all deduce to the same type, four C strings and a double, or the braced list
    // won't compile.
    for (const auto& [button, on, off, label, x] :
         {std::tuple{"Btn_Music", "Music_on", "Music_off", "Music", kCentreX - 110},
          std::tuple{"Btn_Effect", "EfxSound_on", "EfxSound_off", "Sound", kCentreX + 110}}) {
        root.add(roundButton(button, "blue", "", x, y));  // the dialog lays its own images over it
        // The conversion to std::string makes this compare the text; two plain C strings would
        // compare by address.
        const std::string icon = std::string(button) == "Btn_Music" ? "icon_music" : "icon_sound";
        // Both states lie on the same spot above the button, and the layout doesn't choose between
        // them.
        root.add(image(on, "dialog1/" + icon + ".png", x, y)).set("z", "2");
        root.add(image(off, "dialog1/" + icon + "_off.png", x, y)).set("z", "2");
        // The shown word is also part of the node's name (lbl_Music, lbl_Sound), so rewording a
        // label renames its node.
        root.add(text(std::string("lbl_") + label, "Font/text.fnt", label, x, y - 78));
    }
    root.add(wideButton("btn_support", "orange", "Support", kCentreX, kCentreY - 108)).set("scale", num(0.85));
    return layout("dialog/SettingDlg.csb", root, 0);
}

TextFile rate() {
    LNode root = group("RateDlg");
    framedPanel(root, "panel_small", 260, 180, "Rate us");
    root.add(text("lbl_message", "Font/text.fnt", "Enjoying Gleamora? Give it five stars!", kCentreX, kCentreY + 70))
        .set("width", num(440))
        .set("wrap", "true");
    // Five stars that light up one after the other, over and over.
    for (int i = 0; i < 5; ++i) {
        LNode& star = root.add(image("star_" + std::to_string(i + 1), "dialog1/star_small_on.png",
                                     kCentreX + (i - 2) * 64, kCentreY - 4));
        // Each star starts 12 frames after the one before. The first rests until 1, peaks at 11
        // and settles at 21; the last does so at 49, 59 and 69. Starting at 1 keeps this key apart
        // from the one at 0, and at + 20 must stay below 100 for the keys to remain in order,
        // which allows seven stars at this spacing.
        const int at = 1 + i * 12;
        // The first and last keys hold the same scale, so the loop repeats without a jump.
        star.track("scale", {{0, "0.8", ""}, {at, "0.8", "backOut"}, {at + 10, "1.25", "sineInOut"},
                             {at + 20, "1", ""}, {100, "0.8", ""}});
    }
    root.add(wideButton("btn_rate", "green", "Rate", kCentreX - 120, kCentreY - 110)).set("scale", num(0.8));
    root.add(wideButton("btn_no", "orange", "Later", kCentreX + 120, kCentreY - 110)).set("scale", num(0.8));
    // The length, 100, matches the last key of the star tracks; the layouts without tracks pass 0.
    return layout("dialog/RateDlg.csb", root, 100);
}

TextFile exitGame() {
    LNode root = group("ExitGameDlg");
    framedPanel(root, "panel_small", 260, 180, "Leaving?");
    // The panel is 2 * 260 = 520 wide, so a wrap width of 440 leaves 40 free on either side.
    root.add(text("lbl_message", "Font/text.fnt", "Your progress is saved. Play on, or quit the game?", kCentreX,
                  kCentreY + 40))
        .set("width", num(440))
        .set("wrap", "true");
    root.add(wideButton("btn_playon", "green", "Play on", kCentreX - 120, kCentreY - 100)).set("scale", num(0.8));
    root.add(wideButton("btn_quit", "red", "Quit", kCentreX + 120, kCentreY - 100)).set("scale", num(0.8));
    return layout("dialog/ExitGameDlg.csb", root, 0);
}

// One free-coins offer: an inner panel with its icon, its text, the button and today's count.
LNode offerPanel(const std::string& name, const std::string& icon, const std::string& words, double y) {
    // The children are placed relative to this group, so both offers share one arrangement and
    // differ only in y, icon and words. Their child names repeat as well, so a lookup has to go
    // through panel1 or panel2 first.
    LNode panel = group(name);
    panel.set("position", pair(kCentreX, y));
    panel.add(sprite("back", "dialog1/panel_inner.png"));
    panel.add(image("icon", "dialog1/" + icon + ".png", -170, 10)).set("scale", num(1.4));
    panel.add(text("lbl_offer", "Font/text.fnt", words, 30, 50));
    panel.add(wideButton("btn", "green", "Get", -10, -40)).set("scale", num(0.7));
    // Held by reference so that the scale and the label below reach the node inside the panel; a
    // copy would lose them.
    LNode& badge = panel.add(image("img_num", "dialog2/count_badge.png", 172, -22));
    badge.set("scale", num(1.2));
    badge.add(text("lbl_num", "Font/text.fnt", "5", 32, 20)).set("scale", num(0.8));  // the pill is 64 x 40
    panel.add(text("lbl_left", "Font/text.fnt", "left today", 172, -66)).set("scale", num(0.55));
    return panel;
}

TextFile store() {
    LNode root = group("StoreDlg");
    framedPanel(root, "panel_dialog", 300, 340, "Free coins");
    root.add(image("icon_gold", "dialog1/icon_coin.png", kCentreX - 60, kCentreY + 210));
    root.add(text("lbl_totalGold", "Font/number.fnt", "0", kCentreX + 30, kCentreY + 210));
    // The amounts are plain text tied to no constant here, so a changed reward needs new words
    // too.
    root.add(offerPanel("panel1", "icon_gift", "An ad: 10 gold", kCentreY + 40));
    root.add(offerPanel("panel2", "icon_video", "A video: 50 gold", kCentreY - 190));
    return layout("dialog/StoreDlg.csb", root, 0);
}

TextFile coinBonus() {
    LNode root = group("CoinBonusDlg");
    framedPanel(root, "panel_small", 260, 180, "Milestone!");
    root.add(image("icon_gold", "dialog1/icon_coin.png", kCentreX - 150, kCentreY + 40)).set("scale", num(1.6));
    // The text is shifted right and narrowed to 300 to leave room for the coin on its left.
    root.add(text("lbl_message", "Font/text.fnt", "A new block of levels: 20 gold for you!", kCentreX + 50,
                  kCentreY + 40))
        .set("width", num(300))
        .set("wrap", "true");
    root.add(wideButton("btn_get", "green", "Collect", kCentreX, kCentreY - 110)).set("scale", num(0.85));
    return layout("dialog/CoinBonusDlg.csb", root, 0);
}

TextFile dailyBonus() {
    LNode root = group("DailyBonusDlg");
    framedPanel(root, "panel_dialog", 300, 340, "Daily bonus");
    // The grid's origin: day 1's centre; the dialog lays out five columns and four rows, 100 apart.
    root.add(group("FileNode1")).set("position", pair(kCentreX - 200, kCentreY + 190));
    // Twenty days end at kCentreY + 190 - 3 * 100 = kCentreY - 110, and a cell reaches 50 further
    // down, to -160, so the countdown at -200 stays clear of the grid.
    root.add(text("lbl_next", "Font/text.fnt", "Next bonus in", kCentreX - 70, kCentreY - 200)).set("scale", num(0.8));
    // The colons belong to the hour and minute texts, so code that replaces those texts has to
    // include them. The seconds have none.
    root.add(text("lbl_time_hour", "Font/text.fnt", "00:", kCentreX + 76, kCentreY - 200)).set("scale", num(0.8));
    root.add(text("lbl_time_minute", "Font/text.fnt", "00:", kCentreX + 128, kCentreY - 200)).set("scale", num(0.8));
    root.add(text("lbl_time_second", "Font/text.fnt", "00", kCentreX + 176, kCentreY - 200)).set("scale", num(0.8));
    root.add(wideButton("btn_collect", "green", "Collect", kCentreX, kCentreY - 280)).set("scale", num(0.85));
    return layout("dialog/DailyBonusDlg.csb", root, 0);
}

// One day of the calendar, 100 points square, centred on its origin.
TextFile dailyBonusNode() {
    LNode root = group("DailyBonusNode");
    root.add(sprite("background", "dialog2/bonus_schedule.png")).set("scale", num(0.66));
    root.add(sprite("bonusCandy", "dialog2/icon_penny.png")).set("position", pair(0, -4)).set("scale", num(0.8));
    root.add(sprite("bonusCountBack", "dialog2/count_badge.png")).set("position", pair(28, -30)).set("scale", num(0.7));
    // The count is a sibling of its badge, not a child as in offerPanel, so it repeats the badge's
    // offset instead of using the badge's own coordinates.
    root.add(text("bonusCount", "Font/text.fnt", "1", 28, -28)).set("scale", num(0.6));
    root.add(text("bonusDay", "Font/text.fnt", "Day 1", 0, 36)).set("scale", num(0.5));  // "Day 20" inside the plate
    return layout("dialog/DailyBonusNode.csb", root, 0);
}

}  // namespace

// A new builder must be listed here to reach effectFiles(), and through it the manifest.
std::vector<TextFile> menuDialogFiles() {
    return {settings(), rate(), exitGame(), store(), coinBonus(), dailyBonus(), dailyBonusNode()};
}

}  // namespace contentgen
