// dialogview: shows every dialog the way the player meets it, dropped onto a level's board in the
// play scene, and draws it with the engine's offscreen renderer for review.
//   dialogview OUT   writes OUT/dialog-NAME-drop.png (mid-drop) and OUT/dialog-NAME.png (at rest)
#include "engine/base/Design.h"
#include "engine/base/FileUtils.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/drive/HeadlessDriver.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/bars/TargetBar.h"
#include "game/ui/dialogs/BoosterBuyDialog.h"
#include "game/ui/dialogs/CoinBonusDialog.h"
#include "game/ui/dialogs/DailyBonusDialog.h"
#include "game/ui/dialogs/ExitGameDialog.h"
#include "game/ui/dialogs/GameLoseDialog.h"
#include "game/ui/dialogs/GamePauseDialog.h"
#include "game/ui/dialogs/GameWinDialog.h"
#include "game/ui/dialogs/MessageBoxDialog.h"
#include "game/ui/dialogs/OpenLevelDialog.h"
#include "game/ui/dialogs/OutOfMoveDialog.h"
#include "game/ui/dialogs/RateDialog.h"
#include "game/ui/dialogs/SettingDialog.h"
#include "game/ui/dialogs/StoreDialog.h"
#include "tools/effectview/ReviewContent.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// One picture pair: main calls make once the board is at rest, shows the result at zOrder, and
// takes the second picture restFrames after the show.
struct DialogShot {
    const char* name;
    std::function<Popup*(HeadlessDriver&)> make;  // a new dialog over the session's level, autoreleased
    int zOrder;
    // The count includes the 12 frames up to the mid-drop picture, so a value has to be above 12.
    // The default 60 leaves 48 frames between the two pictures.
    int restFrames = 60;  // frames from the show to the picture at rest
};

MessageBoxDialog* messageBox(const char* title, const char* message) {
    MessageBoxDialog* box = MessageBoxDialog::create();
    box->setTitle(title);
    box->setMessage(message);
    return box;
}

