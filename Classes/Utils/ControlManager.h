#pragma once

#include <functional>

namespace engine {
class Scene;
}

// Moves the game from one scene to the next. Every transition builds a new instance
// of the target scene through its factory and replaces the running scene with it in
// a 1.0 s fade. Created on first use and kept for the process.
class ControlManager {
public:
    static ControlManager* getInstance();

    // The title. With no scene running yet it is shown at once, without a fade.
    void goHome();
    void goSelect();
    void goSpa();
    void goMake();
    void goDress();
    void goShow();
    void goAlbum();
    // Does nothing.
    void rtnSelect();

    // How long the last scene took to build through its factory, in milliseconds: the
    // scene alone, without the frame that first draws it.
    double lastBuildMilliseconds() const { return _lastBuildMs; }

private:
    ControlManager() = default;
    engine::Scene* build(const std::function<engine::Scene*()>& factory);

    double _lastBuildMs = 0.0;
};
