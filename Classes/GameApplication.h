#pragma once

// The application object; its launch sequence arrives with the desktop host.
class GameApplication {
public:
    GameApplication() = default;
};
