#pragma once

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

private:
    ControlManager() = default;
};
