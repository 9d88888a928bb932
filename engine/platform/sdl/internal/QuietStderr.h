// QuietStderr: keeps stderr quiet while it lives, for libraries that write their own lines while
// they look for a device that is not there (our one line says it better).
#pragma once

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

/// Sound libraries (ALSA above all) and display libraries (Wayland) write lines of their own.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (_saved >= 0) {
            ::dup2(_saved, STDERR_FILENO);
            ::close(_saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
};

}  // namespace engine
