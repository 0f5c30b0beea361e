/*
 * Keeps one global pointer to the application object, set by the constructor, cleared by the
 * destructor and handed out without ownership.
 */
#include "engine/platform/Application.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
Application* gInstance = nullptr;
}

Application::Application() {
    ENGINE_ASSERT(!gInstance, "a second Application was constructed");
    gInstance = this;
}

Application::~Application() {
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() {
    return gInstance;
}

}  // namespace engine
