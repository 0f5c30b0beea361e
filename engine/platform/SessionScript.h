#pragma once

#include <string>
#include <vector>

namespace engine {

// One line of a scripted session. Coordinates are world points (origin bottom-left),
// but those of a click and a resize, which are the window's (origin top-left).
struct SessionCommand {
    enum class Kind {
        Wait,
        Tap,
        Drag,
        Down,
        Move,
        Up,
        KeyBack,
        Background,
        Foreground,
        Shot,
        ExpectScene,
        Click,
        Resize
    };
    Kind kind = Kind::Wait;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double seconds = 0;
    std::string text;  // shot file or scene name
    int line = 0;
};

// The longest wait or drag a script may ask for: an hour of frames. Anything longer is a
// mistake in the script (the frames would take hours to play), so it is refused.
inline constexpr double kMaxSessionSeconds = 3600.0;

// Parses a session script; comments start with "#". On a bad line returns false and
// sets `error` to "line N: ...".
bool parseSessionScript(const std::string& source, std::vector<SessionCommand>& commands, std::string& error);

}  // namespace engine
