#pragma once

#include "engine/platform/Application.h"

// The application object: runs the launch sequence and reacts to the app going to
// the background and coming back.
class GameApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
