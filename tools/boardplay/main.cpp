// gleamora-board: plays one level's board in a window with the mouse (the real board and target
// bar, built by the game's headless driver), says how the level ended, and a tap goes on to the next
// level after a win or plays the same one again after a loss. Escape quits.
#include "bridges/desktop/DesktopHost.h"
#include "engine/base/Design.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/DesktopRunner.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventListener.h"
#include "engine/runtime/RunOptions.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/board/Level.h"
#include "game/board/LevelManager.h"
#include "game/drive/HeadlessDriver.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "tools/effectview/ReviewContent.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace {

/// What the app's per-frame check is scheduled on: it lives as long as the app, outside every
/// scene, so a level can be replaced from inside its call-back.
class Ticker : public engine::Ref {};

/// The mean colour along the edges of the play backdrop (it runs from violet-blue at the top to
/// sea-blue at the bottom): the bars beside a wide or tall window continue it.
const engine::Color4B kBackdropEdge(45, 80, 150, 255);

/// How long the end of a level stays on the board before the message covers it.
constexpr float kMessageDelay = 0.8f;

class BoardPlayApp : public engine::Application {
public:
    /// `catalogue` holds level `level` and outlives the app; `levelFile` is the text of the level
    /// file, read whole once the sheets are on their way (the other levels, for the next games).
    BoardPlayApp(LevelManager& catalogue, int level, std::string levelFile)
        : _catalogue(catalogue),
          _number(level),
          _ticker(engine::RefPtr<Ticker>::adopt(new Ticker())),
          _levelFile(std::move(levelFile)) {}
    ~BoardPlayApp() override {
        _session.reset();
        _ticker.reset();
    }

    std::string getTitle() const override { return "Gleamora board"; }

    bool applicationDidFinishLaunching() override {
        review::loadSheets();
        // The renderer decodes the sheets on worker threads meanwhile.
        if (!_levelFile.empty()) {
            _catalogue.loadFromText(_levelFile, "level/levels.json");
            _levelFile.clear();
        }
        return startLevel(_number);
    }

private:
    bool startLevel(int number) {
        engine::Director* director = engine::Director::getInstance();
        // The session resets the director; the runner's frame and renderer stay.
        const engine::Size frameSize = director->getFrameSize();
        const engine::Vec2 frameOrigin = director->getFrameOrigin();
        engine::Renderer* renderer = director->getRenderer();
        _session.reset();
        _session = std::make_unique<HeadlessDriver>();
        const bool bonus[3] = {false, false, false};
        std::string error;
        if (!_session->start(_catalogue, number, bonus, &error, false, true)) {
            engine::log("gleamora-board: %s", error.c_str());
            return false;
        }
        director->setFrameSize(frameSize);
        director->setFrameOrigin(frameOrigin);
        director->setRenderer(renderer);
        director->setClearColor(kBackdropEdge);
        _number = number;
        _endTime = 0;
        _message = nullptr;
        _next = 0;

        engine::Scene* scene = director->getRunningScene();
        if (engine::Sprite* bg = engine::Sprite::create("images/plist/background/img_levelselectscene.png")) {
            bg->setPosition(engine::design::kCentreX, engine::design::kCentreY);
            bg->setScale(2);
            scene->addChild(bg, -100);
        }
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [](engine::KeyCode key, engine::Event*) {
            if (key == engine::KeyCode::Escape) engine::Director::getInstance()->end();
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
        director->getScheduler()->scheduleUpdate(_ticker.get(), [this](float dt) { tick(dt); }, false);
        return true;
    }

    void tick(float dt) {
        if (_next > 0) {
            if (!startLevel(_next)) engine::Director::getInstance()->end();
            return;
        }
        if (_message || !_session->isEnded()) return;
        _endTime += dt;
        if (_endTime >= kMessageDelay) showMessage();
    }

    void showMessage() {
        const Level& level = *_session->level();
        const bool won = level.isSuccess();
        const char* text = won ? "Level complete" : level.mFailed ? "Level failed" : "Out of moves";
        const int count = _catalogue.getLevelCount();
        const int next = won ? _number % count + 1 : _number;

        // The labels sit beside the shade, not in it: a layer passes its colour on to its children.
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        _message = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150));
        scene->addChild(_message, 100);
        engine::Label* title = engine::Label::createWithBMFont("Font/title.fnt", text, engine::TextHAlignment::Center);
        title->setPosition(engine::design::kCentreX, engine::design::kCentreY + 42);
        scene->addChild(title, 101);
        engine::Label* hint = engine::Label::createWithBMFont(
            "Font/title.fnt", "Tap for level " + std::to_string(next), engine::TextHAlignment::Center);
        hint->setPosition(engine::design::kCentreX, engine::design::kCentreY - 78);
        hint->setScale(0.6f);
        scene->addChild(hint, 101);

        // Claims every touch while the message is up, so the board underneath gets none.
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->setSwallowTouches(true);
        touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        touches->onTouchEnded = [this, next](engine::Touch*, engine::Event*) { _next = next; };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches,
                                                                                                       _message);
    }

    LevelManager& _catalogue;
    std::unique_ptr<HeadlessDriver> _session;
    int _number;
    engine::RefPtr<Ticker> _ticker;
    float _endTime = 0;
    engine::Node* _message = nullptr;
    int _next = 0;  ///< the level a tap on the message asked for; started at the next tick
    std::string _levelFile;
};

/// Reads the level file into `text` and checks `levelText` against it; the message when either is
/// unusable. Only the level asked for is built here (the file is checked whole): the rest is
/// parsed by the app while the sheets decode.
std::string loadLevels(LevelManager& catalogue, const std::string& levelText, int& number, std::string& text) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string source = "level/levels.json";
    if (!files.isFileExist(source)) return "no level file \"" + source + "\" in the content folders";
    std::string error;
    text = files.getStringFromFile(source);
    if (!catalogue.loadForLevel(text, levelText, source, &error)) return error;
    if (catalogue.getLevelCount() == 0) return "\"" + source + "\" has no levels";
    const std::string wrong = engine::readWholeNumber("level", levelText, 1, catalogue.getLevelCount(), number);
    if (!wrong.empty()) return "--level " + levelText + ": " + wrong;
    if (!catalogue.hasLevel(number - 1) && !catalogue.loadFromText(text, source, &error)) return error;
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    engine::RunOptions options;
    options.contentRoots =
        engine::platform::builtInContentRoots({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
    // Checked against the level file once it is read, so the message can say how many there are.
    std::string level = "1";
    const int status = engine::parseRunOptions(
        argc, argv, options,
        [&level](CLI::App& app) { app.add_option("--level", level, "the level to play, from 1 (default 1)"); },
        "gleamora-board: play one level's board with the mouse");
    if (status >= 0) return status;

    // The level file is read before the window opens, so a level it does not have is a bad flag.
    engine::FileUtils::getInstance().setContentRoots(options.contentRoots);
    LevelManager catalogue;
    int number = 0;
    std::string levelFile;
    const std::string error = loadLevels(catalogue, level, number, levelFile);
    if (!error.empty()) {
        engine::log("gleamora-board: %s", error.c_str());
        return 2;
    }

    int result = 0;
    {
        // The desktop's host: level starts go to the analytics file of the state folder.
        DesktopHost host;
        NuboBridge::setHost(&host);
        BoardPlayApp app(catalogue, number, std::move(levelFile));
        result = engine::runDesktop(app, options);
        NuboBridge::setHost(nullptr);
    }
    SpawnManager::destroyInstance();
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
    return result;
}
