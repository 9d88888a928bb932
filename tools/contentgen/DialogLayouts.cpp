// The dialog layouts: each a panel in the middle of the 768 x 1356 design area, its widgets
// direct children of the root under the names the dialog looks up.
#include "tools/contentgen/LayoutWriter.h"

namespace contentgen {

namespace {

constexpr double kCentreX = 384;
constexpr double kCentreY = 678;

// The message box: a title on a ribbon, a message of up to three lines, OK and a close button.
TextFile messageBox() {
    LNode root = group("MessageDlg");
    root.set("size", pair(768, 1356));
    constexpr double panelHalfW = 260, panelHalfH = 180;
    root.add(sprite("panel", "dialog1/panel_small.png")).set("position", pair(kCentreX, kCentreY));
    const double ribbonY = kCentreY + panelHalfH - 6;
    root.add(sprite("title_ribbon", "dialog1/title_ribbon.png")).set("position", pair(kCentreX, ribbonY));
    root.add(text("lbl_title", "Font/title.fnt", "Info", kCentreX, ribbonY + 10)).set("scale", num(0.8));
    root.add(text("lbl_message", "Font/text.fnt", "", kCentreX, kCentreY + 36))
        .set("width", num(2 * panelHalfW - 80))
        .set("wrap", "true");
    root.add(wideButton("btn_ok", "green", "OK", kCentreX, kCentreY - panelHalfH + 70));
    root.add(roundButton("btn_close", "red", "icon_close", kCentreX + panelHalfW - 16, ribbonY + 34))
        .set("scale", num(0.75));
    return layout("dialog/MessageDlg.csb", root, 0);
}

}  // namespace

std::vector<TextFile> dialogFiles() { return {messageBox()}; }

}  // namespace contentgen
