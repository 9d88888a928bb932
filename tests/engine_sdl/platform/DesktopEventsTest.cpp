// Desktop window events as the engine sees them: the mouse as the one touch in design points (and
// a hover with no button down),
// Escape and Backspace as keys 6 and 7, minimise and restore as background and foreground.
#include "engine/platform/sdl/internal/DesktopEvents.h"
#include "engine/platform/sdl/DesktopRunner.h"
#include "engine/runtime/EventListener.h"
#include "engine/scene/Touch.h"
#include "tests/engine/support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using namespace engine;

// Builds SDL events by hand, feeds them to handleDesktopEvent and checks what comes out on three
// sides: the returned DesktopAction, the callbacks made on the application, and the touches,
// hovers and keys that listeners receive. One DesktopState lives through each test, so an event is
// judged by those sent before it, and the order of the calls is part of what is tested. Listeners
// write short strings into a list, which the tests compare whole after frames(1), so an extra or
// missing entry fails as surely as a wrong one. Two tests also check the tables that turn SDL key
// codes and key names into KeyCode values.
struct RecordingApp : Application {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

class DesktopEventsTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The design is 768 x 1356, so a window pixel is two design points, and y turns over:
        // window (100, 100) becomes x = 200, y = 1356 - 200 = 1156.
        director()->setFrameSize({384, 678});  // the default window: half the design size
        auto* touches = EventListenerTouchOneByOne::create();
        // Returning true claims the touch; without it the moved, ended and cancelled callbacks
        // would not follow.
        touches->onTouchBegan = [this](Touch* t, Event*) { seen.push_back("began " + where(t)); return true; };
        touches->onTouchMoved = [this](Touch* t, Event*) { seen.push_back("moved " + where(t)); };
        touches->onTouchEnded = [this](Touch* t, Event*) { seen.push_back("ended " + where(t)); };
        touches->onTouchCancelled = [this](Touch*, Event*) { seen.push_back("cancelled"); };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
        // Keys are recorded by number, so the expected strings also pin the numeric values of
        // KeyCode.
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { seen.push_back("down " + std::to_string(int(k))); };
        keys->onKeyReleased = [this](KeyCode k, Event*) { seen.push_back("up " + std::to_string(int(k))); };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    }
    // The casts drop fractions, so expected positions are written as whole design points.
    static std::string where(Touch* t) {
        return std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y));
    }
    DesktopAction send(const SDL_Event& e) { return handleDesktopEvent(e, app, state); }
    // SDL_Event is a union, so the position must go into the member that matches the type. A
    // motion ignores the button argument, and its own button mask stays zero, so a drag is known
    // only from the press sent before it.
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        send(e);
    }
    DesktopAction key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        // SDL marks the repeats of a held key with a nonzero value here; true is stored as 1.
        e.key.repeat = repeat;
        return send(e);
    }
    DesktopAction window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return send(e);
    }

    RecordingApp app;
    // Carries the held touch, the background flag and the quit flag from one event to the next;
    // the fixture makes a new one for each test.
    DesktopState state;
    std::vector<std::string> seen;
};

TEST_F(DesktopEventsTest, TheMouseIsTheOneTouchInDesignPoints) {
    mouse(SDL_MOUSEMOTION, 10, 10);  // not pressed: nothing
    mouse(SDL_MOUSEBUTTONDOWN, 192, 339);
    // Sent while the left button is held: if the right button counted, a second "began" or a jump
    // to the corner would show in the list.
    mouse(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEMOTION, 0, 678);
    mouse(SDL_MOUSEBUTTONUP, 384, 0);
    mouse(SDL_MOUSEBUTTONUP, 384, 0);  // a second release means nothing
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 384,678", "moved 0,0", "ended 768,1356"}));
}

TEST_F(DesktopEventsTest, TheMouseWithNoButtonDownHoversAndAFrontListenerCoversWhatIsBehind) {
    std::vector<std::string> hovers;
    auto* front = EventListenerMouse::create();
    // Cover is called only beyond x 500, so window x 100 (design 200) stays open to the listener
    // behind and window x 300 (design 600) does not.
    front->onMouseMove = [&](EventMouseMove* e) {
        hovers.push_back("front " + std::to_string(int(e->getLocation().x)));
        if (e->getLocation().x > 500) e->cover();  // a dialog over the right half
    };
    auto* behind = EventListenerMouse::create();
    behind->onMouseMove = [&](EventMouseMove* e) {
        hovers.push_back(std::string(e->isCovered() ? "covered " : "behind ") + std::to_string(int(e->getLocation().x)));
    };
    // The lower number is called first, so front gets the chance to cover the move before behind
    // looks at it.
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(front, 1);
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(behind, 2);
    mouse(SDL_MOUSEMOTION, 100, 339);
    mouse(SDL_MOUSEMOTION, 300, 339);
    mouse(SDL_MOUSEBUTTONDOWN, 300, 339);
    mouse(SDL_MOUSEMOTION, 310, 339);  // dragging: a touch, no hover
    mouse(SDL_MOUSEBUTTONUP, 310, 339);
    window(SDL_WINDOWEVENT_LEAVE);
    frames(1);
    // Covering doesn't stop the event: behind still hears the move at 600 and learns from
    // isCovered that something lies over it. Leaving the window arrives as a move to x -1000000,
    // far from anything on screen, so whatever was hovered can let go; that is below 500, so front
    // leaves it uncovered.
    EXPECT_EQ(hovers, (std::vector<std::string>{"front 200", "behind 200", "front 600", "covered 600", "front -1000000",
                                                "behind -1000000"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"began 600,678", "moved 620,678", "ended 620,678"}));
}

