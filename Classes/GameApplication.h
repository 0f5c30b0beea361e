#pragma once

#include "engine/platform/Application.h"

// The application object: runs the launch sequence and reacts to the app going to
// the background and coming back.
class GameApplication : public engine::Application {
public:
    // Before the view is made (it takes a while): starts decoding the pictures of the
    // first frame for a `frameWidth` x `frameHeight` frame, so launching need not wait
    // for them.
    static void prefetchFirstFrame(int frameWidth, int frameHeight);
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
