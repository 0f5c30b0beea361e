/*
 * Turns the text of a session script into SessionCommand values, one per line that holds a
 * command. A line first loses its comment, then its first word picks the kind of command and the
 * words after it are read as that kind's arguments, with a leftover word making the line bad.
 * Parsing stops at the first bad line; commands from the lines before it have by then been
 * appended to the caller's list, which is not cleared here.
 */
#include "engine/platform/SessionScript.h"

#include <sstream>

namespace engine {

namespace {

bool readNumbers(std::istringstream& in, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        if (!(in >> out[i])) return false;
    }
    return true;
}

// Both ends are allowed: 0 and 3600 pass, -1 and 3600.5 do not.
bool sensibleDuration(double seconds) {
    return seconds >= 0 && seconds <= kMaxSessionSeconds;
}

// Extraction skips white space, so trailing blanks or a carriage return are no junk, while "tap 10
// 20 30" leaves "30" and is refused.
bool trailingJunk(std::istringstream& in) {
    std::string rest;
    return static_cast<bool>(in >> rest);
}

}  // namespace

bool parseSessionScript(const std::string& source, std::vector<SessionCommand>& commands,
                        std::string& error) {
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank lines are skipped, so the number in an error is the line's place in
        // the script, from 1.
        ++number;
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string verb;
        if (!(in >> verb)) continue;

        SessionCommand c;
        c.line = number;
        bool ok = true;
        float v[5];
        if (verb == "wait") {
            c.kind = SessionCommand::Kind::Wait;
            ok = static_cast<bool>(in >> c.seconds);
            if (ok && !sensibleDuration(c.seconds)) {
                error = "line " + std::to_string(number) + ": \"" + line + "\" waits longer than " +
                        std::to_string(static_cast<int>(kMaxSessionSeconds)) + " seconds";
                return false;
            }
        } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
            c.kind = verb == "tap"    ? SessionCommand::Kind::Tap
                     : verb == "down" ? SessionCommand::Kind::Down
                     : verb == "move" ? SessionCommand::Kind::Move
                                      : SessionCommand::Kind::Up;
            ok = readNumbers(in, v, 2);
            c.x1 = v[0];
            c.y1 = v[1];
        } else if (verb == "click" || verb == "resize") {
            c.kind = verb == "click" ? SessionCommand::Kind::Click : SessionCommand::Kind::Resize;
            // A click may lie anywhere, but a resize needs at least 1 by 1: "resize 0 600" is
            // refused.
            ok = readNumbers(in, v, 2) && (c.kind == SessionCommand::Kind::Click || (v[0] >= 1 && v[1] >= 1));
            c.x1 = v[0];
            c.y1 = v[1];
        } else if (verb == "drag") {
            c.kind = SessionCommand::Kind::Drag;
            ok = readNumbers(in, v, 5) && sensibleDuration(v[4]);
            c.x1 = v[0];
            c.y1 = v[1];
            c.x2 = v[2];
            c.y2 = v[3];
            c.seconds = v[4];
        } else if (verb == "key") {
            std::string which;
            c.kind = SessionCommand::Kind::KeyBack;
            ok = static_cast<bool>(in >> which) && which == "back";
        } else if (verb == "background") {
            c.kind = SessionCommand::Kind::Background;
        } else if (verb == "foreground") {
            c.kind = SessionCommand::Kind::Foreground;
        } else if (verb == "shot" || verb == "expect-scene") {
            c.kind = verb == "shot" ? SessionCommand::Kind::Shot : SessionCommand::Kind::ExpectScene;
            // The text is a single word, so a name with a space in it leaves junk behind and fails
            // below.
            ok = static_cast<bool>(in >> c.text);
        } else {
            error = "line " + std::to_string(number) + ": unknown command \"" + verb + "\"";
            return false;
        }
        // Commands without arguments arrive with `ok` still true, so for them only the junk test
        // can fail.
        if (!ok || trailingJunk(in)) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
        commands.push_back(c);
    }
    return true;
}

}  // namespace engine