// One row per dialog (and per look worth seeing, such as a long message).
const std::vector<DialogShot>& dialogShots() {
    // Built once, on the first call. The functions capture nothing: what they need of the level
    // comes through the session passed in, which is new for each shot.
    static const std::vector<DialogShot> shots = {
        {"MessageBoxDialog", [](HeadlessDriver&) { return messageBox("Ads Info", "Ads not ready!"); },
         Popup::kMessageBoxZOrder},
        {"OpenLevelDialog",
         [](HeadlessDriver& session) {
             // The stars are stored before the dialog is made, for level 1, the level main starts
             // for each shot. They go into the GameData singleton, not the session, and main
             // destroys that only after the last shot.
             GameData::getInstance()->setLevelStar(1, 2);
             return OpenLevelDialog::createWithLevel(session.level());
         },
         Popup::kDialogZOrder},
        {"GameWinDialog",
         [](HeadlessDriver& session) {
             // A three-star win: the content comes after the burst, the stars one by one.
             session.level()->mStar = 3;
             // The score is put on the bar first and then copied to the dialog, because
             // createWithLevel is given only the level. This row rests after 60 + 24 + 60 + 40 =
             // 184 frames, while the burst row below stops at 40 to catch the earlier stage.
             session.targetBar()->_score = 3150;
             GameWinDialog* win = GameWinDialog::createWithLevel(session.level());
             win->_score = session.targetBar()->_score;  // as the play scene opens it
             return win;
         },
         Popup::kDialogZOrder, 60 + 24 + 60 + 40},
        {"GameWinDialog-burst",
         [](HeadlessDriver& session) { return GameWinDialog::createWithLevel(session.level()); }, Popup::kDialogZOrder,
         40},
        {"GameLoseDialog",
         [](HeadlessDriver& session) {
             return GameLoseDialog::create(session.targetBar(), session.level()->mLevelNumber);
         },
         Popup::kDialogZOrder},
        {"OutOfMoveDialog",
         [](HeadlessDriver&) {
             // The gold is set before the dialog is created, so a balance read during creation is
             // already 120.
             GameData::getInstance()->setTotalGold(120);
             return OutOfMoveDialog::create();
         },
         Popup::kDialogZOrder},
        {"BoosterBuyDialog",
         [](HeadlessDriver&) {
             GameData::getInstance()->setTotalGold(120);
             BoosterBuyDialog* dialog = BoosterBuyDialog::create();
             // create takes no booster type, so the type is given here, before main shows the
             // dialog.
             dialog->initWithType(BoosterType::Shuffler);
             return dialog;
         },
         Popup::kDialogZOrder},
        {"GamePauseDialog", [](HeadlessDriver&) { return GamePauseDialog::create(); }, Popup::kDialogZOrder},
        {"SettingDialog", [](HeadlessDriver&) { return SettingDialog::create(); }, Popup::kDialogZOrder},
        {"RateDialog", [](HeadlessDriver&) { return RateDialog::create(); }, Popup::kDialogZOrder},
        {"ExitGameDialog", [](HeadlessDriver&) { return ExitGameDialog::create(); }, Popup::kDialogZOrder},
        {"StoreDialog", [](HeadlessDriver&) { return StoreDialog::create(); }, Popup::kDialogZOrder},
        {"CoinBonusDialog", [](HeadlessDriver&) { return CoinBonusDialog::create(); }, Popup::kDialogZOrder},
        {"DailyBonusDialog", [](HeadlessDriver&) { return DailyBonusDialog::create(); }, Popup::kDialogZOrder},
    };
    return shots;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialogview OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    // The search paths have to be set before the level file is read, as it is named relative to
    // the content folders.
    review::loadContent();
    LevelManager catalogue;
    if (!catalogue.loadFromText(engine::FileUtils::getInstance().getStringFromFile("level/levels.json"),
                                "level/levels.json")) {
        std::fprintf(stderr, "dialogview: no level file\n");
        return 1;
    }
    const std::string store = (std::filesystem::temp_directory_path() / "gleamora-dialogview.db").string();
    // The store is opened ahead of the first session and removed at the end of main, once the
    // singletons are gone.
    engine::UserDefault::open(store);
    // One pixel per design unit. The renderer is made once and outlives every session, because the
    // director is only lent a plain pointer to it.
    auto renderer = engine::SdlRenderer::createOffscreen(static_cast<int>(engine::design::kWidth), static_cast<int>(engine::design::kHeight));
    if (!renderer) return 1;
    int status = 0;
    for (const DialogShot& shot : dialogShots()) {
        // Seeding anew for each shot starts every session from the same random state, whatever the
        // shots before it drew.
        Math::seed(1);
        HeadlessDriver session;
        const bool bonus[3] = {false, false, false};
        std::string error;
        if (!session.start(catalogue, 1, bonus, &error, false)) {
            std::fprintf(stderr, "dialogview: %s\n", error.c_str());
            status = 1;
            // Every shot starts the same level, so a failed start ends the loop instead of moving
            // on to the next. The clean-up below still runs, and the status of 1 is returned.
            break;
        }
        engine::Director* director = engine::Director::getInstance();
        director->setClearColor(engine::Color4B(30, 40, 70, 255));
        engine::Scene* scene = director->getRunningScene();
        // The order matters: the board settles, then the game is paused, and only then is the
        // dialog made, so it reads the level and target bar as they are at rest.
        session.runUntilRest();
        session.playScene()->pauseGame(false);
        Popup* dialog = shot.make(session);
        // No frame may be stepped between making and showing, because the dialog comes back
        // autoreleased and the scene is what keeps it from here on.
        dialog->show(scene, shot.zOrder);
        const std::string base = out + "/dialog-" + shot.name;
        // Frames are stepped without drawing; only the frame of each picture is drawn.
        auto picture = [&](int frames, const std::string& file) {
            // Counting from 1 leaves the last frame to the drawn step below: for 12 frames, 11 are
            // stepped unseen and the twelfth is drawn.
            for (int f = 1; f < frames; ++f) director->stepFrame(HeadlessDriver::kFrameTime);
            director->setRenderer(renderer.get());
            director->stepFrame(HeadlessDriver::kFrameTime);
            // Taking the renderer away again keeps the next run of frames undrawn. The finished
            // picture stays in the renderer, so it can still be saved. A failed save marks the
            // status but lets the remaining pictures go on.
            director->setRenderer(nullptr);
            if (!renderer->savePNG(file)) status = 1;
        };
        picture(12, base + "-drop.png");
        // The frames already spent on the drop are taken off, so restFrames counts from the show:
        // 60 - 12 = 48 more, 184 - 12 = 172 for the win and 40 - 12 = 28 for its burst.
        picture(shot.restFrames - 12, base + ".png");
        std::printf("%s-drop.png %s.png\n", base.c_str(), base.c_str());
    }
    SpawnManager::destroyInstance();
    GameData::destroyInstance();
    // The store is closed after the game's singletons and before its files are deleted.
    engine::UserDefault::destroyInstance();
    std::error_code ignored;
    // SQLite may keep a write-ahead log and a shared-memory file beside the database, so all three
    // names are tried. One that does not exist is no error, and other failures are ignored.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(store + suffix, ignored);
    return status;
}
