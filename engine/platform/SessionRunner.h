#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/SessionScript.h"

namespace engine {

// Plays a parsed session script against the running Director, one fixed 1/60 s frame
// at a time, injecting input as the commands say.
class SessionRunner {
public:
    struct Hooks {
        std::function<void()> background;
        std::function<void()> foreground;
        // Name of the scene on screen (the one coming in during a fade).
        std::function<std::string()> sceneName;
    };

    enum Result { Finished = 0, Failed = 1, ExpectationFailed = 3 };

    SessionRunner(std::vector<SessionCommand> commands, Hooks hooks);

    // Runs every command; stops early when the game ends itself. Shots with relative
    // names are written under `shotDir` when it is not empty.
    Result run(const std::string& shotDir = "");

    static constexpr double kFrameSeconds = 1.0 / 60.0;

private:
    void frames(int count);
    bool ended() const;
    bool shot(const std::string& path);

    std::vector<SessionCommand> _commands;
    Hooks _hooks;
};

}  // namespace engine
