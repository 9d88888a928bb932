// gleamora-save: writes keys into a save file, to prepare a player's progress for a tour, a test or
// a bug report: `gleamora-save FILE toplevel=95 TotalGold=300 star3=2 MusicOn=false`.
// Keys are those of docs/save-keys.md; a value is a whole number, or true or false.
#include "engine/base/UserDefault.h"

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gleamora-save FILE KEY=VALUE...\n");
        return 2;
    }
    engine::UserDefault& store = engine::UserDefault::open(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const std::string pair = argv[i];
        const auto eq = pair.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "gleamora-save: \"%s\" is not KEY=VALUE\n", argv[i]);
            return 2;
        }
        const std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
        bool written = false;
        if (value == "true" || value == "false") {
            written = store.setBoolForKey(key, value == "true");
        } else {
            char* end = nullptr;
            errno = 0;
            const long number = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || errno || number < INT32_MIN || number > INT32_MAX) {
                std::fprintf(stderr, "gleamora-save: the value of %s is not a whole number, true or false\n", key.c_str());
                return 2;
            }
            written = store.setIntegerForKey(key, static_cast<std::int32_t>(number));
        }
        if (!written) {
            std::fprintf(stderr, "gleamora-save: cannot write %s to %s\n", key.c_str(), argv[1]);
            return 1;
        }
    }
    store.flush();
    engine::UserDefault::destroyInstance();
    return 0;
}
