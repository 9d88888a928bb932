// openInBrowser: posix_spawnp of xdg-open with the URL as its one argument.
#include "bridges/desktop/PageOpener.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

bool openInBrowser(const std::string& url, std::string* why) {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }  // browsers opened before and gone
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        if (why) *why = "no display for a browser";
        return false;
    }
    // The URL is one argument of the program itself: no shell ever reads it.
    std::string program = "xdg-open", argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = ::posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        if (why) *why = std::string("cannot start xdg-open: ") + std::strerror(error);
        return false;
    }
    return true;
}
