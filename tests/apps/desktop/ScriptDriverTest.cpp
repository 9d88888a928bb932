// gleamora --headless --script, run as a process: scenes reached through the real application,
// state lines, screenshots, and the errors that stop a script.
#include "tests/apps/desktop/GameProcess.h"
#include "tests/engine/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ScriptRun = apptest::GameRun;

// Writes short command scripts to a temporary folder, hands each to the game and judges the run by
// its exit status, the lines it printed and its error text. Most tests go through play(), which
// fixes the seed and keeps the save beside the script, then search the printed state with has().
// Commands such as state, text, shown, picture and host print one line each, while the rest act
// silently, so a test's line numbers follow the order of its asking commands. Runs within one test
// share a save; a new test starts in a new folder.
class ScriptDriver : public ::testing::Test {
protected:
    /// Runs `script` through the game with a save file of the test's own.
    ScriptRun play(const std::string& script, const std::string& extraFlags = "") {
        // The name matters to the tests: the game's errors quote it with the line number, as in
        // "test.script:2:", and the table of bad lines matches on that text.
        const std::string file = dir.file("test.script");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the game opens the file. Inserting a std::string writes its whole length, so a
        // NUL byte inside a script reaches the game too.
        std::ofstream(file) << script;
        // The fixed seed makes boards repeat from run to run, and
        // StateBoardIsTheSimsGridAndOnlyInThePlayScene passes the same 7 to the simulator. Change
        // both together. The save is not removed between calls, so a second play() in a test goes
        // on from what the first one saved.
        return apptest::runGame("--headless --seed 7 --save " + dir.file("save.db") + " " + extraFlags + " --script " + file,
                                dir.file("stderr.txt"));
    }

    // A plain substring search, so a test pins the fields it names and leaves the others free.
    // Where the expected part spans two fields, as in "scene" followed by "dialogs", their order
    // in the line is pinned as well.
    static bool has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

    // GoogleTest builds a new fixture object for each test, so each test gets its own folder and
    // starts without a save.
    testsupport::TempDir dir;
};

