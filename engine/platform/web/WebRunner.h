// The browser's front end loop: the page's animation frames at fixed 60 Hz steps, the canvas
// letterboxed to the design, saves in IndexedDB, the tab's visibility as background and
// foreground.
#pragma once

#include "engine/runtime/Application.h"
#include "engine/runtime/RunOptions.h"

#include <functional>

namespace engine {

/// Runs `app` in the page and returns to the browser at once: the frames go on from its event loop.
///
/// Before the first frame the save folder (the platform's userDataFolder, "/data/gleamora/") is
/// loaded from IndexedDB; every commit of the save store, and the page going hidden, copies it
/// back. Then the options are applied, sound opens (the browser lets it play from the first click
/// or key on the page) and `app` launches into the canvas "#canvas", which the page sizes: the
/// design is drawn into the largest frame of its proportions inside it, at the device's pixel
/// ratio, with the director's clear colour in the bars, and follows the canvas when it changes.
/// The steps are the desktop's: 1/60 s each, as many as the time since the last frame holds
/// (at most a quarter of a second's worth), only the last one drawn.
///
/// A hidden tab is the game's background (applicationDidEnterBackground: no frames, music paused),
/// a visible one its foreground. The mouse and touch are the finger, Escape the back key.
///
/// A page has nothing to quit to: when the director ends (the exit dialog's quit), `whenEnded` is
/// called between frames to start again (the start scene).
///
/// The page can follow it in `Module.gleamora`: `storageReady`; in performance.now() time
/// `mainAt` (the program started), `storageReadyAt` and `firstFrameAt` (the first frame drawn);
/// `frames` (frames drawn so far), `frameMs` (the main thread's time in each of the last 120 of
/// them), `saves` (copies of the save folder made so far), `failed` (why the game could not start,
/// also handed to the page's `Module.onFailure`).
void runWeb(Application& app, const RunOptions& options, std::function<void()> whenEnded);

}  // namespace engine
