// DesktopEvents: SDL events (window, mouse, keyboard, game controller) to engine input and
// application notifications.
#include "engine/platform/sdl/internal/DesktopEvents.h"

#include "engine/runtime/Director.h"

namespace engine {

namespace {

// Where the mouse is said to be once it has left the window: far outside the design.
const Vec2 kMouseAway(-1e6f, -1e6f);

// Takes the window coordinates SDL reports, unconverted; the frame that places them in the design
// is the one setDesktopFrame gave the director.
void queueMouse(TouchPhase phase, int x, int y) {
    Director::getInstance()->queueTouchInWindow(phase, Vec2(static_cast<float>(x), static_cast<float>(y)));
}

}  // namespace

// Named keys are matched first, then the two digit ranges. A key with no match gives None, which
// handleDesktopEvent drops; desktopKeyNamed uses the same mapping for keys given by name.
KeyCode keyCodeOfSdlKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_SPACE: return KeyCode::Space;
        default: break;
    }
    // SDLK_1 to SDLK_9 are consecutive, so the offset picks the digit: SDLK_3 is Digit1 + 2. This
    // needs the nine digits of KeyCode to be consecutive too. Zero lies outside both ranges and
    // gives None.
    if (sym >= SDLK_1 && sym <= SDLK_9) return KeyCode(int(KeyCode::Digit1) + (sym - SDLK_1));
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return KeyCode(int(KeyCode::Digit1) + (sym - SDLK_KP_1));
    return KeyCode::None;
}

// Pad buttons become the same codes as keys, A like Return and B like Escape, so a listener for
// the key answers the pad as well.
KeyCode keyCodeOfPadButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RightArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::Enter;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::Back;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::ShoulderLeft;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::ShoulderRight;
        default: return KeyCode::None;
    }
}

// Input goes straight into the director's queues, while work on the window or renderer is returned
// as an action for runWindow to carry out. `state` must outlive the call: it pairs each press with
// its release and each minimize with its return.
DesktopAction handleDesktopEvent(const SDL_Event& e, Application& app, DesktopState& state) {
    Director* director = Director::getInstance();
    switch (e.type) {
        case SDL_QUIT:
            // Nothing stops here: runWindow finishes the pending events and tests the flag when
            // its loop comes round.
            state.quit = true;
            return DesktopAction::None;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: return DesktopAction::Resized;
                case SDL_WINDOWEVENT_LEAVE:  // the mouse is over nothing of ours any more
                    // A held button stays held: `mouseDown` is left alone, so a drag may leave the
                    // window and come back.
                    director->queueMouseMove(kMouseAway);
                    return DesktopAction::None;
                case SDL_WINDOWEVENT_EXPOSED: return DesktopAction::Redraw;  // the picture was lost
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The flag lets a repeated minimize pass without telling the application
                    // twice.
                    if (!state.background) {
                        state.background = true;
                        if (state.mouseDown) {  // the touch cannot end while away: cancel it
                            // Cleared so that a button release arriving later finds no press and
                            // queues no Ended after the Cancelled.
                            state.mouseDown = false;
                            director->queueTouch(TouchPhase::Cancelled, Vec2());
                        }
                        app.applicationDidEnterBackground();
                    }
                    return DesktopAction::None;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // Maximizing a window that was never minimized also arrives here and must not
                    // count as a return.
                    if (state.background) {
                        state.background = false;
                        app.applicationWillEnterForeground();
                        return DesktopAction::Foreground;
                    }
                    return DesktopAction::None;
                default: return DesktopAction::None;
            }
        // The GPU lost what was drawn, and a still scene is not drawn again by itself, so a redraw
        // has to be asked for.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: return DesktopAction::Redraw;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // Comes before the F11 test, otherwise holding F11 would keep switching full screen
            // back and forth. A held key queues one press and one release.
            if (e.key.repeat) return DesktopAction::None;
            if (e.key.keysym.sym == SDLK_F11) return down ? DesktopAction::ToggleFullscreen : DesktopAction::None;
            const KeyCode key = keyCodeOfSdlKey(e.key.keysym.sym);
            if (key != KeyCode::None) director->queueKey(key, down);
            return DesktopAction::None;
        }
        // SDL sends button events just for opened controllers. `which` is a device index here, the
        // value the open call takes.
        case SDL_CONTROLLERDEVICEADDED:
            // Opened for good: SDL closes it when it goes away, and it is one of few.
            SDL_GameControllerOpen(e.cdevice.which);
            return DesktopAction::None;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const KeyCode key = keyCodeOfPadButton(e.cbutton.button);
            if (key != KeyCode::None) director->queueKey(key, e.type == SDL_CONTROLLERBUTTONDOWN);
            return DesktopAction::None;
        }
        // Synthetic mouse events made from fingers carry SDL_TOUCH_MOUSEID: taken like real ones,
        // since the window listens to the mouse alone.
        case SDL_MOUSEBUTTONDOWN:
            // A second press while one is held is ignored, so every Began is followed by one Ended
            // or Cancelled before the next.
            if (e.button.button == SDL_BUTTON_LEFT && !state.mouseDown) {
                state.mouseDown = true;
                queueMouse(TouchPhase::Began, e.button.x, e.button.y);
            }
            return DesktopAction::None;
        case SDL_MOUSEMOTION:
            // With the button held a motion is a drag of the touch; otherwise it is a hover.
            if (state.mouseDown) queueMouse(TouchPhase::Moved, e.motion.x, e.motion.y);
            else director->queueMouseMoveInWindow(Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return DesktopAction::None;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was cancelled by a minimize, or never seen, queues nothing.
            if (e.button.button == SDL_BUTTON_LEFT && state.mouseDown) {
                state.mouseDown = false;
                queueMouse(TouchPhase::Ended, e.button.x, e.button.y);
            }
            return DesktopAction::None;
        case SDL_MOUSEWHEEL: {
            // The wheel turns over the point under the mouse; a flipped wheel reports its sense.
            int x = 0, y = 0;
            // The event's own x and y are scroll amounts, not a position, so the mouse is asked
            // where it is.
            SDL_GetMouseState(&x, &y);
            float lines = static_cast<float>(e.wheel.y);
            // A flipped wheel reporting -2 becomes 2 lines, the same as an ordinary wheel turned
            // that way.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) lines = -lines;
            // A purely sideways scroll has y = 0 and queues nothing.
            if (lines != 0) director->queueScrollInWindow(Vec2(static_cast<float>(x), static_cast<float>(y)), lines);
            return DesktopAction::None;
        }
        default: return DesktopAction::None;
    }
}

}  // namespace engine
