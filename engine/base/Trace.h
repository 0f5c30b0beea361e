#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// The session trace: one JSON object a line, each with "t" (simulated seconds) and
// "event". Off until open() is called; recording is then cheap and flushed per line.
class Trace {
public:
    static Trace& instance();

    bool open(const std::string& path);
    void close();
    bool isOpen() const;

    // The clock the "t" field reads (the Director's simulated time).
    void setTime(double seconds) { _time = seconds; }

    // Adds "t" and "event" to `fields` and writes the line.
    void record(const std::string& event, nlohmann::json fields = nlohmann::json::object());

private:
    Trace() = default;
    double _time = 0.0;
    struct File;
    File* _file = nullptr;
};

}  // namespace engine
