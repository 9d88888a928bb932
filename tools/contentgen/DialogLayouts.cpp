// The dialog layouts: each a panel in the middle of the 768 x 1356 design area, its widgets
// direct children of the root under the names the dialog looks up.
#include "tools/contentgen/LayoutWriter.h"

namespace contentgen {

namespace {

constexpr double kCentreX = kDesignCentreX;
constexpr double kCentreY = kDesignCentreY;

// The message box: a title on a ribbon, a message of up to three lines, OK and a close button.
TextFile messageBox() {
    LNode root = group("MessageDlg");
    constexpr double panelHalfW = 260, panelHalfH = 180;
    dialogFrame(root, "panel_small", panelHalfW, panelHalfH, "lbl_title", "Info", 6, 16);
    root.add(text("lbl_message", "Font/text.fnt", "", kCentreX, kCentreY + 36))
        .set("width", num(2 * panelHalfW - 80))
        .set("wrap", "true");
    root.add(wideButton("btn_ok", "green", "OK", kCentreX, kCentreY - panelHalfH + 70));
    return layout("dialog/MessageDlg.csb", root, 0);
}

// ---- the dialogs of a level ------------------------------------------------------------

constexpr double kPanelHalfW = 300, kPanelHalfH = 340;  // "panel_dialog", 600 x 680
constexpr double kRibbonDrop = 10;  // the ribbon's middle below the panel's top
constexpr double kRibbonY = kCentreY + kPanelHalfH - kRibbonDrop;

// The big panel with its title ribbon, the title text `titleName` on it and the close button at
// the ribbon's right end.
void framedPanel(LNode& root, const std::string& titleName, const std::string& title) {
    dialogFrame(root, "panel_dialog", kPanelHalfW, kPanelHalfH, titleName, title, kRibbonDrop, 20);
}

// "TargetNodeBox" at (x, y) on a dark inset, with the placeholders "Target1".."Target4" the
// dialog hides and replaces by target widgets 100 points apart, centred on the box.
void targetBox(LNode& root, double y, const std::string& caption, double insetHeight = 0.8) {
    root.add(sprite("targets_inset", "dialog1/panel_inner.png"))
        .set("position", pair(kCentreX, y))
        .set("scale", pair(1, insetHeight));
    if (!caption.empty())
        root.add(text("lbl_targets", "Font/text.fnt", caption, kCentreX, y + 56)).set("scale", num(0.8));
    LNode box = group("TargetNodeBox");
    box.set("position", pair(kCentreX, caption.empty() ? y : y - 14));
    for (int i = 1; i <= 4; ++i)
        box.add(sprite("Target" + std::to_string(i), "candy/transparent_candy_sprite.png"))
            .set("position", pair((i - 2.5) * 100, 0));
    root.add(std::move(box));
}

// Three stars in an arc, the middle one higher; an empty star behind each named one.
void starRow(LNode& root, double y, double scale) {
    const double xs[3] = {kCentreX - 130, kCentreX, kCentreX + 130};
    const double ys[3] = {y, y + 26, y};
    for (int i = 0; i < 3; ++i)
        root.add(sprite("star_back_" + std::to_string(i + 1), "dialog1/star_large_off.png"))
            .set("position", pair(xs[i], ys[i]))
            .set("scale", num(i == 1 ? scale * 1.15 : scale));
    for (int i = 0; i < 3; ++i)
        root.add(sprite("star_" + std::to_string(i + 1), "dialog1/star_large_on.png"))
            .set("position", pair(xs[i], ys[i]))
            .set("scale", num(i == 1 ? scale * 1.15 : scale))
            .set("z", "1");
}

// A dark pill with a coin and the gold total "lbl_totalGold".
void goldPlate(LNode& root, double y) {
    root.add(sprite("gold_plate", "dialog1/plate.png")).set("position", pair(kCentreX, y));
    root.add(sprite("gold_icon", "dialog1/icon_coin.png")).set("position", pair(kCentreX - 70, y)).set("scale", num(0.7));
    root.add(text("lbl_totalGold", "Font/number.fnt", "0", kCentreX + 16, y)).set("scale", num(0.8));
}

// The level-start dialog: the level, its best stars, its targets and the three bonus boosters.
TextFile openLevel() {
    LNode root = group("OpenLevelDlg");
    framedPanel(root, "lbl_level", "level 1");
    starRow(root, kCentreY + 200, 0.75);
    targetBox(root, kCentreY + 40, "Targets");
    root.add(text("lbl_bonus", "Font/text.fnt", "Bonus boosters", kCentreX, kCentreY - 78)).set("scale", num(0.8));
    for (int j = 1; j <= 3; ++j)
        root.add(sprite("BonusBooster" + std::to_string(j), "dialog2/booster_slot.png"))
            .set("position", pair(kCentreX + (j - 2) * 150, kCentreY - 158));
    root.add(wideButton("btn_play", "green", "Play", kCentreX, kCentreY - kPanelHalfH + 60));
    return layout("dialog/OpenLevelDlg.csb", root, 0);
}

// The win dialog's content, shown after the level-completed effect: the stars, the score, the
// targets (all done) and, for three stars, the reward. "Level Clear!" is the effect's: the panel
// holds no title above its ribbon, which would cover the target bar's score behind the dialog.
TextFile gameWin() {
    LNode root = group("GameWinDlg");
    framedPanel(root, "lbl_level", "level 1");
    starRow(root, kCentreY + 200, 0.8);
    root.add(text("lbl_score_caption", "Font/text.fnt", "Score", kCentreX, kCentreY + 110)).set("scale", num(0.8));
    root.add(text("lbl_score", "Font/number.fnt", "0", kCentreX, kCentreY + 66));
    targetBox(root, kCentreY - 40, "", 0.65);
    LNode reward = group("node_reward");
    reward.set("position", pair(kCentreX, kCentreY - 148));
    reward.add(sprite("reward_plate", "dialog1/plate.png"));
    reward.add(sprite("reward_coin", "dialog1/icon_coin.png")).set("position", pair(-40, 0)).set("scale", num(0.7));
    reward.add(text("lbl_reward", "Font/number.fnt", "+3", 30, 0)).set("scale", num(0.8));
    root.add(std::move(reward));
    root.add(wideButton("btn_next", "green", "Next", kCentreX, kCentreY - kPanelHalfH + 60));
    return layout("dialog/GameWinDlg.csb", root, 0);
}

// The loss dialog: what was reached and what was missed, replay or leave.
TextFile gameLose() {
    LNode root = group("GameLoseDlg");
    framedPanel(root, "lbl_level", "Level 1");
    root.add(sprite("title_failed", "text/text_level_failed.png"))
        .set("position", pair(kCentreX, kCentreY + 190))
        .set("scale", num(0.9));
    targetBox(root, kCentreY + 20, "Targets");
    root.add(text("lbl_hint", "Font/text.fnt", "So close! Try again?", kCentreX, kCentreY - 140)).set("scale", num(0.9));
    root.add(wideButton("btn_replay", "orange", "Replay", kCentreX, kCentreY - kPanelHalfH + 60));
    return layout("dialog/GameLoseDlg.csb", root, 0);
}

// The out-of-moves offer: five moves for 25 gold, or for a video.
TextFile outOfMoves() {
    LNode root = group("OutOfMoveDlg");
    framedPanel(root, "lbl_title", "Out of Moves");
    root.add(sprite("moves_glow", "ani/glow.png"))
        .set("position", pair(kCentreX, kCentreY + 170))
        .set("scale", num(1.4))
        .set("color", quote("#ffe070"))
        .set("blend", quote("additive"));
    root.add(sprite("moves_icon", "dialog1/icon_moves.png")).set("position", pair(kCentreX - 40, kCentreY + 170)).set("scale", num(1.6));
    root.add(text("lbl_plus", "Font/number.fnt", "+5", kCentreX + 70, kCentreY + 166)).set("scale", num(1.3));
    root.add(text("lbl_message", "Font/text.fnt", "Get 5 more moves and finish the level!", kCentreX, kCentreY + 50))
        .set("width", num(2 * kPanelHalfW - 100))
        .set("wrap", "true")
        .set("scale", num(0.85));
    goldPlate(root, kCentreY - 40);
    LNode buy = wideButton("btn_continue", "green", "", kCentreX, kCentreY - 150);
    buy.add(text("lbl_buy", "Font/text.fnt", "Buy", 86, 52));
    buy.add(sprite("price_coin", "dialog1/icon_coin.png")).set("position", pair(158, 52)).set("scale", num(0.55));
    buy.add(text("lbl_price", "Font/text.fnt", "25", 206, 52));
    root.add(std::move(buy));
    LNode video = wideButton("btn_continue_video", "blue", "", kCentreX, kCentreY - kPanelHalfH + 60);
    video.add(sprite("video_icon", "dialog1/icon_video.png")).set("position", pair(58, 52)).set("scale", num(0.7));
    video.add(text("lbl_video", "Font/text.fnt", "Free +5", 158, 52));
    root.add(std::move(video));
    return layout("dialog/OutOfMoveDlg.csb", root, 0);
}

// The booster purchase: three of one booster for gold. Looped: the booster breathes.
TextFile boosterBuy() {
    LNode root = group("BoosterBuyDlg");
    framedPanel(root, "lbl_hint1", "Hammer");
    root.add(sprite("booster_glow", "ani/glow.png"))
        .set("position", pair(kCentreX, kCentreY + 150))
        .set("scale", num(1.6))
        .set("color", quote("#9fd0ff"))
        .set("blend", quote("additive"));
    root.add(sprite("booster_plate", "dialog2/booster_slot.png")).set("position", pair(kCentreX, kCentreY + 150)).set("scale", num(1.4));
    LNode booster = sprite("booter_sprite", "dialog2/item_hammer.png");
    booster.set("position", pair(kCentreX, kCentreY + 150)).set("scale", num(1.3)).set("z", "1");
    booster.track("scale", {{0, "1.3", "sineInOut"}, {40, "1.42", "sineInOut"}, {80, "1.3", ""}});
    root.add(std::move(booster));
    root.add(text("lbl_count_x3", "Font/number.fnt", "x3", kCentreX + 90, kCentreY + 80)).set("z", "2");
    root.add(text("lbl_hint2", "Font/text.fnt", "", kCentreX, kCentreY + 10))
        .set("width", num(2 * kPanelHalfW - 100))
        .set("wrap", "true")
        .set("scale", num(0.85));
    goldPlate(root, kCentreY - 110);
    root.add(wideButton("btn_buy", "green", "", kCentreX, kCentreY - kPanelHalfH + 70));
    root.add(text("lbl_needGold", "Font/text.fnt", "Buy       0", kCentreX, kCentreY - kPanelHalfH + 70)).set("z", "1");
    root.add(sprite("price_coin", "dialog1/icon_coin.png"))
        .set("position", pair(kCentreX + 4, kCentreY - kPanelHalfH + 70))
        .set("scale", num(0.55))
        .set("z", "2");
    return layout("dialog/BoosterBuyDlg.csb", root, 80);
}

// The pause dialog: resume, quit, and the music and sound switches.
TextFile pause() {
    LNode root = group("PauseDlg");
    framedPanel(root, "lbl_title", "Paused");
    const double switchY = kCentreY + 150;
    root.add(roundButton("Btn_Music", "blue", "", kCentreX - 90, switchY)).set("scale", num(1.15));
    root.add(roundButton("Btn_Effect", "blue", "", kCentreX + 90, switchY)).set("scale", num(1.15));
    for (const char* icon : {"Music_on", "Music_off", "EfxSound_on", "EfxSound_off"}) {
        const std::string name = icon;
        const std::string image = name == "Music_on" ? "icon_music" : name == "Music_off" ? "icon_music_off"
                                  : name == "EfxSound_on" ? "icon_sound" : "icon_sound_off";
        root.add(sprite(name, "dialog1/" + image + ".png")).set("z", "1").set("scale", num(1.15));
    }
    root.add(text("lbl_music", "Font/text.fnt", "Music", kCentreX - 90, switchY - 88)).set("scale", num(0.75));
    root.add(text("lbl_sound", "Font/text.fnt", "Sound", kCentreX + 90, switchY - 88)).set("scale", num(0.75));
    root.add(wideButton("btn_resume", "green", "Resume", kCentreX, kCentreY - 50));
    root.add(wideButton("btn_quit", "orange", "Quit", kCentreX, kCentreY - kPanelHalfH + 80));
    return layout("dialog/PauseDlg.csb", root, 0);
}

}  // namespace

std::vector<TextFile> dialogFiles() {
    return {messageBox(), openLevel(), gameWin(), gameLose(), outOfMoves(), boosterBuy(), pause()};
}

}  // namespace contentgen
