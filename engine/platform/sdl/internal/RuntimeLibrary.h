// A shared library opened the first time something needs it, with its table of functions resolved
// all at once: the program does not pay for mapping the sound and image libraries (and all they
// pull in) at start-up, and runs on without them when they are missing.
#pragma once

#include "engine/base/Log.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>

namespace engine {

/// Opens `soname` and looks up `count` functions by `names` into `slots`. False, with `why` set and
/// the library closed again, when the library or any one of the functions is missing.
bool openRuntimeLibrary(const std::string& soname, const char* const* names, void** slots, std::size_t count,
                        std::string& why);

/// One library's table, loaded on the first get(). `Table` has `static constexpr const char*
/// kSoname`, `kWhat` (what is lost without it, for the log) and `static bool resolve(const
/// std::string& soname, Table&, std::string& why)`. Thread-safe: decoder workers ask too.
template <class Table>
class RuntimeLibrary {
public:
    /// The table, or nullptr when the library cannot be loaded; that is said once in the log.
    static const Table* get() {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.tried) {
            s.tried = true;
            std::string why;
            s.table = Table();
            s.loaded = Table::resolve(s.soname, s.table, why);
            if (!s.loaded) log("cannot load %s (%s): %s", s.soname.c_str(), why.c_str(), Table::kWhat);
        }
        return s.loaded ? &s.table : nullptr;
    }

    /// Test seam: the next get() loads `soname` instead (an empty one: the usual soname again).
    /// A library loaded before stays mapped: objects made by it may still live.
    static void useSonameForTesting(const std::string& soname) {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.soname = soname.empty() ? Table::kSoname : soname;
        s.tried = false;
    }

private:
    struct State {
        std::mutex mutex;
        std::string soname = Table::kSoname;
        bool tried = false;
        bool loaded = false;
        Table table;
    };
    static State& state() {
        static State s;
        return s;
    }
};

/// Copies the looked-up addresses into a table's typed function pointers.
template <class Function>
void assignRuntimeFunction(Function& slot, void* address) {
    static_assert(sizeof(Function) == sizeof(void*), "a function pointer the size of an address");
    std::memcpy(&slot, &address, sizeof slot);
}

}  // namespace engine

// Declares a table's typed slot for each function of a list: `X(prefix, name)` gives the slot `name`
// typed as the header's `prefix##name`.
#define GLEAMORA_RUNTIME_SLOT(prefix, name) decltype(&prefix##name) name = nullptr;
#define GLEAMORA_RUNTIME_NAME(prefix, name) #prefix #name,
#define GLEAMORA_RUNTIME_ASSIGN(prefix, name) ::engine::assignRuntimeFunction(table.name, slots[i++]);

// The body of a table's resolve(): looks up every function of `LIST` and fills `table`.
#define GLEAMORA_RUNTIME_RESOLVE(LIST, soname, table, why)                                              \
    do {                                                                                                 \
        static const char* const names[] = {LIST(GLEAMORA_RUNTIME_NAME)};                               \
        constexpr std::size_t count = sizeof names / sizeof names[0];                                    \
        void* slots[count] = {};                                                                         \
        if (!::engine::openRuntimeLibrary(soname, names, slots, count, why)) return false;               \
        std::size_t i = 0;                                                                               \
        LIST(GLEAMORA_RUNTIME_ASSIGN)                                                                    \
    } while (0)
