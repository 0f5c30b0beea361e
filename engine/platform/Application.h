#pragma once

namespace engine {

// Base of the game's application object. Exactly one exists; the host constructs it
// and the Director's run loop calls it.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one constructed, or null when none exists.
    static Application* getInstance();

    // Once, after the view exists. False aborts the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

}  // namespace engine
