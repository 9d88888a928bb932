// The one set of node services, as the runtime installed it.
#include "engine/scene/NodeServices.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
NodeServices& (*g_provider)() = nullptr;
}  // namespace

NodeServices& NodeServices::get() {
    if (!g_provider) {
        // Only a program without engine/runtime gets here: nothing could run its nodes anyway.
        std::fputs("engine: a node needs the runtime, and none is linked in (engine/runtime/Director.cpp)\n", stderr);
        std::abort();
    }
    return g_provider();
}

void NodeServices::setProvider(NodeServices& (*provider)()) { g_provider = provider; }

}  // namespace engine
