// What the desktop window's events mean to the engine: the mouse as the one touch, Escape and
// Backspace as keys 6 and 7, minimise and restore as background and foreground. Kept apart from
// the loop so it can be tested with made-up events.
#pragma once

#include "engine/runtime/Application.h"
#include "engine/scene/Event.h"

#include <SDL.h>

namespace engine {

struct DesktopState {
    bool mouseDown = false;
    bool background = false;
    bool quit = false;
};

/// What the loop must do with the window after an event. Redraw: what the window showed is gone
/// (uncovered, its render targets reset), so the next frame must be drawn even if nothing changed.
enum class DesktopAction { None, Resized, ToggleFullscreen, Foreground, Redraw };

/// The engine key of an SDL key, or KeyCode::None for a key the game does not hear.
KeyCode keyCodeOfSdlKey(SDL_Keycode sym);
/// The engine key of a game controller button (an SDL_GameControllerButton): the d-pad as the
/// arrows, A as Enter, B as the back key, the shoulders; KeyCode::None for the others.
KeyCode keyCodeOfPadButton(int button);

/// Queues touches and keys on the director (window pixels become design points through the
/// director's frame size) and calls the application's background/foreground notifications.
DesktopAction handleDesktopEvent(const SDL_Event& event, Application& app, DesktopState& state);

}  // namespace engine
