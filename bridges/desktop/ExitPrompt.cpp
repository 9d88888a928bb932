// The exit confirmation through SDL's message box, parented to the game's window when it has focus.
#include "bridges/desktop/ExitPrompt.h"

#include "engine/base/Log.h"

#include <SDL.h>

// Builds a two-button message box, waits for the answer and turns the pressed button's id into the
// result; a failed box counts as a wish to go on playing.
bool askToQuit() {
    enum { kKeepPlaying = 0, kQuit = 1 };
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kKeepPlaying, "Keep playing"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kQuit, "Quit"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = SDL_GetKeyboardFocus();
    box.title = "Gleamora";
    box.message = "Quit Gleamora?";
    box.numbuttons = SDL_arraysize(buttons);
    box.buttons = buttons;
    int pressed = kKeepPlaying;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        engine::log("desktop host: cannot ask whether to quit (%s); playing on", SDL_GetError());
        return false;
    }
    // Anything but kQuit keeps the game running, including SDL's -1 for a box closed without a
    // choice.
    return pressed == kQuit;
}