TEST_F(ScriptDriver, TheStartSceneLeadsToTheMapAndTheMapToALevel) {
    const ScriptRun run = play("state\npress btn_play\nstate\nlevel 1\nstate\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    // An ASSERT rather than an EXPECT: it leaves the test when the count is wrong, so the indexing
    // below cannot run past the end of the vector.
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_TRUE(has(run.lines[0], R"("scene":"StartScene")")) << run.lines[0];
    EXPECT_TRUE(has(run.lines[0], R"("topLevel":1,"level":null)")) << run.lines[0];
    EXPECT_TRUE(has(run.lines[1], R"("scene":"LevelSelectScene")")) << run.lines[1];
    EXPECT_TRUE(has(run.lines[2], R"("level":1)")) << run.lines[2];
}

TEST_F(ScriptDriver, AScreenshotIsAPicture) {
    const std::string picture = dir.file("start.png");
    const ScriptRun run = play("screenshot " + picture + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::ifstream png(picture, std::ios::binary);
    // Zeroed so that a missing or short picture fails the comparison below instead of comparing
    // uninitialised bytes. A PNG file opens with a non-text byte and then the letters P, N, G,
    // hence the three characters taken from index 1.
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(ScriptDriver, BadLinesStopTheScriptNamingTheLine) {
    // The script is a std::string because one row holds a NUL byte, which a C string would end at.
    // The message need only occur somewhere in the error text, so some rows leave out the file
    // name and line.
    struct Case {
        std::string script;
        int status;
        const char* message;
    };
    // Status 2 marks a script the game refuses; the one row with status 1 is a well-formed command
    // whose picture cannot be written. Limits are probed one past the end, such as 7200001 for
    // frames and 120001 for wait, and with numbers far too large. The NUL row passes its length,
    // 22, by hand: 6 for the first line, 5 for "press", 1 for the NUL, 9 for " btn_play" and 1 for
    // the newline. Editing that text means counting again.
    const Case cases[] = {
        {"state\njump 3\nstate\n", 2, "test.script:2: unknown command \"jump\""},
        {"press btn_nowhere\n", 2, "test.script:1: no visible widget called \"btn_nowhere\""},
        {"level 3\n", 2, "test.script:1: level works on the map only"},
        {"press btn_play\nlevel 2\n", 2, "test.script:2: level 2 is locked"},
        {"cell 1 1\n", 2, "test.script:1: cell works in the play scene only"},
        {"wait -1\n", 2, "test.script:1: wait needs SECONDS"},
        {"clock 5\n", 2, "test.script:1: clock needs +SECONDS"},
        {"reward 8001 2\n", 2, "test.script:1: reward needs TAG 0|1"},
        {"frames 2x\n", 2, "test.script:1: frames needs a whole number"},
        {"wait 1.5s\n", 2, "test.script:1: wait needs SECONDS"},
        {"frames 9223372036854775807\n", 2, "test.script:1: frames needs a whole number N from 0 to 7200000"},
        {"frames 7200001\n", 2, "frames needs a whole number N from 0 to 7200000"},
        {"wait 120001\n", 2, "test.script:1: wait needs SECONDS from 0 to 120000"},
        {"wait 1e300\n", 2, "wait needs SECONDS from 0 to 120000"},
        {"clock +99999999999999999999\n", 2, "test.script:1: clock needs +SECONDS from 0 to 3153600000"},
        {"clock +3153600001\n", 2, "clock needs +SECONDS from 0 to 3153600000"},
        {"clock +-5\n", 2, "clock needs +SECONDS from 0 to 3153600000"},
        {"tap 10 20 30\n", 2, "test.script:1: tap needs X Y and nothing more"},
        {"state\n" + std::string(100, 'z') + "\n", 2,
         "test.script:2: unknown command \"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz...\" (100 bytes)\n"},
        {std::string("state\npress\0 btn_play\n", 22), 2, "test.script:2: the line holds a NUL byte"},
        {"state\n" + std::string(5000, '#') + "\nstate\n", 2, "test.script:2: the line is longer than 4096 bytes"},
        {"state extra\n", 2, "test.script:1: state takes nothing more"},
        {"press btn_play extra\n", 2, "test.script:1: press needs one NAME"},
        {"screenshot NO_FOLDER/x.png\n", 1, "cannot write the screenshot"},
        {"state\nstate boards\n", 2, "test.script:2: state takes nothing more (but board)"},
        {"state\ntext nosuch\n", 2, "test.script:2: nothing called \"nosuch\" in the scene"},
        {"state\nshown btn_play/nosuch\n", 2, "test.script:2: nothing called \"btn_play/nosuch\" in the scene"},
        {"state\ntext\n", 2, "test.script:2: text needs one NAME"},
        // The map's lock is a picture.
        {"state\npress btn_play\ntext maplock\n", 2, "test.script:3: \"maplock\" shows no text"},
        {"state\npress btn_play\npicture level_1/label\n", 2, "test.script:3: \"level_1/label\" shows no picture"},
        {"state\npicture nosuch\n", 2, "test.script:2: nothing called \"nosuch\" in the scene"},
        {"state\npicture\n", 2, "test.script:2: picture needs one NAME"},
        {"state\ntext preparingBar/label_percent_count\n", 2, "nothing called \"preparingBar/label_percent_count\" is shown"},
        {"state\nhost now\n", 2, "test.script:2: host takes nothing more"},
        {"state\ntap 1 2 later\n", 2, "test.script:2: tap needs X Y and nothing more"},
        {"state\npress btn_play nowait now\n", 2, "test.script:2: press needs one NAME"},
        {"state\nup 1 2\n", 2, "test.script:2: up needs a touch that is down (down X Y first)"},
        {"state\ndown 1 2\ndown 3 4\n", 2, "test.script:3: down cannot run while a touch is down (up X Y first)"},
        {"state\ndown 1 2\npress btn_play\n", 2, "test.script:3: press cannot run while a touch is down"},
        {"state\nforeground\n", 2, "test.script:2: the game is not in the background"},
        {"state\nbackground\nbackground\n", 2, "test.script:3: the game is already in the background"},
        {"state\nbackground\ntap 384 400\n", 2,
         "test.script:3: tap cannot run while the game is in the background (foreground first)"},
        {"state\nbackground\nwait 1\n", 2, "test.script:3: wait cannot run while the game is in the background"},
        // A key pressed while away would otherwise wait and reach the game on its return.
        {"state\nbackground\nkey Return\n", 2, "test.script:3: key cannot run while the game is in the background"},
    };
    // All rows play on the same save, so a row that won a level would change the later ones:
    // "level 2 is locked" holds because no row gets that far.
    for (const Case& c : cases) {
        // A copy, since the table is const. The folder's path is known once the test runs, so the
        // row carries a nine-letter placeholder, swapped here for a folder that is not created,
        // which makes the write fail.
        std::string script = c.script;
        if (const auto at = script.find("NO_FOLDER"); at != std::string::npos)
            script.replace(at, 9, dir.file("no-such-folder"));
        const ScriptRun run = play(script);
        EXPECT_EQ(run.status, c.status) << c.script << run.errors;
        EXPECT_TRUE(has(run.errors, c.message)) << c.script << " gave: " << run.errors;
        // Nothing after the bad line runs.
        if (c.script.rfind("state\n", 0) == 0) {
            // Checked for scripts that open with a good state line. That line prints once, so a
            // count of 1 shows both that the lines before the bad one ran and that a later state,
            // as after "jump 3", did not.
            EXPECT_EQ(run.lines.size(), 1u) << c.script;
        }
    }
}

TEST_F(ScriptDriver, AScriptThatIsNotATextFileIsRefusedUnread) {
    const std::string fifo = dir.file("script.fifo"), big = dir.file("big.script");
    // The table below expects the game to turn this pipe away by its file type. A game that opened
    // it to read would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody writes to it: reading it would wait for ever
    {
        // The inner block closes the stream, so the file has its full size before the game looks.
        // That size is 6 bytes for "state" and its newline plus 17 x 1048576, which gives the
        // 17825798 in the expected message; the limit is 16 x 1048576 = 16777216.
        std::ofstream out(big);
        out << "state\n";
        out << std::string(17u << 20, '#');
    }
    // The pipe, the folder and the big file lie under a temporary path that differs from run to
    // run, so their messages are matched from the file name or the colon on.
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {"/dev/zero", "cannot read the script /dev/zero: not a regular file"},
        {fifo, "script.fifo: not a regular file"},
        {dir.path(), ": a folder, not a file"},
        {big, "big.script: it is 17825798 bytes; files over 16777216 bytes are not read"},
    };
    for (const auto& c : cases) {
        const std::string errors = dir.file("stderr.txt");
        // Starts the game through the shell instead of play(), which would write a regular script
        // file of its own. The redirection empties the error file on each pass, so one case cannot
        // match the text left by the case before it.
        const int status = std::system((std::string(GLEAMORA_GAME) + " --headless --save " + dir.file("save.db") +
                                        " --script " + c.path + " >/dev/null 2>" + errors).c_str());
        // std::system returns a wait status, not an exit code, so the code has to be taken out of
        // it. The -1 used when the shell did not exit normally can never equal the expected 2.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << c.path;
        std::ifstream in(errors);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(has(text, c.message)) << c.path << " gave: " << text;
    }
}

TEST_F(ScriptDriver, CommentsAndBlankLinesAreSkippedAndTheClockMovesOn) {
    const ScriptRun run = play("# a comment\n\n   \nclock +86400\nstate\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    // One line in all: the comment, the empty line, the line of spaces and the clock command print
    // nothing, and none of them stops the script before its state.
    EXPECT_EQ(run.lines.size(), 1u);
}

TEST_F(ScriptDriver, TheExampleScriptsRun) {
    for (const char* example : {"first-level.script", "win-a-level.script"}) {
        std::ifstream in(std::string(GLEAMORA_SOURCE_ROOT) + "/docs/examples/" + example);
        std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened reads as an empty string, so this also catches an example
        // that was moved or renamed.
        ASSERT_FALSE(script.empty()) << example;
        // Pictures go to the test's folder, not the build's.
        for (std::size_t at = script.find("build/"); at != std::string::npos; at = script.find("build/", at))
            script.replace(at, 6, dir.path() + "/");
        // A first line "# flags: ..." names the flags the example needs, from the source tree.
        std::string flags;
        // The flags line stays in the script that is played; it begins with # and the game skips
        // it as a comment.
        if (script.rfind("# flags: ", 0) == 0) {
            // The prefix is 9 characters long. For "# flags: --x" the newline is at 12, so 12 - 9
            // = 3 characters are taken: "--x".
            flags = script.substr(9, script.find('\n') - 9);
            const std::string root = std::string(GLEAMORA_SOURCE_ROOT) + "/";
            // After an insertion the search resumes one character past the start of the "scripts/"
            // just handled. Resuming at the old position would find the same word again, now
            // behind the inserted root, and the loop would not end.
            for (std::size_t at = flags.find("scripts/"); at != std::string::npos;
                 at = flags.find("scripts/", at + root.size() + 1))
                flags.insert(at, root);
        }
        const ScriptRun run = play(script, flags);
        EXPECT_EQ(run.status, 0) << example << ": " << run.errors;
    }
}

TEST_F(ScriptDriver, TheStoreAndTheDailyBonusShowInTheStateAndTheClockMovesTheDay) {
    // The clock command moves the game on by 86400 seconds, one day, which is what lets the bonus
    // be collected twice in one script. The first collect must come before the store, because the
    // gold checked there builds on it.
    const ScriptRun run = play(
        "press btn_play\n"
        "press btn_dailyBonus\npress btn_collect\nstate\nback\n"
        // Both panels have a "btn": the top-most is the video's.
        "ads ready\npress btn_plus\npress btn\nreward 8001 1\nstate\nback\n"
        "clock +86400\npress btn_dailyBonus\npress btn_collect\nstate\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_TRUE(has(run.lines[0], R"("gold":5)")) << run.lines[0];
    EXPECT_TRUE(has(run.lines[0], R"("dailyStreak":1)")) << run.lines[0];
    // The store's figures belong to the state line while the store is open, as in the next line;
    // here the daily bonus has just been collected and they must be absent.
    EXPECT_FALSE(has(run.lines[0], R"("store")")) << run.lines[0];
    EXPECT_TRUE(has(run.lines[1], R"("dialogs":["StoreDialog"])")) << run.lines[1];
    EXPECT_TRUE(has(run.lines[1], R"("store":{"interstitialsLeft":5,"videosLeft":4})")) << run.lines[1];
    // 5 gold from the first daily bonus plus 50 from the rewarded video.
    EXPECT_TRUE(has(run.lines[1], R"("gold":55)")) << run.lines[1];
    EXPECT_TRUE(has(run.lines[2], R"("dailyStreak":2)")) << run.lines[2];
}

TEST_F(ScriptDriver, TheBackKeyOnTheMapAsksToLeaveAndQuitEndsTheGame) {
    const ScriptRun run = play("press btn_play\nback\nstate\npress btn_playon\nstate\nback\npress btn_quit\nstate\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    // At least two, so that the next two checks can index; the exact count comes last, with a
    // message saying what an extra line would mean.
    ASSERT_GE(run.lines.size(), 2u);
    EXPECT_TRUE(has(run.lines[0], R"("dialogs":["ExitGameDialog"])")) << run.lines[0];
    EXPECT_TRUE(has(run.lines[1], R"("dialogs":[])")) << run.lines[1];
    EXPECT_EQ(run.lines.size(), 2u) << "nothing runs once the game has ended";
}

TEST_F(ScriptDriver, AWholeGameFromTheStartSceneToAWonLevelAndBackToTheMap) {
    // The tour's levels: the first is won by one tap on its red square.
    const std::string levels = std::string("--content ") + GLEAMORA_SOURCE_ROOT + "/scripts/tour-levels";
    // btn_play is pressed twice and means a different button each time: first the start scene's,
    // then the one in the level's start dialog. The four state commands catch the dialog, the
    // fresh level, the win and the map.
    const ScriptRun run = play(
        "press btn_play\nlevel 1\nstate\npress btn_play\nstate\ncell 3 3\nstate\npress btn_close\nstate\n", levels);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_TRUE(has(run.lines[0], R"("scene":"LevelSelectScene","dialogs":["OpenLevelDialog"])")) << run.lines[0];
    EXPECT_TRUE(has(run.lines[1], R"("scene":"GamePlayScene","dialogs":[])")) << run.lines[1];
    EXPECT_TRUE(has(run.lines[1], R"("movesLeft":5)")) << run.lines[1];
    EXPECT_TRUE(has(run.lines[2], R"("dialogs":["GameWinDialog"])")) << run.lines[2];
    EXPECT_TRUE(has(run.lines[2], R"("topLevel":2)")) << "the win is saved before its dialog: " << run.lines[2];
    EXPECT_TRUE(has(run.lines[2], R"("gold":3)")) << "three stars pay 3 gold: " << run.lines[2];
    EXPECT_TRUE(has(run.lines[3], R"("scene":"LevelSelectScene","dialogs":[])")) << run.lines[3];
    EXPECT_TRUE(has(run.lines[3], R"("stars":3)")) << run.lines[3];
}

TEST_F(ScriptDriver, StateBoardIsTheSimsGridAndOnlyInThePlayScene) {
    const std::string levels = std::string(GLEAMORA_SOURCE_ROOT) + "/scripts/tour-levels";
    const ScriptRun run =
        play("press btn_play\nlevel 1\nstate board\npress btn_play\nstate\nstate board\n", "--content " + levels);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 3u);
    // Outside the play scene "state board" still succeeds and gives null, here with the level's
    // start dialog open over the map. The closing brace in the match shows that the board is the
    // last field.
    EXPECT_TRUE(has(run.lines[0], R"("dailyStreak":0,"board":null})")) << run.lines[0];
    // The search includes the closing quote, so the field "boardState", which a plain line may
    // carry, does not match; a "board" field would.
    EXPECT_FALSE(has(run.lines[1], "board\"")) << "the plain state line stays as it was: " << run.lines[1];
    // The same level and seed in gleamora-sim: its first grid is the board the play scene starts on.
    const std::string sim = std::string(GLEAMORA_SIM) + " --levels " + levels + "/level/levels.json --level 1 --seed 7";
    FILE* out = ::popen(sim.c_str(), "r");
    ASSERT_TRUE(out);
    char buffer[8192] = {};
    // Reads the first line of the simulator's output. The result is kept in a variable so that the
    // pipe is closed before an ASSERT can leave the test.
    const bool read = std::fgets(buffer, sizeof buffer, out) != nullptr;
    ::pclose(out);
    ASSERT_TRUE(read);
    const std::string simLine(buffer);
    // The 7 is the length of "grid": with its quotes and colon, so the slice starts at the grid's
    // value and stops at the comma before "wired".
    const std::size_t from = simLine.find("\"grid\":") + 7, to = simLine.find(",\"wired\"");
    ASSERT_NE(to, std::string::npos) << simLine;
    const std::string grid = simLine.substr(from, to - from);
    // Compares the grid as text, so the game and the simulator must write it character for
    // character alike. Idle is part of the match: the board has come to rest, with no move made
    // yet.
    EXPECT_TRUE(has(run.lines[2], R"("boardState":"Idle","board":)" + grid + "}")) << run.lines[2] << "\nsim: " << grid;
}

TEST_F(ScriptDriver, TextAndShownSeeTheNamedNodesOfTheScene) {
    const ScriptRun run = play(
        // The map: level 1's label and stars, level 2 locked.
        "press btn_play\ntext level_1/label\nshown level_1/star_1\nshown level_2/label\n"
        // The daily calendar: day 2 pays one hammer (no count badge), day 11 thirty gold.
        "press btn_dailyBonus\ntext day_1/bonusDay\nshown day_2/bonusCountBack\ntext day_11/bonusCount\nback\n"
        // The level-start dialog's target and bonus booster, ticked by a press on its button.
        "level 1\nshown bonus_1/icon_tick\npress bonus_1/btn\nshown bonus_1/icon_tick\n"
        // The booster bar's counts and plus icons, the targets' counts and marks.
        "press btn_play\ntext booster_1/lbl_count\nshown booster_1/icon_plus\nshown target_1/mark_done\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    // One entry per text or shown command, in script order: three from the map, three from the
    // calendar, two from the start dialog, three from the level. A text answer comes in quotes and
    // a shown answer as a bare true or false, so the two cannot be confused.
    const std::vector<std::string> expected = {"\"1\"", "false", "false", "\"Day 1\"", "false", "\"30\"",
                                               "false", "true", "\"3\"", "false", "false"};
    EXPECT_EQ(run.lines, expected);
}

TEST_F(ScriptDriver, PictureTellsTheMapsLockFromItsCloud) {
    // The shipped levels run far past the first twenty: a lock closes the map after level 20.
    const ScriptRun locked = play("press btn_play\nshown maplock\npicture maplock\n");
    ASSERT_EQ(locked.status, 0) << locked.errors;
    // The node keeps the name maplock in both runs and is shown in both, so shown alone cannot
    // tell a lock from a cloud; the picture's path does.
    EXPECT_EQ(locked.lines, (std::vector<std::string>{"true", R"("images/plist/dialog4/map_lock.png")"}));
    // The tour's three levels all lie in the last block: the cloud takes the lock's place.
    const ScriptRun cloud = play("press btn_play\nshown maplock\npicture maplock\n",
                                 std::string("--content ") + GLEAMORA_SOURCE_ROOT + "/scripts/tour-levels");
    ASSERT_EQ(cloud.status, 0) << cloud.errors;
    EXPECT_EQ(cloud.lines, (std::vector<std::string>{"true", R"("images/background/cloud_comingsoon.png")"}));
}

TEST_F(ScriptDriver, ThePlusIconTakesTheCountsPlaceWhenABoosterRunsOutAndItsPriceIsOffered) {
    std::string script = "press btn_play\nlevel 1\npress btn_play\nshown booster_1/icon_plus\n";
    // Each round picks the booster and spends it on a cell. The count starts at 3, as the test
    // above reads from the booster bar, so three rounds bring it to 0.
    for (const char* cell : {"0 0", "0 1", "0 2"}) script += "press booster_1/chkBox\ncell " + std::string(cell) + "\n";
    // With the count at 0, the fourth press on the same booster opens the buying dialog instead of
    // picking the booster; the last command reads the price there.
    const ScriptRun run = play(script + "shown booster_1/icon_plus\nshown booster_1/lbl_count\n"
                                        "press booster_1/chkBox\nstate\ntext lbl_needGold\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(run.lines.begin(), run.lines.begin() + 3),
              (std::vector<std::string>{"false", "true", "false"}));
    EXPECT_TRUE(has(run.lines[3], R"("dialogs":["BoosterBuyDialog"])")) << run.lines[3];
    // The run of spaces belongs to the label's text, so the match is exact.
    EXPECT_EQ(run.lines[4], R"("Buy       35")");
}

TEST_F(ScriptDriver, TheTotalsAndTheDailyCountdownAreTextsOfTheMap) {
    const ScriptRun run = play(
        "press btn_play\ntext BMLabel_gold\nshown lbl_time_hour\n"
        "press btn_dailyBonus\npress btn_collect\nback\ntext BMLabel_gold\ntext BMLabel_star\n"
        "shown lbl_time_hour\ntext lbl_time_hour\ntext lbl_time_minute\ntext lbl_time_second\n"
        // A day on, the bonus is due again: the countdown goes.
        "clock +86400\nwait 1\nshown lbl_time_hour\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 9u);
    EXPECT_EQ(run.lines[0], R"("0")");
    EXPECT_EQ(run.lines[1], "false") << "nothing to count down to before the first collect";
    EXPECT_EQ(run.lines[2], R"("5")") << "day 1 pays five gold";
    EXPECT_EQ(run.lines[3], R"("0")");
    EXPECT_EQ(run.lines[4], "true");
    // The time left to the next day depends on the hour the test runs: only its form is fixed.
    const auto isTwoDigits = [](const std::string& line, const std::string& end) {
        // Two quotes and two digits make 4 characters, plus the ending: "07:" in its quotes is 5
        // long. The length is tested first, so the indexing after it stays inside the string. The
        // casts matter because isdigit is undefined for a negative char.
        return line.size() == 4 + end.size() && line.front() == '"' && line.back() == '"' &&
               std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2])) &&
               line.substr(3, end.size()) == end;
    };
    EXPECT_TRUE(isTwoDigits(run.lines[5], ":")) << run.lines[5];
    EXPECT_TRUE(isTwoDigits(run.lines[6], ":")) << run.lines[6];
    EXPECT_TRUE(isTwoDigits(run.lines[7], "")) << run.lines[7];
    EXPECT_EQ(run.lines[8], "false");
}

TEST_F(ScriptDriver, TheLoseDialogMarksTheTargetsNotReached) {
    // The scenario levels: level 1's two moves run out at once, its ten pieces uncleared.
    const std::string content = dir.file("content");
    // The game looks for level/levels.json under its content folder, so the fixture is copied
    // there under that name. The copy throws if the target exists; the test's new folder
    // guarantees it does not.
    std::filesystem::create_directories(content + "/level");
    std::filesystem::copy_file(std::string(GLEAMORA_SOURCE_ROOT) + "/tests/fixtures/levels/scenarios.json",
                               content + "/level/levels.json");
    // The two cells spend both moves, and the dialog is looked for after a further back. The two
    // shown commands then check that the marks exclude each other: the fail mark is up and the
    // done mark is not.
    const ScriptRun run = play(
        "press btn_play\nlevel 1\npress btn_play\ncell 0 0\ncell 2 2\nback\nstate\n"
        "shown target_1/mark_fail\nshown target_1/mark_done\n",
        "--content " + content);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_TRUE(has(run.lines[0], R"("dialogs":["GameLoseDialog"])")) << run.lines[0];
    EXPECT_EQ(run.lines[1], "true");
    EXPECT_EQ(run.lines[2], "false");
}

TEST_F(ScriptDriver, HostPrintsTheCallsSinceTheLastHostInEveryScene) {
    // Each host command prints the calls gathered so far and empties the list, so the second of
    // two in a row gives []. The path panel1/btn picks the panel, where a bare btn would take the
    // top-most one.
    const ScriptRun run = play(
        "host\nhost\npress btn_play\nhost\n"
        "press btn_setting\npress btn_support\nhost\n"
        "ads ready\npress btn_plus\npress panel1/btn\nhost\ntext panel1/lbl_num\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    // The last entry is the store's count for the first panel: it starts the day at 5, as the
    // store test's interstitialsLeft shows, and one press leaves 4.
    const std::vector<std::string> expected = {
        R"(["hideBanner"])", "[]", R"(["hideBanner","showPopWindow"])", R"(["rateApp"])",
        R"(["hasInterstitial","delayShowInterstitial 0 0"])", "\"4\""};
    EXPECT_EQ(run.lines, expected);
}

TEST_F(ScriptDriver, TheHalvesOfATouchPressOnlyWhereTheyBeganAndEnded) {
    // (700, 1280) is the map's settings button.
    const ScriptRun run = play(
        "press btn_play\ndown 700 1280\nup 100 600\nstate\ndown 700 1280\nup 700 1280\nstate\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_TRUE(has(run.lines[0], R"("dialogs":[])")) << "a touch that left the button presses nothing: " << run.lines[0];
    EXPECT_TRUE(has(run.lines[1], R"("dialogs":["SettingDialog"])")) << run.lines[1];
}

TEST_F(ScriptDriver, ATouchThatMovesOnOrOffAButtonPressesNothingButThePlayButtonLeadsOn) {
    // The map's plus button is at (540, 1280), its settings button at (700, 1280).
    const ScriptRun run = play(
        "down 384 400\nup 100 100\nstate\n"
        "down 700 1280\nup 540 1280\nstate\ndown 540 1280\nup 700 1280\nstate\ndown 100 600\nup 700 1280\nstate\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_TRUE(has(run.lines[0], R"("scene":"LevelSelectScene")")) << "the start scene's play button: " << run.lines[0];
    for (std::size_t i = 1; i < run.lines.size(); ++i)
        EXPECT_TRUE(has(run.lines[i], R"("dialogs":[])")) << "touch " << i << ": " << run.lines[i];
}

TEST_F(ScriptDriver, TheBackgroundCancelsATouchAndLooksStillWork) {
    // (384, 400) is the start scene's play button, which leads to the map when a touch ends.
    const ScriptRun run =
        play("down 384 400\nbackground\nstate\nhost\nforeground\nstate\ndown 384 400\nup 384 400\nstate\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_TRUE(has(run.lines[0], R"("scene":"StartScene")")) << run.lines[0];
    EXPECT_TRUE(has(run.lines[2], R"("scene":"StartScene")")) << "the touch the host cancelled presses nothing";
    EXPECT_TRUE(has(run.lines[3], R"("scene":"LevelSelectScene")")) << run.lines[3];
}

TEST_F(ScriptDriver, NowaitLeavesTheGameMovingAndTheNextWaitingCommandSettlesIt) {
    const std::string levels = std::string("--content ") + GLEAMORA_SOURCE_ROOT + "/scripts/tour-levels";
    // The wait 3 lets the level finish starting, so that the tap on cell 3 3 is taken. The later
    // wait 0 asks for no time of its own and yet settles the board, which is why the win dialog is
    // up in the last state.
    const ScriptRun run = play(
        "press btn_play\nlevel 1\npress btn_play nowait\nstate\nwait 3\n"
        "cell 3 3 nowait\nstate\nframes 5 nowait\nstate\n"
        // A tap while the pieces still move is not taken: the board is not idle.
        "cell 0 0 nowait\nstate\nwait 0\nstate\n",
        levels);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 5u);
    EXPECT_TRUE(has(run.lines[0], R"("scene":"GamePlayScene","dialogs":[])")) << run.lines[0];
    EXPECT_TRUE(has(run.lines[0], R"("boardState":"Initial")")) << "one frame after the press the level starts: " << run.lines[0];
    EXPECT_TRUE(has(run.lines[1], R"("movesLeft":4)")) << run.lines[1];
    EXPECT_FALSE(has(run.lines[1], R"("boardState":"Idle")")) << run.lines[1];
    EXPECT_FALSE(has(run.lines[2], R"("boardState":"Idle")")) << run.lines[2];
    // The moves went from 5 to 4 with the first tap and stay at 4 after the second, so the refused
    // tap cost nothing.
    EXPECT_TRUE(has(run.lines[3], R"("movesLeft":4)")) << run.lines[3];
    EXPECT_TRUE(has(run.lines[4], R"("dialogs":["GameWinDialog"])")) << run.lines[4];
}

TEST_F(ScriptDriver, AGameFromTheKeyboardAloneStartMapAWonLevelTheStoreAndTheSettings) {
    // The tour's first level is won by one tap on its red square, which is where the board's
    // cursor first shows: the middle of its 7 by 7 grid.
    const std::string levels = std::string("--content ") + GLEAMORA_SOURCE_ROOT + "/scripts/tour-levels";
    // Cell 3 3 in the tap version of this game is the middle of rows and columns 0 to 6, where the
    // cursor appears. The steps depend on where the focus was left by the one before, so a key
    // added or dropped early shifts the rest.
    const ScriptRun run = play(
        "key Return\n"   // shows the focus on the start scene's play button
        "key Return\n"   // presses it: the map, the focus on its level 1
        "key Return\n"   // level 1's start dialog, the focus on its play button
        "state\n"
        "key pad:a\n"    // the pad's A presses as Enter does: the level starts
        "state\n"
        "key Up\n"       // shows the board's cursor...
        "key Return\n"   // ...and taps its cell: won
        "state\n"
        "key Escape\n"   // the back key leaves the win dialog for the map
        "key Up\nkey Up\n"  // level 2, then the store's plus button above it
        "key Return\n"
        "state\n"
        "key pad:b\n"    // the pad's B closes the store, the focus back on the plus
        "key Right\nkey Return\n"  // the settings
        "state\n"
        "key Up\nkey Space\n"  // from Support (nearest the middle) up to the music switch: off
        "state\n"
        "key Backspace\n"
        "state\n",
        levels);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 7u);
    EXPECT_TRUE(has(run.lines[0], R"("scene":"LevelSelectScene","dialogs":["OpenLevelDialog"])")) << run.lines[0];
    EXPECT_TRUE(has(run.lines[0], R"("level":1)")) << run.lines[0];
    EXPECT_TRUE(has(run.lines[1], R"("scene":"GamePlayScene","dialogs":[])")) << run.lines[1];
    EXPECT_TRUE(has(run.lines[1], R"("movesLeft":5)")) << run.lines[1];
    EXPECT_TRUE(has(run.lines[2], R"("dialogs":["GameWinDialog"])")) << run.lines[2];
    EXPECT_TRUE(has(run.lines[2], R"("topLevel":2)")) << run.lines[2];
    EXPECT_TRUE(has(run.lines[3], R"("scene":"LevelSelectScene","dialogs":["StoreDialog"])")) << run.lines[3];
    EXPECT_TRUE(has(run.lines[3], R"("stars":3)")) << run.lines[3];
    EXPECT_TRUE(has(run.lines[4], R"("dialogs":["SettingDialog"])")) << run.lines[4];
    EXPECT_TRUE(has(run.lines[4], R"("music":true)")) << run.lines[4];
    EXPECT_TRUE(has(run.lines[5], R"("music":false,"effects":true)")) << run.lines[5];
    EXPECT_TRUE(has(run.lines[6], R"("scene":"LevelSelectScene","dialogs":[])")) << run.lines[6];
    // Read after Backspace has closed the settings, so the value outlives the dialog that changed
    // it.
    EXPECT_TRUE(has(run.lines[6], R"("music":false)")) << "the switch is kept: " << run.lines[6];
}

TEST_F(ScriptDriver, AKeyWithNoSuchNameStopsTheScript) {
    const ScriptRun run = play("key Rihgt\n");
    EXPECT_EQ(run.status, 2);
    // The error must quote the name as it was written, so that a typing slip can be found in the
    // script.
    EXPECT_TRUE(has(run.errors, "\"Rihgt\"")) << run.errors;
}

}  // namespace
