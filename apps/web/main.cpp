// gleamora in the browser: the start scene, the map and the levels on the page's canvas, with
// the mouse or a finger, Escape as the back key, progress kept in the browser's IndexedDB.
// The page's address may ask for `?level=N` (that level at once, as gleamora-sim plays it) and
// `?seed=S` (the random source's seed); docs/web.md.
#include "bridges/desktop/DesktopHost.h"
#include "bridges/desktop/PageOpener.h"
#include "engine/platform/web/WebRunner.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/RunOptions.h"
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/progress/NuboBridge.h"
#include "game/scenes/AppDelegate.h"
#include "game/scenes/GamePlayScene.h"
#include "game/scenes/StartScene.h"
#include "game/scenes/map/LevelSelectScene.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

// The rating request and the Support button open the page's rating link in a new tab: the page's
// openInBrowser, which the desktop host calls (bridges/desktop/PageOpener.h).
EM_JS(int, gleamora_open_link, (const char* url), {
    const link = UTF8ToString(url);
    // Not "noopener", which hides whether a tab opened at all: the new page is cut off by hand.
    const opened = window.open(link, '_blank');
    if (!opened) return 0;  // a pop-up blocker said no
    opened.opener = null;
    Module.gleamora.openedLinks = (Module.gleamora.openedLinks || []).concat([link]);
    return 1;
});

// Says on the page (under the canvas) what the player should know, as the desktop says on stderr.
EM_JS(void, gleamora_show_note, (const char* text), {
    const message = UTF8ToString(text);
    const note = document.getElementById('note');
    if (note) { note.textContent = message; note.hidden = false; }
    console.warn('gleamora: ' + message);
});

// The value of `name` in the page's address (?level=3), or null when it has none.
EM_JS(char*, gleamora_query, (const char* name), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value === null ? 0 : stringToNewUTF8(value);
});

EM_JS(char*, gleamora_rate_link, (), {
    const link = Module.rateUrl || location.origin + location.pathname;
    return stringToNewUTF8(link);
});

bool openInBrowser(const std::string& url, std::string* why) {
    if (gleamora_open_link(url.c_str())) return true;
    if (why) *why = "the browser kept the new tab from opening";
    return false;
}

namespace {

/// The page address's value of `name`; `given` says whether it had one.
std::string query(const char* name, bool* given = nullptr) {
    char* value = gleamora_query(name);
    if (given) *given = value != nullptr;
    std::string text = value ? value : "";
    free(value);
    return text;
}

/// The seed the address asked for (-1: none), used again right before an asked-for level.
int g_seed = -1;

class WebGame : public AppDelegate {
public:
    bool applicationDidFinishLaunching() override {
        if (!AppDelegate::applicationDidFinishLaunching()) return false;
        // The bars beside the frame: the desktop's blue, between the three scenes' backdrops.
        engine::Director::getInstance()->setClearColor(engine::Color4B(60, 80, 165, 255));
        bool given = false;
        const std::string levelText = query("level", &given);
        if (!given) return true;
        // Checked as gleamora-sim checks --level; a bad one is said and the game starts at its title.
        LevelManager* catalogue = LevelManager::getInstance();
        int level = 0;
        const std::string wrong = engine::readWholeNumber("level", levelText, 1, catalogue->getLevelCount(), level);
        if (!wrong.empty()) {
            gleamora_show_note(("?level=" + levelText + ": " + wrong).c_str());
            return true;
        }
        // As gleamora-sim does: seeded right before the level is built, so the same seed and taps
        // give the same game.
        if (g_seed >= 0) Math::seed(static_cast<unsigned>(g_seed));
        GamePlayScene::startLevel(catalogue, level);
        return true;
    }
};

WebGame g_game;

// The exit dialog's quit: a page has nothing to quit to, so the game starts again at its title.
void backToStart() { engine::Director::getInstance()->runWithScene(StartScene::createScene()); }

}  // namespace

int main() {
    engine::RunOptions options;
    // The packaged content: the authored tree and the generated one, merged into /content.
    options.contentRoots = {"/content"};
    bool given = false;
    const std::string seedText = query("seed", &given);
    if (given) {
        const std::string wrong = engine::readWholeNumber("seed", seedText, 0, 2147483647, g_seed);
        if (wrong.empty()) options.seed = static_cast<unsigned>(g_seed);
        else gleamora_show_note(("?seed=" + seedText + ": " + wrong).c_str());
    }

    // The map's back key asks with the game's own exit dialog; its quit starts again (backToStart).
    static DesktopHost host(/*analyticsPath=*/"", [] {
        if (LevelSelectScene::_instance) LevelSelectScene::_instance->showExitDialog();
        return false;
    });
    char* link = gleamora_rate_link();
    host.setPageOpener(openInBrowser, link);
    free(link);
    NuboBridge::setHost(&host);
    engine::runWeb(g_game, options, backToStart);
    return 0;
}
