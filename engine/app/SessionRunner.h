#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/SessionScript.h"

namespace engine {

// Plays a parsed session script against the running Director, one fixed 1/60 s frame
// at a time, injecting input as the commands say. A host with a loop of its own calls
// run(); a host whose frames are driven from outside (a browser's animation frames)
// calls start() and then advance() once per frame it may make. On an offscreen view,
// which nobody watches, frames are made undrawn but for the shots: their pixels are
// the same, and a software rasterizer spends most of a frame on them.
class SessionRunner {
public:
    struct Hooks {
        std::function<void()> background;
        std::function<void()> foreground;
        // Name of the scene on screen (the one coming in during a fade).
        std::function<std::string()> sceneName;
        // After a shot was written: its name as the script gives it, and its path.
        std::function<void(const std::string& name, const std::string& path)> shotTaken;
    };

    enum Result { Finished = 0, Failed = 1, ExpectationFailed = 3 };

    SessionRunner(std::vector<SessionCommand> commands, Hooks hooks);

    // Runs every command; stops early when the game ends itself. Shots with relative
    // names are written under `shotDir` when it is not empty.
    Result run(const std::string& shotDir = "");

    void start(const std::string& shotDir = "");
    // Carries out the commands due before the next frame and makes that frame. False
    // once the script is over (result() then tells how it went).
    bool advance();
    Result result() const { return _result; }

    static constexpr double kFrameSeconds = 1.0 / 60.0;

private:
    // What one command becomes: something done before a number of frames. A step
    // whose action fails ends the run with the action's result.
    struct Step {
        std::function<Result()> action;
        int frames = 0;
    };

    void plan(const SessionCommand& c, const std::string& shotDir);
    bool ended() const;
    bool shot(const std::string& name, const std::string& path);

    std::vector<SessionCommand> _commands;
    Hooks _hooks;
    std::vector<Step> _steps;
    size_t _next = 0;
    bool _acted = false;
    bool _drawFrames = true;
    int _framesMade = 0;
    Result _result = Finished;
};

}  // namespace engine
