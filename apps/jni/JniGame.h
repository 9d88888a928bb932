// The game inside libgleamora.so as a Java host drives it: started headless, stepped one frame at
// a time by the host's frame loop, stopped; rewarded-video results from any thread reach the game
// on that frame loop. Start, step and stop may come from any thread: one caller runs at a time and
// a second waits for it; a call made from inside another (a host method calling back in) is
// refused with a message.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace jnihost {

struct StartOptions {
    /// Content folders searched in order; empty: the folders of the build.
    std::vector<std::string> contentRoots;
    /// The save file; empty: the default ($XDG_DATA_HOME/gleamora/save.db).
    std::string savePath;
    unsigned int seed = 1;
};

/// Opens the save, seeds the random source, installs the JNI host in the bridge and launches the
/// game (its services, sheets and start scene) with the null renderer. The calling thread is the frame loop until a step comes
/// from another. False (with a message) when the game is already running, the launch failed or
/// no level could be read from the content (everything it opened is closed again).
bool startGame(const StartOptions& options);
/// Runs `frames` frames of 1/60 s on the calling thread, which becomes the frame loop. Rewarded
/// video results that arrived from other threads are handed to the game before each frame.
/// Does nothing before startGame.
void stepGame(int frames);
/// Leaves the scene, closes the save (everything written is already committed) and uninstalls
/// the host; results still waiting are dropped.
void stopGame();
bool isGameRunning();

/// The host's report that a rewarded video ended, from whatever thread the host calls on. On the
/// frame loop it is handed to the game at once; from any other thread it waits for the next
/// frame, so no scene object is touched off the frame loop. A report while the game is not
/// running, or past 1024 waiting for a frame, is dropped (with one message for each cause).
void reportRewardedVideo(bool completed, int tag);
/// How many reports wait for the next frame.
std::size_t pendingReportCount();
/// Whether the calling thread is the one that runs the frames.
bool onFrameLoop();

}  // namespace jnihost
