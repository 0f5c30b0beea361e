#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The session trace: one JSON object a line, each with "t" (simulated seconds) and
// "event" first. Off until open() is called; recording is then cheap and flushed per
// line. While open, warnings and errors of the log become {"event":"log",...} lines
// and assertions {"event":"assert","message":...}.
class Trace {
public:
    static Trace& instance();

    // Starts a new trace file (truncating it); false (and logged) when it cannot be
    // created. A trace already open is closed first.
    bool open(const std::string& path);
    // Hands each line (without its newline) to `sink` instead of writing a file, for
    // hosts without a file system to read back (the browser page).
    void openSink(std::function<void(const std::string& line)> sink);
    void close();
    bool isOpen() const;

    // The clock the "t" field reads (the Director's simulated time).
    void setTime(double seconds) { _time = seconds; }
    double getTime() const { return _time; }

    // Adds "t" and "event" to `fields` and writes the line; does nothing while closed.
    // Fields named "t" or "event" are ignored; a non-object `fields` counts as empty.
    void record(const std::string& event, nlohmann::json fields = nlohmann::json::object());

    // The line record() would write, without its newline.
    static std::string formatLine(double time, const std::string& event, const nlohmann::json& fields);

    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

private:
    Trace() = default;
    void observeLog();
    double _time = 0.0;
    std::FILE* _file = nullptr;
    std::function<void(const std::string&)> _sink;
    // Audio callbacks may record from the mixer's thread.
    mutable std::mutex _mutex;
};

}  // namespace engine
