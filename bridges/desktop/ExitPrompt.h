// The desktop's exit confirmation: a message box of the system asking whether to quit.
#pragma once

/// Asks "Quit Gleamora?" with Quit and Keep playing, and waits for the answer. True for Quit.
/// Where no message box can be shown (no display), says so on stderr and answers false: the game
/// goes on, and the window's close button still quits.
bool askToQuit();
