// The application object a front end runs: the game (or an example, or a tool) derives from it
// and is told when launching has finished and when it goes to the background and comes back.
#pragma once

#include <string>

namespace engine {

/// One per process. The constructor makes it the instance; the runner calls the notifications.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The application being run, or null.
    static Application* getInstance();

    /// Set up the first scene; returning false ends the run at once (exit status 1).
    virtual bool applicationDidFinishLaunching() = 0;
    /// The window was minimised (or the host paused the game).
    virtual void applicationDidEnterBackground() {}
    /// The window was restored.
    virtual void applicationWillEnterForeground() {}
    /// The window title.
    virtual std::string getTitle() const { return "Gleamora"; }
    /// The content name of the window's icon (a PNG), or "" for none. Read once the window
    /// exists, after launching has finished, so the content folders are set.
    virtual std::string getIconFile() const { return ""; }
};

}  // namespace engine