TEST_F(DesktopEventsTest, EscapeAndBackspaceAreKeys6And7AndF11TogglesFullScreen) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_ESCAPE, true);  // auto-repeat is not a new press
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    key(SDL_KEYUP, SDLK_BACKSPACE);
    // A key with no KeyCode must leave no entry, not a "down" with the number of None.
    key(SDL_KEYDOWN, SDLK_a);
    // Full screen is asked for through the return value, on the press alone, and F11 never reaches
    // the key listener.
    EXPECT_EQ(key(SDL_KEYDOWN, SDLK_F11), DesktopAction::ToggleFullscreen);
    EXPECT_EQ(key(SDL_KEYUP, SDLK_F11), DesktopAction::None);
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 6", "up 6", "down 7", "up 7"}));
}

TEST_F(DesktopEventsTest, TheKeysOfKeyboardPlayAndAPadsButtonsReachTheGameAsKeys) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    // Return and keypad Enter share one KeyCode, as keypad digits do with the main row. Zero and
    // letters give None.
    for (Case c : {Case{SDLK_LEFT, KeyCode::LeftArrow}, Case{SDLK_RIGHT, KeyCode::RightArrow},
                   Case{SDLK_UP, KeyCode::UpArrow}, Case{SDLK_DOWN, KeyCode::DownArrow}, Case{SDLK_RETURN, KeyCode::Enter},
                   Case{SDLK_KP_ENTER, KeyCode::Enter}, Case{SDLK_SPACE, KeyCode::Space}, Case{SDLK_1, KeyCode::Digit1},
                   Case{SDLK_9, KeyCode::Digit9}, Case{SDLK_KP_5, KeyCode::Digit5}, Case{SDLK_0, KeyCode::None},
                   Case{SDLK_a, KeyCode::None}})
        EXPECT_EQ(keyCodeOfSdlKey(c.sym), c.key) << SDL_GetKeyName(c.sym);

    auto pad = [this](Uint32 type, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = button;
        send(e);
    };
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP);
    pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_UP);
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);  // not the game's
    frames(1);
    // Only the d-pad button was released, so it alone has an "up". A arrives as Enter and B as 6,
    // the same key as Escape.
    EXPECT_EQ(seen, (std::vector<std::string>{"down " + std::to_string(int(KeyCode::UpArrow)),
                                              "up " + std::to_string(int(KeyCode::UpArrow)),
                                              "down " + std::to_string(int(KeyCode::Enter)), "down 6",
                                              "down " + std::to_string(int(KeyCode::ShoulderRight))}));
}

TEST_F(DesktopEventsTest, KeysAreNamedAsSdlNamesThemAndPadButtonsWithPad) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    // The "pad:" prefix separates a pad's button from a key, so "pad:a" is Enter while "a" is
    // None. A real name the game doesn't use, a misspelt one, a bare prefix and an empty name all
    // give None.
    for (Case c : {Case{"Right", KeyCode::RightArrow}, Case{"Return", KeyCode::Enter}, Case{"Escape", KeyCode::Back},
                   Case{"Backspace", KeyCode::Backspace}, Case{"Space", KeyCode::Space}, Case{"3", KeyCode::Digit3},
                   Case{"pad:a", KeyCode::Enter}, Case{"pad:b", KeyCode::Back}, Case{"pad:dpleft", KeyCode::LeftArrow},
                   Case{"pad:leftshoulder", KeyCode::ShoulderLeft}, Case{"pad:start", KeyCode::None},
                   Case{"pad:", KeyCode::None}, Case{"Rihgt", KeyCode::None}, Case{"a", KeyCode::None},
                   Case{"", KeyCode::None}})
        EXPECT_EQ(desktopKeyNamed(c.name), c.key) << c.name;
}

TEST_F(DesktopEventsTest, MinimiseAndRestoreAreBackgroundAndForegroundOnce) {
    // A touch is left held on purpose, to see what minimising does to it.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    EXPECT_EQ(window(SDL_WINDOWEVENT_MINIMIZED), DesktopAction::None);
    // The repeated minimise must not call the application again; app.calls below holds a single
    // "background".
    window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(state.background);
    EXPECT_EQ(window(SDL_WINDOWEVENT_RESTORED), DesktopAction::Foreground);
    // Already in the foreground, so a second restore asks for nothing.
    EXPECT_EQ(window(SDL_WINDOWEVENT_RESTORED), DesktopAction::None);
    EXPECT_EQ(window(SDL_WINDOWEVENT_SIZE_CHANGED), DesktopAction::Resized);
    EXPECT_EQ(window(SDL_WINDOWEVENT_EXPOSED), DesktopAction::Redraw);  // the kept picture is gone
    // SDL sends this when the contents of render targets are lost, so a picture kept in one has to
    // be drawn again.
    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    EXPECT_EQ(send(reset), DesktopAction::Redraw);
    frames(1);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    // The held touch is cancelled, not ended, so a listener doesn't take minimising for a release
    // at some point.
    EXPECT_EQ(seen, (std::vector<std::string>{"began 200,1156", "cancelled"}));  // the touch ends with the window
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Quitting is read from state.quit; the returned action isn't checked here.
    send(quit);
    EXPECT_TRUE(state.quit);
}

}  // namespace
