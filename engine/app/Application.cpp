// Application: the process-wide instance pointer.
#include "engine/app/Application.h"

namespace engine {

namespace {
Application* gInstance = nullptr;
}

Application::Application() { gInstance = this; }

Application::~Application() {
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() { return gInstance; }

}  // namespace engine
